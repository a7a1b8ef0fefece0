#include "GravacaoEstudo.h"

#include "ArquivoDanificado.h"
#include "ArquivoMantido.h"
#include "ArquivoRegular.h"
#include "DestinoGravacao.h"
#include "SincronizacaoDados.h"

#include "CGravadorRegistro.h"
#include "CParametros.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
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

// The largest lock file a save makes (QLockFile writes a process id, the program's and the
// machine's names and two ids, each on a line), with room to spare.
constexpr qint64 kTamanhoMaximoTrava = 4096;

// Why the regular file `arquivo` at the lock's name holds no lock: larger than a lock can be,
// or naming no process while no process holds it (a holder keeps its lock file flock()ed
// from the moment it made it). Empty when it may be a live holder's: QLockFile decides
// then. Never reads more than a lock can hold (QLockFile reads a line without end whole).
QString travaSemDono(const QString& arquivo)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct stat st;
    QString motivo;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // not a file: set aside as a stranger, not here
    } else if (st.st_size > kTamanhoMaximoTrava) {
        motivo = QStringLiteral("holds %1 bytes, more than a lock can").arg(qint64(st.st_size));
    } else {
        char linha[32] = {};
        const ssize_t n = ::read(fd, linha, sizeof linha - 1);
        const QByteArray primeira = QByteArray(linha, int(qMax<ssize_t>(n, 0))).split('\n').first();
        bool numero = false;
        const qint64 pid = primeira.toLongLong(&numero);
        if ((!numero || pid <= 0) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            motivo = QStringLiteral("names no process, and none holds it");
    }
    ::close(fd);   // also releases the probe's own flock
    return motivo;
}

// Takes the lock, waiting up to `esperaMs`. A lock file that holds no lock (travaSemDono)
// and turned up while waiting is removed and the lock taken at once.
// The lock file is put on the disk as it is made: where the window shows that it waits, it
// goes on showing it meanwhile.
bool travar(QLockFile* trava, const QString& arquivo, int esperaMs)
{
    bool travado = false;
    executarEsperando([&] {
        if (trava->tryLock(esperaMs)) {
            travado = true;
            return;
        }
        if (trava->error() != QLockFile::LockFailedError || travaSemDono(arquivo).isEmpty()
            || !trava->removeStaleLockFile())
            return;
        travado = trava->tryLock(0);
    });
    return travado;
}

// Puts a file written by the save in place of `destino`, renamed over it in one step. A
// link standing there (a study folder comes from shares, colleagues and removable disks) is
// replaced itself, never written through: what it leads to is left as it is, and the log
// names both.
bool substituir(const QString& origem, const QString& destino, QString* erro)
{
    const bool link = ehLink(destino);
    const QString alvo = link ? alvoLink(destino) : QString();
    if (std::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) == 0) {
        if (link)
            registrarLinkSubstituido(destino, alvo);
        return true;
    }
    *erro = QStringLiteral("%1: %2").arg(destino, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// The save's own names hold what the save makes: ".gravando" a folder, ".gravando.lock" a
// regular file that holds a lock. Anything else found there (a link, a FIFO, a device, a
// file for the folder, a folder for the lock, a lock file without a holder or larger than a
// lock) was not made by a save that still runs: it is renamed aside once, never entered,
// emptied, copied, read whole or locked on. What was set aside, for the log; false when
// something could not be set aside.
bool afastarEstranhos(const QString& pasta, QStringList* feito)
{
    bool ok = true;
    for (const auto& [nome, pastaEsperada] : {std::pair<const char*, bool>{kPasta, true}, {kTrava, false}}) {
        const QString caminho = pasta + QLatin1Char('/') + QLatin1String(nome);
        struct stat st;
        if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
            continue;
        QString tipo;
        if (pastaEsperada ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) {
            const QString semDono = pastaEsperada ? QString() : travaSemDono(caminho);
            if (semDono.isEmpty())
                continue;
            tipo = QStringLiteral("a lock file that %1").arg(semDono);
        } else {
            tipo = S_ISLNK(st.st_mode)    ? QStringLiteral("a link")
                   : S_ISDIR(st.st_mode)  ? QStringLiteral("a folder")
                   : S_ISFIFO(st.st_mode) ? QStringLiteral("a FIFO")
                   : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("a device")
                   : S_ISREG(st.st_mode)  ? QStringLiteral("a file")
                                          : QStringLiteral("not what a save makes");
        }
        const QString guardado = guardarDanificado(caminho, true);
        if (guardado.isEmpty()) {
            *feito << QStringLiteral("%1 is %2, not left by a save, and could not be set aside").arg(caminho, tipo);
            ok = false;
        } else {
            *feito << QStringLiteral("%1 is %2, not left by a save: set aside as %3").arg(caminho, tipo, guardado);
        }
    }
    return ok;
}

// The system's error `numero` in words; a full disk (or quota) is said to be one.
QString textoErroSistema(int numero)
{
    const QString sistema = QString::fromLocal8Bit(std::strerror(numero));
    if (numero == ENOSPC || numero == EDQUOT)
        return textoIdioma(QStringLiteral("o disco está cheio (%1)"), QStringLiteral("the disk is full (%1)")).arg(sistema);
    return sistema;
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
    m_ocupada = false;
    m_trava = novaTrava(m_pasta);
    if (!travar(m_trava.get(), m_pasta + QLatin1Char('/') + QLatin1String(kTrava), esperaMs)) {
        if (m_trava->error() == QLockFile::LockFailedError) {
            m_ocupada = true;
            const QString quem = dono();
            *erro = quem.isEmpty() ? QStringLiteral("%1: another save of this study is under way").arg(m_pasta)
                                   : QStringLiteral("%1: another save of this study is under way (%2)").arg(m_pasta, quem);
        } else {
            // QLockFile keeps the system's error to itself: a trial write finds it.
            const QString causa = causaFalha(m_pasta);
            *erro = causa.isEmpty() ? QStringLiteral("%1: the study cannot be locked for saving").arg(m_pasta)
                                    : QStringLiteral("%1: the study cannot be locked for saving: %2").arg(m_pasta, causa);
        }
        return false;
    }
    // What an earlier save left behind is finished or removed first.
    const QString pasta = pastaTemporaria();
    if (QFileInfo::exists(pasta + QLatin1Char('/') + QLatin1String(kLista))) {
        QString ignorado;
        moverLista(m_pasta, &ignorado);
    }
    QDir(pasta).removeRecursively();
    // So is what killed saves and packages left beside the study.
    const QStringList restos = limparTemporariosEstudo(m_pasta);
    if (!restos.isEmpty())
        gravarLog(QStringLiteral("Left over by interrupted saves, removed: ") + restos.join(QStringLiteral(", ")));
    // Only the save's own folder is made here: a project folder gone in the meantime is not
    // made again under the lock's feet.
    if (::mkdir(QFile::encodeName(pasta).constData(), 0777) != 0) {
        *erro = QStringLiteral("%1: cannot be created: %2").arg(pasta, textoErroSistema(errno));
        m_trava.reset();   // released: no lock is left behind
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

bool GravacaoEstudo::concluir(QString* erro) { return concluir(erro, arquivosEstudo()); }

bool GravacaoEstudo::concluir(QString* erro, const QStringList& arquivos)
{
    if (!m_iniciada) {
        *erro = QStringLiteral("%1: the save was not started").arg(m_pasta);
        return false;
    }
    // Only what the save says it wrote is switched in: a file that lies there without being
    // one of them (a writer that wrote more than its part of the save) fails the save rather
    // than being left out of it in silence.
    const QStringList presentes = QDir(pastaTemporaria()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList estranhos;
    for (const QString& nome : presentes)
        if (nome != QLatin1String(kLista) && (!arquivos.contains(nome) || !arquivosEstudo().contains(nome)))
            estranhos << caminho(nome);
    if (!estranhos.isEmpty()) {
        *erro = QStringLiteral("%1: written by the save, but not among the study's files").arg(estranhos.join(", "));
        return false;
    }
    QStringList escritos;
    for (const QString& nome : arquivos) {
        if (!QFileInfo(caminho(nome)).isFile())
            continue;
        // What a rename cannot replace is found before the switch, not half-way through it.
        const QString destino = m_pasta + QLatin1Char('/') + nome;
        if (QFileInfo(destino).isDir() && !QFileInfo(destino).isSymLink()) {
            *erro = QStringLiteral("%1: a folder stands where the file goes").arg(destino);
            return false;
        }
        // A link to a device, FIFO, folder or missing target stands where the file goes: the
        // save is refused, the link stays. A link to a file is replaced itself (substituir).
        const QString problema = problemaDestinoGravacao(destino);
        if (!problema.isEmpty()) {
            *erro = QStringLiteral("%1 %2").arg(destino, problema);
            return false;
        }
        escritos << nome;
    }
    // The list is the moment the new study counts: until it is on disk, the old one stands.
    // Written as a new file of a batch, its data goes to the disk through the same wait as
    // any batch (where the window asked, it repaints meanwhile).
    bool listaGravada;
    {
        CGravadorRegistro::Lote lote;
        listaGravada = CGravadorRegistro::gravarArquivo(caminho(QLatin1String(kLista)), escritos.join('\n').toUtf8() + '\n');
        listaGravada = lote.concluir() && listaGravada;
    }
    if (!listaGravada) {
        const QString causa = causaFalha(pastaTemporaria(), CGravadorRegistro::ultimaFalha());
        *erro = causa.isEmpty() ? QStringLiteral("%1: cannot be written").arg(caminho(QLatin1String(kLista)))
                                : QStringLiteral("%1: cannot be written: %2").arg(caminho(QLatin1String(kLista)), causa);
        return false;
    }
    m_concluida = true;
    return moverLista(m_pasta, erro);
}

QString GravacaoEstudo::dono() const
{
    qint64 pid = 0;
    QString maquina, programa;
    if (!m_trava || !m_trava->getLockInfo(&pid, &maquina, &programa) || pid <= 0)
        return QString();
    const QString nome = programa.isEmpty() ? textoIdioma(QStringLiteral("um programa"), QStringLiteral("a program"))
                                            : QStringLiteral("\"%1\"").arg(QFileInfo(programa).fileName());
    return maquina.isEmpty()
               ? textoIdioma(QStringLiteral("%1, processo %2"), QStringLiteral("%1, process %2")).arg(nome).arg(pid)
               : textoIdioma(QStringLiteral("%1, processo %2 em %3"), QStringLiteral("%1, process %2 on %3"))
                     .arg(nome)
                     .arg(pid)
                     .arg(maquina);
}

QString GravacaoEstudo::causaFalha(const QString& pasta, const QString& causaGravador)
{
    if (!causaGravador.isEmpty()) {
        // A full disk is named as such, as the trial names it.
        for (const int numero : {ENOSPC, EDQUOT}) {
            const QString sistema = QString::fromLocal8Bit(std::strerror(numero));
            if (causaGravador.endsWith(sistema))
                return causaGravador.left(causaGravador.size() - sistema.size()) + textoErroSistema(numero);
        }
        return causaGravador;
    }
    struct stat st;
    if (::stat(QFile::encodeName(pasta).constData(), &st) != 0)
        return QStringLiteral("%1: %2").arg(pasta, textoErroSistema(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1: %2").arg(pasta, textoErroSistema(ENOTDIR));
    // A trial file of a name of its own, one block, written, put on disk and removed: a
    // larger one would name a full disk where a writer failed for another reason.
    QByteArray modelo = QFile::encodeName(pasta + QStringLiteral("/.gravando.teste-XXXXXX"));
    const int fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (fd < 0)
        return textoErroSistema(errno);
    const std::vector<char> zeros(size_t(st.st_blksize > 0 ? st.st_blksize : 4096), 0);
    int numero = 0;
    for (;;) {
        const ssize_t n = ::write(fd, zeros.data(), zeros.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < ssize_t(zeros.size()))
            numero = n < 0 ? errno : ENOSPC;
        break;
    }
    if (numero == 0 && ::fsync(fd) != 0)
        numero = errno;
    ::close(fd);
    ::unlink(modelo.constData());
    return numero ? textoErroSistema(numero) : QString();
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

QList<ProblemaArquivo> GravacaoEstudo::links(const QString& pastaProjeto)
{
    QList<ProblemaArquivo> achados;
    for (const QString& nome : arquivosEstudo()) {
        const QString caminho = pastaProjeto + QLatin1Char('/') + nome;
        if (!ehLink(caminho))
            continue;
        ProblemaArquivo p;
        p.arquivo = caminho;
        p.problema = QStringLiteral("is a link to %1, outside the study's own files: saving replaces the link "
                                    "with the study's file and leaves %1 as it is")
                         .arg(alvoLink(caminho));
        p.link = true;
        achados << p;
    }
    return achados;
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
