/*
 * Keeps one scratch file of annotation bytes and later hands it over to a destination path. gravar
 * replaces the file's content, and moverPara copies it out and deletes it, so gravar has to run
 * first. Both open the file without following a link and check the open descriptor, so the file
 * they test is the one they use.
 */
#include "AnotacoesSaida.h"

#include "CaminhoPlataforma.h"

#include <QDir>
#include <QFile>
#include "ArquivoGravacao.h"

#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The private scratch folder, made owner-only when it is created here.
QString pastaPrivada()
{
    const QString pasta = CaminhoPlataforma::pastaTemporaria();
    if (!QDir(pasta).exists()) {
        QDir().mkpath(pasta);
        ::chmod(QFile::encodeName(pasta).constData(), S_IRWXU);
    }
    return pasta;
}

} // namespace

namespace AnotacoesSaida {

QString caminho()
{
    return CaminhoPlataforma::pastaTemporaria() + QStringLiteral("/dispSaida.txt");
}

bool gravar(const QByteArray& conteudo)
{
    // Called for its side effect: without the folder, the creating open below would fail.
    pastaPrivada();
    const QByteArray nome = QFile::encodeName(caminho());
    // Without blocking, and only into a regular file: a FIFO at the file's place is refused.
    const int fd = ::open(nome.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    int arquivo = fd;
    // Only a missing file leads to creation. A link or another error keeps the negative
    // descriptor, and O_EXCL fails if something appeared between the two opens.
    if (fd < 0 && errno == ENOENT)
        arquivo = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (arquivo < 0)
        return false;
    struct stat st {};
    // Truncation waits until the type is known, which is why neither open uses O_TRUNC.
    if (::fstat(arquivo, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(arquivo, 0) != 0) {
        ::close(arquivo);
        return false;
    }
    const int fdEscrita = arquivo;
    qint64 escrito = 0;
    while (escrito < conteudo.size()) {
        // A write may be partial: if 4 of 10 bytes go out, the next pass starts at offset 4 with 6
        // left.
        const ssize_t n = ::write(fdEscrita, conteudo.constData() + escrito, size_t(conteudo.size() - escrito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fdEscrita);
            return false;
        }
        escrito += n;
    }
    return ::close(fdEscrita) == 0;
}

bool moverPara(const QString& destino)
{
    const QByteArray nome = QFile::encodeName(caminho());
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile origem;
    // On success QFile owns the descriptor and closes it; on failure it is still ours to close.
    if (!origem.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const QByteArray dados = origem.readAll();
    origem.close();
    ArquivoGravacao alvo(destino);
    // The scratch file is unlinked only after the commit, so a failed copy keeps the annotations.
    if (!alvo.open(QIODevice::WriteOnly) || alvo.write(dados) != dados.size() || !alvo.commit())
        return false;
    ::unlink(nome.constData());
    return true;
}

} // namespace AnotacoesSaida
