#include "CRacaPST.h"

CRacaPST::CRacaPST(QObject* pai) : CCatalogoPST<CRaca>("Raca/", "rca", pai)
{
    carregar(pastaCatalogo());
}

CRacaPST::~CRacaPST() = default;

void CRacaPST::carregar(const QString& pasta)
{
    CCatalogoPST<CRaca>::carregar(pasta);
    std::stable_sort(registros.begin(), registros.end(),
                     [](const CRaca* a, const CRaca* b) { return a->id < b->id; });
}

int CRacaPST::columnCount(const QModelIndex&) const { return 2; }

QVariant CRacaPST::data(const QModelIndex& indice, int papel) const
{
    const CRaca* r = registroDaLinha(indice.row());
    if (!r || papel != Qt::DisplayRole)
        return QVariant();
    switch (indice.column()) {
    case 0: return QString::number(r->id);
    case 1: return QString::fromLatin1(r->nome);
    default: return QVariant();
    }
}

QVariant CRacaPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QVariant();
    if (secao == 0)
        return QString("ID");
    if (secao == 1)
        return QString("Nome");
    return QVariant();
}
