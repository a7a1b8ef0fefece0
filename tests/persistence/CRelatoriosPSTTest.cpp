// Report definitions, their items and the report catalogue.
#include "FixtureBytes.h"

#include "CParametros.h"
#include "CRelatoriosPST.h"
#include "support/FakeControleExame.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace fixture;

namespace {
// Checks how CRelatoriosPST reads, normalises, lists and rewrites report definitions, by composing
// files byte by byte and comparing them with what the model loads or saves. relatorioBytes lays
// out the 600-byte header, itemBytes a 752-byte item, and arquivoRelatorio joins them with the
// item count in between. Files are written before a model is constructed, because construction
// already fills registros from the Relatorios folder. In a .rel file the header text at offset 96
// decides whether items are read as 752 or as 240 bytes.
QByteArray relatorioBytes(int id, const char* nome, const char* marcador = "reservado")
{
    QByteArray b(600, '\0');
    i32(b, 0, id);
    txt(b, 4, nome);
    i32(b, 56, 1);
    txt(b, 60, "R");
    i32(b, 64, 24);
    txt(b, 68, "osso.f3d");
    txt(b, 96, marcador);
    i32(b, 112, 36);
    i32(b, 116, 103);
    i32(b, 120, 5);
    i32(b, 136, 2);
    i32(b, 140, 3);
    txt(b, 144, "S");
    i32(b, 148, 40);
    u8(b, 152, 'S');
    txt(b, 153, "english");
    txt(b, 203, "espanol");
    u8(b, 253, '1');
    i32(b, 256, 10);
    i32(b, 260, -20);
    i32(b, 264, 30);
    i32(b, 268, 7);
    i32(b, 272, 8);
    // Filler outside the fields the tests look at: the byte-for-byte round trip fails if saving
    // blanks this area.
    txt(b, 400, "reservado livre");
    return b;
}
// Builds one item in the 752-byte form. ponto at 240 and the name flag at 244 lie past the first
// 240 bytes, so left(240) on the result gives an old-form item that lacks both.
QByteArray itemBytes(int fator, const char* texto, int ponto)
{
    QByteArray b(752, '\0');
    i32(b, 0, fator);
    i32(b, 4, 1);
    txt(b, 8, texto);
    txt(b, 208, "Verdana");
    f64(b, 232, 10.5);
    i32(b, 240, ponto);
    u8(b, 244, 1);
    return b;
}
QByteArray arquivoRelatorio(const QByteArray& registro, const QList<QByteArray>& itens)
{
    QByteArray b = registro + contagem(itens.size());
    for (const QByteArray& i : itens)
        b += i;
    return b;
}
}

TEST(Relatorios, ArquivoAtualIdaEVolta)
{
    PastaDados pasta;
    const QByteArray arquivo = arquivoRelatorio(relatorioBytes(7, "Ricketts"),
                                                {itemBytes(12, "SNA", 0), itemBytes(0, "texto", 5)});
    gravar(pasta("Relatorios/7.rel"), arquivo);
    CRelatoriosPST modelo;
    CRelatorios* r = modelo.getRelatorio(7);
    ASSERT_EQ(r->id, 7);
    ASSERT_EQ(r->detalhes->size(), 2);
    EXPECT_EQ(r->detalhes->at(0)->formatacao.fonte, QByteArray("Verdana"));
    EXPECT_EQ(r->detalhes->at(1)->ponto, 5);
    EXPECT_TRUE(r->detalhes->at(1)->mostraNomePonto);
    // The file name comes from the argument and the record is left alone: the id inside 8.rel is
    // still 7, which is why the bytes must equal the source file.
    ASSERT_TRUE(modelo.salvarArquivo("8.rel", *r, true));
    EXPECT_EQ(ler(pasta("Relatorios/8.rel")), arquivo);
}

TEST(Relatorios, FormaAntigaComItensDe240Bytes)
{
    PastaDados pasta;
    // The marker "xx" in place of "reservado" selects 240-byte items. The 9 passed as ponto sits
    // at offset 240 and is cut off, so the reader has to supply 0 and false.
    gravar(pasta("Relatorios/3.rel"),
           arquivoRelatorio(relatorioBytes(3, "Antigo", "xx"),
                            {itemBytes(1, "A", 9).left(240), itemBytes(2, "B", 9).left(240)}));
    CRelatoriosPST modelo;
    CRelatorios* r = modelo.getRelatorio(3);
    ASSERT_EQ(r->detalhes->size(), 2);
    EXPECT_EQ(r->detalhes->at(1)->fator, 2);
    EXPECT_EQ(r->detalhes->at(1)->ponto, 0);
    EXPECT_FALSE(r->detalhes->at(1)->mostraNomePonto);
    ASSERT_TRUE(modelo.salvarArquivo("3.rel", *r, true));
    // Saving widens old items to the current form, with zeros in the part they lacked. itemBytes
    // sets the flag at 244, so it is cleared here to match.
    QByteArray esperadoItem = itemBytes(2, "B", 0);
    u8(esperadoItem, 244, 0);
    const QByteArray salvo = ler(pasta("Relatorios/3.rel"));
    EXPECT_EQ(salvo.size(), 600 + 4 + 2 * 752);
    // Ten bytes take in the terminating zero. The marker has to change together with the item
    // width, otherwise the next load would cut the 752-byte items at 240; the fresh model below
    // reads the saved file to check this.
    EXPECT_EQ(salvo.mid(96, 10), QByteArray("reservado", 10));
    EXPECT_EQ(salvo.right(752), esperadoItem);
    CRelatoriosPST outro;
    EXPECT_EQ(outro.getRelatorio(3)->detalhes->size(), 2);
    // A list file is always read with 752-byte items, whatever the marker says.
    QDir().mkpath(pasta("p"));
    gravar(pasta("p/relatorios.dat"), contagem(1) + arquivoRelatorio(relatorioBytes(4, "L", "xx"),
                                                                      {itemBytes(1, "A", 6)}));
    outro.carregarLista(pasta("p/relatorios.dat"), false);
    // The list replaces report 3, which outro had taken from the folder, and ponto 6 can only come
    // from an item read at its full width.
    ASSERT_EQ(outro.rowCount(), 1);
    EXPECT_EQ(outro.registros.at(0)->detalhes->at(0)->ponto, 6);
}

TEST(Relatorios, Normalizacao)
{
    PastaDados pasta;
    struct Caso { int ordem; char traduzir; char versao; int quadrosAntes; int ordemFinal;
                  char traduzirFinal; int angh; int quadros; };
    // An ordem of 0 or 1301 becomes 9, while 1300 still passes. A traduzir of 'X' becomes 'N', a
    // quadrosAntes of -5 becomes 0, and a versao of '0' makes angh and pontoDireito 0 although the
    // file holds 10 and 8.
    const Caso casos[] = {
        {0, 'S', '1', 2, 9, 'S', 10, 2},
        {1301, 'S', '1', -5, 9, 'S', 10, 0},
        {1300, 'X', '1', 2, 1300, 'N', 10, 2},
        {40, 'S', '0', 2, 40, 'S', 0, 2},
    };
    for (const Caso& c : casos) {
        QByteArray b = relatorioBytes(9, "N");
        i32(b, 148, c.ordem);
        u8(b, 152, c.traduzir);
        u8(b, 253, c.versao);
        i32(b, 136, c.quadrosAntes);
        gravar(pasta("Relatorios/9.rel"), arquivoRelatorio(b, {}));
        CRelatoriosPST modelo;
        const CRelatorios* r = modelo.getRelatorio(9);
        EXPECT_EQ(r->ordem, c.ordemFinal);
        EXPECT_EQ(r->traduzir, c.traduzirFinal);
        // The file carries an English name in each case, so an empty nomeeng shows that the reader
        // drops it when traduzir ends as 'N'.
        EXPECT_EQ(r->nomeeng.isEmpty(), c.traduzirFinal == 'N');
        EXPECT_EQ(r->angh, c.angh);
        EXPECT_EQ(r->pontoDireito, c.angh ? 8 : 0);
        EXPECT_EQ(r->quadrosAntes, c.quadros);
    }
}

TEST(Relatorios, ModeloMarcadorDeLugarBuscaEOrdem)
{
    PastaDados pasta;
    gravar(pasta("Relatorios/a.rel"), arquivoRelatorio(relatorioBytes(7, "Sete"), {}));
    gravar(pasta("Relatorios/b.rel"), arquivoRelatorio(relatorioBytes(2, "Dois"), {}));
    gravar(pasta("Relatorios/c.rel"), arquivoRelatorio(relatorioBytes(5, "Cinco"), {}));
    CRelatoriosPST modelo;
    QList<int> ids;
    for (auto* r : modelo.registros)
        ids << r->id;
    // Records come sorted by id, not by file name (a, b, c hold 7, 2, 5), with a placeholder of id
    // -1 after them that is shown as "Nenhum".
    EXPECT_EQ(ids, QList<int>({2, 5, 7, -1}));
    EXPECT_EQ(modelo.data(modelo.index(3, 1)).toString(), textoIdioma("Nenhum", "None"));
    EXPECT_EQ(modelo.registros.last()->tipo, 1);
    modelo.ordenar(0);
    EXPECT_EQ(modelo.registros.first()->id, -1);
    modelo.ordenar(7);
    EXPECT_EQ(modelo.registros.first()->id, -1);
    // The highest id, 7, plus one; the placeholder's -1 has no effect.
    EXPECT_EQ(modelo.proximoId(), 8);

    CRelatorios* desconhecido = modelo.getRelatorio(99);
    // An unknown id yields a usable record with id 0, not null, and it is kept out of registros so
    // that it never shows up as a row.
    EXPECT_EQ(desconhecido->id, 0);
    EXPECT_FALSE(modelo.registros.contains(desconhecido));

    modelo.buscar("5");
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 5);
    modelo.buscar("");
    // An empty search brings back the three reports but not the placeholder, so the list saved
    // next holds three records.
    EXPECT_EQ(modelo.rowCount(), 3);

    QDir().mkpath(pasta("p"));
    ASSERT_TRUE(modelo.salvarLista(pasta("p/relatorios.dat"), false));
    CRelatoriosPST outro;
    outro.carregarLista(pasta("p/relatorios.dat"), false);
    // A newly built model has four rows, placeholder included; three rows show that the list took
    // their place.
    EXPECT_EQ(outro.rowCount(), 3);
    // A list that does not read whole leaves the model as it was.
    gravar(pasta("p/ruim.dat"), contagem(1 << 30) + relatorioBytes(1, "x").left(10));
    EXPECT_TRUE(outro.carregarLista(pasta("p/ruim.dat"), false).contains("announces"));
    EXPECT_EQ(outro.rowCount(), 3);
}

TEST(Relatorios, JsonEFatorDoItem)
{
    PastaDados pasta;
    CRelatorios r;
    const QJsonObject o = r.toJson();
    // The character fields traduzir and versao go out as their codes, 'S' as 83 and '1' as 49,
    // while espelhar goes out as text. A reader of this JSON has to treat them differently.
    EXPECT_EQ(o.value("traduzir").toInt(), 83);
    EXPECT_EQ(o.value("versao").toInt(), 49);
    EXPECT_EQ(o.value("espelhar").toString(), "N");
    EXPECT_TRUE(o.value("detalhes").toArray().isEmpty());
    EXPECT_EQ(o.size(), 24);
    const QJsonObject fonte = CRelatoriosDetalhe().toJson().value("formatacao").toObject();
    EXPECT_EQ(fonte.value("fonte").toString(), "Arial");
    EXPECT_EQ(fonte.value("tamanho").toDouble(), 8.25);

    // Without an open study the factor comes from its file (defaults when missing).
    QByteArray f(728, '\0');
    i32(f, 0, 12);
    txt(f, 4, "SNA");
    gravar(pasta("Fatores/12.ftr"), f);
    CRelatoriosDetalhe item;
    item.fator = 12;
    CFatores* fator = item.getFator();
    ASSERT_NE(fator, nullptr);
    EXPECT_EQ(fator->nomeTexto(), "SNA");
    // A repeated call must return the same object, not load another copy of the factor.
    EXPECT_EQ(item.getFator(), fator);
}
