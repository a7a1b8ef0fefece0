/*
 * Starts programs directly, either detached or waited for with their output collected. Each
 * detached start is recorded as process id and canonical path in a map guarded by a mutex. Later
 * queries and endings trust an id only while /proc shows it running that same path, because the
 * system can give an old id to another process.
 */
#include "CProcessLauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace
{
QMutex gMutex;
// Process id -> canonical path of the program it was started from.
QMap<qint64, QString> gIniciados;

QString caminhoCanonico(const QString& programa)
{
    const QString canonico = QFileInfo(programa).canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so the absolute path stands in.
    return canonico.isEmpty() ? QFileInfo(programa).absoluteFilePath() : canonico;
}

// The program a running process executes, or an empty text when it is gone.
QString programaDoProcesso(qint64 pid)
{
    QString alvo = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // Linux adds this suffix to the link once the executable's file is removed or replaced;
    // without cutting it, a program updated while running would no longer match its recorded path.
    const QString apagado = QStringLiteral(" (deleted)");
    if (alvo.endsWith(apagado))
        alvo.chop(apagado.size());
    return alvo;
}

bool processoVivo(qint64 pid)
{
    // Signal 0 delivers nothing; it only tests whether the process can be signalled.
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}
}

bool CProcessLauncher::iniciarDestacado(const QString& programa, const QStringList& argumentos,
                                        const QString& pasta, qint64* pid)
{
    if (programa.isEmpty() || !QFileInfo(programa).isFile())
        return false;
    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    processo.setWorkingDirectory(pasta.isEmpty() ? QFileInfo(programa).absolutePath() : pasta);
    qint64 id = 0;
    if (!processo.startDetached(&id))
        return false;
    {
        QMutexLocker trava(&gMutex);
        gIniciados.insert(id, caminhoCanonico(programa));
    }
    if (pid)
        *pid = id;
    return true;
}

int CProcessLauncher::executar(const QString& programa, const QStringList& argumentos, int tempoMs,
                               QByteArray* saida)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos, QIODevice::ReadOnly);
    if (!processo.waitForStarted())
        return -1;
    if (!processo.waitForFinished(tempoMs < 0 ? -1 : tempoMs)) {
        processo.kill();
        // The wait after the kill is bounded too, and output gathered so far is still handed over.
        processo.waitForFinished(5000);
        if (saida)
            *saida = processo.readAll();
        return -1;
    }
    if (saida)
        *saida = processo.readAll();
    if (processo.exitStatus() != QProcess::NormalExit)
        return -1;
    return processo.exitCode();
}

bool CProcessLauncher::emExecucao(qint64 pid)
{
    QString alvo;
    {
        QMutexLocker trava(&gMutex);
        alvo = gIniciados.value(pid);
    }
    // An id that was never recorded gives an empty path and so false, before any process is looked
    // at.
    return !alvo.isEmpty() && processoVivo(pid) && programaDoProcesso(pid) == alvo;
}

int CProcessLauncher::encerrarIniciados(const QString& programa)
{
    const QString alvo = caminhoCanonico(programa);
    QList<qint64> encerrar;
    {
        QMutexLocker trava(&gMutex);
        for (auto it = gIniciados.begin(); it != gIniciados.end();) {
            if (it.value() != alvo) {
                ++it;
                continue;
            }
            // A process id may have been reused by the system: end it only while it still
            // runs the program we started.
            if (processoVivo(it.key()) && programaDoProcesso(it.key()) == alvo)
                encerrar.append(it.key());
            // The entry goes whether or not its process still runs, so a second call does not
            // count it again.
            it = gIniciados.erase(it);
        }
    }
    // Signals and waits happen after the lock is released, so other threads can use the map
    // meanwhile.
    for (qint64 pid : encerrar)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    // Give them a moment to go, then force the ones that stay.
    QElapsedTimer relogio;
    // One clock serves the whole list: if the first process takes 1500 ms to go, the second has
    // about 500 ms left before SIGKILL.
    relogio.start();
    for (qint64 pid : encerrar) {
        while (processoVivo(pid) && programaDoProcesso(pid) == alvo && relogio.elapsed() < 2000)
            QThread::msleep(20);
        if (processoVivo(pid) && programaDoProcesso(pid) == alvo)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    return encerrar.size();
}
