#pragma once
// The population-group catalogue ("Raca/", ".rca"), listed by ascending id.
#include "CCatalogoPST.h"
#include "CRaca.h"

class CRacaPST : public CCatalogoPST<CRaca>
{
    Q_OBJECT
public:
    explicit CRacaPST(QObject* pai = nullptr);
    ~CRacaPST() override;

    // Fills the list from `pasta`, sorted by id.
    void carregar(const QString& pasta);

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
};
