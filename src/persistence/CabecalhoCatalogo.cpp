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

QVariant celulaIdNome(int coluna, int papel, int id, const QByteArray& nome)
{
    if (papel != Qt::DisplayRole)
        return QVariant();
    switch (coluna) {
    case 0: return QString::number(id);
    case 1: return QString::fromLatin1(nome);
    default: return QVariant();
    }
}
