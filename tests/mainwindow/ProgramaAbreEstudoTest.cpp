// Smoke test of the program itself: "tavuko FOLDER" on a small generated DICOM series under
// the X server. The start-up test hook writes the 3-D, coronal, sagittal and axial panes as
// pictures once the study is open and ends the program; each pane must show the volume (a
// bright ball in a dark block), not an empty view, and must have drawn it once, at the size
// it keeps (the program's frame trace, TAVUKO_REGISTRO_RENDER).
#include "CaminhosTeste.h"
#include "SerieDicomTeste.h"
#include "support/DicomDefladoTeste.h"
#include "support/LimiteTravamento.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <unistd.h>

namespace {

// Share of the picture's pixels that differ clearly from its corner pixel (the background).
double parteDiferente(const QImage& figura)
{
    const QRgb fundo = figura.pixel(0, 0);
    int diferentes = 0;
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x) {
            const QRgb c = figura.pixel(x, y);
            const int d = std::abs(qRed(c) - qRed(fundo)) + std::abs(qGreen(c) - qGreen(fundo))
                          + std::abs(qBlue(c) - qBlue(fundo));
            diferentes += d > 60;
        }
    return double(diferentes) / (figura.width() * figura.height());
}

// How much brighter the middle of the picture (the ball) is than its left edge at the same
// height (the background), in grey levels.
int contrasteCentroBorda(const QImage& figura)
{
    const int y = figura.height() / 2;
    return qGray(figura.pixel(figura.width() / 2, y)) - qGray(figura.pixel(2, y));
}

// Writes the ball series into pasta + "/Bola" and gives the data folder pasta + "/base" the
// program's default 3-D preset (normally downloaded), so that the 3-D view has its transfer
// function without asking anything.
bool prepararBola(const QString& pasta)
{
    // 40 x 40 x 20 voxels of -1000 HU with a ball of 2000 HU in the middle.
    SerieDicomTeste s;
    s.colunas = 40;
    s.linhas = 40;
    s.fatias = 20;
    s.espacamentoLinha = 0.5;
    s.espacamentoColuna = 0.5;
    s.dz = 1.0;
    s.intercepto = "-1000";
    s.gerador = [](int x, int y, int z) {
        const double dx = (x - 19.5) * 0.5, dy = (y - 19.5) * 0.5, dz = (z - 9.5) * 1.0;
        return std::sqrt(dx * dx + dy * dy + dz * dz) < 7.0 ? 3000 : 0;
    };
    if (s.escrever(pasta + "/Bola").size() != 20)
        return false;
    const QString filtros = pasta + "/base/3d/filtros";
    QDir().mkpath(filtros);
    return QFile::copy(TAVUKO_TEST_SUPPORT_DIR "/../../src/persistence/recursos/FLT020.flt",
                       filtros + "/FLT016.flt");
}

#ifdef TAVUKO_PROGRAMA
// Starts the program on the ball series of pasta with its data folder, ending once the study
// is open and its panes are written into pasta + "/paineis".
// The data area is pasta + "/base" unless `base` names another.
void iniciarNaBola(QProcess& programa, const QString& pasta, bool registroRender, const QString& base = QString())
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TAVUKO_BASE", base.isEmpty() ? pasta + "/base" : base);
    ambiente.insert("TAVUKO_CAPTURA_PAINEIS", pasta + "/paineis");
    if (registroRender)
        ambiente.insert("TAVUKO_REGISTRO_RENDER", "1");
    programa.setProcessEnvironment(ambiente);
    programa.start(TAVUKO_PROGRAMA, {pasta + "/Bola"});
}

// The end of what the program wrote to its error output, for a failure's message.
std::string finalDosErros(QProcess& programa)
{
    return programa.readAllStandardError().right(4000).toStdString();
}
#endif

#ifdef TAVUKO_PROGRAMA
// Seconds of processor time (user and system) a running process has used; -1 when it is gone.
double tempoDeProcessador(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray linha = f.readAll();
    // After the command's name in parentheses: state, then 10 fields, then utime and stime.
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    return double(campos[11].toLongLong() + campos[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// How a start of the program on a folder went.
struct Abertura
{
    bool terminou = false;   // `fim` appeared on its standard error
    double processador = 0;  // seconds of processor time it had used by then
    QByteArray erro;         // what it wrote to its standard error
};

// Starts the program on `pasta` with 4 GB of address space (what it may inflate is bounded by
// that) and reads its standard error until `fim` matches it, the program ends, `limiteMs`
// pass or it has used `limiteProcessador` seconds of processor time; then ends it. The
// message of a failed open goes to the standard error (and to a message box, which waits
// for the user).
Abertura abrirComQuatroGb(const QString& prlimit, const QString& base, const QString& pasta,
                          const QRegularExpression& fim, int limiteMs, double limiteProcessador = 1e9)
{
    Abertura a;
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TAVUKO_BASE", base);
    programa.setProcessEnvironment(ambiente);
    // prlimit runs the program in its own process.
    programa.start(prlimit, {"--as=4294967296", TAVUKO_PROGRAMA, pasta});
    if (!programa.waitForStarted(30000))
        return a;
    QElapsedTimer relogio;
    relogio.start();
    while (!a.terminou && relogio.elapsed() < limiteMs && a.processador < limiteProcessador
           && programa.state() == QProcess::Running) {
        programa.waitForReadyRead(200);
        a.processador = std::max(a.processador, tempoDeProcessador(programa.processId()));
        a.erro += programa.readAllStandardError();
        a.terminou = fim.match(QString::fromLocal8Bit(a.erro)).hasMatch();
    }
    programa.kill();
    programa.waitForFinished(30000);
    a.erro += programa.readAllStandardError();
    a.terminou = fim.match(QString::fromLocal8Bit(a.erro)).hasMatch();
    return a;
}
#endif

} // namespace

TEST(ProgramaAbreEstudo, QuatroPaineisMostramOVolume)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    QTemporaryDir t;
    ASSERT_TRUE(prepararBola(t.path()));

    QProcess programa;
    iniciarNaBola(programa, t.path(), true);
    ASSERT_TRUE(programa.waitForStarted(30000));
    ASSERT_TRUE(programa.waitForFinished(240000)) << "the program did not end";
    const QByteArray erros = programa.readAllStandardError();
    ASSERT_EQ(programa.exitStatus(), QProcess::NormalExit) << erros.right(4000).constData();
    const QList<QByteArray> registro = erros.split('\n');
    ASSERT_EQ(programa.exitCode(), 0) << "no study opened";

    // The frames each pane drew before the capture ("render <pane> <w>x<h> <ms>"), and the
    // sizes its window was given ("tamanho <pane> <w>x<h> <ms>").
    std::map<QByteArray, QList<QByteArray>> quadros, tamanhos;
    for (const QByteArray& linha : registro) {
        const QList<QByteArray> partes = linha.split(' ');
        if (partes.size() == 3 && partes[0] == "etapa" && partes[1] == "captura")
            break;
        if (partes.size() == 4 && partes[0] == "render")
            quadros[partes[1]].append(partes[2]);
        if (partes.size() == 4 && partes[0] == "tamanho")
            tamanhos[partes[1]].append(partes[2]);
    }
    const struct
    {
        const char* painel;
        const char* figura;
    } paineis[] = {{"3d", "3d"}, {"Coro", "coronal"}, {"Sagi", "sagital"}, {"Axi", "axial"}};
    for (const auto& p : paineis) {
        const QImage figura(t.path() + "/paineis/" + p.figura + ".png");
        const QList<QByteArray>& q = quadros[p.painel];
        ASSERT_EQ(q.size(), 1) << p.painel << ": " << q.join(' ').constData();
        EXPECT_EQ(q.first(), QByteArray::number(figura.width()) + 'x' + QByteArray::number(figura.height()))
            << p.painel;
        // The pane got its frame buffers once, at the size it drew at: no layout that settled
        // afterwards resized it (and had them built again) before its first frame.
        EXPECT_EQ(tamanhos[p.painel], QList<QByteArray>{q.first()}) << p.painel << ": "
                                                                    << tamanhos[p.painel].join(' ').constData();
    }

    // What the screen showed of each pane ("<pane>-tela.png") is checked too when no other
    // test's window can cover the program's (the serial entry ProgramaAbreEstudo.TelaSozinho).
    QStringList nomes = {"3d", "coronal", "sagital", "axial"};
    if (!qEnvironmentVariableIsEmpty("TAVUKO_TELA_SOZINHO"))
        nomes += {"3d-tela", "coronal-tela", "sagital-tela", "axial-tela"};
    for (const QString& n : nomes) {
        const QByteArray bytes = n.toLatin1();
        const char* nome = bytes.constData();
        const QImage figura(t.path() + "/paineis/" + nome + ".png");
        ASSERT_FALSE(figura.isNull()) << nome;
        // A copy for a look by eye when TAVUKO_CAPTURAS names a folder.
        const QByteArray capturas = qgetenv("TAVUKO_CAPTURAS");
        if (!capturas.isEmpty())
            figura.save(QString::fromLocal8Bit(capturas) + "/programa-" + nome + ".png");
        EXPECT_GT(figura.width(), 50) << nome;
        // The volume covers a visible part of the pane, and the ball in its middle stands out.
        EXPECT_GT(parteDiferente(figura), 0.05) << nome;
        EXPECT_GT(contrasteCentroBorda(figura), 100) << nome;
    }
#endif
}

// The program started on a study with a data area whose path holds backslashes and a
// "\..\" (ordinary characters of a folder's name here): everything it makes outside the
// study's own folder lies under that data area.
TEST(ProgramaAbreEstudo, AreaDeDadosComBarrasInvertidasGuardaTudoDentroDela)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    QTemporaryDir t;
    ASSERT_TRUE(prepararBola(t.path()));
    const QString raiz = t.path() + "/um/dois";
    const QString base = raiz + "/a\\..\\..\\fora";
    ASSERT_TRUE(QDir().mkpath(raiz));
    ASSERT_TRUE(QDir().rename(t.path() + "/base", base));

    QProcess programa;
    iniciarNaBola(programa, t.path(), false, base);
    ASSERT_TRUE(programa.waitForStarted(30000));
    ASSERT_TRUE(programa.waitForFinished(240000)) << "the program did not end";
    ASSERT_EQ(programa.exitCode(), 0) << finalDosErros(programa);

    QStringList fora;
    QDirIterator it(t.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        const bool permitido = c == t.path() + "/um" || c == raiz || c == base || c.startsWith(base + "/")
                               || c.startsWith(t.path() + "/Bola") || c.startsWith(t.path() + "/paineis");
        if (!permitido)
            fora << c.mid(t.path().size());
    }
    EXPECT_TRUE(fora.isEmpty()) << fora.join(", ").toStdString();
    EXPECT_TRUE(QFileInfo(base + "/3d").isDir());
    EXPECT_TRUE(QFileInfo(base + "/Tavuko.ini").isFile());
#endif
}

// Every server the program talks to sends its replies at 5 KB/s, above the minimum rate, so
// no single transfer is cut short by its silence or its rate. The update check, the data
// downloads and what opening the study given on the command line fetches (the analysis
// definitions) share one deadline: the study is on screen within that one deadline, not one
// deadline per server call.
TEST(ProgramaAbreEstudo, ServidoresLentosSeguramOInicioNoMaximoUmPrazo)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    QTemporaryDir t;
    ASSERT_TRUE(prepararBola(t.path()));
    TestHttpServer servidor;
    TestHttpServer::Resposta lenta;
    lenta.tipo = "text/xml";
    lenta.gerado = 64 << 20;
    lenta.bytesPorSegundo = 5000;
    servidor.padrao(lenta);
    {
        QFile ini(t.path() + "/base/Tavuko.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        QByteArray config = "[Config]\n";
        for (const char* chave : {"hostDados", "hostWeb", "hostNuvem", "hostArmazenamento", "hostApi", "hostIA",
                                  "hostParceiro"})
            config += QByteArray(chave) + '=' + servidor.base().toLatin1() + '\n';
        ini.write(config);
    }

    QProcess programa;
    QElapsedTimer relogio;
    relogio.start();
    iniciarNaBola(programa, t.path(), false);
    ASSERT_TRUE(programa.waitForStarted(30000));
    ASSERT_TRUE(programa.waitForFinished(400000)) << "the program did not end";
    const qint64 decorrido = relogio.elapsed();
    ASSERT_EQ(programa.exitStatus(), QProcess::NormalExit) << finalDosErros(programa);
    ASSERT_EQ(programa.exitCode(), 0) << "no study opened";
    // The start did wait on the servers (the update check and the data list at least).
    EXPECT_GE(servidor.pedidos().size(), 2);
    // What the servers saw: from the first request to the last connection's end, one small
    // reply's deadline (60 s); a second deadline spent on the study's own calls makes it
    // 120 s. The bound lies halfway, and the time the program takes to start and to paint
    // (long on a busy machine) is not in it.
    const qint64 espera = servidor.periodoPedidos();
    EXPECT_LT(espera, 60000 + 30000) << "ms the servers were kept waiting (" << decorrido
                                     << " ms from start to the study on screen)";
    EXPECT_FALSE(QImage(t.path() + "/paineis/axial.png").isNull());
#endif
}

// Eight small deflated files (about 1.4 MB each on disk) whose data sets inflate to 1400 MiB
// each, opened from the command line with 4 GB of address space: the header pass bounds
// the series' pixel data as a whole by the memory the program can use, so the open ends
// within seconds with a message naming the first file over that bound, instead of
// inflating every file whole (minutes and gigabytes, and an abort once memory runs out).
TEST(ProgramaAbreEstudo, OitoArquivosDefladosGrandesTerminamComMensagemDoPrimeiroAlemDoLimite)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not leave a sanitizer build room to start";
#endif
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty())
        GTEST_SKIP() << "prlimit is not installed";
    QTemporaryDir t;
    const QString pasta = t.path() + "/Deflados";
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (int i = 0; i < 8; ++i) {
        DicomDefladoTeste d;
        d.linhas = 25600;
        d.colunas = 28672;
        d.mib = 1400;
        d.z = i;
        ASSERT_TRUE(d.escrever(pasta + QStringLiteral("/f%1.dcm").arg(i), i));
    }
    QDir().mkpath(t.path() + "/base");

    static const QRegularExpression mensagem(
        "/Deflados/(f[0-7])\\.dcm: the deflated pixel data of the series needs more than the \\d+ MiB of memory");
    const Abertura a = abrirComQuatroGb(prlimit, t.path() + "/base", pasta, mensagem, 4 * LIMITE_TRAVAMENTO_MS);
    const QByteArray& erro = a.erro;
    ASSERT_TRUE(a.terminou) << erro.right(3000).constData();
    // Every file before the one named fits the bound: that one is the first over it.
    EXPECT_EQ(QString::fromLocal8Bit(erro).count(QRegularExpression("Deflados/f[0-7]\\.dcm: the deflated")), 1);
#endif
}

// Six hundred names of one small deflated file whose data set inflates to 1400 MiB (hard
// links: 1.4 MB on disk). The series' bound ends the header pass once the memory the
// program can use is spent: one file inflated whole, the others refused after their
// header, so the open fails after about a minute of one core's time at most. Without that
// bound every name is inflated whole (840 GB of zeros: most of an hour of one core's time);
// the volume's size check, which refuses such a series too, only comes after that. The
// watchdog counts the program's processor time, which neither the machine's load nor its
// number of cores changes. What ends the open is not judged here: that it ends, with the
// program's report of a file refused.
TEST(ProgramaAbreEstudo, SeiscentosNomesDeUmArquivoDefladoGrandeTerminamAAberturaNoPrazo)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not leave a sanitizer build room to start";
#endif
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty())
        GTEST_SKIP() << "prlimit is not installed";
    QTemporaryDir t;
    const QString pasta = t.path() + "/Nomes";
    ASSERT_TRUE(QDir().mkpath(pasta));
    DicomDefladoTeste d;
    d.linhas = 25600;
    d.colunas = 28672;
    d.mib = 1400;
    const QString primeiro = pasta + "/f000.dcm";
    ASSERT_TRUE(d.escrever(primeiro, 0));
    for (int i = 1; i < 600; ++i) {
        const QString nome = pasta + QStringLiteral("/f%1.dcm").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_EQ(::link(QFile::encodeName(primeiro).constData(), QFile::encodeName(nome).constData()), 0) << i;
    }
    QDir().mkpath(t.path() + "/base");

    // The watchdog: six minutes of processor time (and twenty of the clock, for a program
    // that waits instead of working), several times what the open takes with the bound and
    // a fraction of what inflating every name takes, on any machine.
    static const QRegularExpression recusa("/Nomes/f\\d{3}\\.dcm: ");
    const Abertura a = abrirComQuatroGb(prlimit, t.path() + "/base", pasta, recusa, 40 * LIMITE_TRAVAMENTO_MS, 360);
    ASSERT_TRUE(a.terminou) << "the open had not ended after " << a.processador
                            << " s of processor time: the header pass inflates every file whole; the program wrote: "
                            << a.erro.right(3000).constData();
#endif
}
