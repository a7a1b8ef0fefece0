// Measurement styles: JSON files of "MedidaProp/" with the two built-in styles for an
// empty folder.
#include "CMedidaPropPST.h"
#include "FixtureBytes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace fixture;

// The two styles live only in memory. They fill the model while the folder holds no file, and the
// first saved file takes their place instead of adding a third row.
TEST(MedidaProp, EmptyFolderGivesBuiltInStylesUntilOneFileExists)
{
    PastaDados dados;
    CMedidaPropPST vazio;
    EXPECT_TRUE(QDir(dados("MedidaProp")).exists());
    ASSERT_EQ(vazio.rowCount(), 2);
    const CMedidaProp* mm = vazio.registros.at(0);
    EXPECT_EQ(mm->id, 1);
    EXPECT_EQ(mm->nome, "0,00mm");
    EXPECT_EQ(mm->haste, 2.0);
    EXPECT_EQ(mm->espLinha, 2.0);
    EXPECT_EQ(mm->casas, 2);
    EXPECT_EQ(mm->tamFonte, 6.0);
    EXPECT_TRUE(mm->sufixo.isEmpty());
    EXPECT_TRUE(mm->lincar);
    const CMedidaProp* grau = vazio.registros.at(1);
    EXPECT_EQ(grau->id, 2);
    // C2 B0 is the UTF-8 form of the degree sign, written as bytes so the check does not depend on
    // the encoding of the source.
    EXPECT_EQ(grau->nome, QString::fromUtf8("0,0\xC2\xB0"));
    EXPECT_EQ(grau->sufixo, QString::fromUtf8("\xC2\xB0"));
    EXPECT_EQ(grau->haste, 0.0);
    EXPECT_TRUE(QDir(dados("MedidaProp")).entryList(QDir::Files).isEmpty());   // never written

    CMedidaProp proprio;
    proprio.id = 9;
    proprio.nome = "Angulo";
    ASSERT_TRUE(vazio.salvarArquivo("9.mdp", proprio));
    // A new model reads the folder when it is built. With one file it has one row, ids 1 and 2 are
    // gone, and the next id follows the one on disk: 9 + 1 = 10.
    CMedidaPropPST cheio;
    ASSERT_EQ(cheio.rowCount(), 1);
    EXPECT_EQ(cheio.registros.at(0)->id, 9);
    EXPECT_EQ(cheio.proximoId(), 10);
}

TEST(MedidaProp, ColoursAndFlagsInTheJsonForm)
{
    PastaDados dados;
    CMedidaPropPST modelo;
    CMedidaProp vermelho;
    vermelho.id = 3;
    vermelho.nome = "0,00mm";
    vermelho.sufixo = "mm";
    vermelho.lincar = true;
    // Opaque red as ARGB. The cast to a signed 32-bit value gives 4294901760 - 4294967296 =
    // -65536, the number expected in the JSON.
    vermelho.cores = {qint32(0xFFFF0000)};
    ASSERT_TRUE(modelo.salvarArquivo("3.mdp", vermelho));
    const QJsonObject o = QJsonDocument::fromJson(ler(dados("MedidaProp/3.mdp"))).object();
    EXPECT_EQ(o.value("cores").toArray(), QJsonArray({QJsonObject{{"cor", -65536}}}));
    EXPECT_EQ(o.value("lincar"), QJsonValue(true));
    EXPECT_EQ(o.size(), 9);
    EXPECT_EQ(modelo.lerArquivo("3.mdp")->toJson(), vermelho.toJson());

    struct Caso { const char* json; QList<qint32> cores; bool lincar; };
    // A broken entry in "cores" becomes 0 and is not dropped, so four elements still give four
    // colours and 7 keeps its position.
    const Caso casos[] = {
        {R"({"id": 4})", {}, false},                                        // no "cores"
        {R"({"cores": [{"cor": "x"}, {}, 5, {"cor": 7}]})", {0, 0, 0, 7}, false},
        {R"({"lincar": 1})", {}, false},                                    // only a JSON true
        {R"({"lincar": true})", {}, true},
    };
    for (const Caso& c : casos) {
        // The same name is overwritten in each round, so lerArquivo has to read the disk on every
        // call.
        gravar(dados("MedidaProp/t.mdp"), c.json);
        const CMedidaProp* m = modelo.lerArquivo("t.mdp");
        EXPECT_EQ(m->cores, c.cores) << c.json;
        EXPECT_EQ(m->lincar, c.lincar) << c.json;
    }
}

TEST(MedidaProp, SearchByIdOrName)
{
    PastaDados dados;
    CMedidaPropPST modelo;
    for (int id : {1, 12, 20}) {
        CMedidaProp m;
        m.id = id;
        m.nome = id == 1 ? "0,00mm" : id == 12 ? "Angulo" : "Area 12";
        ASSERT_TRUE(modelo.salvarArquivo(QString::number(id) + ".mdp", m));
    }
    // Each search starts again from the folder: "mm" leaves only id 1, yet "12" then finds id 12.
    // Id 20 stays out although its name is "Area 12", because a number is compared with the id.
    modelo.buscar("mm");
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.registros.at(0)->nome, "0,00mm");
    modelo.buscar("12");
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 12);
    // The header text follows the shared language setting at the moment of the call, with no
    // reload of the model.
    CParametros::getInstancia()->idioma = "en-US";
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Name");
    CParametros::getInstancia()->idioma = "pt-BR";
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), "12");
}
