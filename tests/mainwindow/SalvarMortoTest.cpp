// A package, a video or a volume save killed half-way (kill -9 of the process that saves,
// here a child of the test running the real save): the archiver and the encoder end with it,
// and the next open of the study leaves no temporary file beside it, the files saved before
// as they were, the user's files untouched, and a temporary file of another instance that
// is still saving in its place.
#include "EstudoNaJanela.h"

#include "ArquivoGravacao.h"
#include "ArquivoIni.h"
#include "CaminhosTeste.h"
#include "CCodificadorVideo.h"
#include "DestinoGravacao.h"
#include "GravacaoVolume.h"
#include "PacoteEstudo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <vtkImageData.h>
#include <vtkNew.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kPrazoMs = 60000;   // only catches a hang

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    ASSERT_EQ(f.write(conteudo), conteudo.size());
}

QStringList nomes(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The processes whose command line names `caminho`: a program still writing it.
QList<qint64> escritores(const QString& caminho)
{
    QList<qint64> achados;
    const QByteArray procurado = QFile::encodeName(caminho);
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const qint64 id = pid.toLongLong(&numero);
        if (!numero)
            continue;
        QFile linha(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (linha.open(QIODevice::ReadOnly) && linha.readAll().contains(procurado))
            achados << id;
    }
    return achados;
}

// This test program again, as a writer that runs the save `modo` of `alvo` (see the test
// SalvarMortoFilho below) until it is killed.
std::unique_ptr<QProcess> iniciarGravador(const QString& modo, const QString& alvo)
{
    auto processo = std::make_unique<QProcess>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TAVUKO_FILHO_GRAVA"), modo);
    ambiente.insert(QStringLiteral("TAVUKO_FILHO_ALVO"), alvo);
    processo->setProcessEnvironment(ambiente);
    processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SalvarMortoFilho.SalvaAteSerMorto")});
    EXPECT_TRUE(processo->waitForStarted(kPrazoMs));
    return processo;
}

// Waits until a file that is not among `antes` appears in `pasta` with at least `minimo`
// bytes while `gravador` runs; its path, or empty when the writer ended first or nothing came.
QString esperarNovo(const QString& pasta, const QStringList& antes, qint64 minimo, QProcess& gravador)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < kPrazoMs && gravador.state() == QProcess::Running) {
        for (const QString& nome : nomes(pasta))
            if (!antes.contains(nome) && QFileInfo(pasta + "/" + nome).size() >= minimo)
                return pasta + "/" + nome;
        QThread::msleep(2);
    }
    return QString();
}

// Kills the writer (SIGKILL, as a user's kill -9 or a crash) and waits for its end.
void matar(QProcess& gravador)
{
    ::kill(pid_t(gravador.processId()), SIGKILL);
    ASSERT_TRUE(gravador.waitForFinished(kPrazoMs));
}

// Waits until no process names `caminho` any more (the archiver or encoder that wrote it is
// gone); false when one still does at the deadline.
bool esperarSemEscritores(const QString& caminho)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!escritores(caminho).isEmpty()) {
        if (relogio.elapsed() > kPrazoMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}
} // namespace

// The writer's side: runs the real save of one kind over and over (the test kills it during
// the first), for a minute at most should its parent be gone. Started by the tests below, as
// a process of its own.
TEST(SalvarMortoFilho, SalvaAteSerMorto)
{
    const QString modo = qEnvironmentVariable("TAVUKO_FILHO_GRAVA");
    const QString alvo = qEnvironmentVariable("TAVUKO_FILHO_ALVO");
    if (modo.isEmpty())
        GTEST_SKIP() << "started by the kill tests";
    QElapsedTimer vida;
    vida.start();
    QString erro;
    if (modo == "pacote") {
        std::unique_ptr<QProcess> processo(gerarTzip(nullptr, alvo, QStringLiteral("Ana"), &erro));
        ASSERT_TRUE(processo) << erro.toStdString();
        processo->start();
        processo->waitForFinished(-1);
        concluirTzip(processo.get(), processo->exitStatus() == QProcess::NormalExit && processo->exitCode() == 0, &erro);
    } else if (modo == "video") {
        CCodificadorVideo codificador;
        ASSERT_TRUE(codificador.iniciar(alvo, 320, 240, 25)) << codificador.erro.toStdString();
        std::vector<unsigned char> quadro(320 * 240 * 3);
        for (unsigned n = 0; vida.elapsed() < kPrazoMs; ++n) {
            for (size_t i = 0; i < quadro.size(); ++i)
                quadro[i] = static_cast<unsigned char>((i * 7 + n * 13) ^ (i >> 9));
            if (!codificador.escreverQuadro(quadro.data()))
                break;
        }
    } else if (modo == "volume") {
        vtkNew<vtkImageData> volume;
        volume->SetDimensions(256, 256, 256);
        volume->AllocateScalars(VTK_SHORT, 1);
        auto* v = static_cast<short*>(volume->GetScalarPointer());
        unsigned semente = 12345;
        for (vtkIdType i = 0; i < 256 * 256 * 256; ++i) {
            semente = semente * 1103515245u + 12345u;
            v[i] = static_cast<short>(semente >> 16);
        }
        while (vida.elapsed() < kPrazoMs)
            substituirArquivoVolume(QFile::encodeName(alvo).constData(), volume, 0);
    } else if (modo == "ini") {
        for (int n = 0; vida.elapsed() < kPrazoMs; ++n)
            gravarIni(alvo, [n](QSettings& s) {
                s.setValue(QStringLiteral("chave"), QStringLiteral("valor"));
                s.setValue(QStringLiteral("contagem"), n);
                s.setValue(QStringLiteral("enchimento"), QString(4096, QLatin1Char('x')));
            });
    } else if (modo == "segura") {
        // Another instance in the middle of a save: its file stays while it runs.
        const QString temporario = ArquivoGravacao::criarTemporario(alvo, &erro);
        ASSERT_FALSE(temporario.isEmpty()) << erro.toStdString();
        std::printf("temporario=%s\n", QFile::encodeName(temporario).constData());
        std::fflush(stdout);
        char c;
        while (::read(0, &c, 1) > 0) {
        }
    }
}

class SalvarMorto : public EstudoNaJanela
{
protected:
    QString projeto;
    QString acima;
    QStringList antesProjeto, antesAcima;
    QByteArray mhaUsuario = "ObjectType = Image\nNDims = 3\n(the user's own volume)\n";

    // Opens the study, with the files a user keeps beside it: a volume of their own named as
    // volume files are, in the project folder and above it.
    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        CControleExame* c = abrirSerie("serie");
        ASSERT_NE(c, nullptr);
        projeto = QDir::cleanPath(c->pastaProjeto);
        acima = QFileInfo(projeto).path();
        QDir().mkpath(projeto);
        for (const QString& pasta : {projeto, acima}) {
            escrever(pasta + "/cabeca.mha", mhaUsuario);
            escrever(pasta + "/Volume.dvux.mha", mhaUsuario);
        }
    }

    // Runs the writer `modo` on `alvo` in a process of its own and kills it (SIGKILL) once a new
    // file of at least `minimo` bytes is in `pasta`: that file (its temporary file), or empty.
    QString matarDurante(const QString& modo, const QString& alvo, const QString& pasta, qint64 minimo)
    {
        std::unique_ptr<QProcess> gravador = iniciarGravador(modo, alvo);
        const QString temporario = esperarNovo(pasta, nomes(pasta), minimo, *gravador);
        matar(*gravador);
        return temporario;
    }

    void fotografar()
    {
        antesProjeto = nomes(projeto);
        antesAcima = nomes(acima);
    }

    // The next open of the study: nothing but what was there before, and the user's files.
    void reabrirEConferir()
    {
        ASSERT_NE(abrirSerie("serie"), nullptr);
        EXPECT_EQ(nomes(projeto), antesProjeto);
        EXPECT_EQ(nomes(acima), antesAcima);
        for (const QString& pasta : {projeto, acima}) {
            EXPECT_EQ(ler(pasta + "/cabeca.mha"), mhaUsuario) << pasta.toStdString();
            EXPECT_EQ(ler(pasta + "/Volume.dvux.mha"), mhaUsuario) << pasta.toStdString();
        }
    }
};

TEST_F(SalvarMorto, AKilledPackageLeavesNothingAndTheArchiverEndsWithIt)
{
    // A package saved before, and a study large enough that the archiver is still writing
    // when the program dies (a sparse file: no disk space until it is read).
    const QString pacote = caminhoPacoteTzip(projeto, QStringLiteral("Ana"));
    escrever(pacote, "the package saved before");
    const qint64 grande = qint64(2048) << 20;
    {
        QFile f(projeto + "/grande.raw");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(grande));
    }
    // Another instance saving beside the study at the same time.
    std::unique_ptr<QProcess> outro = iniciarGravador("segura", acima + "/outro.tzip");
    QString temporarioOutro;
    while (temporarioOutro.isEmpty() && (outro->canReadLine() || outro->waitForReadyRead(kPrazoMs))) {
        const QByteArray linha = outro->readLine().trimmed();
        if (linha.startsWith("temporario="))
            temporarioOutro = QFile::decodeName(linha.mid(11));
    }
    ASSERT_TRUE(QFileInfo::exists(temporarioOutro));
    fotografar();

    const QString temporario = matarDurante("pacote", projeto, acima, 1);
    ASSERT_FALSE(temporario.isEmpty()) << "the package's temporary file never appeared";
    // The archiver ended with the program, long before it could finish the package.
    ASSERT_TRUE(esperarSemEscritores(temporario)) << "the archiver lives on";
    EXPECT_LT(QFileInfo(temporario).size(), grande / 2) << "the archiver wrote on after the program was killed";

    ASSERT_EQ(outro->state(), QProcess::Running);
    reabrirEConferir();
    EXPECT_FALSE(QFileInfo::exists(temporario));
    EXPECT_EQ(ler(pacote), QByteArray("the package saved before"));
    // The other instance still saves: its file stays until it is gone.
    EXPECT_TRUE(QFileInfo::exists(temporarioOutro));
    outro->closeWriteChannel();
    ASSERT_TRUE(outro->waitForFinished(kPrazoMs));
    ::unlink(QFile::encodeName(temporarioOutro).constData());
}

TEST_F(SalvarMorto, AKilledVideoLeavesNothingAndTheEncoderEndsWithIt)
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString video = projeto + "/filme.mp4";
    escrever(video, "the video saved before");
    fotografar();

    const QString temporario = matarDurante("video", video, projeto, 1);
    ASSERT_FALSE(temporario.isEmpty()) << "the video's temporary file never appeared";
    // The encoder is gone with the program (killed, or ended by its input's end: whichever
    // the system delivers first).
    ASSERT_TRUE(esperarSemEscritores(temporario)) << "the encoder lives on";

    reabrirEConferir();
    EXPECT_FALSE(QFileInfo::exists(temporario));
    EXPECT_EQ(ler(video), QByteArray("the video saved before"));
}

// A settings save killed half-way, then the next start of the program: the data area holds
// no temporary file, the settings as they were saved last, and the files the program and
// the user keep there (the presets' ".old" copies, a time-stamped filters folder, a user's
// volume) untouched.
TEST(SalvarMortoInicio, AKilledSettingsSaveLeavesNothingAfterTheNextStart)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    QTemporaryDir t;
    const QString base = t.path() + "/base";
    const QString dados = base + "/3d";
    QDir().mkpath(dados + "/Realistic");
    QDir().mkpath(dados + "/filtros 20261217103000");
    const QString ini = base + "/Tavuko.ini";
    ASSERT_TRUE(gravarIni(ini, [](QSettings& s) { s.setValue(QStringLiteral("chave"), QStringLiteral("valor")); }));
    const QByteArray old = "<presets saved before/>";
    escrever(dados + "/Realistic/AppearancePresets.xml.old", old);
    escrever(dados + "/filtros 20261217103000/Scanner A.f2d", "f2d");
    escrever(base + "/cabeca.mha", "the user's own volume");
    const QStringList antes = nomes(base);

    // Killed while a temporary file of the save is there (a save may end between the look
    // and the kill: then once more).
    QStringList restos;
    for (int tentativa = 0; tentativa < 20 && restos.isEmpty(); ++tentativa) {
        std::unique_ptr<QProcess> gravador = iniciarGravador("ini", ini);
        ASSERT_FALSE(esperarNovo(base, antes, 0, *gravador).isEmpty()) << "the settings' temporary file never appeared";
        matar(*gravador);
        for (const QString& nome : nomes(base))
            if (!antes.contains(nome))
                restos << nome;
    }
    ASSERT_FALSE(restos.isEmpty());

    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TAVUKO_BASE", base);
    ambiente.insert("LC_ALL", "C");
    ambiente.insert("TAVUKO_TEMPO_INICIO", t.path() + "/tempo");
    programa.setProcessEnvironment(ambiente);
    programa.start(TAVUKO_PROGRAMA, QStringList());
    ASSERT_TRUE(programa.waitForStarted(kPrazoMs));
    if (!programa.waitForFinished(120000)) {
        programa.kill();
        programa.waitForFinished();
        FAIL() << "the program did not end after its start";
    }
    ASSERT_TRUE(QFileInfo::exists(t.path() + "/tempo")) << "the main window did not come up";
    for (const QString& nome : restos)
        EXPECT_FALSE(QFileInfo::exists(base + "/" + nome)) << nome.toStdString();
    for (const QString& nome : nomes(base))
        EXPECT_FALSE(nomeTemporarioGravacao(nome)) << nome.toStdString();
    std::unique_ptr<QSettings> lido = abrirIniLeitura(ini);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->value("chave").toString(), QStringLiteral("valor"));
    EXPECT_EQ(ler(dados + "/Realistic/AppearancePresets.xml.old"), old);
    EXPECT_EQ(ler(dados + "/filtros 20261217103000/Scanner A.f2d"), QByteArray("f2d"));
    EXPECT_EQ(ler(base + "/cabeca.mha"), QByteArray("the user's own volume"));
#endif
}

// A volume save killed twice: the next open of the study, then its next save (File > Save),
// leaves nothing.
TEST_F(SalvarMorto, AKilledVolumeSaveLeavesNothingAtTheNextOpenOrSave)
{
    const QString volume = projeto + "/Volume.dvux";
    escrever(volume, "the volume saved before");
    fotografar();

    QString temporario = matarDurante("volume", volume, projeto, 0);
    ASSERT_FALSE(temporario.isEmpty()) << "the volume's temporary file never appeared";
    ASSERT_TRUE(QFileInfo::exists(temporario));
    reabrirEConferir();
    EXPECT_FALSE(QFileInfo::exists(temporario));
    EXPECT_EQ(ler(volume), QByteArray("the volume saved before"));

    temporario = matarDurante("volume", volume, projeto, 0);
    ASSERT_FALSE(temporario.isEmpty()) << "the volume's temporary file never appeared";
    ASSERT_TRUE(QFileInfo::exists(temporario));
    QAction* salvar = janela->findChild<QAction*>("actionSalvar");
    ASSERT_NE(salvar, nullptr);
    janela->controleExame->modificado = true;
    salvar->trigger();
    EXPECT_FALSE(janela->controleExame->modificado) << janela->controleExame->erroGravacao.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temporario));
    for (const QString& pasta : {projeto, acima})
        for (const QString& nome : nomes(pasta))
            EXPECT_FALSE(nomeTemporarioGravacao(nome)) << nome.toStdString();
    EXPECT_EQ(ler(volume), QByteArray("the volume saved before"));
    EXPECT_EQ(ler(projeto + "/cabeca.mha"), mhaUsuario);
    EXPECT_EQ(ler(projeto + "/Volume.dvux.mha"), mhaUsuario);
}
