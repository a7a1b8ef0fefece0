// The process launcher: argument lists reach the program unchanged, waits have a limit, and
// only processes the launcher started are ended.
#include "CaminhosTeste.h"
#include "CProcessLauncher.h"
#include "support/LimiteTravamento.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

#ifdef TAVUKO_UPDATER_STANDIN
namespace
{
// Reads the link /proc/<pid>/exe, so a process that has ended, or has not yet switched to the new
// program, does not count as running. The program file must still exist: a missing file has an
// empty canonical path, which would equal the empty target of a dead process.
bool rodando(qint64 pid, const QString& programa)
{
    QString alvo = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return alvo == QFileInfo(programa).canonicalFilePath();
}
}

TEST(ProcessLauncherTest, ArgumentsPassUnchangedAndWaitsEndAtTheLimit)
{
    QTemporaryDir pasta;
    const QString programa = pasta.path() + "/VUXCoreUpdate.exe";
    ASSERT_TRUE(QFile::copy(TAVUKO_UPDATER_STANDIN, programa));
    // A shell would split the first argument at its space, run the second as a command, cut the
    // third at the semicolon and drop the empty one.
    const QStringList argumentos = {"a b", "$(touch x)", "\"q\";ls", ""};
    EXPECT_EQ(CProcessLauncher::executar(programa, argumentos, 10000), 0);
    QFile registro(programa + ".args");
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    // One argument per line in the record, so the empty last one shows as the bare line break at
    // the end.
    EXPECT_EQ(registro.readAll(), QByteArray("a b\n$(touch x)\n\"q\";ls\n\n"));
    EXPECT_FALSE(QFileInfo::exists(pasta.path() + "/x"));

    // The test counts on this empty file beside the copy to keep the program running past the 300
    // ms limit below.
    QFile esperar(programa + ".esperar");
    ASSERT_TRUE(esperar.open(QIODevice::WriteOnly));
    esperar.close();
    QElapsedTimer t;
    t.start();
    // The same -1 stands for a wait that ran out and, two lines on, for a program that could not
    // start.
    EXPECT_EQ(CProcessLauncher::executar(programa, {}, 300), -1);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_EQ(CProcessLauncher::executar(pasta.path() + "/nao-existe", {}, 300), -1);
}

TEST(ProcessLauncherTest, EndsOnlyTheProcessesItStarted)
{
    QTemporaryDir pasta;
    const QString programa = pasta.path() + "/VUXCoreUpdate.exe";
    ASSERT_TRUE(QFile::copy(TAVUKO_UPDATER_STANDIN, programa));
    QFile esperar(programa + ".esperar");
    ASSERT_TRUE(esperar.open(QIODevice::WriteOnly));
    esperar.close();

    qint64 nosso = 0;
    ASSERT_TRUE(CProcessLauncher::iniciarDestacado(programa, {"x"}, QString(), &nosso));
    // Same program file, but started without the launcher, so matching by path alone would end
    // this one too.
    qint64 alheio = 0;
    ASSERT_TRUE(QProcess::startDetached(programa, {}, pasta.path(), &alheio));
    QElapsedTimer t;
    t.start();
    while ((!rodando(nosso, programa) || !rodando(alheio, programa)) && t.elapsed() < LIMITE_TRAVAMENTO_MS)
        QThread::msleep(20);
    ASSERT_TRUE(rodando(nosso, programa));

    // The result is the number of processes ended: 1 here, though two run from this path, and 0 on
    // the second call below.
    EXPECT_EQ(CProcessLauncher::encerrarIniciados(programa), 1);
    t.restart();
    while (rodando(nosso, programa) && t.elapsed() < LIMITE_TRAVAMENTO_MS)
        QThread::msleep(20);
    EXPECT_FALSE(rodando(nosso, programa));
    EXPECT_TRUE(rodando(alheio, programa));
    EXPECT_EQ(CProcessLauncher::encerrarIniciados(programa), 0);

    ::kill(static_cast<pid_t>(alheio), SIGKILL);  // started by this test
    EXPECT_FALSE(CProcessLauncher::iniciarDestacado(pasta.path() + "/nao-existe", {}));
}
#endif
