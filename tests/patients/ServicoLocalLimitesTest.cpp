// `tavuko-servico-local` against hostile clients, run as the operator runs it: a header
// that never ends, connections that say nothing, a link in the served folder to a file
// outside it, and a request whose target carries terminal escape sequences and a clinic
// login's password. Each client talks raw TCP, so that nothing between it and the service
// tidies what it sends.
#include "support/LimiteTravamento.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>

namespace {

// One client connection with blocking calls that give up after the hang limit.
class Cliente
{
public:
    explicit Cliente(quint16 porta)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval limite{LIMITE_TRAVAMENTO_MS / 1000, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(porta);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        conectado = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Cliente() { ::close(fd); }
    Cliente(const Cliente&) = delete;
    Cliente& operator=(const Cliente&) = delete;

    // False when the peer closed or reset the connection (or the send timed out).
    bool enviar(const QByteArray& b)
    {
        qint64 feito = 0;
        while (feito < b.size()) {
            const ssize_t n = ::send(fd, b.constData() + feito, size_t(b.size() - feito), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            feito += n;
        }
        return true;
    }

    // Everything until the peer closes. `fechou` tells whether it did (end of stream or a
    // reset) rather than the wait running out.
    QByteArray lerAteFechar(bool* fechou)
    {
        QByteArray tudo;
        char b[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, b, sizeof b, 0);
            if (n > 0) {
                tudo.append(b, int(n));
                continue;
            }
            *fechou = n == 0 || errno == ECONNRESET;
            return tudo;
        }
    }

    int fd = -1;
    bool conectado = false;
};

class ServicoLocalLimites : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef TAVUKO_SERVICO_LOCAL
        GTEST_SKIP() << "tavuko-servico-local is built with the benchmarks (TAVUKO_BUILD_BENCH)";
#endif
        ASSERT_TRUE(pasta.isValid());
    }
    void TearDown() override
    {
        if (servico) {
            servico->kill();
            servico->waitForFinished(LIMITE_TRAVAMENTO_MS);
        }
    }

    // Starts the service with these arguments and reads its port from what it prints.
    void iniciar(const QStringList& args = {})
    {
#ifdef TAVUKO_SERVICO_LOCAL
        servico = std::make_unique<QProcess>();
        servico->setProcessChannelMode(QProcess::SeparateChannels);
        servico->start(QStringLiteral(TAVUKO_SERVICO_LOCAL), args);
        ASSERT_TRUE(servico->waitForStarted(LIMITE_TRAVAMENTO_MS));
        const QRegularExpression endereco(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < LIMITE_TRAVAMENTO_MS) {
            const auto m = endereco.match(QString::fromUtf8(saida));
            if (m.hasMatch()) {
                porta = quint16(m.captured(1).toUInt());
                return;
            }
            servico->waitForReadyRead(1000);
            saida += servico->readAllStandardOutput();
        }
        FAIL() << "the service printed no address: " << saida.constData();
#else
        (void)args;
#endif
    }

    // A whole exchange of one request; the reply as received.
    QByteArray pedir(const QByteArray& pedido)
    {
        Cliente c(porta);
        EXPECT_TRUE(c.conectado);
        EXPECT_TRUE(c.enviar(pedido));
        bool fechou = false;
        const QByteArray r = c.lerAteFechar(&fechou);
        EXPECT_TRUE(fechou) << "no reply to " << pedido.left(80).constData();
        return r;
    }

    QTemporaryDir pasta;
    std::unique_ptr<QProcess> servico;
    QByteArray saida;   // what the service printed so far
    quint16 porta = 0;
};

void escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST_F(ServicoLocalLimites, AHeaderThatNeverEndsIsRefusedAndClosed)
{
    iniciar();
    ASSERT_NE(porta, 0);
    // 100 KB of one header line and no end: the service answers 431 and closes without
    // waiting for more.
    {
        Cliente c(porta);
        ASSERT_TRUE(c.conectado);
        ASSERT_TRUE(c.enviar("GET /cli/p/so.ashx HTTP/1.1\r\nX-Longo: " + QByteArray(100 * 1024, 'a')));
        bool fechou = false;
        const QByteArray r = c.lerAteFechar(&fechou);
        EXPECT_TRUE(fechou) << "the connection stayed open after a 100 KB header";
        EXPECT_TRUE(r.startsWith("HTTP/1.1 431")) << r.left(80).constData();
    }
    // A client that goes on sending is cut off long before it has sent 32 MB (what the
    // kernel's socket buffers hold aside).
    {
        Cliente c(porta);
        ASSERT_TRUE(c.conectado);
        ASSERT_TRUE(c.enviar("GET / HTTP/1.1\r\nX-Sem-Fim: "));
        const QByteArray pedaco(64 * 1024, 'b');
        qint64 enviado = 0;
        bool aberto = true;
        while (aberto && enviado < 32LL << 20) {
            aberto = c.enviar(pedaco);
            enviado += pedaco.size();
        }
        EXPECT_FALSE(aberto) << "still open after " << enviado << " bytes of one header";
    }
    // Other clients are served as before.
    EXPECT_TRUE(pedir("GET /cli/p/so.ashx HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200"));
}

TEST_F(ServicoLocalLimites, IdleConnectionsAreClosed)
{
    iniciar({"--ocioso", "1"});
    ASSERT_NE(porta, 0);
    // Twenty that say nothing and one that stops in the middle of its request line.
    std::vector<std::unique_ptr<Cliente>> clientes;
    for (int i = 0; i < 20; ++i) {
        clientes.push_back(std::make_unique<Cliente>(porta));
        ASSERT_TRUE(clientes.back()->conectado);
    }
    clientes.push_back(std::make_unique<Cliente>(porta));
    ASSERT_TRUE(clientes.back()->enviar("GET /cli/p/so"));
    // All are waited on at once: each ends when the service closes it.
    std::vector<pollfd> esperas;
    for (const auto& c : clientes)
        esperas.push_back(pollfd{c->fd, POLLIN, 0});
    size_t abertas = esperas.size();
    QElapsedTimer t;
    t.start();
    while (abertas > 0 && t.elapsed() < LIMITE_TRAVAMENTO_MS) {
        if (::poll(esperas.data(), esperas.size(), int(LIMITE_TRAVAMENTO_MS - t.elapsed())) <= 0)
            break;
        for (pollfd& e : esperas)
            if (e.fd >= 0 && e.revents) {
                char b[256];
                const ssize_t n = ::recv(e.fd, b, sizeof b, 0);
                EXPECT_LE(n, 0) << "an idle connection got a reply";
                e.fd = -1;   // poll skips it from now on
                --abertas;
            }
    }
    EXPECT_EQ(abertas, 0u) << "idle connections were kept open";
    // A client that asks is still answered.
    EXPECT_TRUE(pedir("GET /cli/p/so.ashx HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200"));
}

TEST_F(ServicoLocalLimites, OnlyRegularFilesOfTheFolderAreServed)
{
    const QString estudo = pasta.path() + "/estudo";
    const QString fora = pasta.path() + "/fora";
    ASSERT_TRUE(QDir().mkpath(estudo));
    ASSERT_TRUE(QDir().mkpath(fora));
    escrever(estudo + "/Volume.dvux", "VOLUME-DO-ESTUDO");
    escrever(estudo + "/Paciente.cef", "CEF-DO-ESTUDO");
    escrever(fora + "/segredo.txt", "SEGREDO-DE-FORA");
    // A link there when the service starts...
    ASSERT_TRUE(QFile::link(fora + "/segredo.txt", estudo + "/segredo.txt"));
    iniciar({"--estudo", estudo});
    ASSERT_NE(porta, 0);
    // ... and a file of the study replaced by a link once the service has listed it.
    ASSERT_TRUE(QFile::remove(estudo + "/Paciente.cef"));
    ASSERT_TRUE(QFile::link(fora + "/segredo.txt", estudo + "/Paciente.cef"));

    // The study's own file is served.
    EXPECT_TRUE(pedir("GET /blob/7/001001/U1001/dcm/00/Volume.dvux HTTP/1.1\r\n\r\n").endsWith("VOLUME-DO-ESTUDO"));
    // The link is no file of the study: not listed, not served by either route.
    const QByteArray lista = pedir("GET /api/mobile/imagens/1001/vux/ HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(lista.contains("@1001_Volume.dvux")) << lista.constData();
    EXPECT_FALSE(lista.contains("segredo")) << lista.constData();
    for (const QByteArray& alvo :
         {QByteArray("/blob/7/001001/U1001/dcm/00/segredo.txt"), QByteArray("/p/getfile.aspx?err=S&atd=1001&cmp=@1001_segredo.txt"),
          QByteArray("/blob/7/001001/U1001/dcm/00/Paciente.cef"), QByteArray("/p/getfile.aspx?err=S&atd=1001&cmp=.cef")}) {
        const QByteArray r = pedir("GET " + alvo + " HTTP/1.1\r\n\r\n");
        EXPECT_FALSE(r.contains("SEGREDO-DE-FORA")) << alvo.constData();
        EXPECT_FALSE(r.isEmpty()) << alvo.constData();
    }
}

TEST_F(ServicoLocalLimites, RequestsArePrintedEscapedAndWithoutThePassword)
{
    iniciar();
    ASSERT_NE(porta, 0);
    // A clinic login as the program sends it, with a terminal title and a screen clear in
    // its target.
    pedir("GET /api/mobile/AgendamentoAtendimento/ListaPorLoginIndicacao2/ana/s3nhaDaAna/0/"
          "x\x1b]0;dono\x07\x1b[2J HTTP/1.1\r\nHost: x\r\n\r\n");
    pedir("GET /cli/p/so.ashx?usuario=ana&senha=s3nhaDaAna HTTP/1.1\r\n\r\n");
    QElapsedTimer t;
    t.start();
    while (!saida.contains("so.ashx") && t.elapsed() < LIMITE_TRAVAMENTO_MS) {
        servico->waitForReadyRead(1000);
        saida += servico->readAllStandardOutput();
    }
    ASSERT_TRUE(saida.contains("ListaPorLoginIndicacao2/ana/")) << saida.constData();
    ASSERT_TRUE(saida.contains("so.ashx")) << saida.constData();
    EXPECT_FALSE(saida.contains("s3nhaDaAna")) << saida.constData();
    for (const char c : saida) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7f)) << "byte " << int(b) << " printed to the terminal";
    }
    // The bytes are shown, escaped.
    EXPECT_TRUE(saida.contains("x\\x1b]0;dono\\x07\\x1b[2J")) << saida.constData();
}
