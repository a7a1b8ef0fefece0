// A sync that fails after every write and the flush succeeded (a disk that reports its error
// only when the data is written out): no file system at hand fails there, so a test runs its
// own case again in a child process into which a small library is loaded (LD_PRELOAD) that
// makes every fsync and fdatasync of a file under one folder fail with EIO.
//
//   TEST(Suite, Case) {
//       if (noFilhoSemSync()) { ...the save, its checks...; return; }
//       EXPECT_TRUE(rodarNoFilhoSemSync(pasta));
//   }
//
// The child runs the same test (only it), with the same assertions; its output is the
// failure's message. Under the sanitizers their run-time stays first in the child's list of
// libraries, as it must.
#pragma once

#include "CaminhosTeste.h"
#include "support/LimiteTravamento.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

constexpr const char* kVariavelFalhaSync = "TAVUKO_FALHA_SYNC";

// True in the child: the folder under which every sync fails.
inline bool noFilhoSemSync()
{
    return qEnvironmentVariableIsSet(kVariavelFalhaSync);
}

inline QString pastaSemSync()
{
    return QFile::decodeName(qgetenv(kVariavelFalhaSync));
}

// In the child: a sync of a file under the folder does fail (the library is loaded).
inline ::testing::AssertionResult syncFalhaNaPasta()
{
    const QByteArray teste = QFile::encodeName(pastaSemSync() + "/sonda-sync");
    const int fd = ::open(teste.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return ::testing::AssertionFailure() << teste.constData() << ": " << std::strerror(errno);
    const bool falhou = ::fdatasync(fd) != 0 && errno == EIO;
    ::close(fd);
    ::unlink(teste.constData());
    if (!falhou)
        return ::testing::AssertionFailure() << "a sync under " << pastaSemSync().toStdString()
                                             << " succeeded: the library that makes it fail is not loaded";
    return ::testing::AssertionSuccess();
}

namespace syncfalha_detalhe
{
// The sanitizers' run-time as loaded in this process (empty without them).
inline QByteArray runtimeSanitizador()
{
    QByteArray achado;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* dados) {
            const char* nome = info->dlpi_name;
            if (nome && std::strstr(nome, "/libasan.so")) {
                *static_cast<QByteArray*>(dados) = nome;
                return 1;
            }
            return 0;
        },
        &achado);
    return achado;
}
} // namespace syncfalha_detalhe

// In the parent: runs the current test in a child where every sync under `pasta` fails.
// Success when the child's test passed; otherwise its output.
inline ::testing::AssertionResult rodarNoFilhoSemSync(const QString& pasta)
{
#ifndef TAVUKO_BIBLIOTECA_SINCRONIZACAO
    return ::testing::AssertionFailure() << "the library that makes a sync fail is not built";
#else
    const ::testing::TestInfo* teste = ::testing::UnitTest::GetInstance()->current_test_info();
    QByteArray preload = syncfalha_detalhe::runtimeSanitizador();
    if (!preload.isEmpty())
        preload += ':';
    preload += TAVUKO_BIBLIOTECA_SINCRONIZACAO;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kVariavelFalhaSync), pasta);
    ambiente.insert("LD_PRELOAD", QString::fromLocal8Bit(preload));
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(teste->test_suite_name(), teste->name())});
    if (!filho.waitForStarted(LIMITE_TRAVAMENTO_MS))
        return ::testing::AssertionFailure() << "the child did not start: " << filho.errorString().toStdString();
    const bool terminou = filho.waitForFinished(LIMITE_TRAVAMENTO_MS);
    if (!terminou) {
        filho.kill();
        filho.waitForFinished(LIMITE_TRAVAMENTO_MS);
    }
    const QByteArray saida = filho.readAll();
    if (!terminou)
        return ::testing::AssertionFailure() << "the child hung; its output:\n" << saida.toStdString();
    if (filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0 || !saida.contains("[  PASSED  ] 1 test"))
        return ::testing::AssertionFailure() << "the child failed (exit " << filho.exitCode() << "); its output:\n"
                                             << saida.toStdString();
    return ::testing::AssertionSuccess();
#endif
}
