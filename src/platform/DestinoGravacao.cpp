#include "DestinoGravacao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool ehLink(const QString& arquivo)
{
    struct stat st;
    return ::lstat(QFile::encodeName(arquivo).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString alvoLink(const QString& arquivo)
{
    char alvo[4096];
    const ssize_t n = ::readlink(QFile::encodeName(arquivo).constData(), alvo, sizeof alvo - 1);
    return n > 0 ? QFile::decodeName(QByteArray(alvo, int(n))) : QString();
}

QString criarArquivoExclusivo(const QString& arquivo, QString* erro, const QString& sufixo)
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QString nome = arquivo + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            nome += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))]);
        nome += sufixo;
        const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0) {
            ::close(fd);
            return nome;
        }
        if (errno != EEXIST) {
            *erro = QStringLiteral("%1: %2").arg(nome, QString::fromLocal8Bit(std::strerror(errno)));
            return QString();
        }
    }
    *erro = QStringLiteral("%1: no free name beside it").arg(arquivo);
    return QString();
}

namespace {
std::atomic<void (*)(const QString&)> gRegistroGravacao{nullptr};
}

void definirRegistroGravacao(void (*registrar)(const QString& texto))
{
    gRegistroGravacao = registrar;
}

void registrarGravacao(const QString& texto)
{
    if (auto registrar = gRegistroGravacao.load())
        registrar(texto);
}

void registrarLinkSubstituido(const QString& link, const QString& alvo)
{
    registrarGravacao(QStringLiteral("%1 was a link to %2: replaced by the file written, %2 left as it was").arg(link, alvo));
}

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
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat proprio;
    if (::lstat(nome.constData(), &proprio) == 0) {
        // A file its owner made read-only is left as it is: no save writes it.
        if (S_ISREG(proprio.st_mode) && (proprio.st_mode & S_IWUSR))
            ::chmod(nome.constData(), S_IRUSR | S_IWUSR);
        return;
    }
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
}

DonoArquivo donoArquivo(const QString& arquivo)
{
    DonoArquivo d;
    struct stat st;
    if (::stat(QFile::encodeName(arquivo).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        d.valido = true;
        d.dono = st.st_uid;
        d.grupo = st.st_gid;
        d.modo = st.st_mode & 0777;
    }
    return d;
}

void aplicarDono(const DonoArquivo& dono, int fd, const QString& arquivo)
{
    if (!dono.valido)
        return;
    const QByteArray nome = QFile::encodeName(arquivo);
    // The owner first: a change of owner clears the set-id bits the mode then gives back.
    if (fd >= 0) {
        if (::fchown(fd, dono.dono, dono.grupo) != 0) {
            // not ours to give: the file stays the writer's
        }
        ::fchmod(fd, dono.modo);
    } else {
        if (::chown(nome.constData(), dono.dono, dono.grupo) != 0) {
            // not ours to give: the file stays the writer's
        }
        ::chmod(nome.constData(), dono.modo);
    }
}

QStringList limparTemporariosGravacao(const QString& pasta, const QStringList& nomes, int idadeMinima)
{
    QStringList removidos;
    const QDir dir(pasta);
    const qint64 agora = QDateTime::currentSecsSinceEpoch();
    for (const QString& nome : nomes) {
        const QStringList achados = dir.entryList({nome + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& achado : achados) {
            const QString sufixo = achado.mid(nome.size() + 1);
            bool valido = sufixo.size() == 6;
            for (const QChar ch : sufixo)
                valido = valido && ch.unicode() < 128 && ch.isLetterOrNumber();
            if (!valido)
                continue;
            const QString caminho = dir.filePath(achado);
            const QByteArray bytes = QFile::encodeName(caminho);
            struct stat st;
            if (::lstat(bytes.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
                || agora - qint64(st.st_mtime) < idadeMinima)
                continue;
            if (::unlink(bytes.constData()) == 0)
                removidos << caminho;
        }
    }
    return removidos;
}
