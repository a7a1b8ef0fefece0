#include "CabecalhoCatalogo.h"

QVariant cabecalhoIdNome(int secao, Qt::Orientation orientacao, int papel, const QString& tituloNome)
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QVariant();
    if (secao == 0)
        return QStringLiteral("ID");
    if (secao == 1)
        return tituloNome;
    return QVariant();
}
