#include "ArquivoAnotacao.h"

#include "ArquivoGravacao.h"
#include "CaminhoPlataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// True when `pasta` is a real folder (not a link) owned by this user and closed to others;
// creates it with mode 0700 when missing.
bool pastaPrivada(const QString& pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    struct stat st;
    if (::lstat(nome.constData(), &st) != 0)
    {
        if (errno != ENOENT)
            return false;
        QDir().mkpath(QFileInfo(pasta).path());
        if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (::lstat(nome.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(nome.constData(), 0700) != 0)
        return false;
    return true;
}

QString pastaAnotacao()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
    {
        const QString pasta = QDir::fromNativeSeparators(runtime) + "/tavuko";
        if (pastaPrivada(pasta))
            return pasta;
    }
    return CaminhoPlataforma::pastaTemporaria();
}

// Opens the annotation file without following a link at its place.
int abrirSemLink(const QString& caminho, int modo)
{
    return ::open(QFile::encodeName(caminho).constData(), modo | O_NOFOLLOW | O_CLOEXEC, 0600);
}
}

QString caminhoAnotacaoPrivado()
{
    const QString pasta = pastaAnotacao();
    pastaPrivada(pasta);
    return pasta + "/dispSaida.txt";
}

bool anexarAnotacao(const QByteArray& texto)
{
    const QString caminho = caminhoAnotacaoPrivado();
    if (!pastaPrivada(QFileInfo(caminho).path()))
        return false;
    // Without blocking: a FIFO at the file's place is refused (fstat below), not waited on.
    const int fd = abrirSemLink(caminho, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
    qint64 feito = 0;
    while (ok && feito < texto.size())
    {
        const ssize_t n = ::write(fd, texto.constData() + feito, static_cast<size_t>(texto.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        feito += n > 0 ? n : 0;
    }
    return ::close(fd) == 0 && ok;
}

bool moverAnotacaoParaImagem(const QString& arquivoImagem)
{
    const QString caminho = caminhoAnotacaoPrivado();
    // Without blocking: a FIFO at the file's place is refused, not waited on.
    const int fd = abrirSemLink(caminho, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (qint64(16) << 20))
    {
        ::close(fd);
        return false;
    }
    QFile origem;
    if (!origem.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(fd);
        return false;
    }
    const QByteArray dados = origem.readAll();
    origem.close();
    // Beside the picture, through the one checked writer: never into a FIFO or a device,
    // never through a dangling link.
    ArquivoGravacao destino(arquivoImagem + ".dx");
    if (!destino.open(QIODevice::WriteOnly) || destino.write(dados) != dados.size() || !destino.commit())
        return false;
    return QFile::remove(caminho);
}
