// Video definitions: JSON files of "GravaVideo/", read with defaults for missing or
// mistyped members, listed, searched and numbered.
#include "CGravaVideoPST.h"
#include "CParametros.h"
#include "FixtureBytes.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace fixture;

TEST(GravaVideo, ReadsMembersWithDefaultsForMissingOrMistyped)
{
    PastaDados dados;
    gravar(dados("GravaVideo/1.gvd"), R"({"nome": "Giro"})");
    gravar(dados("GravaVideo/2.gvd"), R"({"id": 2, "nome": "Tilt", "tempo": "10", "eixo": 1,
                                          "inicio": -30, "fim": 45, "avaliacao": 7, "complemento": "c",
                                          "janela": 3})");
    gravar(dados("GravaVideo/3.gvd"), "not json");
    // The model lists the folder as it is constructed, so the files have to be written first.
    CGravaVideoPST modelo;
    // The malformed file still takes a row.
    ASSERT_EQ(modelo.rowCount(), 3);
    const CGravaVideo* so = modelo.registros.at(0);
    // The id comes from the JSON member alone: this file is called 1.gvd but has no "id", so it
    // reads as 0.
    EXPECT_EQ(so->id, 0);
    EXPECT_EQ(so->nome, "Giro");
    EXPECT_EQ(so->tempo, 0.0);
    const CGravaVideo* v = modelo.registros.at(1);
    EXPECT_EQ(v->tempo, 0.0);   // a string is not a number
    EXPECT_EQ(v->inicio, -30);
    EXPECT_EQ(v->fim, 45);
    EXPECT_EQ(v->eixo, 1);
    EXPECT_EQ(v->avaliacao, 7);
    EXPECT_EQ(v->complemento, "c");
    EXPECT_EQ(v->janela, 3);
    EXPECT_EQ(modelo.registros.at(2)->id, 0);   // malformed: defaults
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), "2");
    EXPECT_EQ(modelo.data(modelo.index(1, 1)).toString(), "Tilt");
    // There are two columns, id and name; a further column or a role other than display gives an
    // invalid QVariant.
    EXPECT_FALSE(modelo.data(modelo.index(1, 2)).isValid());
    EXPECT_FALSE(modelo.data(modelo.index(1, 1), Qt::EditRole).isValid());
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "ID");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), textoIdioma("Nome", "Name"));
    EXPECT_FALSE(modelo.headerData(1, Qt::Vertical).isValid());
}

TEST(GravaVideo, WritesIndentedJsonAndNumbersAndSearches)
{
    PastaDados dados;
    CGravaVideoPST modelo;
    EXPECT_TRUE(QDir(dados("GravaVideo")).exists());   // created by the model
    EXPECT_EQ(modelo.proximoId(), 1);
    CGravaVideo a;
    a.id = 1;
    a.nome = "Giro completo";
    a.tempo = 12.5;
    a.fim = 360;
    // A bare file name is placed in GravaVideo/, as the read of the same file further down shows.
    ASSERT_TRUE(modelo.salvarArquivo("1.gvd", a));
    CGravaVideo b;
    b.id = 4;
    b.nome = "GIRO lateral";
    ASSERT_TRUE(modelo.salvarArquivo("4.gvd", b));
    CGravaVideo c;
    c.id = 14;
    c.nome = "Inclinar";
    ASSERT_TRUE(modelo.salvarArquivo("14.gvd", c));
    // The next number is the highest id plus one, 14 + 1 = 15. Neither the gaps (2, 3, 5) nor the
    // count of files matters.
    EXPECT_EQ(modelo.proximoId(), 15);

    // Members stand in alphabetical order with four-space indents, as QJsonDocument writes them,
    // and the file ends in a newline.
    const QByteArray esperado =
        "{\n    \"avaliacao\": 0,\n    \"complemento\": \"\",\n    \"eixo\": 0,\n    \"fim\": 360,\n"
        "    \"id\": 1,\n    \"inicio\": 0,\n    \"janela\": 0,\n    \"nome\": \"Giro completo\",\n"
        "    \"tempo\": 12.5\n}\n";
    EXPECT_EQ(ler(dados("GravaVideo/1.gvd")), esperado);
    CGravaVideo* relido = modelo.lerArquivo("1.gvd");
    EXPECT_EQ(relido->toJson(), a.toJson());

    // A number has to match the whole id: "4" finds 4 but not 14.
    modelo.listar("4");
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 4);
    // Names match on a part and without regard to case, so "gir" finds "Giro completo" and "GIRO
    // lateral". An empty text lists all three.
    modelo.listar("gir");
    EXPECT_EQ(modelo.rowCount(), 2);
    modelo.listar("");
    EXPECT_EQ(modelo.rowCount(), 3);
    EXPECT_EQ(buscarPorId(&modelo, 14)->nome, "Inclinar");
    EXPECT_EQ(buscarPorId(&modelo, 99), nullptr);
}

namespace {
// At namespace scope because a Qt message handler is a plain function and cannot capture a local
// list.
QStringList avisos;
void guardarAviso(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (tipo == QtWarningMsg)
        avisos << texto;
}
} // namespace

TEST(GravaVideo, UnwritableFileIsReportedInTheLogOnly)
{
    PastaDados dados;
    CGravaVideoPST modelo;
    CGravaVideo a;
    avisos.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(guardarAviso);
    // The folders nao/existe are not created by the save, so opening the file fails.
    const bool gravou = modelo.salvarArquivo(dados("nao/existe/1.gvd"), a, false);
    // The handler is process-wide, so it is put back before the checks.
    qInstallMessageHandler(anterior);
    EXPECT_FALSE(gravou);
    EXPECT_EQ(avisos, QStringList({"Couldn't open save file."}));
    EXPECT_FALSE(QFile::exists(dados("nao/existe/1.gvd")));
}
