/*
 * Packs a study folder into one .tzip file with an external archive tool, and unpacks such a
 * package into a folder beside it. Packing takes two steps: gerarTzip prepares a process aimed at
 * a temporary file, and once that process has ended concluirTzip moves the result to its final
 * name or discards it. For unpacking, pastaParaPacote picks the folder, then desempacotarPacote
 * lists the package twice, checks names, kinds, sizes and disk space, and only then extracts. The
 * listings and the extraction run through executarArquivador and esperarProcesso, while problems
 * come back as texts, an empty one meaning none.
 */
#include "PacoteEstudo.h"

#include "ArquivosVolume.h"
#include "ArquivoGravacao.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLocale>
#include <QStorageInfo>
#include <QFileInfo>
#include <QProcess>
#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QVariant>

#include "CControleExame.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "GravacaoVolume.h"
#include "ResolvedorCaminho.h"
#include "Perguntador.h"
#include "ProcessoFilho.h"

#include <functional>

// The package lies beside the study folder, not in it: folder "/dados/Caso1" and patient "A B"
// give "/dados/Caso1_A_B.tzip", as long as nomeArquivoSeguro keeps that name as it is.
QString caminhoPacoteTzip(const QString& pastaProjeto, const QString& paciente)
{
    // Drops a trailing slash; with "/dados/Caso1/" fileName() would be empty and absolutePath()
    // would be the study folder itself.
    QString pasta = QDir::cleanPath(pastaProjeto);
    const QFileInfo info(pasta);
    QString nomePaciente = paciente.trimmed();
    nomePaciente.replace(QLatin1Char(' '), QLatin1Char('_'));
    return info.absolutePath() + QLatin1Char('/') + info.fileName() + QLatin1Char('_')
           + nomeArquivoSeguro(nomePaciente) + QStringLiteral(".tzip");
}

QStringList argumentosTzip(const QString& pastaProjeto, const QString& pacote)
{
    // The tool changes into the folder and packs ".": every member begins with "./", and the
    // package unpacks with the study's files at its top, where the opener looks for them.
    return {QStringLiteral("-cf"), pacote, QStringLiteral("-C"), pastaProjeto, QStringLiteral(".")};
}

// Returns a reference, so an assignment through it changes the tool for later packing and
// unpacking alike.
QString& programaArquivador()
{
    static QString programa = QStringLiteral("tar");
    return programa;
}

// Makes sure the study folder holds a volume before it is packed. Either of the two files is
// enough; only when both are absent is Volume.dvux written from the open study. erro must not be
// null, since a failure writes to it unchecked.
bool garantirVolumePacote(CControleExame* controle, QString* erro)
{
    const QString pasta = QDir::cleanPath(controle->pastaProjeto);
    for (const char* nome : {"/Volume.dvux", "/VolumeComp.dvux"})
        if (QFileInfo(ResolvedorCaminho::resolver(pasta + QLatin1String(nome))).isFile())
            return true;
    const QString volume = pasta + QStringLiteral("/Volume.dvux");
    // The folder comes first: if mkpath fails, the || skips the save.
    if (!QDir().mkpath(pasta) || !controle->salvarVolume(QFile::encodeName(volume).constData(), 0, true, false, 0)) {
        const QString causa = ultimaFalhaVolume();
        *erro = causa.isEmpty() ? QStringLiteral("%1 could not be written").arg(volume)
                                : QStringLiteral("%1 could not be written: %2").arg(volume, causa);
        return false;
    }
    // A study may have no project object; its three angles are then written as zero.
    const CProjeto* pr = controle->projeto;
    gravarArquivoDef(volume, pr ? pr->angx : 0.0, pr ? pr->angy : 0.0, pr ? pr->angz : 0.0, 0, true, false);
    return true;
}

namespace {
// Names of the dynamic properties that carry both paths on the process itself from gerarTzip to
// concluirTzip, so the caller need not keep them.
const char* const kTemporarioPacote = "tavukoTemporario";
const char* const kPacote = "tavukoPacote";
}

// Returns the process ready but not started: the caller starts it and passes it to concluirTzip
// after its end. A null return means no temporary file could be made. The process belongs to pai.
QProcess* gerarTzip(QObject* pai, const QString& pastaProjeto, const QString& paciente, QString* erro)
{
    const QString pacote = caminhoPacoteTzip(pastaProjeto, paciente);
    // The tool writes whatever its name leads to: a new file of this process it is.
    const QString temporario = ArquivoGravacao::criarTemporario(pacote, erro);
    if (temporario.isEmpty())
        return nullptr;
    // The tool ends with the program: a killed program leaves no tool writing on.
    auto* processo = new ProcessoFilho(pai);
    processo->setProperty(kTemporarioPacote, temporario);
    processo->setProperty(kPacote, pacote);
    processo->setProgram(programaArquivador());
    // The tool gets the temporary path, so an interrupted run never leaves a partial file under
    // the package's final name.
    processo->setArguments(argumentosTzip(pastaProjeto, temporario));
    return processo;
}

// Settles the temporary file of a process from gerarTzip; ok is the caller's verdict on the run.
// When ok is false, the file is discarded and erro stays untouched, so the caller must supply its
// own message.
bool concluirTzip(QProcess* processo, bool ok, QString* erro)
{
    const QString temporario = processo->property(kTemporarioPacote).toString();
    const QString pacote = processo->property(kPacote).toString();
    // Cleared before anything else, so a second call for the same process finds no path and
    // returns false without touching the finished package.
    processo->setProperty(kTemporarioPacote, QVariant());
    if (temporario.isEmpty())
        return false;
    if (!ok) {
        ArquivoGravacao::descartarTemporario(temporario);
        return false;
    }
    // A tool that ended well but wrote nothing made no package.
    if (QFileInfo(temporario).size() <= 0) {
        ArquivoGravacao::descartarTemporario(temporario);
        if (erro)
            *erro = QStringLiteral("%1: the archive tool wrote nothing").arg(pacote);
        return false;
    }
    return ArquivoGravacao::confirmarTemporario(temporario, pacote, erro);
}

// "Casos/Estudo.tzip" and "Casos/Estudo.ZIP" both give "Casos/Estudo_tavu".
QString pastaDesempacotar(const QString& pacote)
{
    // Only the package's own extension: a ".zip" or ".tzip" in a folder name above it
    // ("Casos.zip/Estudo.tzip") stays, so the folder lies beside the package.
    for (const char* e : {".tzip", ".zip"})
        if (pacote.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return pacote.left(pacote.size() - int(qstrlen(e))) + QStringLiteral("_tavu");
    // With any other ending nothing is cut: "Estudo.tar" gives "Estudo.tar_tavu".
    return pacote + QStringLiteral("_tavu");
}

// Returns the first reason to refuse the package, or an empty string. The character at position i
// of tipos is the kind letter of the name at position i of nomes, as the tool's verbose listing
// shows it.
QString problemaMembrosPacote(const QStringList& nomes, const QString& tipos)
{
    // With unequal counts, a kind letter could be matched to the wrong name, so nothing is judged.
    if (nomes.size() != tipos.size())
        return QStringLiteral("the member list could not be read");
    for (int i = 0; i < nomes.size(); ++i) {
        const QString& nome = nomes.at(i);
        // Both kinds of slash count as a root, and a colon in second place counts as a drive, as
        // in "C:x", on every platform.
        if (nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char('\\'))
            || (nome.size() > 1 && nome.at(1) == QLatin1Char(':')))
            return QStringLiteral("%1: absolute member name").arg(nome);
        // Only a whole component ".." is refused: "./a/../b" fails, while "a..b" passes.
        for (const QString& parte : nome.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
            if (parte == QLatin1String(".."))
                return QStringLiteral("%1: member leaves the folder").arg(nome);
        const QChar tipo = tipos.at(i);
        // A later member written through a link could land outside the folder, so symbolic links
        // (l) and hard links (h) are both refused.
        if (tipo == QLatin1Char('l') || tipo == QLatin1Char('h'))
            return QStringLiteral("%1: links are not unpacked").arg(nome);
        // Only plain files and folders are left. The '?' that desempacotarPacote records for an
        // empty line ends here too.
        if (tipo != QLatin1Char('-') && tipo != QLatin1Char('d'))
            return QStringLiteral("%1: member of kind '%2' is not unpacked").arg(nome, QString(tipo));
    }
    return QString();
}

// Waits for a process that was already started, keeping the window alive, and hands each output
// line without its newline to aoLer, which may be empty. Both caixa and cancelado matter only for
// cancelling: a null caixa means the run cannot be cancelled. After a cancel the result is false
// and erro is left as it was.
bool esperarProcesso(QProcess& processo, QProgressDialog* caixa, const std::function<void(const QByteArray&)>& aoLer,
                     QString* erro, bool* cancelado)
{
    // Holds the unfinished end of the output between reads: after "a\nb" the line "a" is delivered
    // and "b" waits for the rest.
    QByteArray resto;
    auto lerLinhas = [&] {
        resto += processo.readAllStandardOutput();
        int i;
        while ((i = resto.indexOf('\n')) >= 0) {
            const QByteArray linha = resto.left(i);
            resto.remove(0, i + 1);
            if (aoLer)
                aoLer(linha);
        }
    };
    if (processo.state() == QProcess::NotRunning && processo.error() == QProcess::FailedToStart) {
        *erro = QStringLiteral("%1 could not be started: %2").arg(processo.program(), processo.errorString());
        return false;
    }
    while (processo.state() != QProcess::NotRunning) {
        // The short wait sets how often the window is served and a cancel noticed. Its result is
        // not needed, because the loop condition looks at the state.
        processo.waitForFinished(40);
        lerLinhas();
        QCoreApplication::processEvents();
        if (caixa && caixa->wasCanceled()) {
            processo.kill();
            // The tool should be gone before the caller removes the folder it was writing into.
            processo.waitForFinished(5000);
            *cancelado = true;
            return false;
        }
    }
    // Output that came in with the end of the process is still unread here; the last line may also
    // lack a newline, hence the extra call below.
    lerLinhas();
    if (!resto.isEmpty() && aoLer)
        aoLer(resto);
    // A start can also fail after the check above, while the loop is already waiting.
    if (processo.error() == QProcess::FailedToStart) {
        *erro = QStringLiteral("%1 could not be started: %2").arg(processo.program(), processo.errorString());
        return false;
    }
    // A crash and a non-zero exit code both count as failure; what the tool wrote to its error
    // output is added to the message.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        const QString saida = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
        *erro = QStringLiteral("%1 failed (status %2)%3")
                    .arg(processo.program())
                    .arg(processo.exitCode())
                    .arg(saida.isEmpty() ? QString() : QStringLiteral(": ") + saida);
        return false;
    }
    return true;
}

namespace {

// Runs the archive tool to its end (esperarProcesso).
bool executarArquivador(QProcess& processo, const QStringList& argumentos, QProgressDialog* caixa,
                        const std::function<void(const QByteArray&)>& aoLer, QString* erro, bool* cancelado)
{
    processo.setProgram(programaArquivador());
    processo.setArguments(argumentos);
    processo.start(QIODevice::ReadOnly);
    if (!processo.waitForStarted(30000)) {
        *erro = QStringLiteral("%1 could not be started: %2").arg(programaArquivador(), processo.errorString());
        return false;
    }
    return esperarProcesso(processo, caixa, aoLer, erro, cancelado);
}

} // namespace

// Bytes free on the disk that will hold the folder, as a replaceable function. Qt gives -1 when it
// cannot tell, which problemaEspacoPacote accepts as unknown.
std::function<qint64(const QString&)>& espacoLivrePacote()
{
    static std::function<qint64(const QString&)> espaco = [](const QString& pasta) {
        // The folder may not exist yet: its nearest existing parent tells the disk.
        QString existente = pasta;
        // Climbs one level at a time: for "/dados/novo/x" with only "/dados" present it stops at
        // "/dados". A path that is its own parent becomes empty, which ends the loop at the root.
        while (!existente.isEmpty() && !QFileInfo::exists(existente))
            existente = QFileInfo(existente).absolutePath() == existente ? QString()
                                                                          : QFileInfo(existente).absolutePath();
        return QStorageInfo(existente.isEmpty() ? QDir::rootPath() : existente).bytesAvailable();
    };
    return espaco;
}

// Reads the size from one line of the verbose listing, 1234 for the example below, or returns -1.
// A device's "1,3" in the size field is no number and gives -1 as well.
qint64 tamanhoMembroPacote(const QByteArray& linha)
{
    // "-rw-r--r-- 1000/1000   1234 2024-01-01 10:00 name" (listed with numeric owners, so
    // no owner or group name can hold a blank): the owner field must be two numbers, the
    // size the field after it. Anything else has no size that can be trusted.
    const QList<QByteArray> campos = linha.simplified().split(' ');
    if (campos.size() < 3)
        return -1;
    const QList<QByteArray> dono = campos.at(1).split('/');
    for (const QByteArray& n : dono) {
        bool numero = false;
        n.toULongLong(&numero);
        if (!numero)
            return -1;
    }
    // Exactly one slash: "1000" alone or "1/2/3" is not an owner field.
    if (dono.size() != 2)
        return -1;
    bool ok = false;
    const qint64 tamanho = campos.at(2).toLongLong(&ok);
    return ok && tamanho >= 0 ? tamanho : -1;
}

QString problemaEspacoPacote(qint64 total, qint64 livre)
{
    // 16 MiB must remain free after unpacking: with 100 MiB free, 84 MiB of members pass and one
    // byte more is refused.
    const qint64 reserva = qint64(16) << 20;
    if (total < 0)
        return QStringLiteral("the members' sizes could not be read");
    // The reserve is taken from livre rather than added to total, as a huge announced total could
    // overflow. A negative livre skips the check.
    if (livre >= 0 && total > livre - reserva) {
        const QLocale c = QLocale::c();
        return QStringLiteral("the package unpacks to %1; the disk has %2 free")
            .arg(c.formattedDataSize(total), c.formattedDataSize(qMax<qint64>(livre, 0)));
    }
    return QString();
}

// Chooses the folder for a package. An empty return means the user cancelled, and desempacotar is
// still true then, so the caller must test the path first. When desempacotar is false, the folder
// returned is to be opened as it stands.
QString pastaParaPacote(QWidget* pai, const QString& pacote, bool* desempacotar)
{
    const QString pasta = pastaDesempacotar(pacote);
    *desempacotar = true;
    const QDir existente(pasta);
    // Hidden and system entries count as content, so a folder that merely looks empty is not
    // reused without asking.
    if (!existente.exists() || existente.isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System))
        return pasta;
    // The package was unpacked before, and work may have been saved in its folder since.
    const int r = Perguntador::atual()->escolha(
        QMessageBox::Question, pai, QGuiApplication::applicationDisplayName(),
        textoIdioma(QStringLiteral("Este pacote já foi descompactado em\n%1\n(o trabalho salvo ali é mantido)."),
                    QStringLiteral("This package was unpacked before into\n%1\n(the work saved there is kept)."))
            .arg(pasta),
        {textoIdioma(QStringLiteral("Abrir essa pasta"), QStringLiteral("Open that folder")),
         textoIdioma(QStringLiteral("Descompactar numa pasta nova"), QStringLiteral("Unpack into a new folder")),
         textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel"))},
        0);
    // The answers are numbered in the order of the button list: 0 opens, 1 unpacks anew, and
    // anything else cancels.
    if (r == 0) {
        *desempacotar = false;
        return pasta;
    }
    if (r != 1)
        return QString();
    // The first free number from 2 up is taken: "Estudo_tavu2", then "Estudo_tavu3".
    for (int i = 2;; ++i) {
        const QString nova = QStringLiteral("%1%2").arg(pasta).arg(i);
        // exists() follows links and reports a broken one as absent, so links are tested
        // separately.
        if (!QFileInfo::exists(nova) && !QFileInfo(nova).isSymLink())
            return nova;
    }
}

namespace {

// The members written: nothing setuid, setgid or sticky, nothing others may write, whatever
// the archive says or whoever runs the program. Qt's permission flags hold no special
// bits, so setting them clears those.
void normalizarPermissoes(const QString& pasta)
{
    QDirIterator it(pasta, QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        // Setting permissions on a link would change its target, which may lie elsewhere.
        if (it.fileInfo().isSymLink())
            continue;
        // Only the write bit for others is dropped; the remaining ones stay, so 0777 becomes 0775.
        QFile::setPermissions(caminho, QFile::permissions(caminho) & ~QFileDevice::WriteOther);
    }
}

} // namespace

// Unpacks into pasta, which must be absent or empty. On failure erro holds the reason; after a
// cancel it is empty, which is how the caller tells the two apart.
bool desempacotarPacote(QWidget* pai, const QString& pacote, const QString& pasta, QString* erro)
{
    QString problema;
    bool cancelado = false;
    QStringList nomes;
    QString tipos;
    qint64 total = 0;
    {
        QProcess lista;
        // The plain listing gives bare names; in the verbose one they follow other fields and
        // would have to be cut out.
        if (!executarArquivador(lista, {QStringLiteral("-tf"), pacote}, nullptr,
                                [&](const QByteArray& l) { nomes << QFile::decodeName(l); }, &problema, &cancelado)) {
            *erro = problema;
            return false;
        }
        QProcess detalhes;
        if (!executarArquivador(detalhes, {QStringLiteral("--numeric-owner"), QStringLiteral("-tvf"), pacote}, nullptr,
                                [&](const QByteArray& l) {
                                    tipos += l.isEmpty() ? QChar('?') : QChar(l.at(0));
                                    const qint64 t = tamanhoMembroPacote(l);
                                    // One unreadable size makes the whole total -1 for good: sizes
                                    // 100, unreadable, 50 give -1, not 150.
                                    total = (t < 0 || total < 0) ? -1 : total + t;
                                },
                                &problema, &cancelado)) {
            *erro = problema;
            return false;
        }
    }
    problema = problemaMembrosPacote(nomes, tipos);
    // The sizes the members announce, against the disk, before anything is written.
    if (problema.isEmpty())
        problema = problemaEspacoPacote(total, espacoLivrePacote()(pasta));
    // Never over a folder that holds anything: it may hold work saved there.
    const QDir destino(pasta);
    // Remembered for the clean-up, which must put back an empty folder that was there before.
    const bool existia = destino.exists();
    if (problema.isEmpty() && existia
        && !destino.isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System))
        problema = QStringLiteral("%1 already holds files").arg(pasta);
    // Created only once all checks have passed, so a refused package leaves no new folder behind.
    if (problema.isEmpty() && !existia && !QDir().mkpath(pasta))
        problema = QStringLiteral("%1 cannot be created").arg(pasta);
    if (!problema.isEmpty()) {
        *erro = problema;
        return false;
    }

    QProgressDialog caixa(pai);
    caixa.setLabelText(textoIdioma(QStringLiteral("Descompactando..."), QStringLiteral("Unpacking...")));
    caixa.setCancelButtonText(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")));
    // At least 1, because a range of 0 to 0 would turn the bar into a busy indicator.
    caixa.setRange(0, qMax(1, nomes.size()));
    caixa.setMinimumDuration(500);
    caixa.setWindowModality(Qt::WindowModal);
    caixa.setValue(0);
    int feitos = 0;
    ProcessoFilho processo;
    // "-v" names each member as it is written: the box counts them.
    const bool ok = executarArquivador(processo,
                                       {QStringLiteral("-xvf"), pacote, QStringLiteral("-C"), pasta,
                                        QStringLiteral("--no-same-owner"), QStringLiteral("--no-same-permissions")},
                                       &caixa, [&](const QByteArray&) { caixa.setValue(qMin(++feitos, caixa.maximum())); },
                                       &problema, &cancelado);
    caixa.reset();
    if (!ok) {
        // Nothing half-unpacked stays: the folder held nothing before.
        QDir(pasta).removeRecursively();
        // removeRecursively also deletes the folder itself, so one that existed before is made
        // again.
        if (existia)
            QDir().mkpath(pasta);
        *erro = cancelado ? QString() : problema;
        return false;
    }
    // Runs after the tool has ended, when no member can still be written with other permissions.
    normalizarPermissoes(pasta);
    return true;
}
