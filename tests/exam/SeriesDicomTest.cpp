// A folder with several series: the series offered, the chosen one opened, the folder's
// other and unreadable files passed over with a log line, a damaged slice of the chosen
// series failing the open, and a cancelled choice opening nothing.
#include "ExameTeste.h"
#include "SerieDicomTeste.h"

#include "SeriesDicom.h"

#include <QDir>
#include <QFile>

namespace {

QString lerLog()
{
    QFile f(CParametros::getInstancia()->caminhoLog());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class SeriesDicom : public ExameTeste
{
protected:
    void SetUp() override
    {
        ExameTeste::SetUp();
        CParametros* p = CParametros::getInstancia();
        pastaBaseAntes = p->pastaBase;
        p->pastaBase = pasta.path();
        QFile::remove(p->caminhoLog());
    }
    void TearDown() override
    {
        escolhaSerieDicom() = nullptr;
        CParametros::getInstancia()->pastaBase = pastaBaseAntes;
        ExameTeste::TearDown();
    }

    // Two series ("im" 2 slices, "zz" 5 slices) and an unrelated damaged file.
    QString pastaDuasSeries()
    {
        const QString dir = caminho("duas");
        SerieDicomTeste a, b;
        a.fatias = 2;
        b.fatias = 5;
        b.prefixo = "zz";
        a.escrever(dir);
        arquivosB = b.escrever(dir);
        QFile lixo(dir + "/lixo.dcm");
        lixo.open(QIODevice::WriteOnly);
        lixo.write(QByteArray(128, '\0') + "DICM" + QByteArray("\x02\x00\x10\x00UI\xf0\x7f", 8));
        return dir;
    }

    QString pastaBaseAntes;
    QStringList arquivosB;
};

TEST_F(SeriesDicom, SeriesDaPastaComContagemEArquivosPulados)
{
    const QString dir = pastaDuasSeries();
    std::vector<CSerieDicom> series;
    QStringList pulados;
    std::vector<ArquivoDanificado> danificados;
    ASSERT_TRUE(seriesDaPasta(dir, series, &pulados, &danificados));
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].arquivos.size(), 2u);
    EXPECT_EQ(series[1].arquivos.size(), 5u);
    EXPECT_TRUE(series[0].texto.contains("(2 ")) << series[0].texto.toStdString();
    EXPECT_TRUE(series[1].texto.contains("(5 ")) << series[1].texto.toStdString();
    EXPECT_TRUE(series[1].texto.contains(QString::fromLatin1(series[1].uid)));
    EXPECT_EQ(series[1].listaArquivos(), arquivosB);
    // The damaged file names no series.
    EXPECT_TRUE(pulados.isEmpty());
    ASSERT_EQ(danificados.size(), 1u);
    EXPECT_EQ(danificados[0].arquivo, dir + "/lixo.dcm");
    EXPECT_TRUE(danificados[0].uid.isEmpty());
    EXPECT_FALSE(danificados[0].motivo.isEmpty());
}

TEST_F(SeriesDicom, PastaComDuasSeriesEArquivoDanificadoAbreASerieEscolhida)
{
    const QString dir = pastaDuasSeries();
    std::vector<CSerieDicom> series;
    seriesDaPasta(dir, series, nullptr, nullptr);
    // The scripted asker picks the second series (5 slices).
    perguntador.responder(series[1].texto);
    ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
    int ext[6];
    controle->imagem->GetExtent(ext);
    EXPECT_EQ(ext[5], 4);
    ASSERT_FALSE(perguntador.perguntas.isEmpty());
    EXPECT_EQ(perguntador.perguntas.first().tipo, QStringLiteral("item"));
    EXPECT_EQ(perguntador.perguntas.first().titulo, QStringLiteral("Dicom Series"));
    const QString log = lerLog();
    EXPECT_TRUE(log.contains("DICOM file skipped: " + dir + "/lixo.dcm")) << log.toStdString();
    EXPECT_TRUE(log.contains("DICOM series skipped (2 files")) << log.toStdString();
    // Nothing was moved out of the folder to read it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 8);

    // The safe reader takes the same choice.
    novoControle();
    QFile force(dir + "/x.force");
    force.open(QIODevice::WriteOnly);
    force.close();
    perguntador.responder(series[0].texto);
    ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
    controle->imagem->GetExtent(ext);
    EXPECT_EQ(ext[5], 1);
}

TEST_F(SeriesDicom, EscolhaCanceladaNaoAbreNadaEmSilencio)
{
    const QString dir = pastaDuasSeries();
    const int antes = perguntador.perguntas.size();
    // No answer queued: the asker's dialog was closed.
    EXPECT_FALSE(abrir(dir));
    EXPECT_TRUE(controle->erroLeitura.isEmpty());
    EXPECT_EQ(controle->imagem.Get(), nullptr);
    ASSERT_EQ(perguntador.perguntas.size(), antes + 1);   // the choice only, no message
    EXPECT_EQ(perguntador.perguntas.last().tipo, QStringLiteral("item"));

    // An installed chooser answering nothing cancels the same way.
    int chamadas = 0;
    escolhaSerieDicom() = [&](const QList<CSerieDicom*>& series) {
        ++chamadas;
        EXPECT_EQ(series.size(), 2);
        return QString();
    };
    novoControle();
    EXPECT_FALSE(abrir(dir));
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(controle->erroLeitura.isEmpty());
}

TEST_F(SeriesDicom, FatiaDanificadaDaSerieEscolhidaFalhaComMensagem)
{
    const QString dir = pastaDuasSeries();
    // The last slice of the second series loses its end: its header still names the series.
    QFile f(arquivosB.last());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() - 10));
    f.close();
    std::vector<CSerieDicom> series;
    std::vector<ArquivoDanificado> danificados;
    seriesDaPasta(dir, series, nullptr, &danificados);
    ASSERT_EQ(danificados.size(), 2u);
    EXPECT_EQ(danificados[1].arquivo, arquivosB.last());
    EXPECT_EQ(danificados[1].uid, series[1].uid);

    perguntador.responder(series[1].texto);
    EXPECT_FALSE(abrir(dir));
    EXPECT_TRUE(controle->erroLeitura.startsWith(arquivosB.last())) << controle->erroLeitura.toStdString();
    EXPECT_EQ(controle->imagem.Get(), nullptr);
    EXPECT_EQ(perguntador.perguntas.last().tipo, QStringLiteral("mensagem"));

    // The first series opens: the damaged file of the other series is passed over.
    novoControle();
    CParametros::getInstancia()->gravarValor("UltimoAberto", "", true);   // no "how to open" box
    perguntador.responder(series[0].texto);
    ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
    EXPECT_TRUE(lerLog().contains("DICOM file skipped: " + arquivosB.last()));
}
