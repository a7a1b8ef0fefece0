// File > Save in the main window where the study's folder does not cooperate: a full disk
// (a small tmpfs where the test may mount one, else a file-size limit) is named as the cause
// and leaves every file of the study as it was; a project folder deleted or moved while the
// study is open is made again and gets the whole study (or, when that fails, the cause is
// named and nothing of the save is left); a save refused late changes neither the elements'
// property files nor the positions' thumbnails; and while another program saves the same
// study, the window keeps working, says who saves, and Cancel ends the save with nothing
// written.
#include "EstudoNaJanela.h"
#include "support/QuandoModal.h"

#include "CaminhosTeste.h"
#include "CAtor.h"
#include "CBuildPST.h"
#include "CListaAtores.h"
#include "CPosicao.h"
#include "CProjeto.h"
#include "GravacaoVolume.h"
#include "support/LimiteTravamento.h"
#include "views/CVolume3d.h"
#include <vtkRenderWindow.h>

#include <vtkActor.h>
#include <vtkImageData.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <utility>
#include <vector>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char kVariavelTrava[] = "TAVUKO_SEGURAR_TRAVA";

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every file below `pasta` (hidden ones included) with its bytes.
std::map<QString, QByteArray> arquivos(const QString& pasta)
{
    std::map<QString, QByteArray> r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        r[c.mid(pasta.size() + 1)] = ler(c);
    }
    return r;
}

QStringList nomes(const std::map<QString, QByteArray>& m)
{
    QStringList r;
    for (const auto& [nome, bytes] : m)
        r << nome;
    return r;
}

// A file-size limit for the process while it lives (a write past `bytes` fails with EFBIG;
// SIGXFSZ ignored so that it does not end the process).
class LimiteTamanho
{
public:
    explicit LimiteTamanho(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novo = m_antes;
        novo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteTamanho()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
};

// Fills the file system of `pasta` until `livre` bytes are left (0: none at all).
void encher(const QString& pasta, qint64 livre)
{
    const QString nome = pasta + "/enchimento";
    FILE* f = std::fopen(QFile::encodeName(nome).constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const QByteArray bloco(4096, 'x');
    qint64 escrito = 0;
    while (std::fwrite(bloco.constData(), 1, size_t(bloco.size()), f) == size_t(bloco.size()))
        escrito += bloco.size();
    std::fclose(f);
    if (livre > 0)
        ASSERT_EQ(::truncate(QFile::encodeName(nome).constData(), qMax<qint64>(0, escrito - livre)), 0);
}

} // namespace

// Started by the lock test: holds the study's save lock, as another program saving the same
// study does, until its input is closed.
TEST(SalvarEstudoOutroPrograma, SeguraATravaAteAEntradaFechar)
{
    const QString pasta = qEnvironmentVariable(kVariavelTrava);
    if (pasta.isEmpty())
        GTEST_SKIP() << "started by the lock test";
    QLockFile trava(pasta + "/.gravando.lock");
    ASSERT_TRUE(trava.tryLock(0));
    std::cout << "travado" << std::endl;
    char c;
    while (::read(0, &c, 1) > 0) {
    }
}

class SalvarEstudo : public EstudoNaJanela
{
protected:
    QAction* salvar() const { return janela->findChild<QAction*>("actionSalvar"); }

    // File > Save; false when the study was left modified (not saved).
    bool arquivoSalvar()
    {
        QAction* acao = salvar();
        EXPECT_NE(acao, nullptr);
        if (!acao)
            return false;
        acao->trigger();
        return !janela->controleExame->modificado;
    }

    // Opens the series `pasta`, saves it once and changes it: a study with unsaved work.
    CControleExame* estudoModificado(const QString& pasta, int marca)
    {
        janela->abrirG(pasta);
        CControleExame* e = janela->controleExame;
        if (!e)
            return nullptr;
        e->modificado = true;
        EXPECT_TRUE(arquivoSalvar()) << e->erroGravacao.toStdString();
        e->projeto->seqAtend = marca;
        e->modificado = true;
        perguntador->perguntas.clear();
        return e;
    }

    bool perguntouOutroPrograma() const
    {
        for (const QString& texto : textos())
            if (texto.contains("changed on disk") || texto.contains("another window or program"))
                return true;
        return false;
    }

    // The seqAtend of the study as it opens again from `pasta`.
    int reaberto(const QString& pasta)
    {
        CControleExame* e = janela->controleExame;
        e->modificado = false;
        liberarEstudo(janela);
        janela->abrirG(pasta);
        return janela->controleExame ? janela->controleExame->projeto->seqAtend : -1;
    }
};

// File > Save on a full disk: the message names the cause, and every file of the study (the
// project folder, the series) is as it was; nothing of the save is left.
TEST_F(SalvarEstudo, AFullDiskIsNamedAndEveryFileStaysAsItWas)
{
    struct Caso
    {
        const char* nome;
        bool tmpfs;
        qint64 livre;       // bytes left on the tmpfs
        rlim_t limite;      // file-size limit otherwise
        const char* causa;
    };
    const Caso casos[] = {
        {"tmpfs with 0 bytes free", true, 0, 0, "the disk is full (No space left on device)"},
        {"tmpfs with 8 KB free", true, 8192, 0, "the disk is full (No space left on device)"},
        {"file-size limit 0", false, 0, 0, "File too large"},
        {"file-size limit 2 KB", false, 0, 2048, "File too large"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QString pasta = t.path() + QString("/cheio%1").arg(n++);
        QDir().mkpath(pasta);
        // A tmpfs where this process may mount one (root in CI); the file-size limit always.
        if (caso.tmpfs && (geteuid() != 0 || mount("tmpfs", QFile::encodeName(pasta).constData(), "tmpfs", 0, "size=4m") != 0))
            continue;
        const QString estudo = pasta + "/serie";
        serie(estudo);
        CControleExame* e = estudoModificado(estudo, 4242);
        ASSERT_NE(e, nullptr);
        const QString projeto = e->pastaProjeto;
        const auto antes = arquivos(pasta);
        ASSERT_TRUE(antes.count("serie_imagens/paciente.cef")) << nomes(antes).join(" ").toStdString();
        bool salvo = false;
        if (caso.tmpfs) {
            encher(pasta, caso.livre);
            salvo = arquivoSalvar();
        } else {
            LimiteTamanho limite(caso.limite);
            salvo = arquivoSalvar();
        }
        EXPECT_FALSE(salvo);
        // One message, with the cause.
        ASSERT_EQ(perguntador->perguntas.size(), 1) << textos().join(" | ").toStdString();
        const QString mensagem = perguntador->perguntas.last().texto;
        // The project folder's own warning, where the positions' list was not written, leads it.
        const QString aviso = "Error while saving! Invalid Path!\n";
        const bool semPosicoes = mensagem.contains(projeto + "/posicao.dat");
        EXPECT_EQ(mensagem.startsWith(aviso), semPosicoes) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.mid(semPosicoes ? aviso.size() : 0).startsWith("Could not write")) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(caso.causa)) << mensagem.toStdString();
        EXPECT_FALSE(mensagem.contains("another save")) << mensagem.toStdString();
        QFile::remove(pasta + "/enchimento");
        const auto depois = arquivos(pasta);
        EXPECT_EQ(nomes(depois), nomes(antes));
        for (const auto& [nome, bytes] : antes)
            EXPECT_TRUE(depois.count(nome) && depois.at(nome) == bytes) << nome.toStdString() << " changed";
        EXPECT_FALSE(QFileInfo::exists(projeto + "/.gravando"));
        EXPECT_FALSE(QFileInfo::exists(projeto + "/.gravando.lock"));
        EXPECT_TRUE(e->modificado);
        e->modificado = false;
        liberarEstudo(janela);
        if (caso.tmpfs)
            ASSERT_EQ(umount2(QFile::encodeName(pasta).constData(), MNT_DETACH), 0);
    }
}

// The project folder deleted or moved while the study is open: File > Save makes it again and
// writes the whole study there, without asking about changes another program saved; the
// study opens again from it with the work. When the save cannot write there, the message
// names the cause and nothing of the save is left (no lock, no folder it made).
TEST_F(SalvarEstudo, AProjectFolderGoneWhileOpenGetsTheWholeStudyAgain)
{
    const struct
    {
        const char* nome;
        std::function<void(const QString&)> tirar;
    } casos[] = {
        {"deleted", [](const QString& projeto) { ASSERT_TRUE(QDir(projeto).removeRecursively()); }},
        {"moved", [](const QString& projeto) { ASSERT_TRUE(QDir().rename(projeto, projeto + "-movida")); }},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString estudo = t.path() + QString("/sumiu%1").arg(n++);
        serie(estudo);
        CControleExame* e = estudoModificado(estudo, 5151);
        ASSERT_NE(e, nullptr);
        const QString projeto = e->pastaProjeto;
        ASSERT_TRUE(QFileInfo(projeto + "/inicio.png").isFile()) << "the opening makes the start picture";
        caso.tirar(projeto);
        ASSERT_FALSE(QFileInfo::exists(projeto));

        EXPECT_TRUE(arquivoSalvar()) << e->erroGravacao.toStdString() << " | "
                                     << textos().join(" | ").toStdString();
        EXPECT_FALSE(perguntouOutroPrograma()) << textos().join(" | ").toStdString();
        for (const char* nome : {"paciente.cef", "paciente.plan", "posicao.dat", "filtros.dat", "reload.dat",
                                 "projeto.json", "inicio.png"})
            EXPECT_TRUE(QFileInfo(projeto + "/" + nome).isFile()) << nome;
        EXPECT_FALSE(QFileInfo::exists(projeto + "/.gravando.lock"));
        EXPECT_EQ(reaberto(estudo), 5151);
    }

    // A study opened from one volume file: its folder is the project folder. The project is
    // written there again; the volume, gone with the folder, is not written from memory (what
    // is shown may be a reduced or filtered copy): the user is told to put it back.
    {
        const QString pasta = t.path() + "/arquivo-unico";
        QDir().mkpath(pasta);
        const QString volume = pasta + "/vol.dvux";
        auto img = vtkSmartPointer<vtkImageData>::New();
        img->SetDimensions(8, 8, 8);
        img->AllocateScalars(VTK_SHORT, 1);
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(volume).constData(), img, 0));
        janela->abrirG(volume);
        CControleExame* e = janela->controleExame;
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(QDir::cleanPath(e->pastaProjeto), QDir::cleanPath(pasta));
        e->projeto->seqAtend = 5252;
        e->modificado = true;
        perguntador->perguntas.clear();
        ASSERT_TRUE(QDir(pasta).removeRecursively());
        EXPECT_TRUE(arquivoSalvar()) << e->erroGravacao.toStdString();
        EXPECT_FALSE(perguntouOutroPrograma()) << textos().join(" | ").toStdString();
        EXPECT_TRUE(QFileInfo(pasta + "/paciente.cef").isFile());
        ASSERT_FALSE(perguntador->perguntas.isEmpty());
        EXPECT_TRUE(perguntador->perguntas.last().texto.contains("The study's volume, " + volume + ", was in that folder"))
            << perguntador->perguntas.last().texto.toStdString();
        e->modificado = false;
        liberarEstudo(janela);
    }

    // Deleted, and nothing can be written there: the cause, no lock, no folder left made.
    const QString estudo = t.path() + "/sumiu-cheio";
    serie(estudo);
    CControleExame* e = estudoModificado(estudo, 6161);
    ASSERT_NE(e, nullptr);
    const QString projeto = e->pastaProjeto;
    ASSERT_TRUE(QDir(projeto).removeRecursively());
    bool salvo;
    {
        LimiteTamanho limite(0);
        salvo = arquivoSalvar();
    }
    EXPECT_FALSE(salvo);
    EXPECT_FALSE(perguntouOutroPrograma()) << textos().join(" | ").toStdString();
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_TRUE(perguntador->perguntas.last().texto.contains("File too large"))
        << perguntador->perguntas.last().texto.toStdString();
    EXPECT_FALSE(QFileInfo::exists(projeto + "/.gravando.lock"));
    EXPECT_FALSE(QFileInfo::exists(projeto));
    EXPECT_TRUE(e->modificado);
}

// A save refused after its writers ran (here a folder stands where "projeto.json" goes)
// leaves the elements' property files and the positions' thumbnails as they were; the save
// that goes through writes both.
TEST_F(SalvarEstudo, ASaveRefusedLateLeavesPropertyFilesAndThumbnails)
{
    const QString estudo = t.path() + "/tarde";
    serie(estudo);
    janela->resize(1200, 900);
    janela->show();
    const std::unique_ptr<QWidget, void (*)(QWidget*)> esconder(janela, [](QWidget* w) { w->hide(); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    CControleExame* e = estudoModificado(estudo, 7171);
    ASSERT_NE(e, nullptr);
    const QString projeto = e->pastaProjeto;
    // An element imported from a mesh file of the project folder, moved since its last save.
    const QString malha = projeto + "/malha.stl";
    escrever(malha, "solid x\nendsolid x\n");
    escrever(malha + ".prop", "antigo\n");
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetPosition(12.5, 0, 0);
    e->listaAtores->adicionarAtor(ator, malha, 3, 0, 0, false);
    // A saved position whose thumbnail is not there yet.
    auto* posicao = new CPosicao;
    posicao->filtro3d = "posicao1.f3d";
    e->dadosProjeto->getPosicoes()->append(posicao);
    e->modificado = true;
    ASSERT_TRUE(QDir().mkpath(projeto + "/projeto.json.tmp-pasta"));
    ASSERT_TRUE(QFile::rename(projeto + "/projeto.json", projeto + "/projeto.json.antigo"));
    ASSERT_TRUE(QDir().rename(projeto + "/projeto.json.tmp-pasta", projeto + "/projeto.json"));
    const auto antes = arquivos(projeto);
    // A thumbnail is a picture of the 3-D pane: the pane is on screen.
    ASSERT_NE(e->volume3d, nullptr);
    ASSERT_NE(e->volume3d->janela.GetPointer(), nullptr);
    QElapsedTimer espera;
    espera.start();
    while (e->volume3d->janela->GetSize()[0] <= 0 && espera.elapsed() < LIMITE_TRAVAMENTO_MS)
        QTest::qWait(20);
    ASSERT_GT(e->volume3d->janela->GetSize()[0], 0);

    perguntador->responder(int(QMessageBox::Yes));   // the files changed on disk: replace them
    EXPECT_FALSE(arquivoSalvar());
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_TRUE(perguntador->perguntas.last().texto.contains("a folder stands where the file goes"))
        << perguntador->perguntas.last().texto.toStdString();
    const auto depois = arquivos(projeto);
    EXPECT_EQ(nomes(depois), nomes(antes));
    EXPECT_EQ(ler(malha + ".prop"), "antigo\n");
    EXPECT_FALSE(QFileInfo::exists(projeto + "/posicao1.bmp"));

    // The folder gone, the save goes through and writes them.
    ASSERT_TRUE(QDir(projeto + "/projeto.json").removeRecursively());
    ASSERT_TRUE(QFile::rename(projeto + "/projeto.json.antigo", projeto + "/projeto.json"));
    ASSERT_TRUE(arquivoSalvar()) << e->erroGravacao.toStdString();
    EXPECT_TRUE(ler(malha + ".prop").startsWith("12.500 0.000 0.000\n")) << ler(malha + ".prop").constData();
    EXPECT_TRUE(QFileInfo(projeto + "/posicao1.bmp").isFile()) << nomes(arquivos(projeto)).join(" ").toStdString();
    EXPECT_TRUE(QFileInfo(projeto + "/projeto.json").isFile());
}

// A study with more elements than the process may hold files open: File > Save writes each
// element's property file and closes it before the next, and the save goes through.
TEST_F(SalvarEstudo, MoreElementsThanFilesTheProcessMayHoldOpenAreSaved)
{
    const QString estudo = t.path() + "/elementos";
    serie(estudo);
    CControleExame* e = estudoModificado(estudo, 8181);
    ASSERT_NE(e, nullptr);
    const QString projeto = e->pastaProjeto;
    const int abertos = QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
    ASSERT_GT(abertos, 0);
    constexpr int kLivres = 32;            // descriptors the save may still open
    constexpr int kElementos = 3 * kLivres;
    for (int i = 0; i < kElementos; ++i) {
        auto ator = vtkSmartPointer<vtkActor>::New();
        ator->SetPosition(i, 0, 0);
        e->listaAtores->adicionarAtor(ator, projeto + QString("/malha%1.stl").arg(i), 3, 0, 0, false);
    }
    e->modificado = true;
    struct LimiteDescritores
    {
        rlimit antes{};
        explicit LimiteDescritores(rlim_t n)
        {
            getrlimit(RLIMIT_NOFILE, &antes);
            rlimit novo = antes;
            novo.rlim_cur = n;
            setrlimit(RLIMIT_NOFILE, &novo);
        }
        ~LimiteDescritores() { setrlimit(RLIMIT_NOFILE, &antes); }
    };
    bool salvo = false;
    {
        LimiteDescritores limite(rlim_t(abertos + kLivres));
        salvo = arquivoSalvar();
    }
    EXPECT_TRUE(salvo) << e->erroGravacao.left(300).toStdString();
    int escritos = 0;
    for (int i = 0; i < kElementos; ++i) {
        const QByteArray inicio = QString("%1.000 0.000 0.000\n").arg(i).toLatin1();
        escritos += ler(projeto + QString("/malha%1.stl.prop").arg(i)).startsWith(inicio);
    }
    EXPECT_EQ(escritos, kElementos);
    EXPECT_EQ(QDir(projeto).entryList({"malha*"}, QDir::Files | QDir::Hidden).size(), kElementos);
}

// Another program saves the same study: File > Save shows who, the window goes on drawing
// meanwhile, and Cancel ends the save with nothing written; when the other program finishes
// instead, the save goes on by itself.
TEST_F(SalvarEstudo, AnotherProgramSavingIsShownAndCancelWritesNothing)
{
    for (const bool cancelar : {true, false}) {
        SCOPED_TRACE(cancelar ? "cancel" : "the other program finishes");
        const QString estudo = t.path() + (cancelar ? "/travado-cancelar" : "/travado-esperar");
        serie(estudo);
        CControleExame* e = estudoModificado(estudo, 8181);
        ASSERT_NE(e, nullptr);
        const QString projeto = e->pastaProjeto;

        QProcess outro;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(kVariavelTrava, projeto);
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        outro.setProcessEnvironment(ambiente);
        outro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        outro.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=SalvarEstudoOutroPrograma.SeguraATravaAteAEntradaFechar"});
        ASSERT_TRUE(outro.waitForStarted(LIMITE_TRAVAMENTO_MS));
        QByteArray saida;
        QElapsedTimer espera;
        espera.start();
        while (!saida.contains("travado") && espera.elapsed() < LIMITE_TRAVAMENTO_MS && outro.state() == QProcess::Running) {
            outro.waitForReadyRead(50);
            saida += outro.readAllStandardOutput();
        }
        ASSERT_TRUE(saida.contains("travado")) << saida.toStdString();
        const qint64 pidOutro = outro.processId();
        const auto antes = arquivos(projeto);

        // While the save waits: the box, what it says, and a timer of the window's thread that
        // goes on firing (the window is not frozen).
        QString rotulo;
        int batidas = 0, batidasNaCaixa = -1;
        bool prazoEsgotado = false;
        QTimer batida;
        QObject::connect(&batida, &QTimer::timeout, [&] { ++batidas; });
        batida.start(20);
        QElapsedTimer relogio;
        relogio.start();
        // The watcher stays armed until File > Save has returned: a box that stays after the
        // user's move (the save waits on for good) fails here, named, and is cancelled.
        bool salvo = false;
        {
            const VigiaModal vigia(
                [&](QWidget* w) {
                    auto* caixa = static_cast<QProgressDialog*>(w);
                    if (batidasNaCaixa < 0) {
                        batidasNaCaixa = batidas;
                        rotulo = caixa->findChild<QLabel*>()->text();
                    }
                    // Some beats of the window's timer while the box is shown, then the user's move.
                    if (batidas < batidasNaCaixa + 10 && relogio.elapsed() < LIMITE_TRAVAMENTO_MS)
                        return false;
                    prazoEsgotado = relogio.elapsed() >= LIMITE_TRAVAMENTO_MS;
                    if (cancelar || prazoEsgotado)
                        QTest::mouseClick(caixa->findChild<QPushButton*>(), Qt::LeftButton);
                    else
                        outro.closeWriteChannel();
                    return true;
                },
                [] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                            return static_cast<QWidget*>(d);
                    return static_cast<QWidget*>(nullptr);
                },
                __FILE__, __LINE__);
            salvo = arquivoSalvar();
        }
        batida.stop();
        const auto depois = arquivos(projeto);
        outro.closeWriteChannel();
        ASSERT_TRUE(outro.state() == QProcess::NotRunning || outro.waitForFinished(LIMITE_TRAVAMENTO_MS));
        EXPECT_FALSE(prazoEsgotado);

        ASSERT_GE(batidasNaCaixa, 0) << "no box was shown";
        EXPECT_GE(batidas, batidasNaCaixa + 10);
        EXPECT_TRUE(rotulo.startsWith("Another program is saving this study")) << rotulo.toStdString();
        EXPECT_TRUE(rotulo.contains(QString("\"%1\", process %2").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName()).arg(pidOutro)))
            << rotulo.toStdString();
        EXPECT_TRUE(rotulo.contains(projeto)) << rotulo.toStdString();
        EXPECT_TRUE(perguntador->perguntas.isEmpty()) << textos().join(" | ").toStdString();
        if (cancelar) {
            EXPECT_FALSE(salvo);
            EXPECT_TRUE(e->modificado);
            // The other program's lock is left to it.
            EXPECT_EQ(nomes(depois), nomes(antes));
            for (const auto& [nome, bytes] : antes)
                EXPECT_TRUE(depois.count(nome) && depois.at(nome) == bytes) << nome.toStdString() << " changed";
            e->modificado = false;
            liberarEstudo(janela);
        } else {
            EXPECT_TRUE(salvo) << e->erroGravacao.toStdString();
            EXPECT_EQ(reaberto(estudo), 8181);
        }
    }
}

namespace {

const char kVariavelDiscoLento[] = "TAVUKO_TESTE_DISCO_LENTO";
// What each sync waits on the slow disk of the child.
constexpr int kAtrasoSincronizacaoMs = 1500;

// The monotonic clock in seconds, as the slow disk records its syncs.
double agora()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The syncs between `inicio` and `fim` in the slow disk's record ("<call> <thread> <start>
// <end>" a line), and the waits they cost: syncs that overlap in time are one wait.
std::pair<int, int> esperasDoDisco(const QByteArray& registro, double inicio, double fim)
{
    std::vector<std::pair<double, double>> intervalos;
    for (const QByteArray& linha : registro.split('\n')) {
        const QList<QByteArray> campos = linha.split(' ');
        if (campos.size() == 4 && campos[2].toDouble() >= inicio - 0.001 && campos[3].toDouble() <= fim + 0.001)
            intervalos.emplace_back(campos[2].toDouble(), campos[3].toDouble());
    }
    std::sort(intervalos.begin(), intervalos.end());
    int esperas = 0;
    double ultimo = -1;
    for (const auto& [comeco, termino] : intervalos) {
        if (comeco >= ultimo)
            ++esperas;
        ultimo = std::max(ultimo, termino);
    }
    return {int(intervalos.size()), esperas};
}

} // namespace

// Run by the slow-disk test in a child whose every sync waits 1.5 s: File > Save of a study
// with unsaved work, watched by a timer of the window's thread. Prints how long the save took.
TEST_F(SalvarEstudo, DiscoLentoFilho)
{
    if (qEnvironmentVariableIsEmpty(kVariavelDiscoLento))
        GTEST_SKIP() << "started by the slow-disk test";
    const QString estudo = t.path() + "/lento";
    serie(estudo);
    janela->abrirG(estudo);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    e->projeto->seqAtend = 5151;
    e->modificado = true;

    // What a user sees while the save runs: the cursor, the box, and whether the box paints.
    bool salvando = false, cursorDeEspera = false;
    int pinturas = 0;
    QPointer<QProgressDialog> caixa;
    QString rotulo;
    struct Pinturas : QObject
    {
        int* n;
        bool eventFilter(QObject*, QEvent* ev) override
        {
            if (ev->type() == QEvent::Paint)
                ++*n;
            return false;
        }
    } filtro;
    filtro.n = &pinturas;
    QTimer olhar;
    QObject::connect(&olhar, &QTimer::timeout, [&] {
        if (!salvando)
            return;
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            cursorDeEspera = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && d != caixa) {
                caixa = d;
                rotulo = d->labelText();
                d->installEventFilter(&filtro);
            }
    });
    olhar.start(10);
    const double inicio = agora();
    salvando = true;
    const bool salvo = arquivoSalvar();
    salvando = false;
    const double fim = agora();
    olhar.stop();
    std::cout << "File > Save took " << qRound((fim - inicio) * 1000) << " ms" << std::endl;
    std::cout << QString::asprintf("save from %.3f to %.3f", inicio, fim).toStdString() << std::endl;

    EXPECT_TRUE(salvo) << e->erroGravacao.toStdString();
    EXPECT_TRUE(perguntador->perguntas.isEmpty()) << textos().join(" | ").toStdString();
    EXPECT_TRUE(cursorDeEspera) << "no wait cursor while the save waited for the disk";
    EXPECT_TRUE(rotulo.startsWith("Saving the study")) << "the box while the save waited for the disk: \""
                                                       << rotulo.toStdString() << "\"";
    EXPECT_GE(pinturas, 2) << "the box did not repaint while the disk was waited for";
    // Both go with the save.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(caixa.isNull() || !caixa->isVisible());
    EXPECT_EQ(reaberto(estudo), 5151);
}

// File > Save on a slow disk (every sync 1.5 s longer, as on a slow network share): the window
// shows the wait cursor and a box that repaints while the disk is waited for, the study is
// saved, and the syncs of the save are waited for together, a few times, not once a file.
TEST(SalvarEstudoDiscoLento, TheWindowShowsTheSaveWorkingAndWaitsForTheDiskAFewTimes)
{
#ifndef TAVUKO_BIBLIOTECA_SINCRONIZACAO
    GTEST_SKIP() << "the slow-disk library was not built";
#else
    QTemporaryDir registro;
    const QString contagem = registro.path() + "/sincronizacoes";
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(kVariavelDiscoLento, "1");
    ambiente.insert("LD_PRELOAD", TAVUKO_BIBLIOTECA_SINCRONIZACAO);
    ambiente.insert("TAVUKO_ATRASO_SINCRONIZACAO_MS", QString::number(kAtrasoSincronizacaoMs));
    ambiente.insert("TAVUKO_CONTAGEM_SINCRONIZACAO", contagem);
    // A build with the sanitizers finds the slow disk loaded before its own library.
    const QString asan = ambiente.value("ASAN_OPTIONS");
    ambiente.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SalvarEstudo.DiscoLentoFilho"});
    ASSERT_TRUE(filho.waitForStarted(LIMITE_TRAVAMENTO_MS));
    // A deadline that only catches a hang: the old save took some 25 s here.
    ASSERT_TRUE(filho.waitForFinished(300000));
    const QByteArray saida = filho.readAll();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
    double inicio = 0, fim = 0;
    for (const QByteArray& linha : saida.split('\n'))
        if (linha.startsWith("save from ")) {
            const QList<QByteArray> campos = linha.trimmed().split(' ');
            inicio = campos.value(2).toDouble();
            fim = campos.value(4).toDouble();
        }
    ASSERT_GT(fim, inicio) << saida.toStdString();
    QFile arquivo(contagem);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const auto [sincronizacoes, esperas] = esperasDoDisco(arquivo.readAll(), inicio, fim);
    std::cout << "File > Save: " << qRound((fim - inicio) * 1000) << " ms, " << sincronizacoes << " syncs in "
              << esperas << " waits" << std::endl;
    // The save's lock file, the study's files together, then their list: each must be on the
    // disk before the next.
    EXPECT_LE(esperas, 3);
#endif
}
