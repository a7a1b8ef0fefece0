// The program started over a base folder where the files it keeps beside the settings
// (window positions, account, file-to-open marker, the data server's file list, the
// translation table of the language) are FIFOs, device nodes, links to them or links to a
// missing target, as a clinic's share may hold them: the main window comes up (no FIFO is waited on), every node and link is still what
// it was, and nothing is created where a link points. Nodes lie in the test's own folder.
#include "CaminhosTeste.h"
#include "support/NosArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

TEST(ProgramaArquivosMantidos, StartNeitherWaitsOnNorReplacesTheFilesItKeeps)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    const bool root = ::geteuid() == 0;
    struct Tipo
    {
        const char* nome;
        bool precisaRoot;
        std::function<void(const QString& caminho, const QString& alvos)> montar;
    };
    const Tipo tipos[] = {
        {"FIFO", false, [](const QString& c, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(c).constData(), 0600), 0); }},
        {"device", true,
         [](const QString& c, const QString&) {
             ASSERT_EQ(::mknod(QFile::encodeName(c).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
         }},
        {"link to a FIFO", false, [](const QString& c, const QString& a) { ASSERT_TRUE(QFile::link(a + "/fila", c)); }},
        {"link to a device", true, [](const QString& c, const QString& a) { ASSERT_TRUE(QFile::link(a + "/no", c)); }},
        {"dangling link", false,
         [](const QString& c, const QString& a) { ASSERT_TRUE(QFile::link(a + "/sumido/" + QFileInfo(c).fileName(), c)); }},
    };
    for (const Tipo& tipo : tipos) {
        SCOPED_TRACE(tipo.nome);
        if (tipo.precisaRoot && !root)
            continue;
        QTemporaryDir t;
        const QString base = t.path() + "/base";
        const QString alvos = t.path() + "/alvos";
        QDir().mkpath(base + "/3d");
        QDir().mkpath(alvos);
        ASSERT_EQ(::mkfifo(QFile::encodeName(alvos + "/fila").constData(), 0600), 0);
        if (root)
            ASSERT_EQ(::mknod(QFile::encodeName(alvos + "/no").constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        const QStringList mantidos = {base + "/Tavuko_janelas.ini", base + "/3duser.ini", base + "/Tavuko_Abrir.txt",
                                      base + "/3d/atualizar-pludex-2.xml", base + "/3d/en-US.xml"};
        QStringList antes;
        for (const QString& m : mantidos) {
            tipo.montar(m, alvos);
            antes << natureza(m);
        }

        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TAVUKO_BASE", base);
        ambiente.insert("LC_ALL", "C");   // the language en-US, whose table is "en-US.xml"
        ambiente.insert("TAVUKO_TEMPO_INICIO", t.path() + "/tempo");
        programa.setProcessEnvironment(ambiente);
        programa.start(TAVUKO_PROGRAMA, QStringList());
        ASSERT_TRUE(programa.waitForStarted(30000));
        if (!programa.waitForFinished(90000)) {
            programa.kill();
            programa.waitForFinished();
            ADD_FAILURE() << "the start waits for good";
            continue;
        }
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(t.path() + "/tempo")) << "the main window did not come up";
        for (int i = 0; i < mantidos.size(); ++i)
            EXPECT_EQ(natureza(mantidos[i]), antes[i]) << mantidos[i].toStdString();
        EXPECT_EQ(natureza(alvos + "/fila"), "FIFO");
        if (root)
            EXPECT_EQ(natureza(alvos + "/no"), "device 1:3");
        EXPECT_FALSE(QFileInfo::exists(alvos + "/sumido")) << "a file was made where a link points";
    }
#endif
}
