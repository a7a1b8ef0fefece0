#include "DestinoGravacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace {

QString tipoNo(mode_t modo)
{
    if (S_ISFIFO(modo))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("a device");
    if (S_ISDIR(modo))
        return QStringLiteral("a folder");
    if (S_ISSOCK(modo))
        return QStringLiteral("a socket");
    if (S_ISREG(modo))
        return QStringLiteral("a file");
    return QStringLiteral("not a regular file");
}

// What the path is when it is not a regular file (through links), empty when it is one or
// when nothing at all is there.
QString problemaNo(const QString& arquivo)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat proprio;
    if (::lstat(nome.constData(), &proprio) != 0)
        return QString();   // nothing there: may be created
    const bool link = S_ISLNK(proprio.st_mode);
    struct stat alvo;
    if (::stat(nome.constData(), &alvo) != 0)
        return link ? QStringLiteral("is a link to a missing target") : QStringLiteral("cannot be examined");
    if (S_ISREG(alvo.st_mode))
        return QString();
    return (link ? QStringLiteral("is a link to ") : QStringLiteral("is ")) + tipoNo(alvo.st_mode);
}

} // namespace

QString problemaDestinoGravacao(const QString& arquivo)
{
    return problemaNo(arquivo);
}

QString problemaArquivoLeitura(const QString& arquivo)
{
    return problemaNo(arquivo);
}

bool criarPastaSemLinks(const QString& pasta, QString* erro)
{
    const QString limpa = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    QString caminho;
    const QStringList partes = limpa.split(QLatin1Char('/'));
    for (int i = 0; i < partes.size(); ++i) {
        if (i == 0) {
            caminho = partes[0].isEmpty() ? QStringLiteral("/") : partes[0];
            continue;
        }
        if (partes[i].isEmpty())
            continue;
        caminho = caminho.endsWith(QLatin1Char('/')) ? caminho + partes[i] : caminho + QLatin1Char('/') + partes[i];
        const QByteArray nome = QFile::encodeName(caminho);
        struct stat proprio;
        if (::lstat(nome.constData(), &proprio) != 0) {
            if (!QDir().mkdir(caminho) && !QFileInfo(caminho).isDir()) {
                if (erro)
                    *erro = QStringLiteral("%1 cannot be created").arg(caminho);
                return false;
            }
            continue;
        }
        struct stat alvo;
        const bool alvoExiste = ::stat(nome.constData(), &alvo) == 0;
        if (!alvoExiste || !S_ISDIR(alvo.st_mode)) {
            if (erro)
                *erro = QStringLiteral("%1 %2").arg(caminho, !alvoExiste ? QStringLiteral("is a link to a missing target")
                                                                         : (S_ISLNK(proprio.st_mode)
                                                                                ? QStringLiteral("is a link to ") + tipoNo(alvo.st_mode)
                                                                                : QStringLiteral("is ") + tipoNo(alvo.st_mode)));
            return false;
        }
    }
    return true;
}

void restringirAoDono(const QString& arquivo)
{
    if (!QFileInfo::exists(arquivo)) {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.close();
    }
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
