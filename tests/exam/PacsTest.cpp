// PACS query and retrieve against DCMTK's dcmqrscp on loopback, loaded with a synthetic
// patient.
#include "Pacs.h"
#include "SerieDicomTeste.h"
#include "support/ServidorPacsTeste.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class Pacs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ServidorPacsTeste::disponivel())
            GTEST_SKIP() << "dcmqrscp or storescu is not installed";
        ASSERT_TRUE(pasta.isValid());
        conexao.aeChamador = "TAVUKOTEST";
        conexao.portaLocal = ServidorPacsTeste::portaLivre();
        servidor = std::make_unique<ServidorPacsTeste>(pasta.path(), conexao.aeChamador, conexao.portaLocal);
        ASSERT_TRUE(servidor->iniciar()) << servidor->erro.toStdString();
        conexao.host = "127.0.0.1";
        conexao.porta = servidor->porta;
        conexao.aeChamado = servidor->aeTitle;
        SerieDicomTeste serie;
        serie.paciente = "SILVA^ANA";
        serie.fatias = 3;
        ASSERT_TRUE(servidor->armazenar(serie.escrever(pasta.path() + "/fonte"))) << servidor->erro.toStdString();
        SerieDicomTeste outra;
        outra.paciente = "../../EVIL";
        outra.fatias = 2;
        ASSERT_TRUE(servidor->armazenar(outra.escrever(pasta.path() + "/fonte2"))) << servidor->erro.toStdString();
    }

    QTemporaryDir pasta;
    ConexaoPacs conexao;
    std::unique_ptr<ServidorPacsTeste> servidor;
};

TEST_F(Pacs, FindByNameReturnsThePatientAndItsStudy)
{
    QStringList nomes;
    consultarPacs(nomes, "SILVA*", conexao.host, conexao.porta, conexao.aeChamador, conexao.aeChamado);
    EXPECT_EQ(nomes, QStringList{"SILVA^ANA"});
    const ResultadoPacs r = consultarPacsDetalhado(conexao, "SILVA^ANA");
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.pacientes, QStringList{"SILVA^ANA"});
    ASSERT_EQ(r.estudos.size(), 1);
    EXPECT_FALSE(r.estudos[0].uidEstudo.isEmpty());
    // An unreachable node gives no entries and says why.
    ConexaoPacs fora = conexao;
    fora.porta = ServidorPacsTeste::portaLivre();
    const ResultadoPacs nada = consultarPacsDetalhado(fora, "SILVA^ANA");
    EXPECT_FALSE(nada.ok);
    EXPECT_TRUE(nada.pacientes.isEmpty());
    EXPECT_FALSE(nada.erro.isEmpty());
}

TEST_F(Pacs, MoveFillsTheRetrieveFolder)
{
    const QString base = pasta.path() + "/DICOM/";
    recuperarEstudoPacs("SILVA^ANA", conexao.host, conexao.porta, conexao.aeChamador, conexao.aeChamado,
                        conexao.portaLocal, base);
    EXPECT_EQ(QDir(base + "SILVA_ANADICOM").entryList(QDir::Files).size(), 3);

    const ResultadoPacs estudos = consultarPacsDetalhado(conexao, "SILVA^ANA");
    ASSERT_EQ(estudos.estudos.size(), 1);
    const ResultadoPacs r = moverEstudoPacs(conexao, estudos.estudos[0].uidEstudo, pasta.path() + "/porEstudo");
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 3);
    EXPECT_EQ(QDir(pasta.path() + "/porEstudo").entryList(QDir::Files).size(), 3);
}

TEST_F(Pacs, APatientNameFromTheReplyNamesOneFolderInsideTheBase)
{
    QStringList nomes;
    consultarPacs(nomes, "*EVIL", conexao.host, conexao.porta, conexao.aeChamador, conexao.aeChamado);
    ASSERT_EQ(nomes, QStringList{"../../EVIL"});
    const QString base = pasta.path() + "/base/DICOM/";
    const ResultadoPacs r = moverPacientePacs(conexao, nomes[0], base);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 2);   // the key went as typed
    EXPECT_EQ(QFileInfo(r.pasta).absolutePath(), QFileInfo(base + "x").absolutePath());
    EXPECT_EQ(QDir(r.pasta).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QDir(pasta.path() + "/EVILDICOM").exists());
    EXPECT_FALSE(QDir(pasta.path() + "/base/EVILDICOM").exists());
}

TEST(PacsEndereco, ParsesTitleHostAndPort)
{
    ConexaoPacs c;
    EXPECT_TRUE(lerEnderecoPacs("ORTHANC@pacs.local:4242", c));
    EXPECT_EQ(c.aeChamado, "ORTHANC");
    EXPECT_EQ(c.host, "pacs.local");
    EXPECT_EQ(c.porta, 4242);
    for (const char* ruim : {"pacs:4242", "@h:1", "A@h:", "A@h:70000", "A@:1"})
        EXPECT_FALSE(lerEnderecoPacs(ruim, c)) << ruim;
}
