#include "GravacaoEstudo.h"

#include "ArquivoDanificado.h"
#include "ArquivoGravacao.h"
#include "ArquivoMantido.h"
#include "ArquivoRegular.h"
#include "DestinoGravacao.h"

#include "CGravadorRegistro.h"
#include "CParametros.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool ehLink(const QString& caminho)
{
    struct stat st;
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Puts a file written by the save in place of `destino`: renamed over it in one step, or,
// where `destino` is a link to a regular file, written through the link into that file
// (which keeps its owner and mode) and then removed. A link to anything else is refused.
bool substituir(const QString& origem, const QString& destino, QString* erro)
{
    if (ehLink(destino)) {
        const QString problema = problemaDestinoGravacao(destino);
        if (!problema.isEmpty()) {
            *erro = QStringLiteral("%1 %2").arg(destino, problema);
            return false;
        }
        QByteArray dados;
        const QString leitura = lerArquivoRegular(origem, &dados);
        if (!leitura.isEmpty()) {
            *erro = QStringLiteral("%1: %2").arg(origem, leitura);
            return false;
        }
        ArquivoGravacao arquivo(destino);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit()) {
            *erro = arquivo.errorString();
            return false;
        }
        QFile::remove(origem);
        return true;
    }
    if (std::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) == 0)
        return true;
    *erro = QStringLiteral("%1: %2").arg(destino, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// The save's own names hold what the save makes: ".gravando" a folder, ".gravando.lock" a
// regular file. Anything else found there (a link, a FIFO, a device, a folder for the lock)
// was not made by the program: it is renamed aside, never entered, emptied or locked on.
// What was set aside, for the log; false when something could not be set aside.
bool afastarEstranhos(const QString& pasta, QStringList* feito)
{
    bool ok = true;
    for (const auto& [nome, pastaEsperada] : {std::pair<const char*, bool>{kPasta, true}, {kTrava, false}}) {
        const QString caminho = pasta + QLatin1Char('/') + QLatin1String(nome);
        struct stat st;
        if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
            continue;
        if (pastaEsperada ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            continue;
        const QString tipo = S_ISLNK(st.st_mode)    ? QStringLiteral("a link")
                             : S_ISDIR(st.st_mode)  ? QStringLiteral("a folder")
                             : S_ISFIFO(st.st_mode) ? QStringLiteral("a FIFO")
                             : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("a device")
                             : S_ISREG(st.st_mode)  ? QStringLiteral("a file")
                                                    : QStringLiteral("not what a save makes");
        const QString guardado = guardarDanificado(caminho);
        if (guardado.isEmpty()) {
            *feito << QStringLiteral("%1 is %2, not left by a save, and could not be set aside").arg(caminho, tipo);
            ok = false;
        } else {
            *feito << QStringLiteral("%1 is %2, not left by a save: set aside as %3").arg(caminho, tipo, guardado);
        }
    }
    return ok;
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
    QStringList afastados;
    const bool semEstranhos = afastarEstranhos(m_pasta, &afastados);
    if (!afastados.isEmpty())
        gravarLog(afastados.join(QLatin1Char('\n')));
    if (!semEstranhos) {
        *erro = afastados.join(QLatin1Char('\n'));
        return false;
    }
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
    QByteArray conteudo;
    const QString problemaLista = lerArquivoRegular(temporaria + QLatin1Char('/') + QLatin1String(kLista), &conteudo,
                                                    LIMITE_ARQUIVO_CONFIGURACAO);
    if (!problemaLista.isEmpty()) {
        *erro = QStringLiteral("%1/%2: %3").arg(temporaria, QLatin1String(kLista), problemaLista);
        return false;
    }
    const QList<QByteArray> linhas = conteudo.split('\n');
    bool ok = true;
    for (const QByteArray& linha : linhas) {
        const QString nome = QString::fromUtf8(linha).trimmed();
        // Only plain names of the study's files: the list cannot move anything elsewhere.
        if (!arquivosEstudo().contains(nome))
            continue;
        const QString origem = temporaria + QLatin1Char('/') + nome;
        // A name already moved by the interrupted save is not there any more; only a file
        // the save wrote is moved (a link put in its place is not).
        struct stat st;
        if (::lstat(QFile::encodeName(origem).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (!substituir(origem, pasta + QLatin1Char('/') + nome, erro))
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
    QStringList afastados;
    if (!afastarEstranhos(pastaProjeto, &afastados))
        return afastados.join(QLatin1Char('\n'));
    const QString prefixo = afastados.isEmpty() ? QString() : afastados.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString temporaria = nomePastaTemporaria(pastaProjeto);
    struct stat st;
    if (::lstat(QFile::encodeName(temporaria).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return afastados.join(QLatin1Char('\n'));
    std::unique_ptr<QLockFile> trava = novaTrava(pastaProjeto);
    if (!travar(trava.get(), pastaProjeto + QLatin1Char('/') + QLatin1String(kTrava), 0))
        return afastados.join(QLatin1Char('\n'));   // another process is saving the study right now
    if (::lstat(QFile::encodeName(temporaria + QLatin1Char('/') + QLatin1String(kLista)).constData(), &st) == 0) {
        QString erro;
        if (moverLista(pastaProjeto, &erro))
            return prefixo + QStringLiteral("%1: an interrupted save was completed").arg(pastaProjeto);
        return prefixo + QStringLiteral("%1: an interrupted save could not be completed: %2").arg(pastaProjeto, erro);
    }
    QDir(temporaria).removeRecursively();
    return prefixo + QStringLiteral("%1: the files of an interrupted save were removed; the study is as saved before")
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
