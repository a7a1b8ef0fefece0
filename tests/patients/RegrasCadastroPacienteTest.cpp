// The register's rules on their own, without the form: refusals, the record a form makes, the
// name a DICOM name gives the record (cut in its DICOM order, so the family name stays), who
// the study belongs to after a save, and what of the record the study takes.
#include "CPaciente.h"
#include "CPacientePST.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "RegrasCadastroPaciente.h"
#include "TextoCampo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Regras = RegrasCadastroPaciente;

TEST(RegrasCadastroPaciente, NomeDicomCortadoNaOrdemDicomEDepoisComOPrenomePrimeiro)
{
    const QString familia60 = QString(60, QLatin1Char('F'));
    const struct
    {
        QString dicom, registro;
    } casos[] = {
        {"SILVA^JOAO", "JOAO SILVA"},
        {"SILVA", "SILVA"},
        {"Yamada^Tarou=" + QString::fromUtf8("山田^太郎"), "Tarou Yamada"},
        {QString::fromUtf8("山田^太郎"), QString::fromUtf8("太郎 山田")},
        // Longer than the record: the given name is what is cut, never the family name.
        {"SOBRENOME^" + QString(290, QLatin1Char('A')), QString(39, QLatin1Char('A')) + " SOBRENOME"},
        {"SOBRENOME^JOSE^MARIA^DR^" + QString(80, QLatin1Char('X')), "JOSE SOBRENOME"},
        // A family name longer than the record alone keeps its start.
        {familia60 + "^JOAO", familia60.left(49)},
        // A letter outside the Basic Multilingual Plane is one byte of the record, never half.
        {"SOBRENOME^" + QString(38, QLatin1Char('A')) + QString::fromUtf8("𝔸B"),
         QString(38, QLatin1Char('A')) + QString::fromUtf8("𝔸") + " SOBRENOME"},
    };
    for (const auto& c : casos) {
        const QString r = Regras::nomeParaRegistro(c.dicom);
        EXPECT_EQ(r, c.registro) << c.dicom.toStdString();
        EXPECT_LE(textoParaCampo(r, Regras::LARGURA_TEXTO).size(), Regras::LARGURA_TEXTO - 1);
    }
}

TEST(RegrasCadastroPaciente, RecusasETextosForaDoRegistro)
{
    Regras::Formulario f;
    f.nome = QString(50, QLatin1Char('N'));
    EXPECT_EQ(Regras::recusa(f), Regras::Recusa::Nenhuma);
    f.nome += 'N';
    EXPECT_EQ(Regras::recusa(f), Regras::Recusa::NomeLongo);
    f.nome = "Ana";
    f.indicacao = QString(51, QLatin1Char('I'));
    EXPECT_EQ(Regras::recusa(f), Regras::Recusa::IndicacaoLonga);
    f.nome = QString::fromUtf8("Łucja Żółć");
    f.indicacao = QString::fromUtf8("Dr Ōta");
    EXPECT_EQ(Regras::caracteresForaDoRegistro(f), QString::fromUtf8("Ł Ż ł ć Ō"));
}

class RegrasComCadastro : public ::testing::Test
{
protected:
    QTemporaryDir t;
    QString pastaDados;
    void SetUp() override
    {
        CParametros* p = CParametros::getInstancia();
        pastaDados = p->pastaDados;
        p->pastaDados = t.path() + "/dados/";
        QDir().mkpath(p->pastaDados + "Paciente");
    }
    void TearDown() override { CParametros::getInstancia()->pastaDados = pastaDados; }
};

TEST_F(RegrasComCadastro, NumeroDoFormularioOuOProximoLivreEOutroPacienteSoComPergunta)
{
    CPacientePST cadastro;
    CPaciente silva;
    silva.id = 7;
    silva.nome = "JOAO SILVA";
    ASSERT_TRUE(cadastro.salvarArquivo("7.pac", silva));
    const CPacientePST lido;

    Regras::Formulario f;
    f.nome = "SILVA^JOAO";
    f.sexo = 'F';
    f.dataNasc = QDate(1980, 1, 31);
    for (const char* semNumero : {"", "AB12", "0", "-3"}) {
        f.id = semNumero;
        EXPECT_EQ(Regras::registroDoFormulario(CPaciente(), f, lido).id, 8) << semNumero;
    }
    f.id = " 7 ";
    const CPaciente r = Regras::registroDoFormulario(CPaciente(), f, lido);
    EXPECT_EQ(r.id, 7);
    EXPECT_EQ(r.nome, "SILVA^JOAO");
    EXPECT_EQ(r.sexo, 'F');
    EXPECT_EQ(r.dataNasc, QDate(1980, 1, 31));
    // The same person under a number the program filled in: no question; another one: asked;
    // a number the user typed: the user's.
    EXPECT_EQ(Regras::outroPacienteSubstituido(lido, r, true), nullptr);
    f.nome = "MARIA TESTE";
    const CPaciente maria = Regras::registroDoFormulario(CPaciente(), f, lido);
    const CPaciente* outro = Regras::outroPacienteSubstituido(lido, maria, true);
    ASSERT_NE(outro, nullptr);
    EXPECT_EQ(outro->nome, "JOAO SILVA");
    EXPECT_EQ(Regras::outroPacienteSubstituido(lido, maria, false), nullptr);
}

TEST(RegrasCadastroPaciente, QuemFicaComOEstudo)
{
    const QString longo = "SOBRENOME^" + QString(290, QLatin1Char('A'));
    const QString japones = QString::fromUtf8("山田^太郎");
    const struct
    {
        const char* caso;
        QString donoDoEstudo;
        int seqAtend;
        QString nomeSalvo;
        int id;
        bool perguntar, formaDoRegistro;
        QString novoDono;
    } casos[] = {
        {"study without a patient", "", 0, "MARIA TESTE", 5, false, false, "MARIA TESTE"},
        {"same person, other order", "SILVA^JOAO", 0, "JOAO SILVA", 5, false, false, "JOAO SILVA"},
        {"another person", "SILVA^JOAO", 0, "MARIA TESTE", 5, true, false, "MARIA TESTE"},
        {"another record number", "SILVA^JOAO", 4, "JOAO SILVA", 5, true, false, "JOAO SILVA"},
        {"record's Latin-1 form", japones, 0, "??^??", 5, false, true, japones},
        {"record's cut of a long name", longo, 0, Regras::nomeParaRegistro(longo), 5, false, true, longo},
        {"another person on a long name", longo, 0, "MARIA TESTE", 5, true, false, "MARIA TESTE"},
    };
    for (const auto& c : casos) {
        CProjeto projeto;
        if (!c.donoDoEstudo.isEmpty())
            projeto.setPaciente(c.donoDoEstudo);
        projeto.seqAtend = c.seqAtend;
        const Regras::Troca t = Regras::troca(projeto, c.nomeSalvo, c.id);
        EXPECT_EQ(t.perguntar, c.perguntar) << c.caso;
        EXPECT_EQ(t.formaDoRegistro, c.formaDoRegistro) << c.caso;
        EXPECT_EQ(t.novoDono, c.novoDono) << c.caso;
    }
}

TEST(RegrasCadastroPaciente, OEstudoTomaORegistroSemPerderOQueORegistroNaoTem)
{
    CProjeto projeto;
    projeto.setPaciente("SOBRENOME^" + QString(290, QLatin1Char('A')));
    projeto.dataAtend = "01/01/2009";
    projeto.indicacao = "Dr Lima";
    CPaciente r;
    r.id = 41;
    r.nome = textoParaCampo(Regras::nomeParaRegistro(projeto.nomePaciente()), Regras::LARGURA_TEXTO);
    r.sexo = 'F';
    r.dataNasc = QDate(1990, 2, 1);
    const Regras::NomeSalvo nome = Regras::nomeSalvo(QString::fromLatin1(r.nome), r.nome);
    ASSERT_TRUE(nome.cabe);
    const QString inteiro = projeto.nomePaciente();
    Regras::colocarNoEstudo(projeto, r, nome, Regras::troca(projeto, nome.texto, r.id));
    EXPECT_EQ(projeto.nomePaciente(), inteiro);   // the record's cut never replaces the whole name
    EXPECT_EQ(projeto.seqAtend, 41);
    EXPECT_EQ(projeto.dataAtend, "01/01/2009");  // the record has no date: the study's stays
    EXPECT_EQ(projeto.indicacao, "Dr Lima");
    EXPECT_EQ(projeto.dataNasc, "01/02/1990");
    EXPECT_EQ(projeto.sexo, 'F');

    // A name typed whole replaces it.
    CPaciente maria = r;
    maria.nome = "MARIA TESTE";
    const Regras::NomeSalvo digitado = Regras::nomeSalvo("MARIA TESTE", maria.nome);
    Regras::colocarNoEstudo(projeto, maria, digitado, Regras::troca(projeto, digitado.texto, maria.id));
    EXPECT_EQ(projeto.nomePaciente(), "MARIA TESTE");
}
