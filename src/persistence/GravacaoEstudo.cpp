#include "GravacaoEstudo.h"

#include "DestinoGravacao.h"

#include "CGravadorRegistro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char kPasta[] = ".gravando";
const char kLista[] = ".pronto";
const char kTrava[] = ".gravando.lock";

std::unique_ptr<QLockFile> novaTrava(const QString& pasta)
{
    auto trava = std::make_unique<QLockFile>(pasta + QLatin1Char('/') + QLatin1String(kTrava));
    // A holder that no longer runs loses the lock at once; a lock file whose holder cannot
    // be told (cut short as it was made) is taken after ten minutes, longer than any save.
    trava->setStaleLockTime(10 * 60 * 1000);
    return trava;
}

// Takes the lock, waiting up to `esperaMs`. A lock file cut short as it was made (its holder
// died before writing who it is) names no holder; when no process holds the file either, it
// is left over and is taken at once instead of after the stale time.
bool travar(QLockFile* trava, const QString& arquivo, int esperaMs)
{
    if (trava->tryLock(esperaMs))
        return true;
    qint64 pid = 0;
    QString maquina, programa;
    if (trava->error() != QLockFile::LockFailedError || trava->getLockInfo(&pid, &maquina, &programa))
        return false;
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return trava->tryLock(0);
    const bool livre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);   // also releases the probe's own flock
    if (!livre || !trava->removeStaleLockFile())
        return false;
    return trava->tryLock(0);
}

// Renames over an existing target in one step.
bool substituir(const QString& origem, const QString& destino, QString* erro)
{
    if (std::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) == 0)
        return true;
    *erro = QStringLiteral("%1: %2").arg(destino, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

} // namespace

GravacaoEstudo::GravacaoEstudo(const QString& pastaProjeto) : m_pasta(pastaProjeto) {}

GravacaoEstudo::~GravacaoEstudo()
{
    if (m_iniciada && !m_concluida)
        QDir(pastaTemporaria()).removeRecursively();
}

const QStringList& GravacaoEstudo::arquivosEstudo()
{
    static const QStringList nomes = {
        QStringLiteral("paciente.cef"), QStringLiteral("paciente.plan"),   QStringLiteral("posicao.dat"),
        QStringLiteral("filtros.dat"),  QStringLiteral("desenhos.dat"),    QStringLiteral("desenhos_pan.dat"),
        QStringLiteral("reload.dat"),   QStringLiteral("projeto.json")};
    return nomes;
}

QString GravacaoEstudo::nomePastaTemporaria(const QString& pasta)
{
    return pasta + QLatin1Char('/') + QLatin1String(kPasta);
}

QString GravacaoEstudo::pastaTemporaria() const { return nomePastaTemporaria(m_pasta); }

QString GravacaoEstudo::caminho(const QString& nome) const { return pastaTemporaria() + QLatin1Char('/') + nome; }

bool GravacaoEstudo::iniciar(QString* erro, int esperaMs)
{
    m_trava = novaTrava(m_pasta);
    if (!travar(m_trava.get(), m_pasta + QLatin1Char('/') + QLatin1String(kTrava), esperaMs)) {
        *erro = m_trava->error() == QLockFile::LockFailedError
                    ? QStringLiteral("%1: another save of this study is under way").arg(m_pasta)
                    : QStringLiteral("%1: the study cannot be locked for saving").arg(m_pasta);
        return false;
    }
    // What an earlier save left behind is finished or removed first.
    const QString pasta = pastaTemporaria();
    if (QFileInfo::exists(pasta + QLatin1Char('/') + QLatin1String(kLista))) {
        QString ignorado;
        moverLista(m_pasta, &ignorado);
    }
    QDir(pasta).removeRecursively();
    if (!QDir().mkpath(pasta)) {
        *erro = QStringLiteral("%1: cannot be created").arg(pasta);
        return false;
    }
    m_iniciada = true;
    return true;
}

bool GravacaoEstudo::moverLista(const QString& pasta, QString* erro)
{
    const QString temporaria = nomePastaTemporaria(pasta);
    QFile lista(temporaria + QLatin1Char('/') + QLatin1String(kLista));
    if (!lista.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> linhas = lista.readAll().split('\n');
    lista.close();
    bool ok = true;
    for (const QByteArray& linha : linhas) {
        const QString nome = QString::fromUtf8(linha).trimmed();
        // Only plain names of the study's files: the list cannot move anything elsewhere.
        if (!arquivosEstudo().contains(nome))
            continue;
        const QString origem = temporaria + QLatin1Char('/') + nome;
        // A name already moved by the interrupted save is not there any more.
        if (QFileInfo::exists(origem) && !substituir(origem, pasta + QLatin1Char('/') + nome, erro))
            ok = false;
    }
    if (ok)
        QDir(temporaria).removeRecursively();
    return ok;
}

bool GravacaoEstudo::concluir(QString* erro)
{
    if (!m_iniciada) {
        *erro = QStringLiteral("%1: the save was not started").arg(m_pasta);
        return false;
    }
    QStringList escritos;
    for (const QString& nome : arquivosEstudo()) {
        if (!QFileInfo(caminho(nome)).isFile())
            continue;
        // What a rename cannot replace is found before the switch, not half-way through it.
        const QString destino = m_pasta + QLatin1Char('/') + nome;
        if (QFileInfo(destino).isDir() && !QFileInfo(destino).isSymLink()) {
            *erro = QStringLiteral("%1: a folder stands where the file goes").arg(destino);
            return false;
        }
        // A link to a device, FIFO, folder or missing target stands where the file goes: the
        // save is refused, the link stays.
        const QString problema = problemaDestinoGravacao(destino);
        if (!problema.isEmpty()) {
            *erro = QStringLiteral("%1 %2").arg(destino, problema);
            return false;
        }
        escritos << nome;
    }
    // The list is the moment the new study counts: until it is on disk, the old one stands.
    if (!CGravadorRegistro::gravarArquivo(caminho(QLatin1String(kLista)), escritos.join('\n').toUtf8() + '\n')) {
        *erro = QStringLiteral("%1: cannot be written").arg(caminho(QLatin1String(kLista)));
        return false;
    }
    m_concluida = true;
    return moverLista(m_pasta, erro);
}

QString GravacaoEstudo::recuperar(const QString& pastaProjeto)
{
    const QString temporaria = nomePastaTemporaria(pastaProjeto);
    if (!QFileInfo(temporaria).isDir())
        return QString();
    std::unique_ptr<QLockFile> trava = novaTrava(pastaProjeto);
    if (!travar(trava.get(), pastaProjeto + QLatin1Char('/') + QLatin1String(kTrava), 0))
        return QString();   // another process is saving the study right now
    if (QFileInfo::exists(temporaria + QLatin1Char('/') + QLatin1String(kLista))) {
        QString erro;
        if (moverLista(pastaProjeto, &erro))
            return QStringLiteral("%1: an interrupted save was completed").arg(pastaProjeto);
        return QStringLiteral("%1: an interrupted save could not be completed: %2").arg(pastaProjeto, erro);
    }
    QDir(temporaria).removeRecursively();
    return QStringLiteral("%1: the files of an interrupted save were removed; the study is as saved before")
        .arg(pastaProjeto);
}

QString GravacaoEstudo::impressao(const QString& pastaProjeto)
{
    // Never empty, even for a folder without the study's files.
    QString r = QStringLiteral("1;");
    for (const QString& nome : arquivosEstudo()) {
        const QFileInfo info(pastaProjeto + QLatin1Char('/') + nome);
        if (info.exists())
            r += QStringLiteral("%1:%2:%3;").arg(nome).arg(info.size()).arg(
                info.lastModified().toMSecsSinceEpoch());
    }
    return r;
}
