/*
 * Puts a TLS front on a local plain TCP port: it decrypts what clients send, forwards it, and
 * encrypts the answers. The constructor has the openssl program make a self-signed certificate,
 * adds it to the process's default Qt trust list, and starts the listening server on a thread with
 * its own event loop. All the relaying then happens in socket signals on that thread. The
 * destructor deletes the server on its thread, restores the trust list and ends the thread. If
 * setup stops early, motivo says why and pronto stays false.
 */
#include "ProxyTlsTeste.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace {

class ServidorTls : public QTcpServer
{
public:
    ServidorTls(const QSslCertificate& c, const QSslKey& k, quint16 destino)
        : certificado(c), chave(k), portaDestino(destino)
    {
    }

protected:
    // Runs on the server's thread, so the sockets made here belong to it and their signals are
    // handled there.
    void incomingConnection(qintptr descritor) override
    {
        auto* cliente = new QSslSocket(this);
        if (!cliente->setSocketDescriptor(descritor)) {
            delete cliente;
            return;
        }
        cliente->setLocalCertificate(certificado);
        cliente->setPrivateKey(chave);
        cliente->setPeerVerifyMode(QSslSocket::VerifyNone);
        // A child of the client socket, so the deleteLater below frees both ends together.
        auto* destino = new QTcpSocket(cliente);
        // The target is contacted only after the TLS handshake has succeeded; a client that fails
        // it causes no connection there.
        QObject::connect(cliente, &QSslSocket::encrypted, cliente, [this, destino] {
            destino->connectToHost(QHostAddress::LocalHost, portaDestino);
        });
        QObject::connect(cliente, &QSslSocket::readyRead, cliente, [cliente, destino] {
            // Data that arrives while the target is still connecting is left in the client
            // socket's buffer, and the connected handler below sends it on. Without that handler a
            // request arriving early would wait until the client sent more.
            if (destino->state() == QAbstractSocket::ConnectedState)
                destino->write(cliente->readAll());
        });
        QObject::connect(destino, &QTcpSocket::connected, cliente, [cliente, destino] {
            destino->write(cliente->readAll());
        });
        QObject::connect(destino, &QTcpSocket::readyRead, cliente, [cliente, destino] { cliente->write(destino->readAll()); });
        // When the target closes, the client side is closed in turn; disconnectFromHost first lets
        // pending writes go out.
        QObject::connect(destino, &QTcpSocket::disconnected, cliente, [cliente] { cliente->disconnectFromHost(); });
        QObject::connect(cliente, &QSslSocket::disconnected, cliente, [cliente] { cliente->deleteLater(); });
        QObject::connect(cliente, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), cliente,
                         [cliente](const QList<QSslError>&) { cliente->ignoreSslErrors(); });
        cliente->startServerEncryption();
    }

private:
    QSslCertificate certificado;
    QSslKey chave;
    quint16 portaDestino;
};

} // namespace

struct ProxyTlsTeste::Estado
{
    // Holds the certificate and the private key; the folder is deleted together with this state.
    QTemporaryDir pasta;
    QThread* thread = nullptr;
    ServidorTls* servidor = nullptr;
    quint16 porta = 0;
    QString motivo;
    // The trust list as it was before the certificate was added, for the destructor to put back.
    QList<QSslCertificate> autoridadesAnteriores;
};

ProxyTlsTeste::ProxyTlsTeste(quint16 portaDestino) : m_estado(std::make_shared<Estado>())
{
    if (!QSslSocket::supportsSsl()) {
        m_estado->motivo = QStringLiteral("no TLS library");
        return;
    }
    const QString cert = m_estado->pasta.filePath(QStringLiteral("cert.pem"));
    const QString chave = m_estado->pasta.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), chave,
                   QStringLiteral("-out"), cert});
    // Also covers a machine without the openssl program: the process does not start and
    // waitForFinished returns false. The limit is 60 seconds.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        m_estado->motivo = QStringLiteral("openssl could not make a certificate");
        return;
    }
    QFile fc(cert), fk(chave);
    fc.open(QIODevice::ReadOnly);
    fk.open(QIODevice::ReadOnly);
    const QSslCertificate certificado(fc.readAll(), QSsl::Pem);
    const QSslKey chavePrivada(fk.readAll(), QSsl::Rsa, QSsl::Pem);
    if (certificado.isNull() || chavePrivada.isNull()) {
        m_estado->motivo = QStringLiteral("certificate unreadable");
        return;
    }
    // The client side trusts the certificate while the front lives.
    QSslConfiguration padrao = QSslConfiguration::defaultConfiguration();
    m_estado->autoridadesAnteriores = padrao.caCertificates();
    padrao.setCaCertificates(padrao.caCertificates() << certificado);
    // Changes the default for the whole process. Connections that use the default configuration
    // trust the certificate from here on; those given an explicit CA list are unaffected.
    QSslConfiguration::setDefaultConfiguration(padrao);

    std::shared_ptr<Estado> estado = m_estado;
    estado->thread = new QThread;
    estado->servidor = new ServidorTls(certificado, chavePrivada, portaDestino);
    // Must come before the thread is used: the listening socket and those of the connections have
    // to live on the thread whose event loop serves them.
    estado->servidor->moveToThread(estado->thread);
    estado->thread->start();
    // Blocks until the lambda has run, so porta is already set when the constructor returns. The
    // thread must have been started before this call, or it would wait forever.
    QMetaObject::invokeMethod(
        estado->servidor,
        [estado] {
            estado->servidor->listen(QHostAddress::LocalHost, 0);
            estado->porta = estado->servidor->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

ProxyTlsTeste::~ProxyTlsTeste()
{
    if (m_estado->servidor) {
        ServidorTls* servidor = m_estado->servidor;
        // The server and its child sockets must be deleted on their own thread, and while its
        // event loop still runs: after quit nobody would carry out this blocking call. For the
        // same reason the object must not be destroyed from that thread.
        QMetaObject::invokeMethod(servidor, [servidor] { delete servidor; }, Qt::BlockingQueuedConnection);
        QSslConfiguration padrao = QSslConfiguration::defaultConfiguration();
        padrao.setCaCertificates(m_estado->autoridadesAnteriores);
        QSslConfiguration::setDefaultConfiguration(padrao);
    }
    if (m_estado->thread) {
        m_estado->thread->quit();
        m_estado->thread->wait();
        delete m_estado->thread;
    }
}

// The port stays 0 when setup ended early, and serverPort also gives 0 when listening failed, so
// this one test covers both.
bool ProxyTlsTeste::pronto() const { return m_estado->porta != 0; }

QString ProxyTlsTeste::motivo() const { return m_estado->motivo; }

QString ProxyTlsTeste::base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_estado->porta); }
