// Where a save may write. A save writes over a regular file or creates one; it never
// writes through a link to a device, FIFO, folder or missing target (a writer that renames
// a temporary file over a link's target would replace that device, or create a file
// wherever the link points), and never creates folders through a link.
#pragma once

#include <QString>
#include <QStringList>

// Empty when `arquivo` may be written: it does not exist (and is no dangling link), or it
// is a regular file, or a link whose final target is a regular file. Otherwise what it is,
// e.g. "is a link to a FIFO", "is a device", "is a link to a missing target".
QString problemaDestinoGravacao(const QString& arquivo);

// Empty when `arquivo` may be read as a regular file (or does not exist at all): a FIFO, a
// device, a folder or a dangling link is named (a FIFO would hang the reader).
QString problemaArquivoLeitura(const QString& arquivo);

// Creates `pasta` and its missing parents like QDir::mkpath, but refuses (empty result
// false, why in `erro`) when a component of the path is a link to a missing target or to
// something that is not a folder: no folder is created through a link.
bool criarPastaSemLinks(const QString& pasta, QString* erro = nullptr);

// Makes `arquivo` readable and writable by its owner only, creating it empty when missing,
// so that a later replacement (QSaveFile keeps the permissions of the file it replaces)
// is never readable by others either. For files that hold passwords. A link is left as it
// is (the file it leads to keeps its mode, as every write through a link keeps it), and
// nothing is created where a link points. A file its owner may not write (the user made it
// read-only) is left as it is too: no save writes it.
void restringirAoDono(const QString& arquivo);

// True when `arquivo` itself is a symbolic link (whatever it leads to, if anything).
bool ehLink(const QString& arquivo);
// What the link `arquivo` holds, as written in it (for messages); empty when it is none.
QString alvoLink(const QString& arquivo);

// The program's own temporary files (a save's file before its rename, what a child program
// writes for it) are named "<name>.tavuko-<machine>-<pid>-XXXXXX" and then `sufixo` (a
// writer that picks its format by the extension) or what a library appends to the name it
// is given (QSettings' ".XXXXXX"): the machine (eight hex digits of its identity and process
// name space) and the id of the process that writes, then six letters or digits. The name
// alone tells whose file it is and whether its writer is gone (limparTemporariosGravacao);
// no other file has it, so a user's files are never taken for one.
//
// Makes such a new, empty regular file of this process beside `arquivo`, created
// exclusively and never through a link, with the mode a new file gets. Its name, or an
// empty text with why in `erro`.
QString criarArquivoExclusivo(const QString& arquivo, QString* erro, const QString& sufixo = QString());
// The same, open for reading and writing: its descriptor (closed on exec), its name in
// `nome`; -1 with why in `erro`.
int abrirArquivoExclusivo(const QString& arquivo, QString* nome, QString* erro, const QString& sufixo = QString());

// Where the writers tell what a user looks for in the log (a link replaced by a save). The
// application sets its log once; until then nothing is told.
void definirRegistroGravacao(void (*registrar)(const QString& texto));
void registrarGravacao(const QString& texto);
// Tells the log that a save replaced the link `link` (which led to `alvo`) by the file it
// wrote, leaving `alvo` as it was.
void registrarLinkSubstituido(const QString& link, const QString& alvo);

// The owner and mode of the regular file a save replaces (through links), given back to
// the file that replaces it: a save through a link to another user's file leaves that file
// theirs, with the mode it had. Never a set-user-ID, set-group-ID or sticky bit: no save
// gives a file those, whatever the file it replaces had.
struct DonoArquivo
{
    bool valido = false;
    unsigned dono = 0;
    unsigned grupo = 0;
    unsigned modo = 0;
};
DonoArquivo donoArquivo(const QString& arquivo);
// Gives `dono` to the open file `fd` (or, with fd < 0, to `arquivo`); a change of owner the
// process may not make is left out, the mode is still given.
void aplicarDono(const DonoArquivo& dono, int fd, const QString& arquivo = QString());

// Removes from `pastas` (each alone, not below) the program's own temporary files whose
// writer is gone: a process of this machine that no longer runs (killed, crashed, its
// machine restarted), or, for a file written from another machine (a shared folder), one
// unchanged for `idadeAlheio` seconds, since whether its writer runs cannot be seen from
// here. Only regular files of this user named as criarArquivoExclusivo names them (never a
// link, never anything else). Returns the names removed, for the log.
QStringList limparTemporariosGravacao(const QStringList& pastas, qint64 idadeAlheio = 24 * 3600);
// Beside a study when it is opened or saved: its project folder and the folder that holds
// it (where its packages are written).
QStringList limparTemporariosEstudo(const QString& pastaProjeto);
// True when `nome` (a file name, no folder) is named as the program's temporary files are.
bool nomeTemporarioGravacao(const QString& nome);
