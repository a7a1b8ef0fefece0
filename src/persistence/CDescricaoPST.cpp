/*
 * Loads the finding descriptions once, in the constructor, and answers searches and fills picker
 * tables from that sorted list. The two table methods build the same rows, a fixed "none" row
 * followed by descriptions, and differ in whether the descriptions are filtered. The list order
 * decides both the row order and which description buscar returns first.
 */
#include "CDescricaoPST.h"

#include "CParametros.h"
#include "JsonCampos.h"
#include "TabelaBusca.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTableWidget>
#include <algorithm>

CDescricaoPST::CDescricaoPST()
{
    for (const QJsonValue& v : lerArrayJsonDados(QStringLiteral("descricoes.json"))) {
        const QJsonObject o = v.toObject();
        CDescricao d;
        d.id = jsonInteiro(o, "id");
        d.nome = jsonTexto(o, "nome");
        d.referencia = jsonTexto(o, "referencia");
        d.ferramentaPadrao = jsonTexto(o, "ferramentaPadrao");
        // The last tool entry that offers a text of two characters or more gives the text.
        for (const QJsonValue& f : o.value("ferramentas").toArray()) {
            const QJsonObject ferramenta = f.toObject();
            const QString texto2 = jsonTexto(ferramenta, "texto2");
            const QString texto3 = jsonTexto(ferramenta, "texto3");
            // Within one entry texto2 wins over texto3, and a later entry overrides an earlier
            // one. Entries offering "ab" and then "cd" give "cd"; a following entry with only
            // one-character texts leaves "cd" in place.
            if (texto2.size() >= 2)
                d.texto = texto2;
            else if (texto3.size() >= 2)
                d.texto = texto3;
        }
        // Without a usable tool text the name becomes the report text.
        if (d.texto.size() < 2)
            d.texto = d.nome;
        lista.append(d);
    }
    // Being stable, the sort keeps descriptions with equal names in file order, so buscar finds
    // the one listed first.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const CDescricao& a, const CDescricao& b) { return menorPorBytes(a.nome, b.nome); });
}

QTableWidget* CDescricaoPST::criarTabela(QWidget* pai) const
{
    QVector<LinhaTabelaBusca> linhas{{{textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")), QString(), textoIdioma(QStringLiteral("nenhuma"), QStringLiteral("none"))}, QString()}};
    for (const CDescricao& d : lista)
        linhas.append({{d.nome, d.referencia, d.ferramentaPadrao}, d.referencia});
    return criarTabelaBusca(pai,
                            {textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")),
                             textoIdioma(QStringLiteral("Abreviado"), QStringLiteral("Abbreviation")),
                             textoIdioma(QStringLiteral("ferramenta"), QStringLiteral("tool"))},
                            linhas, true);
}

void CDescricaoPST::preencherTabela(QTableWidget* tabela, const QString& texto) const
{
    // Only the name comparison uses the folded text; the reference is compared with the text as
    // typed. An empty text keeps every description.
    const QString dobrado = removerAcentos(texto);
    QVector<LinhaTabelaBusca> linhas{{{textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")), QString(), textoIdioma(QStringLiteral("nenhuma"), QStringLiteral("none"))}, QString()}};
    for (const CDescricao& d : lista)
        if (removerAcentos(d.nome).contains(dobrado, Qt::CaseInsensitive) ||
            d.referencia.contains(texto, Qt::CaseInsensitive))
            linhas.append({{d.nome, d.referencia, d.ferramentaPadrao}, d.referencia});
    preencherTabelaBusca(tabela, linhas);
}

CDescricao CDescricaoPST::buscar(const QString& texto) const
{
    // Both tests run on each description in turn, so an earlier name match beats a later reference
    // match.
    for (const CDescricao& d : lista)
        if (d.referencia.toLower() == texto.toLower() || d.nome == texto)
            return d;
    return CDescricao();
}
