// The computed-factor table: ages, value cutting and the FatoresCalc files.
#include "CBuildPST.h"
#include "CFatores.h"
#include "CFatoresNormalidade.h"
#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"
#include "CParametros.h"
#include "CRelatoriosDetalhePST.h"
#include "support/FakeControleExame.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

TEST(CalcularIdade, CompletedYearsAroundTheBirthday)
{
    EXPECT_EQ(calcularIdade("14/06/2010", "15/06/2000"), 9);
    EXPECT_EQ(calcularIdade("15/06/2010", "15/06/2000"), 10);
    EXPECT_EQ(calcularIdade("01/07/2010", "15/06/2000"), 10);
    // A text that is no date gives no age (not the 2010 years of a birth in year 0).
    for (const char* nascimento : {"", "15/06", "31/02/2000", "ontem", "15/13/2000"})
        EXPECT_EQ(calcularIdade("15/06/2010", nascimento), IDADE_DESCONHECIDA) << nascimento;
    EXPECT_EQ(calcularIdade("", "15/06/2000"), IDADE_DESCONHECIDA);
}

TEST(TruncarDuasCasas, CutsTowardsZero)
{
    EXPECT_DOUBLE_EQ(truncarDuasCasas(1.239), 1.23);
    EXPECT_DOUBLE_EQ(truncarDuasCasas(-1.239), -1.23);
    EXPECT_EQ(QString::number(truncarDuasCasas(1.239), 'g', 6), "1.23");
}

class FatoresCalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CParametros::getInstancia()->pastaDados = dir.path() + "/dados/";
        QDir().mkpath(dir.path() + "/proj");
        exame.projetoPasta = dir.path() + "/proj";
        exame.store = &store;
        exame.proj.idRaca = 2;
        exame.proj.sexo = 'F';
        exame.proj.dataNasc = "15/06/2000";
        exame.proj.dataAtend = "15/06/2010";
    }

    CFatores* fator(int id, const QByteArray& nome, int tipoCalculo, double valor)
    {
        auto* f = new CFatores;
        f->id = id;
        f->nome = nome;
        f->tipoCalculo = tipoCalculo;
        store.getFatores()->registros.append(f);
        exame.valores[id] = valor;
        return f;
    }

    CFatoresNormalidade* normal(int id, int idFator, double v0, double v1, double i0, double i1, QByteArray desc)
    {
        auto* n = new CFatoresNormalidade;
        n->id = id;
        n->idFator = idFator;
        n->idRaca = 2;
        n->sexo = "Feminino";
        n->valorInicio = v0;
        n->valorFim = v1;
        n->idadeInicio = i0;
        n->idadeFim = i1;
        n->descricao = desc;
        n->normal = "80";
        n->variacao = "2";
        n->cor = QColor(10, 20, 30);
        return n;
    }

    QTemporaryDir dir;
    CBuildPST store;
    FakeControleExame exame;
};

TEST_F(FatoresCalcTest, WritesOneEscapedFactorPerCatalogueEntry)
{
    FakeControleExame::Instalar instalado(&exame);
    fator(1, "SNA & <ang>", 4, 82.349);
    fator(2, "Grafico", 19, 5);
    fator(3, "Kind 38", 38, 7);
    fator(4, "Idade limite", 4, 1.0);

    CRelatoriosDetalhePST modelo(4, true);
    modelo.normalidades->registros.append(normal(1, 1, 80, 85, 5, 12, "Normal"));
    // Matches a 10-year-old only with the upper age bound included: not in these files.
    modelo.normalidades->registros.append(normal(2, 4, 0, 2, 5, 10, "Limite"));

    const QString texto = modelo.gravarFatoresCalc();
    QFile xml(dir.path() + "/proj/FatoresCalc.xml");
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray bytes = xml.readAll();
    EXPECT_EQ(bytes, texto.toLatin1());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf - 8\"?>\r\n<Fatores xmlns:xsd="));
    EXPECT_TRUE(bytes.contains("    <Fator>\r\n            <Id>1</Id>\r\n            <Nome>SNA &amp; &lt;ang&gt;</Nome>\r\n"
                               "            <valor>82.34</valor>\r\n"));
    EXPECT_TRUE(bytes.endsWith("    </Fator>\r\n</Fatores>\r\n"));

    // The names come back whole through an XML reader. The declaration's encoding name
    // ("utf - 8", kept as the report program expects it) is not a valid XML name, so the
    // body is read without it, as Latin-1 like the file's bytes.
    QXmlStreamReader r(QString::fromLatin1(bytes.mid(bytes.indexOf('\n') + 1)));
    QStringList nomes, descricoes;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement) {
            if (r.name() == "Nome")
                nomes << r.readElementText();
            else if (r.name() == "descricao")
                descricoes << r.readElementText();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString() << " line " << r.lineNumber();
    EXPECT_EQ(nomes, QStringList({"SNA & <ang>", "Grafico", "Kind 38", "Idade limite"}));
    EXPECT_EQ(descricoes, QStringList({"Normal", "", "", ""}));

    QFile json(dir.path() + "/proj/FatoresCalc.json");
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray fatores = QJsonDocument::fromJson(json.readAll()).object().value("fatores").toArray();
    ASSERT_EQ(fatores.size(), 4);
    const QJsonObject primeiro = fatores.at(0).toObject();
    EXPECT_EQ(primeiro.value("id").toInt(), 1);
    EXPECT_EQ(primeiro.value("nome").toString(), "SNA & <ang>");
    EXPECT_EQ(primeiro.value("valor").toString(), "82.34");
    EXPECT_EQ(primeiro.value("cor").toString(), "10,20,30");
    EXPECT_EQ(primeiro.value("normal").toString(), "80 mm");
    EXPECT_EQ(primeiro.value("variacao").toString(), "2 mm");
    EXPECT_EQ(fatores.at(2).toObject().value("valor").toString(), "");   // kind 38 is no value kind here
    EXPECT_EQ(fatores.at(1).toObject().value("unid").toString(), "");
}

// Without a birth date the age is unknown: only a range that holds every age (0 to at least
// 120) judges the value; a value that only age-bound ranges could judge says the age is
// unknown, in the files the printed report shows.
TEST_F(FatoresCalcTest, WithoutABirthDateOnlyRangesForEveryAgeJudge)
{
    FakeControleExame::Instalar instalado(&exame);
    exame.proj.dataNasc.clear();
    fator(1, "Todas as idades", 4, 82);
    fator(2, "So criancas", 4, 82);
    fator(3, "Fora de todas", 4, 82);
    fator(4, "Ate 119", 4, 82);
    fator(5, "Mista", 4, 82);
    CRelatoriosDetalhePST modelo(4, true);
    auto& n = modelo.normalidades->registros;
    n << normal(1, 1, 80, 85, 0, 200, "Normal");
    n << normal(2, 2, 80, 85, 5, 12, "Normal infantil");
    n << normal(3, 3, 90, 95, 0, 200, "Acima");
    n << normal(4, 4, 80, 85, 0, 119, "Quase todas");
    n << normal(5, 5, 80, 85, 5, 12, "Infantil") << normal(6, 5, 70, 90, 0, 120, "Geral");
    modelo.gravarFatoresCalc();
    QFile json(dir.path() + "/proj/FatoresCalc.json");
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    QStringList status;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.readAll()).object().value("fatores").toArray())
        status << v.toObject().value("descricao").toString() + "|" + v.toObject().value("cor").toString();
    const QString desconhecida = textoIdioma(QStringLiteral("Idade desconhecida"), QStringLiteral("Age unknown")) + "|";
    EXPECT_EQ(status, QStringList({"Normal|10,20,30", desconhecida, "|", desconhecida, "Geral|10,20,30"}));

    // With the birth date the age-bound ranges judge again.
    exame.proj.dataNasc = "15/06/2000";
    modelo.gravarFatoresCalc();
    json.close();
    QFile denovo(dir.path() + "/proj/FatoresCalc.json");
    ASSERT_TRUE(denovo.open(QIODevice::ReadOnly));
    status.clear();
    for (const QJsonValue& v : QJsonDocument::fromJson(denovo.readAll()).object().value("fatores").toArray())
        status << v.toObject().value("descricao").toString();
    EXPECT_EQ(status, QStringList({"Normal", "Normal infantil", "", "Quase todas", "Infantil"}));
}
