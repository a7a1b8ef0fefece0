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
    // isFile follows links: a link to a regular file is one, a link to a device is not.
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() > limite)
        return tamanhoDemais(info.size(), limite);
    // Opened without blocking and looked at again through the open file: a FIFO put in the
    // file's place after the check above is still refused rather than waited on.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("cannot be opened");
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QStringLiteral("not a regular file");
    }
    QFile arquivo;
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("cannot be opened: %1").arg(arquivo.errorString());
    }
    const qint64 tamanho = st.st_size;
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
