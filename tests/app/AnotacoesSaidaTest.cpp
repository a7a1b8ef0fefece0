// The annotation file that goes with a picture: a private per-user place, written and moved
// without following a link planted there.
#include "AnotacoesSaida.h"
#include "CaminhoPlataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class AnotacoesSaidaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(casa.isValid());
        antiga = qEnvironmentVariable("TAVUKO_BASE");
        qputenv("TAVUKO_BASE", QFile::encodeName(casa.path() + "/base"));
    }
    void TearDown() override
    {
        if (antiga.isEmpty())
            qunsetenv("TAVUKO_BASE");
        else
            qputenv("TAVUKO_BASE", QFile::encodeName(antiga));
    }
    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir casa;
    QString antiga;
};

TEST_F(AnotacoesSaidaTest, ArquivoPrivadoMovidoParaAoLadoDaFigura)
{
    // One constant place, in the user's private scratch folder, not a shared fixed folder.
    EXPECT_EQ(AnotacoesSaida::caminho(), CaminhoPlataforma::pastaTemporaria() + "/dispSaida.txt");
    EXPECT_FALSE(AnotacoesSaida::caminho().startsWith("/tmp/dispSaida"));
    ASSERT_TRUE(AnotacoesSaida::gravar("a=1\n"));
    struct stat pasta {}, arquivo {};
    ASSERT_EQ(::stat(QFile::encodeName(CaminhoPlataforma::pastaTemporaria()).constData(), &pasta), 0);
    ASSERT_EQ(::stat(QFile::encodeName(AnotacoesSaida::caminho()).constData(), &arquivo), 0);
    EXPECT_EQ(pasta.st_mode & 0077, 0u);
    EXPECT_EQ(arquivo.st_mode & 0077, 0u);

    const QString destino = casa.path() + "/figura.jpg.dx";
    ASSERT_TRUE(AnotacoesSaida::moverPara(destino));
    EXPECT_EQ(ler(destino), QByteArray("a=1\n"));
    EXPECT_FALSE(QFileInfo::exists(AnotacoesSaida::caminho()));
    // Nothing to move: nothing written.
    EXPECT_FALSE(AnotacoesSaida::moverPara(casa.path() + "/outra.jpg.dx"));
    EXPECT_FALSE(QFileInfo::exists(casa.path() + "/outra.jpg.dx"));
}

TEST_F(AnotacoesSaidaTest, LinkPlantadoNaoESeguido)
{
    QDir().mkpath(CaminhoPlataforma::pastaTemporaria());
    const QString alvo = casa.path() + "/segredo.txt";
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("segredo");
    f.close();
    ASSERT_TRUE(QFile::link(alvo, AnotacoesSaida::caminho()));
    // Writing does not reach the link's target, and moving does not copy it.
    EXPECT_FALSE(AnotacoesSaida::gravar("x"));
    EXPECT_EQ(ler(alvo), QByteArray("segredo"));
    EXPECT_FALSE(AnotacoesSaida::moverPara(casa.path() + "/figura.jpg.dx"));
    EXPECT_FALSE(QFileInfo::exists(casa.path() + "/figura.jpg.dx"));
}

} // namespace
