/*
 * Reads the regions once in the constructor and answers from that sorted list afterwards. Both
 * picker methods put a "none" row with an empty key first and use the abbreviation as the key of
 * the other rows, the same text that buscar() accepts to get the region back.
 */
#include "CRegiaoPST.h"

#include "CParametros.h"
#include "JsonCampos.h"
#include "TabelaBusca.h"

#include <QJsonObject>
#include <QTableWidget>
#include <algorithm>

CRegiaoPST::CRegiaoPST()
{
    for (const QJsonValue& v : lerArrayJsonDados(QStringLiteral("regioes.json"))) {
        const QJsonObject o = v.toObject();
        CRegiao r;
        r.nome = jsonTexto(o, "nome");
        r.abreviado = jsonTexto(o, "abreviado");
        lista.append(r);
    }
    // Stable: regions with equal abbreviations keep their file order, which decides the one
    // buscar() returns.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const CRegiao& a, const CRegiao& b) { return menorPorBytes(a.abreviado, b.abreviado); });
}

QTableWidget* CRegiaoPST::criarTabela(QWidget* pai) const
{
    QVector<LinhaTabelaBusca> linhas{{{textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")), QString()}, QString()}};
    for (const CRegiao& r : lista)
        linhas.append({{r.nome, r.abreviado}, r.abreviado});
    return criarTabelaBusca(pai,
                            {textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")),
                             textoIdioma(QStringLiteral("Abreviado"), QStringLiteral("Abbreviation"))},
                            linhas, false);
}

void CRegiaoPST::preencherTabela(QTableWidget* tabela, const QString& texto) const
{
    QVector<LinhaTabelaBusca> linhas{{{textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")), QString(), QString()}, QString()}};
    for (const CRegiao& r : lista)
        if (r.nome.contains(texto, Qt::CaseInsensitive) || r.abreviado.contains(texto, Qt::CaseInsensitive))
            linhas.append({{r.nome, r.abreviado, QString()}, r.abreviado});
    preencherTabelaBusca(tabela, linhas);
}

CRegiao CRegiaoPST::buscar(const QString& texto) const
{
    // "abc" finds the abbreviation "ABC" but not a region named "Abc"; the first match in list
    // order wins.
    for (const CRegiao& r : lista)
        if (r.abreviado.toLower() == texto.toLower() || r.nome == texto)
            return r;
    return CRegiao();
}
