#pragma once
// The local patient registry ("Paciente/", ".pac"), in listing order. Columns: "ID" and
// the name.
#include "CCatalogoPST.h"
#include "CPaciente.h"

class CPacientePST : public CCatalogoPST<CPaciente>
{
    Q_OBJECT
public:
    // Creates "Paciente/" under the data folder when missing, then fills the list.
    explicit CPacientePST(QObject* pai = nullptr);
    ~CPacientePST() override;

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
};
