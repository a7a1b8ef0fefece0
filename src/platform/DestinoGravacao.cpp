/*
 * Decides whether a path may be written or read, creates folders and temporary files without going
 * through unsuitable links, and carries owner and mode over to a replacement. Temporary names
 * encode the machine and process that made them; the cleaning pass parses those same names, so the
 * code that builds them and the code that reads them must change together. Paths are handled as
 * raw bytes from QFile::encodeName, and lstat is used wherever a link must be seen as itself.
 * Shared state is the cached machine mark and the log callback.
 */
#include "DestinoGravacao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <signal.h>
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
    // lstat has already found something here, so for a link this failure is told as a missing
    // target.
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
    // readlink writes no terminating zero, so the text is bounded by the count it returns.
    const ssize_t n = ::readlink(QFile::encodeName(arquivo).constData(), alvo, sizeof alvo - 1);
    return n > 0 ? QFile::decodeName(QByteArray(alvo, int(n))) : QString();
}

namespace {

const char kMarcaTemporario[] = ".tavuko-";

// Eight hex digits that tell this machine and process name space from another (a study on a
// shared folder is written from several machines; a process id means something only where
// it was taken).
const QByteArray& maquinaTemporario()
{
    // Computed at the first call and kept, so every name made by this process carries the same
    // mark.
    static const QByteArray maquina = [] {
        QByteArray identidade = QSysInfo::machineUniqueId();
        if (identidade.isEmpty())
            identidade = QSysInfo::machineHostName().toUtf8();
        char espaco[256];
        // The name space is part of the identity because process ids are counted per name space:
        // two containers on one machine may both have a process 4711, and neither can test the
        // other's.
        const ssize_t n = ::readlink("/proc/self/ns/pid", espaco, sizeof espaco - 1);
        if (n > 0)
            identidade += '|' + QByteArray(espaco, int(n));
        return QCryptographicHash::hash(identidade, QCryptographicHash::Sha1).toHex().left(8);
    }();
    return maquina;
}

// Lower case only, which is what toHex writes.
bool hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool alfanumerico(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads "<name>.tavuko-<8 hex>-<process id>-<6 letters or digits>" followed by anything from
// a file name's bytes: the machine and the process that wrote it.
bool lerNomeTemporario(const QByteArray& nome, QByteArray* maquina, qint64* pid)
{
    const QByteArray marca(kMarcaTemporario);
    // The search starts at 1 because a name must come before the mark. When a match is malformed
    // the next one is tried, so a file whose own name contains the mark is still recognised by a
    // later, complete one. For "a.csv.tavuko-0123abcd-4711-Ab3dE9" the result is machine
    // "0123abcd" and process 4711.
    for (int i = nome.indexOf(marca, 1); i > 0; i = nome.indexOf(marca, i + 1)) {
        int j = i + marca.size();
        int k = j;
        while (k < nome.size() && k - j < 8 && hex(nome[k]))
            ++k;
        if (k - j != 8 || k >= nome.size() || nome[k] != '-')
            continue;
        const int inicioPid = k + 1;
        int m = inicioPid;
        while (m < nome.size() && m - inicioPid < 10 && nome[m] >= '0' && nome[m] <= '9')
            ++m;
        // A leading zero is refused, since QString::number never writes one. The scan above stops
        // after ten digits, so an eleventh stands where the dash must be and fails here too.
        if (m == inicioPid || nome[inicioPid] == '0' || m >= nome.size() || nome[m] != '-')
            continue;
        int r = m + 1;
        while (r < nome.size() && r - (m + 1) < 6 && alfanumerico(nome[r]))
            ++r;
        // Exactly six are needed, but what follows them is not examined: a suffix or a library's
        // own ending is accepted.
        if (r - (m + 1) != 6)
            continue;
        *maquina = nome.mid(j, 8);
        *pid = nome.mid(inicioPid, m - inicioPid).toLongLong();
        return true;
    }
    return false;
}

// Whether the process `pid` of this machine still runs (a zombie no longer writes). A process
// id reused since by another program keeps the file a while longer, never the reverse.
bool escritorVivo(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 sends nothing and only tests for existence. An error other than ESRCH, such as
    // EPERM for another user's process, still means that it exists.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (estado.open(QIODevice::ReadOnly)) {
        const QByteArray linha = estado.read(512);
        // The state letter follows the program name in parentheses, and that name may itself hold
        // a parenthesis. In "4711 (a) b) Z 1" the last one is the real end, and two places on is
        // Z.
        const int fim = linha.lastIndexOf(')');
        if (fim > 0 && fim + 2 < linha.size() && (linha[fim + 2] == 'Z' || linha[fim + 2] == 'X'))
            return false;
    }
    return true;
}

} // namespace

int abrirArquivoExclusivo(const QString& arquivo, QString* nomeCriado, QString* erro, const QString& sufixo)
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QString prefixo = arquivo + QLatin1String(kMarcaTemporario) + QString::fromLatin1(maquinaTemporario())
                            + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-');
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QString nome = prefixo;
        // The size less one leaves out the array's terminating zero, giving indices 0 to 61.
        for (int i = 0; i < 6; ++i)
            nome += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))]);
        nome += sufixo;
        // O_EXCL makes the test and the creation one step: a name already taken, even by a link,
        // fails with EEXIST and another is drawn. The mode 0666 is reduced by the process's umask.
        const int fd = ::open(QFile::encodeName(nome).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0) {
            *nomeCriado = nome;
            return fd;
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail the same way each time.
        if (errno != EEXIST) {
            // Named by the file it was made for: the cause lies with its folder.
            *erro = QStringLiteral("%1: %2").arg(arquivo, QString::fromLocal8Bit(std::strerror(errno)));
            return -1;
        }
    }
    *erro = QStringLiteral("%1: no free name beside it").arg(arquivo);
    return -1;
}

QString criarArquivoExclusivo(const QString& arquivo, QString* erro, const QString& sufixo)
{
    QString nome;
    // The empty file stays on disk after the close and keeps the name taken until the caller
    // writes it.
    const int fd = abrirArquivoExclusivo(arquivo, &nome, erro, sufixo);
    if (fd < 0)
        return QString();
    ::close(fd);
    return nome;
}

bool nomeTemporarioGravacao(const QString& nome)
{
    QByteArray maquina;
    qint64 pid = 0;
    return lerNomeTemporario(QFile::encodeName(nome), &maquina, &pid);
}

namespace {
// Atomic, so that one thread may set the callback while another is reporting.
std::atomic<void (*)(const QString&)> gRegistroGravacao{nullptr};
}

void definirRegistroGravacao(void (*registrar)(const QString& texto))
{
    gRegistroGravacao = registrar;
}

void registrarGravacao(const QString& texto)
{
    // Loaded once into a local, so the pointer tested is the pointer called even if it is changed
    // in between.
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
    // Made absolute and cleaned first, so the walk below meets no "." or ".." and starts from the
    // root: "/a/b" splits into an empty part, "a" and "b".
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
            // A failed mkdir is accepted when the folder is there after all, as when another
            // process made it since the lstat.
            if (!QDir().mkdir(caminho) && !QFileInfo(caminho).isDir()) {
                if (erro)
                    *erro = QStringLiteral("%1 cannot be created").arg(caminho);
                return false;
            }
            continue;
        }
        struct stat alvo;
        // stat follows the link, so a link to an existing folder passes and the walk goes on
        // through it.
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
    // Created with the narrow mode from the start, so there is no moment when others could open
    // it. O_EXCL leaves alone a file that appeared since the lstat.
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
}

DonoArquivo donoArquivo(const QString& arquivo)
{
    DonoArquivo d;
    struct stat st;
    // When there is no regular file the result stays with valido false, which makes aplicarDono do
    // nothing.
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
        // The descriptor is preferred when there is one: it reaches the open file itself, whatever
        // its name now leads to.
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

QStringList limparTemporariosGravacao(const QStringList& pastas, qint64 idadeAlheio)
{
    QStringList removidos;
    const qint64 agora = QDateTime::currentSecsSinceEpoch();
    QStringList vistas;
    for (const QString& pasta : pastas) {
        // Cleaned before the comparison, so "/a/b/" and "/a/b" are read once.
        const QString limpa = QDir::cleanPath(pasta);
        if (pasta.isEmpty() || vistas.contains(limpa))
            continue;
        vistas << limpa;
        // The folder's bytes as they are: names in Latin-1 that are not UTF-8 are found too.
        const QByteArray bytesPasta = QFile::encodeName(limpa);
        DIR* dir = ::opendir(bytesPasta.constData());
        if (!dir)
            continue;
        while (const dirent* e = ::readdir(dir)) {
            const QByteArray nome(e->d_name);
            QByteArray maquina;
            qint64 pid = 0;
            if (!lerNomeTemporario(nome, &maquina, &pid))
                continue;
            const QByteArray caminho = bytesPasta + '/' + nome;
            struct stat st;
            // Ownership is compared with the effective user, and lstat keeps a link from passing
            // as the file it leads to.
            if (::lstat(caminho.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
                continue;
            // A true condition keeps the file. Our own machine's files depend on the writer alone,
            // whatever their age; others depend on the time since their last status change. With
            // the default of 86400 seconds, a foreign file changed an hour ago (3600) stays.
            if (maquina == maquinaTemporario() ? escritorVivo(pid) : agora - qint64(st.st_ctime) < idadeAlheio)
                continue;
            if (::unlink(caminho.constData()) == 0)
                removidos << QFile::decodeName(caminho);
        }
        ::closedir(dir);
    }
    return removidos;
}

QStringList limparTemporariosEstudo(const QString& pastaProjeto)
{
    if (pastaProjeto.isEmpty())
        return {};
    // Made absolute first, so that even a relative name such as "." has a real parent:
    // /dados/estudo gives /dados as the second folder.
    const QString pasta = QDir::cleanPath(QFileInfo(pastaProjeto).absoluteFilePath());
    return limparTemporariosGravacao({pasta, QFileInfo(pasta).path()});
}
