#pragma once
// The report-variable catalogue ("Variavel/", ".var"), sorted by name. Variables have no
// id: each file is named after the variable. Column: "Nome".
#include "CCatalogoPST.h"
#include "CVariavel.h"

class CVariavelPST : public CCatalogoPST<CVariavel>
{
    Q_OBJECT
public:
    explicit CVariavelPST(QObject* pai = nullptr);
    ~CVariavelPST() override;

    // Appends every ".var" file of `pasta`, then sorts the list by name (bytes compared as
    // unsigned values, a name that begins another first).
    void carregar(const QString& pasta);
    // Writes one variable file. With `relativo` the name becomes a file of "Variavel/": a
    // name holding a folder separator or ".." is refused (false, nothing written).
    bool salvarArquivo(const QString& nome, const CVariavel& registro, bool relativo = true) const;

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
};
