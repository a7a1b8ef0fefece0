// Regions and finding descriptions: loaded from their JSON files, sorted by bytes, shown
// in the pickers and looked up exactly.
#include "CDescricaoPST.h"
#include "CParametros.h"
#include "CRegiaoPST.h"
#include "FixtureBytes.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace fixture;

namespace {
// Reads one column from top to bottom. A cell without an item gives "<null>", which tells it apart
// from a cell with empty text.
QStringList coluna(const QTableWidget* t, int c)
{
    QStringList r;
    for (int i = 0; i < t->rowCount(); ++i)
        r << (t->item(i, c) ? t->item(i, c)->text() : QString("<null>"));
    return r;
}
} // namespace

TEST(Regiao, MissingOrMalformedFileGivesOnlyTheNoneRow)
{
    PastaDados dados;
    // The empty string stands for no file at all, since nothing is written in that round. The
    // others are an object where an array is expected and an array that breaks off.
    for (const char* conteudo : {"", "{\"nome\": \"x\"}", "[{\"nome\": "}) {
        if (*conteudo)
            gravar(dados("regioes.json"), conteudo);
        CRegiaoPST regioes;
        EXPECT_TRUE(regioes.lista.isEmpty()) << conteudo;
        QWidget pai;
        QTableWidget* t = regioes.criarTabela(&pai);
        EXPECT_EQ(t->parent(), &pai);
        // The row for no region belongs to the table only; lista stays empty.
        EXPECT_EQ(coluna(t, 0), QStringList({textoIdioma("Nenhum", "None")}));
        // A name that is not found gives a region with empty fields, so callers test the result by
        // its content.
        EXPECT_EQ(regioes.buscar("x").nome, "");
    }
}

TEST(Regiao, SortedByAbbreviationBytesAndSearched)
{
    PastaDados dados;
    gravar(dados("regioes.json"),
           R"([{"nome": "Mandibula posterior", "abreviado": "b"}, {"nome": "Maxila", "abreviado": "A"},
               {"nome": "Mandibula anterior", "abreviado": "a"}, {"nome": "Seio", "abreviado": "B", "x": 1},
               7])");
    CRegiaoPST regioes;
    QStringList ordem;
    for (const CRegiao& r : regioes.lista)
        ordem << r.abreviado;
    // Byte order puts capitals before small letters: A is 65, B 66, a 97 and b 98. The empty
    // abbreviation comes first.
    EXPECT_EQ(ordem, QStringList({"", "A", "B", "a", "b"}));   // a non-object element gives an empty entry

    QWidget pai;
    CParametros* p = CParametros::getInstancia();
    const QString idioma = p->idioma;
    p->idioma = "pt-BR";
    // Titles are set when the table is created. This one keeps "Abreviado" although the language
    // changes twice before it is checked below.
    QTableWidget* t = regioes.criarTabela(&pai);
    p->idioma = "en-US";
    EXPECT_EQ(regioes.criarTabela(&pai)->horizontalHeaderItem(1)->text(), "Abbreviation");
    p->idioma = idioma;
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "Abreviado");
    EXPECT_FALSE(t->verticalHeader()->isVisible());
    EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(t->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(t->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(t->showGrid());
    EXPECT_EQ(t->styleSheet(), "QTableView {selection-background-color: red;}");
    // Five regions and the row for none.
    EXPECT_EQ(t->rowCount(), 6);

    regioes.preencherTabela(t, "");
    EXPECT_EQ(t->rowCount(), 6);
    // Filling the table again widens it from two columns to three.
    EXPECT_EQ(t->columnCount(), 3);
    regioes.preencherTabela(t, "MAND");
    // The search ignores case in the names and always keeps the row for none on top. The matches
    // stay in the order of lista, "a" before "b".
    EXPECT_EQ(coluna(t, 0), QStringList({textoIdioma("Nenhum", "None"), "Mandibula anterior", "Mandibula posterior"}));
    EXPECT_EQ(t->item(1, 1)->statusTip(), "a");
    // After a search the current cell is back on the row for none, so no region from the earlier
    // content stays chosen.
    EXPECT_EQ(t->currentRow(), 0);
    EXPECT_EQ(t->currentColumn(), 0);

    EXPECT_EQ(regioes.buscar("SEIO").nome, "");       // names compare exactly
    EXPECT_EQ(regioes.buscar("Seio").abreviado, "B");
    // "A" sorts before "a", so Maxila is met first even though another region has exactly the
    // abbreviation "a".
    EXPECT_EQ(regioes.buscar("a").nome, "Maxila");    // abbreviations in any case: first match
}

TEST(Descricao, TextsSortingPickerAndLookup)
{
    PastaDados dados;
    // The entries stand in the file as 3, 1, 2 and come out as 2, 1, 3.
    gravar(dados("descricoes.json"), QString::fromUtf8(R"([
        {"id": 3, "nome": "Reabsorção radicular", "referencia": "RR", "ferramentaPadrao": "seta",
         "ferramentas": [{"texto2": "x", "texto3": "Texto tres"}, {"texto2": "Texto dois"}]},
        {"id": 1, "nome": "Cisto", "referencia": "CI", "ferramentaPadrao": "referencia",
         "ferramentas": [{"texto2": "x", "texto3": "Texto do cisto"}]},
        {"id": 2, "nome": "Ausente", "referencia": "AU", "ferramentas": []}
    ])").toUtf8());
    CDescricaoPST descricoes;
    ASSERT_EQ(descricoes.lista.size(), 3);
    EXPECT_EQ(descricoes.lista.at(0).nome, "Ausente");
    EXPECT_EQ(descricoes.lista.at(0).texto, "Ausente");        // empty tools: the name
    EXPECT_EQ(descricoes.lista.at(1).texto, "Texto do cisto"); // "texto3" when "texto2" is short
    // The first tool already gives "Texto tres" through "texto3"; the second tool then replaces
    // it.
    EXPECT_EQ(descricoes.lista.at(2).texto, "Texto dois");     // the last entry with a text wins
    EXPECT_EQ(descricoes.lista.at(2).id, 3);
    EXPECT_EQ(descricoes.lista.at(2).ferramentaPadrao, "seta");

    QWidget pai;
    QTableWidget* t = descricoes.criarTabela(&pai);
    EXPECT_EQ(t->columnCount(), 3);
    // The first row is the one for none. "Ausente" has no "ferramentaPadrao" in the file, so its
    // cell exists with empty text and does not read "<null>".
    EXPECT_EQ(coluna(t, 2), QStringList({textoIdioma("nenhuma", "none"), "", "referencia", "seta"}));
    EXPECT_EQ(t->item(3, 0)->statusTip(), "RR");
    // The reference is shown as the status tip of the first column and not of the tool column.
    EXPECT_EQ(t->item(3, 2)->statusTip(), "");

    descricoes.preencherTabela(t, "REABSORCAO");   // accents and case folded
    EXPECT_EQ(coluna(t, 0), QStringList({textoIdioma("Nenhum", "None"), QString::fromUtf8("Reabsorção radicular")}));
    descricoes.preencherTabela(t, "ci");           // by reference
    EXPECT_EQ(coluna(t, 0), QStringList({textoIdioma("Nenhum", "None"), "Cisto"}));
    // A search without a match still leaves the row for none.
    descricoes.preencherTabela(t, "zzz");
    EXPECT_EQ(t->rowCount(), 1);

    // References match in any case, but names only exactly: "cisto" finds nothing, which shows as
    // id 0.
    EXPECT_EQ(descricoes.buscar("rr").id, 3);
    EXPECT_EQ(descricoes.buscar("cisto").id, 0);
    EXPECT_EQ(descricoes.buscar("Cisto").id, 1);
}
