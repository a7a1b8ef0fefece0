/*
 * Loads the catalogue during construction and serves it to Qt views as two columns, id and name.
 * Cell and title texts come from shared helpers, and a row without a record gives an empty
 * QVariant.
 */
#include "CRacaPST.h"

#include "CabecalhoCatalogo.h"

CRacaPST::CRacaPST(QObject* pai) : CCatalogoPST<CRaca>("Raca/", "rca", pai)
{
    carregar(pastaCatalogo());
}

CRacaPST::~CRacaPST() = default;

void CRacaPST::carregar(const QString& pasta)
{
    CCatalogoPST<CRaca>::carregar(pasta);
    // Stable, so records sharing an id keep the order they were loaded in.
    std::stable_sort(registros.begin(), registros.end(),
                     [](const CRaca* a, const CRaca* b) { return a->id < b->id; });
}

int CRacaPST::columnCount(const QModelIndex&) const { return 2; }

QVariant CRacaPST::data(const QModelIndex& indice, int papel) const
{
    const CRaca* r = registroDaLinha(indice.row());
    return r ? celulaIdNome(indice.column(), papel, r->id, r->nome) : QVariant();
}

QVariant CRacaPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    return cabecalhoIdNome(secao, orientacao, papel, QStringLiteral("Nome"));
}
