#pragma once
// The normal-value catalogue ("FatoresNormalidade/", ".ftn"). Keeps every record in
// `registros` and shows the records chosen by the last filter (`filtrados`) as its rows.
#include "CCatalogoPST.h"
#include "CFatoresNormalidade.h"

class CFatoresNormalidadePST : public CCatalogoPST<CFatoresNormalidade>
{
    Q_OBJECT
public:
    explicit CFatoresNormalidadePST(QObject* pai = nullptr);
    ~CFatoresNormalidadePST() override;

    // The records of a factor, group, sex (first letter) and table, by ascending id.
    void filtrar(int idFator, int idRaca, const QString& sexo, int tabela);
    // Every record of a factor, in catalogue order.
    void filtrarPorFator(int idFator);

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    QList<CFatoresNormalidade*> filtrados;

protected:
    const QList<CFatoresNormalidade*>& linhas() const override { return filtrados; }
};
