// Tests with FIFOs, device nodes and links in the test's own folder: what a path holds, and
// running what may wait on a FIFO for ever under a deadline that only catches a hang.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Runs `f` on a thread of its own; false when it did not end within 30 s (a hang). The FIFOs
// it may wait on (`filas`) are then opened and closed at both ends so that it ends anyway (a
// reader then reads the end of the data, a writer gets EPIPE).
inline bool terminaSemEsperar(const std::function<void()>& f, const QStringList& filas)
{
    std::packaged_task<void()> tarefa(f);
    std::future<void> fim = tarefa.get_future();
    std::thread t(std::move(tarefa));
    const bool terminou = fim.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!terminou) {
        // A writer released this way then writes to a FIFO nobody reads: EPIPE, not the end
        // of the test process.
        ::signal(SIGPIPE, SIG_IGN);
        for (const QString& fila : filas) {
            const int fd = ::open(QFile::encodeName(fila).constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    t.join();
    return terminou;
}

// What a path holds, as lstat and stat tell it: the test compares it before and after.
inline QString natureza(const QString& caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat proprio {};
    if (::lstat(nome.constData(), &proprio) != 0)
        return "nothing";
    QString r;
    if (S_ISLNK(proprio.st_mode)) {
        r = "link to " + QFile::symLinkTarget(caminho) + ": ";
        struct stat alvo {};
        if (::stat(nome.constData(), &alvo) != 0)
            return r + "nothing";
        proprio = alvo;
    }
    if (S_ISFIFO(proprio.st_mode))
        return r + "FIFO";
    if (S_ISCHR(proprio.st_mode))
        return r + QString("device %1:%2").arg(major(proprio.st_rdev)).arg(minor(proprio.st_rdev));
    if (S_ISDIR(proprio.st_mode))
        return r + "folder";
    return r + QString("file of %1 bytes").arg(proprio.st_size);
}

// The things a clinic's share may hold in place of a file: a FIFO, a device node, a link to
// either, a link to a missing target. Each is made at a path by `montar` (true when made);
// the targets of the links lie in `alvos`, made by prepararAlvos.
struct TipoNo
{
    const char* nome;
    bool precisaRoot;   // a device node is made only as root
    std::function<bool(const QString&)> montar;
};

// Makes `alvos`/"fila" (a FIFO) and, as root, `alvos`/"no" (the null device's numbers, made
// there, never one under /dev); false when they could not be made.
inline bool prepararAlvos(const QString& alvos)
{
    ::mkdir(QFile::encodeName(alvos).constData(), 0700);
    if (::mkfifo(QFile::encodeName(alvos + "/fila").constData(), 0600) != 0)
        return false;
    return ::geteuid() != 0 || ::mknod(QFile::encodeName(alvos + "/no").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

inline std::vector<TipoNo> tiposNo(const QString& alvos)
{
    return {
        {"FIFO", false, [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; }},
        {"device", true,
         [](const QString& c) { return ::mknod(QFile::encodeName(c).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
        {"link to a FIFO", false, [alvos](const QString& c) { return QFile::link(alvos + "/fila", c); }},
        {"link to a device", true, [alvos](const QString& c) { return QFile::link(alvos + "/no", c); }},
        {"dangling link", false, [alvos](const QString& c) { return QFile::link(alvos + "/sumido/alvo", c); }},
    };
}

// A file the program keeps or reads, and what the program does with it.
struct UsoArquivo
{
    const char* nome;
    QString caminho;
    std::function<void()> usar;
};

// Puts each kind of node at `caminho` in turn and runs `usar` (what the program does with
// the file there): it must end without waiting, leave the node and the links' targets as they
// were and create nothing where a dangling link points. False when it hung (the caller stops).
inline bool usarSobreCadaNo(const QString& caminho, const QString& alvos, const std::function<void()>& usar)
{
    const bool root = ::geteuid() == 0;
    for (const TipoNo& t : tiposNo(alvos)) {
        SCOPED_TRACE(t.nome);
        if (t.precisaRoot && !root)
            continue;
        QFile::remove(caminho);
        EXPECT_TRUE(t.montar(caminho));
        const QString antes = natureza(caminho);
        if (!terminaSemEsperar(usar, {caminho, alvos + "/fila"})) {
            ADD_FAILURE() << "hangs";
            return false;
        }
        EXPECT_EQ(natureza(caminho), antes);
        EXPECT_EQ(natureza(alvos + "/fila"), "FIFO");
        if (root)
            EXPECT_EQ(natureza(alvos + "/no"), "device 1:3");
        EXPECT_FALSE(QFileInfo::exists(alvos + "/sumido")) << "made through a dangling link";
        QFile::remove(caminho);
    }
    return true;
}
