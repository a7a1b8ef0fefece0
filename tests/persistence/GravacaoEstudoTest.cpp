// The switch of a study's files as one unit, on its own: files of a save that never wrote its
// list are dropped, a list on disk makes the next open finish the moves, the list moves only
// the study's own files, and saves of one folder wait for each other.
#include "GravacaoEstudo.h"
#include "support/LimiteTamanhoArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

TEST(GravacaoEstudo, RecoveryFinishesOrUndoesAndTheListMovesOnlyStudyFiles)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/estudo";
    QDir().mkpath(pasta);
    auto escrever = [](const QString& c, const QByteArray& b) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    auto ler = [](const QString& c) {
        QFile f(c);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    escrever(pasta + "/paciente.cef", "velho");
    QDir().mkpath(pasta + "/.gravando");
    escrever(pasta + "/.gravando/paciente.cef", "novo");
    EXPECT_TRUE(GravacaoEstudo::recuperar(pasta).contains("removed"));
    EXPECT_EQ(ler(pasta + "/paciente.cef"), "velho");
    EXPECT_FALSE(QFileInfo::exists(pasta + "/.gravando"));

    QDir().mkpath(pasta + "/.gravando");
    escrever(pasta + "/.gravando/paciente.cef", "novo");
    escrever(pasta + "/.gravando/x", "fora");
    escrever(pasta + "/.gravando/.pronto", "paciente.plan\npaciente.cef\n../x\nx\n");
    EXPECT_TRUE(GravacaoEstudo::recuperar(pasta).contains("completed"));
    EXPECT_EQ(ler(pasta + "/paciente.cef"), "novo");
    EXPECT_FALSE(QFileInfo::exists(pasta + "/x"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/.gravando"));

    // Nothing to do: nothing said.
    EXPECT_TRUE(GravacaoEstudo::recuperar(pasta).isEmpty());
    {
        GravacaoEstudo g(pasta);
        QString erro;
        ASSERT_TRUE(g.iniciar(&erro)) << erro.toStdString();
        escrever(g.caminho("paciente.plan"), "plano");
        // A second save of the same folder waits for the first and gives up.
        GravacaoEstudo outra(pasta);
        EXPECT_FALSE(outra.iniciar(&erro, 50));
        EXPECT_TRUE(erro.contains("another save")) << erro.toStdString();
        EXPECT_TRUE(outra.ocupada());
        ASSERT_TRUE(g.concluir(&erro)) << erro.toStdString();
    }
    EXPECT_EQ(ler(pasta + "/paciente.plan"), "plano");
    EXPECT_EQ(ler(pasta + "/paciente.cef"), "novo");
    // A save dropped before its end leaves nothing behind.
    {
        GravacaoEstudo g(pasta);
        QString erro;
        ASSERT_TRUE(g.iniciar(&erro));
        escrever(g.caminho("paciente.plan"), "meio");
    }
    EXPECT_EQ(ler(pasta + "/paciente.plan"), "plano");
    EXPECT_FALSE(QFileInfo::exists(pasta + "/.gravando"));
}

// A writer that failed for a reason of its own (a FIFO put where the list goes) is named by
// that reason, not by a trial write that a nearly full disk fails too (a file-size limit of
// 64 KB here); nothing of the save is switched in.
TEST(GravacaoEstudo, TheWritersOwnCauseIsNamedBeforeATrialWrite)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/estudo";
    QDir().mkpath(pasta);
    GravacaoEstudo g(pasta);
    QString erro;
    ASSERT_TRUE(g.iniciar(&erro)) << erro.toStdString();
    ASSERT_EQ(::mkfifo(QFile::encodeName(g.caminho(".pronto")).constData(), 0600), 0);
    {
        LimiteTamanhoArquivo quaseCheio(64 * 1024);
        EXPECT_FALSE(g.concluir(&erro));
    }
    EXPECT_TRUE(erro.contains(g.caminho(".pronto") + " is a FIFO")) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << erro.toStdString();
}
