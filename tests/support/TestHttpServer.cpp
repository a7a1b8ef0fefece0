#include "TestHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamWriter>
#include <QJsonDocument>
#include <QJsonObject>

#include <zlib.h>

#include <chrono>
#include <limits>

// Held by shared_ptr, because the lambdas that run in the server's thread keep a copy of the
// pointer and read the state there.
struct TestHttpServer::Estado
{
    // Guards the routes, default reply, handler, request list, counters, certificates by
    // connection and limits once the thread runs. The port, the main certificate and the thread
    // and server pointers are used without it: they are set before the thread starts or during the
    // blocking call in iniciar().
    mutable QMutex mutex;
    QMap<QString, Resposta> rotas;
    Resposta padrao;
    Tratador tratador;
    QList<Pedido> pedidos;
    // Gives a request a number that survives limparPedidos(): number = limpos + index in the list.
    // With 3 cleared and 2 listed, the next request is number 5, and its index is found again by
    // subtracting the current limpos.
    qint64 limpos = 0;             // requests cleared from the list so far
    quint16 porta = 0;
    QSslCertificate certificado;   // null: plain HTTP
    QSslKey chave;
    int conexoes = 0;              // TLS connections accepted so far
    // Keys are absolute numbers that start at 1 for the first TLS connection, the same count as
    // `conexoes`.
    QMap<int, QPair<QSslCertificate, QSslKey>> outrosCertificados;  // by connection number
    Limites limites;
    QThread* thread = nullptr;
    QTcpServer* servidor = nullptr;
};

namespace
{
// The monotonic clock of the request times, in milliseconds.
qint64 agoraMs()
{
    // The steady clock does not jump when the system time is changed, so differences between two
    // readings hold. The value alone is no time of day.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The listening socket: plain connections, or TLS ones when a certificate is set.
class ServidorTcp : public QTcpServer
{
public:
    // escolher may replace the certificate and key for the connection of that number.
    using Escolha = std::function<void(QSslCertificate&, QSslKey&)>;
    ServidorTcp(const QSslCertificate& c, const QSslKey& k, Escolha e) : certificado(c), chave(k), escolher(std::move(e))
    {
    }

protected:
    // Called by QTcpServer in the server's thread for each accepted descriptor. Without a
    // certificate the base class makes the usual QTcpSocket; otherwise this code has to make the
    // socket and queue it itself, or nextPendingConnection() would never return it.
    void incomingConnection(qintptr descritor) override
    {
        if (certificado.isNull()) {
            QTcpServer::incomingConnection(descritor);
            return;
        }
        auto* socket = new QSslSocket(this);
        // A socket that cannot take the descriptor is dropped before `escolher` runs, so it uses
        // up no connection number.
        if (!socket->setSocketDescriptor(descritor)) {
            delete socket;
            return;
        }
        // Work on copies: a certificate chosen for this connection must not stay for the next one.
        QSslCertificate c = certificado;
        QSslKey k = chave;
        if (escolher)
            escolher(c, k);
        socket->setLocalCertificate(c);
        socket->setPrivateKey(k);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // The socket is queued before it is encrypted. startServerEncryption() only begins the
        // handshake, which goes on in the event loop, and readyRead later delivers decrypted
        // bytes, so the rest of the code treats both kinds of socket alike.
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    QSslCertificate certificado;
    QSslKey chave;
    Escolha escolher;
};

// A status that is not in the table still gets a reason phrase, which keeps the status line
// complete for any number a test sets.
QByteArray textoStatus(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// What a connection has received and not yet parsed.
struct Leitura
{
    QByteArray buffer;
    int varrido = 0;         // bytes already searched for the end of the header section
    bool descartar = false;  // refused: what still arrives is dropped
};

// Why a request cannot be parsed.
enum class Recusa { Nenhuma, CabecalhoLongo, Malformado };

// Parses one complete request from the buffer; false while more bytes are needed or when
// the request is refused (recusa then says why). Only the bytes that arrived since the
// last call are searched for the end of the header section.
bool lerPedido(Leitura& leitura, qint64 limiteCabecalho, TestHttpServer::Pedido& pedido, Recusa& recusa)
{
    QByteArray& buffer = leitura.buffer;
    recusa = Recusa::Nenhuma;
    // The search steps back 3 bytes because the 4-byte separator may be split between two
    // arrivals. If 100 bytes were searched and ended in "\r\n\r", it resumes at 97 and finds the
    // separator when the last "\n" comes.
    const int fim = buffer.indexOf("\r\n\r\n", qMax(0, leitura.varrido - 3));
    if (fim < 0) {
        leitura.varrido = buffer.size();
        // Refuses a header section that has outgrown the limit before its end was seen; otherwise
        // a client that never ends it would make the buffer grow without bound. A limit of 0 turns
        // both checks off.
        if (limiteCabecalho > 0 && buffer.size() > limiteCabecalho)
            recusa = Recusa::CabecalhoLongo;
        return false;
    }
    // Found again at once while the body is still arriving.
    leitura.varrido = fim;
    // The separator counts towards the limit: with 8192, an end found at 8188 passes and one at
    // 8189 is refused. This check is needed as well as the one above, since a long header section
    // may arrive whole in one read.
    if (limiteCabecalho > 0 && qint64(fim) + 4 > limiteCabecalho) {
        recusa = Recusa::CabecalhoLongo;
        return false;
    }
    const QList<QByteArray> linhas = buffer.left(fim).split('\n');
    if (linhas.isEmpty())
        return false;
    const QList<QByteArray> partes = linhas.first().trimmed().split(' ');
    if (partes.size() < 2)
        return false;
    QMap<QByteArray, QByteArray> cabecalhos;
    for (int i = 1; i < linhas.size(); ++i) {
        const int doisPontos = linhas[i].indexOf(':');
        if (doisPontos > 0)
            cabecalhos.insert(linhas[i].left(doisPontos).trimmed().toLower(),
                              linhas[i].mid(doisPontos + 1).trimmed());
    }
    bool numero = false;
    const qint64 tamanho = cabecalhos.value("content-length", "0").toLongLong(&numero);
    // The upper bound keeps fim + 4 + tamanho within an int, which the buffer calls below take.
    // With fim = 100 the largest length accepted is 2147483543. A missing header reads as 0, while
    // text that is no number is refused.
    if (!numero || tamanho < 0 || tamanho > std::numeric_limits<int>::max() - fim - 4) {
        recusa = Recusa::Malformado;
        return false;
    }
    // Nothing has been taken from the buffer yet, so the next call parses the same header section
    // again and checks the body once more.
    if (buffer.size() < fim + 4 + tamanho)
        return false;
    pedido.metodo = partes[0];
    pedido.alvo = partes[1];
    pedido.cabecalhos = cabecalhos;
    pedido.corpo = buffer.mid(fim + 4, int(tamanho));
    // The target is only a path, so a made-up host is put in front for QUrl to split it.
    // "/a%20b?x=1" gives the path "/a b" and the query x=1; routes are therefore looked up by the
    // decoded path.
    const QUrl url(QString::fromLatin1("http://servidor") + QString::fromLatin1(pedido.alvo));
    pedido.caminho = url.path(QUrl::FullyDecoded);
    pedido.consulta = QUrlQuery(url);
    // Removes just this request, leaving any bytes after it in the buffer, and the search position
    // has to go back to 0 with it.
    buffer.remove(0, fim + 4 + int(tamanho));
    leitura.varrido = 0;
    return true;
}

// Bytes written to the socket and not yet sent: over TLS those already encrypted count too
// (QSslSocket hands its plain buffer to the encrypted one at once, so the plain buffer alone
// would never fill).
qint64 porEnviar(QTcpSocket* socket)
{
    const auto* tls = qobject_cast<QSslSocket*>(socket);
    return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

// Sends a generated or endless body in pieces, as the socket drains, so that the server
// never holds more than a few pieces however long the body is.
void enviarFluxo(QTcpSocket* socket, const TestHttpServer::Resposta& r)
{
    // Shared by the copies of the lambda that the connections below hold, so that they count down
    // the same number. -1 stands for an endless body and is never decremented.
    auto restante = std::make_shared<qint64>(r.semFim ? -1 : r.gerado);
    static const QByteArray pedaco(256 * 1024, '\0');
    auto encher = [socket, restante]() {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        // Tops the queue up to two pieces, 512 KiB. A piece is added only while less than that
        // waits, so about 768 KiB is the most queued at once.
        while (porEnviar(socket) < 2 * pedaco.size()) {
            if (*restante == 0) {
                // disconnectFromHost() first sends what is still queued and then closes, so the
                // tail of the body is not lost. The state is no longer Connected afterwards, which
                // makes later calls of the lambda return at once.
                socket->disconnectFromHost();
                return;
            }
            const qint64 n = *restante < 0 ? pedaco.size() : qMin<qint64>(*restante, pedaco.size());
            socket->write(pedaco.constData(), n);
            if (*restante > 0)
                *restante -= n;
        }
    };
    // The socket is also the receiver, so the connection goes with it and the lambda cannot run
    // with a dangling pointer. Over TLS the queue also shrinks when encrypted bytes leave, hence
    // the second signal.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, encher);
    if (auto* tls = qobject_cast<QSslSocket*>(socket))
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, socket, encher);
    encher();
}

// Sends the bytes one at a time, one every `ms` milliseconds.
void enviarGotas(QTcpSocket* socket, const QByteArray& bytes, int ms, int porGota = 1)
{
    // Child of the socket: it stops and is freed with it, whatever is left to send.
    auto* relogio = new QTimer(socket);
    auto resto = std::make_shared<QByteArray>(bytes);
    QObject::connect(relogio, &QTimer::timeout, socket, [socket, resto, relogio, porGota]() {
        // The close comes one tick after the last bytes. Five bytes sent two at a time go out as
        // 2, 2 and 1, and the fourth tick disconnects.
        if (socket->state() != QAbstractSocket::ConnectedState || resto->isEmpty()) {
            relogio->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(resto->left(porGota));
        resto->remove(0, porGota);
    });
    relogio->start(ms);
}

// Sends the body at a fixed rate, a tenth of a second's worth at a time.
void enviarComTaxa(QTcpSocket* socket, const TestHttpServer::Resposta& r)
{
    auto* relogio = new QTimer(socket);
    auto restante = std::make_shared<qint64>(r.gerado >= 0 ? r.gerado : r.corpo.size());
    auto corpo = std::make_shared<QByteArray>(r.corpo);
    // At 5000 bytes per second, 500 go out every 100 ms. Below 10 per second the division gives 0,
    // so the minimum of 1 makes 10 bytes per second the slowest rate.
    const int porVez = qMax(1, r.bytesPorSegundo / 10);
    QObject::connect(relogio, &QTimer::timeout, socket, [socket, restante, corpo, porVez, relogio]() {
        if (socket->state() != QAbstractSocket::ConnectedState || *restante <= 0) {
            relogio->stop();
            socket->disconnectFromHost();
            return;
        }
        const qint64 n = qMin<qint64>(*restante, porVez);
        // A real body is consumed from its front; when there is none, zeros are made for each
        // tick, so a long generated body takes no memory.
        if (!corpo->isEmpty()) {
            socket->write(corpo->left(int(n)));
            corpo->remove(0, int(n));
        } else {
            socket->write(QByteArray(int(n), '\0'));
        }
        *restante -= n;
    });
    relogio->start(100);
}

// The order of the branches decides when a reply sets several fields: the first that applies sends
// the reply and returns. The whole-reply drip, for example, comes before the many-lines branch
// because it uses linhasCabecalho too, and the fixed rate comes before the generated body because
// it handles `gerado` itself.
void enviar(QTcpSocket* socket, const TestHttpServer::Resposta& r)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + textoStatus(r.status) + "\r\n";
    saida += "Content-Type: " + r.tipo + "\r\n";
    // An announced length wins over the real one, so that the two can disagree: "/curto" announces
    // 5000 for a body of 1000 bytes, "/longo" 1000 for one of 5000.
    const qint64 tamanho = r.anunciado >= 0 ? r.anunciado : r.gerado >= 0 ? r.gerado : r.corpo.size();
    if (!r.pedaco.isEmpty())
        saida += "Transfer-Encoding: chunked\r\n";
    else if (!r.semFim && !r.semTamanho)
        saida += "Content-Length: " + QByteArray::number(tamanho) + "\r\n";
    saida += "Connection: close\r\n";
    // Appended without replacing anything above, so a header can appear twice; "/comprimentos"
    // relies on this to send two different Content-Length lines.
    for (const auto& c : r.cabecalhos)
        saida += c.first + ": " + c.second + "\r\n";
    if (r.gotejarTudoMs > 0) {
        for (int i = 0; i < r.linhasCabecalho; ++i)
            saida += "X-L" + QByteArray::number(i) + ": " + QByteArray(qMax(1, r.largurasCabecalho), 'a') + "\r\n";
        enviarGotas(socket, saida + "\r\n" + r.corpo, r.gotejarTudoMs, qMax(1, r.bytesPorGota));
        return;
    }
    if (r.linhaGigante > 0) {
        // The line in pieces as the socket drains: the client stops reading long before.
        socket->write(saida + "X-Grande: ");
        // Counts the bytes of the line still to send; 0 means the end of the header section and
        // the body are due, and -1 that they went, so a later bytesWritten does not send them
        // again.
        auto restante = std::make_shared<qint64>(r.linhaGigante);
        auto fim = "\r\n\r\n" + r.corpo;
        auto encher = [socket, restante, fim]() {
            static const QByteArray pedaco(64 * 1024, 'a');
            while (socket->state() == QAbstractSocket::ConnectedState && porEnviar(socket) < 2 * pedaco.size()
                   && *restante >= 0) {
                if (*restante == 0) {
                    socket->write(fim);
                    socket->disconnectFromHost();
                    *restante = -1;
                    return;
                }
                const qint64 n = qMin<qint64>(*restante, pedaco.size());
                socket->write(pedaco.constData(), n);
                *restante -= n;
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, encher);
        encher();
        return;
    }
    if (r.pararApos >= 0) {
        // Does not disconnect: the client has part of the body and an open, silent connection,
        // which lasts until the client leaves or the idle limit, if set, aborts it.
        socket->write(saida + "\r\n" + r.corpo.left(int(r.pararApos)));
        return;
    }
    if (r.linhasCabecalho > 0) {
        // Sent in small pieces as the socket drains, like any long reply: the first lines
        // leave at once (a megabyte made before anything is sent would keep the client
        // waiting for a first byte, a second or more on a slow build).
        socket->write(saida);
        // The lines are numbered by this countdown, so the highest number leaves first. It becomes
        // -1 once the body is written, which stops later signals from writing the body again.
        auto restantes = std::make_shared<int>(r.linhasCabecalho);
        auto linhas = [socket, restantes, r]() {
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
            while (socket->bytesToWrite() < (64 << 10) && *restantes > 0) {
                QByteArray bloco;
                for (int i = 0; i < 1024 && *restantes > 0; ++i, --*restantes)
                    bloco += "X-L" + QByteArray::number(*restantes) + ": a\r\n";
                socket->write(bloco);
            }
            if (*restantes == 0) {
                *restantes = -1;
                socket->write("\r\n" + r.corpo);
                socket->disconnectFromHost();
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, linhas);
        linhas();
        return;
    }
    saida += "\r\n";
    if (!r.pedaco.isEmpty()) {
        // Sends the chunk-size line as given, followed by zeros without end. The copy of the reply
        // is marked endless so that enviarFluxo ignores any generated length.
        socket->write(saida + r.pedaco + "\r\n");
        TestHttpServer::Resposta semFim = r;
        semFim.semFim = true;
        enviarFluxo(socket, semFim);
        return;
    }
    if (r.bytesPorSegundo > 0) {
        socket->write(saida);
        enviarComTaxa(socket, r);
        return;
    }
    if (r.semFim || r.gerado >= 0) {
        socket->write(saida);
        enviarFluxo(socket, r);
        return;
    }
    if (r.gotejarMs > 0) {
        socket->write(saida);
        // With no body set, 1 MiB of filler is dripped a byte at a time; at 50 ms a byte that
        // takes over 14 hours, so in practice the client ends it.
        enviarGotas(socket, r.corpo.isEmpty() ? QByteArray(1 << 20, 'g') : r.corpo, r.gotejarMs);
        return;
    }
    saida += r.corpo;
    socket->write(saida);
    socket->disconnectFromHost();
}
}

TestHttpServer::TestHttpServer()
    : m_estado(std::make_shared<Estado>())
{
    iniciar();
}

// Both files must be readable and in PEM form, the key an RSA one. If either cannot be opened the
// certificate stays null, the server speaks plain HTTP, and base() says so.
TestHttpServer::TestHttpServer(const QString& certificado, const QString& chave)
    : m_estado(std::make_shared<Estado>())
{
    QFile c(certificado);
    QFile k(chave);
    if (c.open(QIODevice::ReadOnly) && k.open(QIODevice::ReadOnly)) {
        m_estado->certificado = QSslCertificate(c.readAll(), QSsl::Pem);
        m_estado->chave = QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem);
    }
    iniciar();
}

// Runs the openssl command to make a self-signed certificate and its key in the folder. Returns
// false when openssl does not start, fails or takes over a minute; either output pointer may be
// null.
bool TestHttpServer::criarCertificado(const QString& pasta, QString* certificado, QString* chave)
{
    const QString cert = pasta + QStringLiteral("/cert.pem");
    const QString key = pasta + QStringLiteral("/key.pem");
    QProcess openssl;
    // The subjectAltName carries the IP address because clients that check the host compare it
    // with 127.0.0.1. "-nodes" leaves the key unencrypted, as the constructor loads it without a
    // passphrase.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return false;
    if (certificado)
        *certificado = cert;
    if (chave)
        *chave = key;
    return QFile::exists(cert) && QFile::exists(key);
}

void TestHttpServer::confiarCertificado(const QString& certificado)
{
    // Changes the default of the whole process, and nothing here restores it: later tests in the
    // same process trust the certificate too. Call it before the client makes its sockets, which
    // take the default when created.
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificates(certificado, QSsl::Pem);
    QSslConfiguration::setDefaultConfiguration(conf);
}

// `conexao` counts from now: 1 is the next TLS connection. With 2 accepted so far it is stored
// under 3, the number that connection gets in iniciar(). If a file cannot be read nothing changes.
// On a plain server it has no effect, as only TLS connections are counted.
void TestHttpServer::certificadoNaConexao(int conexao, const QString& certificado, const QString& chave)
{
    QFile c(certificado);
    QFile k(chave);
    if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
        return;
    QMutexLocker trava(&m_estado->mutex);
    m_estado->outrosCertificados.insert(
        m_estado->conexoes + conexao, qMakePair(QSslCertificate(c.readAll(), QSsl::Pem), QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem)));
}

void TestHttpServer::iniciar()
{
    // No lock is needed yet: the thread that shares the state has not started.
    m_estado->padrao.status = 404;
    m_estado->padrao.corpo = "not found";
    std::shared_ptr<Estado> estado = m_estado;
    estado->thread = new QThread;
    auto* servidor = new ServidorTcp(estado->certificado, estado->chave, [estado](QSslCertificate& c, QSslKey& k) {
        QMutexLocker trava(&estado->mutex);
        // Increments before the lookup, so the first connection is number 1. The lock covers both
        // the count and the copying of the pair, because certificadoNaConexao() may change the map
        // from the test's thread.
        const auto outro = estado->outrosCertificados.constFind(++estado->conexoes);
        if (outro != estado->outrosCertificados.constEnd()) {
            c = outro->first;
            k = outro->second;
        }
    });
    estado->servidor = servidor;
    // Must happen before listen(), so that the socket notifications, and the connections made as
    // children of the server, belong to the server's thread. The server has no parent, which
    // moveToThread() requires.
    servidor->moveToThread(estado->thread);
    estado->thread->start();
    QMetaObject::invokeMethod(servidor, [estado, servidor]() {
        // Port 0 lets the system pick a free one, which can be read only after listen(). The
        // blocking call makes the constructor wait for this, so porta() and base() can be used
        // straight away and without the lock.
        servidor->listen(QHostAddress::LocalHost, 0);
        estado->porta = servidor->serverPort();
        QObject::connect(servidor, &QTcpServer::newConnection, servidor, [estado, servidor]() {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = servidor->nextPendingConnection()) {
                Limites limites;
                {
                    QMutexLocker trava(&estado->mutex);
                    // Copied once per connection: a later call to limites() affects only
                    // connections taken after it.
                    limites = estado->limites;
                }
                auto leitura = std::make_shared<Leitura>();
                // A bounded server takes at most a header's worth from the socket at a time.
                if (limites.cabecalho > 0)
                    socket->setReadBufferSize(qMax<qint64>(limites.cabecalho, 64 * 1024));
                // A connection that neither sends nor takes a byte for a while goes.
                QTimer* ocioso = nullptr;
                if (limites.ociosoMs > 0) {
                    ocioso = new QTimer(socket);
                    ocioso->setSingleShot(true);
                    ocioso->setInterval(limites.ociosoMs);
                    // abort() drops the unsent bytes. disconnectFromHost() would wait for them to
                    // leave, which never happens when the client has stopped reading.
                    QObject::connect(ocioso, &QTimer::timeout, socket, [socket]() { socket->abort(); });
                    QObject::connect(socket, &QTcpSocket::bytesWritten, ocioso, [ocioso]() { ocioso->start(); });
                    if (auto* tls = qobject_cast<QSslSocket*>(socket))
                        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, ocioso, [ocioso]() { ocioso->start(); });
                    // Started at once, so that a client that connects and never sends anything is
                    // dropped as well.
                    ocioso->start();
                }
                // The requests of this connection, by their number among all the server got
                // (the list may have been cleared since: `limpos` counts what went).
                auto deste = std::make_shared<QList<qint64>>();
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [estado, deste]() {
                    const qint64 agora = agoraMs();
                    QMutexLocker trava(&estado->mutex);
                    for (const qint64 numero : *deste) {
                        // A negative index means the request was cleared from the list while its
                        // connection was open, and is skipped. Number 5 with 4 cleared is index 1.
                        const qint64 i = numero - estado->limpos;
                        if (i >= 0 && i < estado->pedidos.size() && estado->pedidos[int(i)].fimMs < 0)
                            estado->pedidos[int(i)].fimMs = agora;
                    }
                });
                // The socket is still emitting its signal here, so it is deleted later, from the
                // event loop, and not on the spot.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [estado, socket, leitura, deste, limites, ocioso]() {
                    if (ocioso)
                        ocioso->start();
                    if (leitura->descartar) {
                        socket->readAll();
                        return;
                    }
                    leitura->buffer += socket->readAll();
                    // Answers a request it will not read in plain HTTP and closes.
                    const auto recusar = [socket, leitura](const QByteArray& status) {
                        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        socket->disconnectFromHost();
                        leitura->buffer.clear();
                        leitura->descartar = true;
                    };
                    // A TLS handshake on this plain server: answer in plain HTTP and close,
                    // as any plain server would.
                    if (leitura->buffer.startsWith('\x16')) {
                        recusar("400 Bad Request");
                        return;
                    }
                    Pedido pedido;
                    Recusa recusa = Recusa::Nenhuma;
                    if (!lerPedido(*leitura, limites.cabecalho, pedido, recusa)) {
                        if (recusa == Recusa::CabecalhoLongo)
                            recusar("431 " + textoStatus(431));
                        else if (recusa == Recusa::Malformado)
                            recusar("400 Bad Request");
                        return;
                    }
                    Resposta resposta;
                    Tratador tratador;
                    // Taken when the request is complete, body included, and not when its first
                    // byte came.
                    pedido.chegadaMs = agoraMs();
                    {
                        QMutexLocker trava(&estado->mutex);
                        *deste << estado->limpos + estado->pedidos.size();
                        // The number noted just above and this append need the same lock: a
                        // limparPedidos() between them would leave the connection with a number
                        // that points to another request.
                        estado->pedidos.append(pedido);
                        tratador = estado->tratador;
                    }
                    bool respondido = false;
                    if (tratador) {
                        // Runs in the server's thread and without the lock, so a handler may call
                        // responder() or pedidos() without locking itself out. While it runs, no
                        // other connection is served.
                        resposta = tratador(pedido);
                        // Status 0 from the handler means it leaves the request to the routes, and
                        // from there to the default reply.
                        respondido = resposta.status != 0;
                    }
                    if (!respondido) {
                        QMutexLocker trava(&estado->mutex);
                        resposta = estado->rotas.value(pedido.caminho, estado->padrao);
                    }
                    // The request is recorded but gets no answer, and the connection stays open.
                    if (resposta.silencio)
                        return;
                    // The socket is the context of the timer, so the reply is cancelled if the
                    // connection goes during the delay.
                    if (resposta.atrasoMs > 0)
                        QTimer::singleShot(resposta.atrasoMs, socket, [socket, resposta]() { enviar(socket, resposta); });
                    else
                        enviar(socket, resposta);
                });
            }
        });
    }, Qt::BlockingQueuedConnection);
}

void TestHttpServer::limites(const Limites& l)
{
    QMutexLocker trava(&m_estado->mutex);
    m_estado->limites = l;
}

// The server is deleted in its own thread because its sockets and timers live there, and this must
// come before quit(), while the event loop can still run the call. Never destroy the object from a
// handler: the blocking call would wait for the thread it runs in.
TestHttpServer::~TestHttpServer()
{
    QTcpServer* servidor = m_estado->servidor;
    QMetaObject::invokeMethod(servidor, [servidor]() { delete servidor; }, Qt::BlockingQueuedConnection);
    m_estado->servidor = nullptr;
    m_estado->thread->quit();
    m_estado->thread->wait();
    delete m_estado->thread;
}

quint16 TestHttpServer::porta() const
{
    return m_estado->porta;
}

QString TestHttpServer::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_estado->certificado.isNull() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(m_estado->porta);
}

// Replaces an earlier reply for the same path. Give the path decoded and without the query, as
// requests are looked up that way. It can be called while the server is running.
void TestHttpServer::responder(const QString& caminho, const Resposta& resposta)
{
    QMutexLocker trava(&m_estado->mutex);
    m_estado->rotas.insert(caminho, resposta);
}

void TestHttpServer::responder(const QString& caminho, const QByteArray& corpo, int status)
{
    Resposta r;
    r.corpo = corpo;
    r.status = status;
    responder(caminho, r);
}

// An empty function removes the handler, and requests go to the routes again.
void TestHttpServer::tratador(Tratador t)
{
    QMutexLocker trava(&m_estado->mutex);
    m_estado->tratador = std::move(t);
}

void TestHttpServer::padrao(const Resposta& resposta)
{
    QMutexLocker trava(&m_estado->mutex);
    m_estado->padrao = resposta;
}

// Returns a copy made under the lock, so the caller can go through it while more requests arrive.
QList<TestHttpServer::Pedido> TestHttpServer::pedidos() const
{
    QMutexLocker trava(&m_estado->mutex);
    return m_estado->pedidos;
}

QList<TestHttpServer::Pedido> TestHttpServer::pedidos(const QString& caminho) const
{
    QList<Pedido> encontrados;
    for (const Pedido& p : pedidos())
        if (p.caminho == caminho)
            encontrados.append(p);
    return encontrados;
}

// Time from the first arrival to the last end. Requests from 100 to 250 and from 200 to 400 give
// 300. One whose connection is still open counts up to now, so the result grows between calls;
// with no request it is 0.
qint64 TestHttpServer::periodoPedidos() const
{
    qint64 inicio = -1;
    qint64 fim = -1;
    for (const Pedido& p : pedidos()) {
        if (inicio < 0 || p.chegadaMs < inicio)
            inicio = p.chegadaMs;
        fim = qMax(fim, p.fimMs < 0 ? agoraMs() : p.fimMs);
    }
    return inicio < 0 ? 0 : fim - inicio;
}

void TestHttpServer::limparPedidos()
{
    QMutexLocker trava(&m_estado->mutex);
    // Has to be added before the list is emptied, or open connections would write their end time
    // into the wrong requests.
    m_estado->limpos += m_estado->pedidos.size();
    m_estado->pedidos.clear();
}

// A fixed 1000-byte pattern, the alphabet repeated, so that a test can compare what was received
// byte by byte and notice a missing or shifted part.
QByteArray TestHttpServer::corpoBom()
{
    QByteArray b;
    for (int i = 0; i < 1000; ++i)
        b.append(static_cast<char>('a' + i % 26));
    return b;
}

// Registers replies that a client has to survive, each under its own path, next to a sound "/ok".
// `r` is made anew before each group, since a field left from the previous reply could select
// another branch in enviar().
void TestHttpServer::rotasHostis()
{
    Resposta r;
    r.semFim = true;
    r.tipo = "application/octet-stream";
    responder(QStringLiteral("/sem-fim"), r);

    r = Resposta();
    r.gotejarMs = 50;
    r.semTamanho = true;
    responder(QStringLiteral("/gotejo"), r);

    r = Resposta();
    r.status = 302;
    r.tipo = "text/html";
    r.corpo = "<html><body>login</body></html>";
    r.cabecalhos.append(qMakePair(QByteArray("Location"), QByteArray("http://127.0.0.1:9/login.aspx")));
    responder(QStringLiteral("/redireciona"), r);

    for (int status : {301, 404, 500, 503}) {
        r = Resposta();
        r.status = status;
        r.tipo = "text/html";
        r.corpo = "<html>erro " + QByteArray::number(status) + "</html>";
        if (status == 301)
            r.cabecalhos.append(qMakePair(QByteArray("Location"), QByteArray("/ok")));
        responder(QLatin1Char('/') + QString::number(status), r);
    }

    r = Resposta();
    r.corpo = corpoBom();
    r.anunciado = 5000;
    responder(QStringLiteral("/curto"), r);

    r = Resposta();
    r.corpo = corpoBom() + QByteArray(4000, 'x');
    r.anunciado = 1000;
    responder(QStringLiteral("/longo"), r);

    r = Resposta();
    // 2.2 thousand million bytes, above the 2147483647 that a signed 32-bit int holds. They are
    // generated as they are sent, never held in memory.
    r.gerado = 2200LL * 1000 * 1000;
    r.tipo = "application/octet-stream";
    responder(QStringLiteral("/gigante"), r);

    r = Resposta();
    // A gzip header followed by bytes that are no deflate stream.
    r.corpo = QByteArray::fromHex("1f8b0800000000000003") + QByteArray(200, '\xff');
    r.cabecalhos.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    responder(QStringLiteral("/gzip-ruim"), r);

    r = Resposta();
    r.tipo = "application/json";
    // The JSON stops inside an open array, while the Content-Length matches the bytes sent: the
    // transfer succeeds and only the parsing fails.
    r.corpo = "[{\"SeqAtend\": 7, \"ImagensPaciente\": [";
    responder(QStringLiteral("/json-ruim"), r);

    responder(QStringLiteral("/ok"), corpoBom());

    r = Resposta();
    r.tipo = "application/octet-stream";
    // 16 MiB of zeros travel as a body about a thousand times smaller, so a limit on received
    // bytes alone does not notice the size after decompression.
    r.corpo = gzipDeZeros(16 << 20);
    r.cabecalhos.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    responder(QStringLiteral("/gzip-bomba"), r);

    r = Resposta();
    r.tipo = "application/octet-stream";
    // The largest signed 64-bit number as a chunk size; the one below has all 64 bits set, which
    // does not fit a signed 64-bit integer. Endless zeros follow either.
    r.pedaco = "7fffffffffffffff";
    responder(QStringLiteral("/pedaco-gigante"), r);
    r.pedaco = "ffffffffffffffff";
    responder(QStringLiteral("/pedaco-ffff"), r);

    r = Resposta();
    r.corpo = corpoBom();
    r.linhasCabecalho = 200000;
    responder(QStringLiteral("/cabecalhos"), r);

    r = Resposta();
    r.tipo = "application/octet-stream";
    // 64 MiB at 5000 bytes per second would take more than three and a half hours, though bytes
    // keep coming ten times a second.
    r.gerado = 64LL << 20;
    r.bytesPorSegundo = 5000;
    responder(QStringLiteral("/lento"), r);

    r = Resposta();
    r.status = 302;
    r.tipo = "text/html";
    r.corpo = "<html><body>login</body></html>";
    r.cabecalhos.append(qMakePair(QByteArray("Location"), QByteArray("/ok")));
    responder(QStringLiteral("/302"), r);

    // The header section, 150 lines of 200 bytes, at 10 000 bytes/s in pieces a tenth of a
    // second apart (above any minimum rate and well within a silence limit of a second or
    // more), whole in 3 s, then a body of 40 000 bytes at that rate, whole in 7 s: within
    // the whole deadline its length gives at 4 KB/s (over 11 s). Only a deadline of the
    // header section as a whole ends it earlier; without one the reply arrives whole.
    r = Resposta();
    r.corpo = QByteArray(40000, 'g');
    r.tipo = "x/y";
    r.linhasCabecalho = 150;
    r.largurasCabecalho = 192;
    r.gotejarTudoMs = 100;
    r.bytesPorGota = 1000;
    responder(QStringLiteral("/cabecalho-gotejo"), r);

    r = Resposta();
    r.corpo = corpoBom();
    r.linhaGigante = 100LL << 20;
    responder(QStringLiteral("/linha-gigante"), r);

    r = Resposta();
    r.tipo = "application/octet-stream";
    r.corpo = QByteArray(100000, 'p');
    // 1000 bytes short of the announced 100000, after which the connection stays open and silent.
    r.pararApos = 99000;
    responder(QStringLiteral("/para-em-99"), r);

    // 12 s of a body of no announced length at 5000 bytes/s, above any minimum rate and
    // silence limit: only the whole deadline of an unsized file ends it earlier, and without
    // that deadline it ends on its own (whole, in 12 s) instead of hanging the test.
    r = Resposta();
    r.tipo = "application/octet-stream";
    r.gerado = 12 * 5000;
    r.semTamanho = true;
    r.bytesPorSegundo = 5000;
    responder(QStringLiteral("/lento-sem-tamanho"), r);

    r = Resposta();
    r.corpo = corpoBom();
    r.cabecalhos.append(qMakePair(QByteArray("Content-Length"), QByteArray("999")));
    responder(QStringLiteral("/comprimentos"), r);
}

// Returns a gzip stream of `inicio` followed by `n` zeros, made piece by piece so that the zeros
// are never held whole. With n = 0 it is still a complete stream; an empty result means zlib could
// not start.
QByteArray TestHttpServer::gzipDeZeros(qint64 n, const QByteArray& inicio)
{
    z_stream z{};
    // 15 is the largest window and the added 16 makes zlib write a gzip header and trailer instead
    // of its own.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    static const QByteArray zeros(1 << 20, '\0');
    QByteArray saida;
    char buffer[1 << 16];
    qint64 restante = n;
    int fluxo = Z_NO_FLUSH;
    QByteArray primeiro = inicio;
    do {
        const qint64 vez = qMin<qint64>(restante, zeros.size());
        // Points at the static zeros without copying them; only the first piece is a real copy,
        // and only when `inicio` has to go in front.
        const QByteArray pedaco = primeiro.isEmpty() ? QByteArray::fromRawData(zeros.constData(), int(vez))
                                                     : primeiro + zeros.left(int(vez));
        primeiro.clear();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pedaco.constData()));
        z.avail_in = static_cast<uInt>(pedaco.size());
        restante -= vez;
        // The last piece must carry Z_FINISH so that the stream gets its end and trailer. For 2.5
        // MiB the pieces are 1, 1 and 0.5 MiB, and the third one finishes.
        fluxo = restante == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means zlib may hold more, so deflate is called again until it
        // leaves room. By then the input piece is used up, and `pedaco` can go.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, fluxo);
            saida.append(buffer, int(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    } while (fluxo != Z_FINISH);
    deflateEnd(&z);
    return saida;
}

// Builds the XML file list; comArqs chooses between the two root names. The writer escapes the
// texts, so names with "&" or "<" are fine.
QByteArray TestHttpServer::listaArquivos(const QList<EntradaLista>& entradas, bool comArqs)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(comArqs ? "arqs" : "lista");
    for (const EntradaLista& e : entradas) {
        w.writeStartElement("file");
        w.writeTextElement("Id", QString::number(e.id));
        w.writeTextElement("name", e.name);
        w.writeTextElement("versao", e.versao);
        w.writeTextElement("date", e.date);
        // Leaves the element out altogether instead of writing 0, so a test can tell an unknown
        // size from an empty file.
        if (e.comSize)
            w.writeTextElement("size", QString::number(e.size));
        w.writeTextElement("mensagem", e.mensagem);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QByteArray TestHttpServer::versaoJson(const QString& release, const QString& beta, const QString& data)
{
    QJsonObject o;
    o.insert("versaoRelease", release);
    o.insert("versaoBeta", beta);
    o.insert("data", data);
    return QJsonDocument(o).toJson();
}

// Each tuple is Id, Controle and Texto, in that order; the language is the same for all entries.
QByteArray TestHttpServer::tabelaTraducao(const QList<std::tuple<int, QString, QString>>& entradas)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("ArrayOfTraducao");
    for (const auto& e : entradas) {
        w.writeStartElement("Traducao");
        w.writeTextElement("Id", QString::number(std::get<0>(e)));
        w.writeTextElement("Controle", std::get<1>(e));
        w.writeTextElement("Texto", std::get<2>(e));
        w.writeTextElement("Idioma", "es-ES");
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}
