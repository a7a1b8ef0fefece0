#include "ServidorPacsTeste.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

ServidorPacsTeste::ServidorPacsTeste(const QString& pasta, const QString& aeChamador, int portaChamador)
    : pasta(pasta), aeChamador(aeChamador), portaChamador(portaChamador)
{
}

ServidorPacsTeste::~ServidorPacsTeste()
{
    // Asks the server to end and kills it if it is still running after 3 s. This also covers a
    // start that failed after the process was launched.
    if (processo.state() != QProcess::NotRunning) {
        processo.terminate();
        if (!processo.waitForFinished(3000)) {
            processo.kill();
            processo.waitForFinished(3000);
        }
    }
}

bool ServidorPacsTeste::disponivel()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dcmqrscp")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("storescu")).isEmpty();
}

// A port that is free now and that the system does not hand out to outgoing connections:
// a port the system picks (listen on 0) comes from the range it also gives every client
// socket, so between this check and the peer's bind another test's connection could take it.
// The ports below that range are only taken by a bind; a random one of them makes two tests
// choosing the same one at once unlikely.
int ServidorPacsTeste::portaLivre()
{
    // Kept when the range file cannot be read or its first number is 12000 or less, which includes
    // text that does not parse (0).
    int inicioEfemeras = 32768;
    QFile faixa(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (faixa.open(QIODevice::ReadOnly)) {
        const int lido = QString::fromLatin1(faixa.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt();
        if (lido > 12000)
            inicioEfemeras = lido;
    }
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
        // The upper bound is exclusive: with 32768 the offset is 0 to 22767, so the port is 10000
        // to 32767, just below the outgoing range.
        const int porta = 10000 + int(QRandomGenerator::global()->bounded(quint32(inicioEfemeras - 10000)));
        QTcpServer s;
        if (s.listen(QHostAddress::LocalHost, quint16(porta)))
            return porta;
    }
    return 0;
}

bool ServidorPacsTeste::iniciar()
{
    porta = portaLivre();
    const QString banco = pasta + QStringLiteral("/db");
    QDir().mkpath(banco);
    const QString config = pasta + QStringLiteral("/dcmqrscp.cfg");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("cannot write the configuration");
        return false;
    }
    // The caller entry gives the address and port where the server sends images when a C-MOVE
    // names aeChamador as its destination.
    f.write(QStringLiteral("NetworkTCPPort = %1\nMaxPDUSize = 16384\nMaxAssociations = 16\n\n"
                           "HostTable BEGIN\n"
                           "caller = (%2, 127.0.0.1, %3)\n"
                           "storer = (STORESCU, 127.0.0.1, 1)\n"
                           "HostTable END\n\n"
                           "VendorTable BEGIN\nVendorTable END\n\n"
                           "AETable BEGIN\n"
                           "%4 %5 RW (200, 1024mb) ANY\n"
                           "AETable END\n")
                .arg(porta)
                .arg(aeChamador)
                .arg(portaChamador)
                .arg(aeTitle, banco)
                .toLatin1());
    f.close();
    // Standard error joins standard output, so readAll below puts both in erro.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("dcmqrscp"), {QStringLiteral("-c"), config});
    if (!processo.waitForStarted(10000)) {
        erro = QStringLiteral("dcmqrscp did not start");
        return false;
    }
    // A started process may not be listening yet, so connections are tried until one succeeds, at
    // most 100 times with 50 ms between them.
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(porta));
        if (s.waitForConnected(200)) {
            s.abort();
            return true;
        }
        // A server that has already exited will never listen, so the remaining tries are skipped.
        if (processo.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    erro = QStringLiteral("dcmqrscp does not listen: %1").arg(QString::fromLocal8Bit(processo.readAll()));
    return false;
}

bool ServidorPacsTeste::armazenar(const QStringList& arquivos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("-aet"), QStringLiteral("STORESCU"), QStringLiteral("-aec"), aeTitle,
                     QStringLiteral("127.0.0.1"), QString::number(porta)};
    args += arquivos;
    p.start(QStringLiteral("storescu"), args);
    // False also when storescu could not be started or ran past 60 s.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        erro = QStringLiteral("storescu failed: %1").arg(QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}
