// Saves that fail on a full disk (here: no file may grow at all) tell it once, and the message
// names the system's cause: the volume a package needs, a picture saved from the menu, an
// exported mesh and a video whose encoder stops.
#include "EstudoNaJanela.h"
#include "support/LimiteTamanhoArquivo.h"
#include "support/LimiteTravamento.h"

#include "CCodificadorVideo.h"
#include "PacoteEstudo.h"
#include "Superficie.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

QString arquivoGrande() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }

} // namespace

class CausasGravacao : public EstudoNaJanela
{
};

// File > Save as tZip of a study whose project has no volume yet (the package writes it
// first), and File > Save picture as: one message each, naming the cause.
TEST_F(CausasGravacao, AFullDiskIsNamedOnceFromTheMenu)
{
    CControleExame* e = abrirSerie("serie");
    ASSERT_NE(e, nullptr);
    const QString projeto = e->pastaProjeto;
    QDir().mkpath(projeto);
    for (const char* nome : {"/Volume.dvux", "/VolumeComp.dvux"})
        QFile::remove(projeto + nome);
    const struct
    {
        const char* comando;
        QList<QVariant> respostas;   // the file chosen, the view chosen
        const char* diz;              // what the message starts with
        QString arquivo;              // the file it names
    } casos[] = {
        {"actionSalvar_como_tZip", {}, "Could not generate the tZip file", projeto + "/Volume.dvux"},
        {"actionSalvar_como_imagem", {t.path() + "/figura.jpg", 1}, "The picture was not written", t.path() + "/figura.jpg"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comando);
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        for (const QVariant& r : caso.respostas)
            perguntador->responder(r);
        {
            LimiteTamanhoArquivo discoCheio(0);
            janela->menuController(caso.comando, QString());
        }
        QStringList mensagens;
        for (const auto& pergunta : perguntador->perguntas)
            if (pergunta.tipo == "mensagem")
                mensagens << pergunta.texto;
        ASSERT_EQ(mensagens.size(), 1) << textos().join(" | ").toStdString();
        EXPECT_TRUE(mensagens[0].startsWith(caso.diz)) << mensagens[0].toStdString();
        EXPECT_TRUE(mensagens[0].contains(caso.arquivo)) << mensagens[0].toStdString();
        EXPECT_TRUE(mensagens[0].contains(arquivoGrande())) << mensagens[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(caso.arquivo));
    }
}

// A mesh written on a full disk: the failure names the file and the cause, and leaves nothing.
TEST_F(CausasGravacao, AMeshOnAFullDiskNamesTheCause)
{
    vtkNew<vtkSphereSource> esfera;
    esfera->Update();
    for (const char* nome : {"malha.stl", "malha.ply", "malha.obj"}) {
        SCOPED_TRACE(nome);
        const QString arquivo = t.path() + "/" + nome;
        QString erro;
        bool gravado = true;
        {
            LimiteTamanhoArquivo discoCheio(0);
            gravado = gravarMalha(esfera->GetOutput(), arquivo, &erro);
        }
        EXPECT_FALSE(gravado);
        EXPECT_TRUE(erro.startsWith(arquivo)) << erro.toStdString();
        EXPECT_TRUE(erro.contains(arquivoGrande())) << erro.toStdString();
        EXPECT_EQ(QDir(t.path()).entryList({"malha*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// A video whose encoder cannot write (the encoder meets the full disk): what the encoder said
// is in the failure, not only that it takes no frames.
TEST_F(CausasGravacao, AVideoEncoderStoppedByAFullDiskSaysWhy)
{
    CCodificadorVideo codificador(QStringLiteral("ffmpeg"));
    const QString arquivo = t.path() + "/filme.mp4";
    constexpr int kLargura = 320, kAltura = 240;
    const std::vector<unsigned char> quadro(size_t(kLargura) * kAltura * 3, 128);
    bool escrito = true;
    {
        LimiteTamanhoArquivo discoCheio(0);
        if (!codificador.iniciar(arquivo, kLargura, kAltura, 25))
            GTEST_SKIP() << codificador.erro.toStdString();
        // Frames until the encoder fails (a hang fails on the deadline of its write).
        for (int i = 0; i < 2000 && escrito; ++i)
            escrito = codificador.escreverQuadro(quadro.data());
        if (escrito)
            escrito = codificador.terminar();
    }
    EXPECT_FALSE(escrito);
    EXPECT_TRUE(codificador.erro.contains(arquivoGrande())) << codificador.erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}
