// Factor records, the factor catalogue and the normal-value export.
#include "FixtureBytes.h"
#include "CParametros.h"

#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace fixture;

namespace {
// A factor file in the current 728-byte layout.
QByteArray fatorBytes(int id, const char* nome, int tipoCalculo, int p1 = 0, int p2 = 0)
{
    // Fields not set below stay zero, and the tests rely on some of them, such as the middle
    // coordinate of desvio and the last two point ids.
    QByteArray b(728, '\0');
    i32(b, 0, id);
    txt(b, 4, nome);
    i32(b, 56, 9);            // sequencia
    i32(b, 60, tipoCalculo);
    i32(b, 64, 2);            // tipo
    corRgb(b, 68, 10, 20, 30);
    u8(b, 84, 1);
    u8(b, 86, 1);
    // The three coordinates of desvio take 8 bytes each from offset 88. The one at 96 is left at
    // zero, which gives (0.5, 0, -2.0).
    f64(b, 88, 0.5);
    f64(b, 104, -2.0);
    i32(b, 112, 4);
    i32(b, 116, p1);
    i32(b, 120, p2);
    i32(b, 132, 11);
    i32(b, 160, 77);
    f64(b, 168, 3.25);
    f64(b, 176, -1e-3);
    i32(b, 184, 2);
    i32(b, 188, 1);
    u8(b, 192, 1);
    // Text directly after a one-byte flag, at an odd offset: the layout has no alignment padding
    // here.
    txt(b, 193, "rotulo");
    // The value is above the largest int32_t, so it needs the cast; its bit pattern is kept.
    i32(b, 216, int32_t(0xff336699));
    u8(b, 220, 1);
    u8(b, 221, 'N');
    txt(b, 222, "english");
    txt(b, 272, "espanol");
    txt(b, 400, "reservado guardado");   // reserved bytes travel unchanged
    return b;
}

// Same 1120-byte layout as in the normal-value tests, but with the two ages at 544 and 552 filled
// in and the reserved area left at zero.
QByteArray normalBytes(int id, int idFator, const char* sexo, int idRaca, int tabela,
                       const char* descricao = "")
{
    QByteArray b(1120, '\0');
    i32(b, 0, id);
    i32(b, 4, idFator);
    txt(b, 8, sexo);
    i32(b, 20, tabela);
    i32(b, 24, idRaca);
    corRgb(b, 28, 200, 100, 50);
    txt(b, 44, descricao);
    f64(b, 544, 10);
    f64(b, 552, 12.5);
    f64(b, 560, -3);
    // Large enough to be exported in exponent form, as 1e+06.
    f64(b, 568, 1000000);
    txt(b, 576, "+-2");
    txt(b, 596, "82");
    i32(b, 616, 5);
    return b;
}
}

TEST(Fatores, RegistroAtualIdaEVoltaByteAByte)
{
    PastaDados pasta;
    const QByteArray fixture = fatorBytes(12, "SNA", 7, 4, 7);
    gravar(pasta("Fatores/12.ftr"), fixture);
    CFatoresPST modelo;
    // The caller owns the record that lerArquivo() returns, hence the unique_ptr here and in the
    // next test.
    std::unique_ptr<CFatores> f(modelo.lerArquivo("12.ftr", true));
    EXPECT_EQ(f->id, 12);
    EXPECT_EQ(f->nomeTexto(), "SNA");
    EXPECT_EQ(f->cor, QColor(10, 20, 30));
    EXPECT_EQ(f->desvio, CPonto3d(0.5, 0, -2.0));
    EXPECT_TRUE(f->consideraDirecaoZ);
    EXPECT_EQ(f->traduzir, 'N');
    EXPECT_EQ(f->nomeesp, QByteArray("espanol"));
    EXPECT_EQ(f->gravar(), fixture);

    // The name of the file and the id inside it are independent: 13.ftr still holds id 12.
    ASSERT_TRUE(modelo.salvarArquivo("13.ftr", *f, true));
    EXPECT_EQ(ler(pasta("Fatores/13.ftr")), fixture);
}

TEST(Fatores, FormaAntigaDe696BytesEIdsNegativos)
{
    PastaDados pasta;
    QByteArray antigo = fatorBytes(3, "Antigo", 1, 5, -1);
    // Cuts only the last 32 bytes. The 'N' at 221 and the names at 222 and 272 are still in the
    // file, so the defaults expected below show that the reader goes by the file size and ignores
    // them in the old form.
    antigo.truncate(696);
    gravar(pasta("Fatores/3.ftr"), antigo);
    CFatoresPST modelo;
    std::unique_ptr<CFatores> f(modelo.lerArquivo("3.ftr"));
    EXPECT_FALSE(f->consideraDirecaoZ);
    EXPECT_EQ(f->traduzir, 'S');
    EXPECT_TRUE(f->nomeeng.isEmpty());
    EXPECT_TRUE(f->nomeesp.isEmpty());
    EXPECT_EQ(f->ponto1, 5);
    // The stored -1 is read as 0, the value of a point that is not set.
    EXPECT_EQ(f->ponto2, 0);
    EXPECT_EQ(f->parametro1, 3.25);

    // A missing file gives a default record and not a null pointer, so a caller has to look at the
    // id, 0, to notice it.
    std::unique_ptr<CFatores> falta(modelo.lerArquivo("99.ftr"));
    EXPECT_EQ(falta->id, 0);
    EXPECT_EQ(falta->traduzir, 'S');
    EXPECT_FALSE(falta->consideraDirecaoZ);
}

TEST(Fatores, Unidade)
{
    CFatores a, b;
    a.tipoCalculo = 12;
    b.tipoCalculo = 34;
    // The unit depends on both calculation types. 12 with 34 gives a percentage, 5 with 34 gives
    // degrees (0xB0 is the degree sign), and 5 with 5 gives millimetres.
    EXPECT_EQ(a.getUnidade(b), " %");
    a.tipoCalculo = 5;
    EXPECT_EQ(a.getUnidade(b), QString(" ") + QChar(0xB0));
    b.tipoCalculo = 5;
    EXPECT_EQ(a.getUnidade(a), " mm");
}

TEST(Fatores, CarregarOrdenaCelulasProximoIdEBusca)
{
    PastaDados pasta;
    gravar(pasta("Fatores/a.ftr"), fatorBytes(3, "Angulo SNA", 3, 4, 7));
    gravar(pasta("Fatores/b.ftr"), fatorBytes(7, "Fator 12", 1));
    gravar(pasta("Fatores/c.ftr"), fatorBytes(12, "sna curto", 2));
    CFatoresPST modelo;
    ASSERT_EQ(modelo.rowCount(), 3);
    // The files hold the types 3, 1 and 2, so sorting by calculation type gives the ids 7, 12 and
    // 3. Neither the file order nor the id order would pass.
    EXPECT_EQ(modelo.registros.at(0)->tipoCalculo, 1);
    EXPECT_EQ(modelo.registros.at(1)->tipoCalculo, 2);
    EXPECT_EQ(modelo.registros.at(2)->tipoCalculo, 3);
    EXPECT_EQ(modelo.columnCount(), 5);
    // One cell joins the four point ids; the two that the fixture leaves at zero are shown as 0.
    EXPECT_EQ(modelo.data(modelo.index(2, 3)).toString(), "4 7 0 0");
    EXPECT_EQ(modelo.data(modelo.index(2, 0)).toInt(), 3);
    EXPECT_FALSE(modelo.data(modelo.index(2, 0), Qt::EditRole).isValid());
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), textoIdioma("Calculo", "Calculation"));
    EXPECT_FALSE(modelo.headerData(3, Qt::Horizontal).isValid());
    EXPECT_FALSE(modelo.headerData(0, Qt::Vertical).isValid());

    // Taken from the highest id, 12, although the last row holds id 3.
    EXPECT_EQ(modelo.proximoId(), 13);
    CFatores* antigo = buscarPorId(&modelo, 7);
    ASSERT_NE(antigo, nullptr);
    EXPECT_EQ(buscarPorId(&modelo, 99), nullptr);

    // A text of digits is compared with the id: "Fator 12", which has id 7, is not found although
    // its name contains 12. Other text is searched inside the name without regard to case, and an
    // empty text brings all records back.
    modelo.buscar("12");
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 12);
    modelo.buscar("SNA");
    EXPECT_EQ(modelo.rowCount(), 2);
    modelo.buscar("");
    EXPECT_EQ(modelo.rowCount(), 3);
    // A record handed out before the refill still reads the old record.
    EXPECT_EQ(antigo->nomeTexto(), "Fator 12");

    // Unlike buscar(), this needs the exact name, case included. A miss gives a new record with id
    // 0 that is not part of the model, so the result is not a null pointer.
    EXPECT_EQ(modelo.buscarPorNome("Fator 12")->id, 7);
    CFatores* novo = modelo.buscarPorNome("fator 12");
    EXPECT_EQ(novo->id, 0);
    EXPECT_FALSE(modelo.registros.contains(novo));
}

TEST(Fatores, ProximoIdDeCatalogoVazio)
{
    PastaDados pasta;
    CFatoresPST modelo;
    EXPECT_EQ(modelo.rowCount(), 0);
    // With no records the highest id counts as 0, so numbering starts at 1.
    EXPECT_EQ(modelo.proximoId(), 1);
}

TEST(Fatores, ArquivoDeListaContagensETruncamento)
{
    PastaDados pasta;
    gravar(pasta("Fatores/1.ftr"), fatorBytes(1, "Um", 1));
    CFatoresPST modelo;
    ASSERT_EQ(modelo.rowCount(), 1);

    // A missing list file leaves the model as it was.
    modelo.carregarLista(pasta("proj/fatores.dat"), false);
    EXPECT_EQ(modelo.rowCount(), 1);

    // Written list: count and records, byte for byte.
    QDir().mkpath(pasta("proj"));
    ASSERT_TRUE(modelo.salvarLista(pasta("proj/fatores.dat"), false));
    EXPECT_EQ(ler(pasta("proj/fatores.dat")), contagem(1) + fatorBytes(1, "Um", 1));

    // A list file is taken only whole: anything else leaves the model as it was and says why.
    struct Caso { QByteArray conteudo; int linhas; const char* problema; };
    // Each case holds the file content, the row count expected afterwards and a part of the
    // message. An empty message marks a file that must be accepted, and a list of zero records is
    // one of these.
    const Caso casos[] = {
        {contagem(2) + fatorBytes(5, "Cinco", 1) + fatorBytes(6, "Seis", 1), 2, ""},
        {contagem(0), 0, ""},
        {QByteArray(), 1, "count"},
        {contagem(-1), 1, "negative"},
        {contagem(1000000) + fatorBytes(5, "Cinco", 1), 1, "announces 1000000"},   // impossible count
        {contagem(3) + fatorBytes(5, "Cinco", 1) + fatorBytes(6, "Seis", 1).left(100), 1, "announces 3"},
        {contagem(1) + fatorBytes(5, "Cinco", 1) + "xy", 1, "2 bytes after"},
    };
    for (const Caso& c : casos) {
        // Puts the model back to a single record with id 9 before each case. A refused file must
        // leave exactly that record, so no case depends on the one before it.
        gravar(pasta("proj/fatores.dat"), contagem(1) + fatorBytes(9, "Nove", 1));
        ASSERT_TRUE(modelo.carregarLista(pasta("proj/fatores.dat"), false).isEmpty());
        gravar(pasta("proj/fatores.dat"), c.conteudo);
        const QString problema = modelo.carregarLista(pasta("proj/fatores.dat"), false);
        EXPECT_TRUE(problema.contains(c.problema)) << problema.toStdString();
        // Needed beside the check above, because contains() is true for an empty text and would
        // let an unexpected message pass in the accepted cases.
        EXPECT_EQ(problema.isEmpty(), QByteArray(c.problema).isEmpty());
        EXPECT_EQ(modelo.rowCount(), c.linhas);
        if (c.linhas == 1)
            EXPECT_EQ(modelo.registros.at(0)->id, 9);
    }
}

TEST(Fatores, Json)
{
    CFatores f;
    const QJsonObject o = f.toJson();
    // Characters are exported as their code, and 83 is 'S', the default of traduzir.
    EXPECT_EQ(o.value("traduzir").toInt(), 83);
    // Opaque black as a signed 32-bit number, which makes it negative: -16777216.
    EXPECT_EQ(o.value("cor").toInt(), int(0xff000000));
    EXPECT_TRUE(o.value("desvio").isObject());
    // Fixes the number of members, so a field added to toJson() has to be counted here too.
    EXPECT_EQ(o.size(), 34);
}

TEST(Fatores, ExportacaoDasNormalidades)
{
    PastaDados pasta;
    gravar(pasta("Fatores/1.ftr"), fatorBytes(1, "Fator \"A\"", 1));
    gravar(pasta("Fatores/2.ftr"), fatorBytes(2, "B", 2));
    gravar(pasta("Fatores/3.ftr"), fatorBytes(3, "C", 3));
    gravar(pasta("FatoresNormalidade/1.ftn"), normalBytes(1, 1, "Masculino", 1, 0, "aspas \" e\ttab"));
    gravar(pasta("FatoresNormalidade/2.ftn"), normalBytes(2, 1, "Feminino", 1, 0, "linha\r\nnova"));
    CFatoresPST fatores;
    CFatoresNormalidadePST normais;
    // Factors 2 and 3 have no normal values and are left out, so the exported array has a single
    // entry.
    ASSERT_TRUE(fatores.exportarNormalidadesJson(&normais));
    const QByteArray texto = ler(pasta("normalidades.json"));

    // The text rules of the export: a double quote turns into an apostrophe, a tab into the two
    // characters \t, and a CR LF pair into one space. Numbers are written as quoted text with up
    // to six significant digits.
    const QByteArray membros1 =
        "\t \"sexo\":\"Masculino\",\r\n"
        "\t \"descricao\":\"aspas ' e\\ttab\",\r\n"
        "\t \"idadeInicio\":\"10\",\r\n"
        "\t \"idadeFim\":\"12.5\",\r\n"
        "\t \"valorInicio\":\"-3\",\r\n"
        "\t \"valorFim\":\"1e+06\",\r\n"
        "\t \"variacao\":\"+-2\",\r\n"
        "\t \"normal\":\"82\"\r\n";
    const QByteArray membros2 = QByteArray(membros1)
                                    .replace("Masculino", "Feminino")
                                    .replace("aspas ' e\\ttab", "linha nova");
    const QByteArray esperado = "[\r\n"
                                "{ \"nome\":\"Fator 'A'\", \"normalidade\":\t["
                                "\t{" + membros1 + "\t}\r\n"
                                "\t,\r\n"
                                "\t{" + membros2 + "\t}\r\n"
                                "]\r\n}\r\n"
                                "]\r\n\n";
    EXPECT_EQ(texto.toStdString(), esperado.toStdString());

    // The layout is compared as text above, so this parse adds that the result is valid JSON and
    // that the escaped tab comes back as a real one.
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError);
    ASSERT_EQ(doc.array().size(), 1);
    const QJsonObject n0 = doc.array().at(0).toObject().value("normalidade").toArray().at(0).toObject();
    EXPECT_EQ(n0.value("descricao").toString(), "aspas ' e\ttab");
}

// Tables show a factor by its English name under an interface that is not Portuguese, when
// the record has one and allows it.
TEST(Fatores, NomeExibidoSegueOIdioma)
{
    CParametros* p = CParametros::getInstancia();
    // The language is shared by the whole process and is put back in the last line. The checks in
    // between are EXPECT, not ASSERT, so that a failure cannot skip that step.
    const QString idiomaAntes = p->idioma;
    CFatores f;
    f.nome = "N-Me (altura facial anterior)";
    // Filled with zero bytes to 50, the width of this field in the record (offsets 222 to 271), so
    // nomeExibido() has to stop at the first zero byte.
    f.nomeeng = QByteArray("N-Me (anterior face height)").leftJustified(50, '\0');
    const struct
    {
        const char* idioma;
        char traduzir;
        const char* esperado;
    } casos[] = {{"en-US", 'S', "N-Me (anterior face height)"},
                 {"pt-BR", 'S', "N-Me (altura facial anterior)"},
                 {"en-US", 'N', "N-Me (altura facial anterior)"}};
    for (const auto& c : casos) {
        p->idioma = c.idioma;
        f.traduzir = c.traduzir;
        EXPECT_EQ(f.nomeExibido(), QString(c.esperado)) << c.idioma << " " << c.traduzir;
    }
    // Without an English name the Portuguese one is shown, even though traduzir may allow a
    // translation.
    f.nomeeng.clear();
    p->idioma = "en-US";
    EXPECT_EQ(f.nomeExibido(), QString("N-Me (altura facial anterior)"));
    p->idioma = idiomaAntes;
}
