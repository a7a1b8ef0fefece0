// Tests with FIFOs, device nodes and links in the test's own folder: what a path holds, and
// running what may wait on a FIFO for ever under a deadline that only catches a hang.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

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
