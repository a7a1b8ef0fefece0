#include "ArquivoMantido.h"

#include "DestinoGravacao.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString tamanhoDemais(qint64 tamanho, qint64 limite)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("%1, more than the %2 such a file may hold")
        .arg(c.formattedDataSize(tamanho), c.formattedDataSize(limite));
}
} // namespace

QString problemaArquivoMantido(const QString& caminho, qint64 limite)
{
    const QString tipo = problemaArquivoLeitura(caminho);
    if (!tipo.isEmpty())
        return tipo;
    const QFileInfo info(caminho);
    if (info.exists() && info.size() > limite)
        return tamanhoDemais(info.size(), limite);
    return QString();
}

namespace {
// Opens `caminho` with `flags` without blocking and keeps the descriptor only when it leads to
// a regular file, now in blocking mode again: -1, with why in `problema`, otherwise.
int descritorRegular(const QString& caminho, int flags, QString* problema)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *problema = QStringLiteral("cannot be opened");
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *problema = QStringLiteral("not a regular file");
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The open of `arquivo` on a descriptor of descritorRegular.
bool abrirNoDescritor(QFile& arquivo, int fd, QIODevice::OpenMode modo, QString* problema)
{
    if (fd < 0)
        return false;
    if (!arquivo.open(fd, modo, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *problema = QStringLiteral("cannot be opened: %1").arg(arquivo.errorString());
        return false;
    }
    return true;
}
} // namespace

bool abrirLeituraRegular(QFile& arquivo, QString* problema, QIODevice::OpenMode extra)
{
    QString proprio;
    QString& p = problema ? *problema : proprio;
    p.clear();
    const QString caminho = arquivo.fileName();
    if (caminho.startsWith(QLatin1Char(':'))) {
        if (arquivo.open(QIODevice::ReadOnly | extra))
            return true;
        p = QStringLiteral("the file does not exist");
        return false;
    }
    // isFile follows links: a link to a regular file is one, a link to a device is not.
    if (!QFileInfo(caminho).isFile()) {
        p = problemaArquivoLeitura(caminho);
        if (p.isEmpty())
            p = QStringLiteral("the file does not exist");
        return false;
    }
    // Looked at again through the open file: a FIFO put in the file's place after the check
    // above is still refused rather than waited on.
    return abrirNoDescritor(arquivo, descritorRegular(caminho, O_RDONLY, &p), QIODevice::ReadOnly | extra, &p);
}

bool abrirAnexoRegular(QFile& arquivo, QString* problema)
{
    QString proprio;
    QString& p = problema ? *problema : proprio;
    const QString caminho = arquivo.fileName();
    p = problemaDestinoGravacao(caminho);
    if (!p.isEmpty())
        return false;
    return abrirNoDescritor(arquivo, descritorRegular(caminho, O_WRONLY | O_APPEND | O_CREAT, &p),
                            QIODevice::WriteOnly | QIODevice::Append, &p);
}

QString lerArquivoMantido(const QString& caminho, QByteArray* dados, qint64 limite)
{
    dados->clear();
    // A resource built into the program (":/...") is no file on disk.
    if (caminho.startsWith(QLatin1Char(':'))) {
        QFile recurso(caminho);
        if (!recurso.open(QIODevice::ReadOnly))
            return QStringLiteral("the file does not exist");
        if (recurso.size() > limite)
            return tamanhoDemais(recurso.size(), limite);
        *dados = recurso.readAll();
        return QString();
    }
    const QFileInfo info(caminho);
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() > limite)
        return tamanhoDemais(info.size(), limite);
    QFile arquivo(caminho);
    QString problema;
    if (!abrirLeituraRegular(arquivo, &problema))
        return problema;
    const qint64 tamanho = arquivo.size();
    if (tamanho > limite)
        return tamanhoDemais(tamanho, limite);
    // One byte more than the limit tells a file that grew since it was looked at.
    *dados = arquivo.read(qMin(tamanho, limite) + 1);
    if (dados->size() > limite) {
        dados->clear();
        return QStringLiteral("grew beyond %1 while it was read").arg(QLocale::c().formattedDataSize(limite));
    }
    if (dados->size() < tamanho) {
        const QString erro = arquivo.error() != QFileDevice::NoError ? arquivo.errorString()
                                                                      : QStringLiteral("short read");
        dados->clear();
        return QStringLiteral("could not be read whole: %1").arg(erro);
    }
    return QString();
}
