/*
 * Finds the sync tool under the application folder and runs it in one of two ways. Without a wait
 * limit it is handed to CProcessLauncher and left alone; with one, a local event loop runs until
 * the process finishes or a timer sees a cancel or the limit, and a process still running is then
 * ended.
 */
#include "CFerramentaSync.h"

#include "CProcessLauncher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

QString CFerramentaSync::localizar(const QString& pastaAplicacao)
{
    const QString caminho = pastaAplicacao + QStringLiteral("/Sync/ZarnelSync.exe");
    return QFileInfo(caminho).isFile() ? caminho : QString();
}

CFerramentaSync::Resultado CFerramentaSync::executar(const QString& programa, const QStringList& argumentos,
                                                     int esperaMs, const std::function<bool()>& cancelar)
{
    if (programa.isEmpty() || !QFileInfo(programa).isFile())
        return NaoIniciou;
    if (esperaMs <= 0)
        return CProcessLauncher::iniciarDestacado(programa, argumentos) ? Iniciou : NaoIniciou;

    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    processo.setWorkingDirectory(QFileInfo(programa).absolutePath());
    processo.start(QIODevice::ReadWrite);
    if (!processo.waitForStarted())
        return NaoIniciou;
    QEventLoop laco;
    QObject::connect(&processo, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &laco, &QEventLoop::quit);
    QElapsedTimer relogio;
    relogio.start();
    Resultado resultado = Terminou;
    QTimer vigia;
    // The result stays Terminou unless this check changes it, and a cancel wins over the limit.
    // With esperaMs 120, the ticks near 50 and 100 pass and the one near 150 gives Esgotou.
    QObject::connect(&vigia, &QTimer::timeout, &laco, [&] {
        if (cancelar && cancelar())
            resultado = Cancelado;
        else if (relogio.elapsed() >= esperaMs)
            resultado = Esgotou;
        else
            return;
        laco.quit();
    });
    vigia.start(50);
    // A tool that finished before the connection above emits no further signal, so entering the
    // loop would wait for the limit.
    if (processo.state() != QProcess::NotRunning)
        laco.exec();
    vigia.stop();
    if (processo.state() != QProcess::NotRunning) {
        processo.terminate();
        if (!processo.waitForFinished(2000)) {
            processo.kill();
            processo.waitForFinished(2000);
        }
    }
    return resultado;
}
