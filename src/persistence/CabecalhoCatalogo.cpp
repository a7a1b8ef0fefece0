/*
 * Supplies header and cell values for catalogue models, which can pass on their section, column
 * and role as received. Whatever falls outside the two columns or the display role yields an empty
 * QVariant, which Qt views take as nothing to show.
 */
#include "CabecalhoCatalogo.h"

#include "CParametros.h"

#include <QHash>

QString tituloColuna(const QString& portugues)
{
    static const QHash<QString, QString> ingles = {
        {QStringLiteral("Nome"), QStringLiteral("Name")},
        {QStringLiteral("Sigla"), QStringLiteral("Abbreviation")},
        {QStringLiteral("Calculo"), QStringLiteral("Calculation")},
        {QStringLiteral("Descricao"), QStringLiteral("Description")},
        {QStringLiteral("Variacao"), QStringLiteral("Variation")},
        {QStringLiteral("V. Inicial"), QStringLiteral("From")},
        {QStringLiteral("V. Final"), QStringLiteral("To")},
        {QStringLiteral("Texto"), QStringLiteral("Text")},
        {QStringLiteral("Fator"), QStringLiteral("Factor")},
    };
    // "Sigla" is found and hands textoIdioma both "Sigla" and "Abbreviation" to choose from; a
    // title missing from the table comes back as given, so a new column needs an entry here to be
    // translated.
    const auto it = ingles.constFind(portugues);
    return it == ingles.constEnd() ? portugues : textoIdioma(portugues, *it);
}

QVariant cabecalhoIdNome(int secao, Qt::Orientation orientacao, int papel, const QString& tituloNome)
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QVariant();
    // "ID" skips the translation table.
    if (secao == 0)
        return QStringLiteral("ID");
    if (secao == 1)
        return tituloColuna(tituloNome);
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
