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

// Makes a new, empty regular file of this process beside `arquivo`, named "<arquivo>.XXXXXX"
// (six letters or digits) followed by `sufixo` (a writer that picks its format by the
// extension), created exclusively and never through a link, with the mode a new file gets.
// Without a suffix it has the form limparTemporariosGravacao removes after a killed save
// (where it is called: the files kept in the data area); one with a suffix (an export's
// ".pdf", a volume's ".mha") is left by a killed save. Its name, or an empty text with why
// in `erro`.
QString criarArquivoExclusivo(const QString& arquivo, QString* erro, const QString& sufixo = QString());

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

// Removes what a save of one of `nomes` in `pasta` left when its process was killed before
// it renamed its temporary file into place: the regular files (never links) of this user
// named "<name>.XXXXXX" (six letters or digits, as QSaveFile names them) last written more
// than `idadeMinima` seconds ago, so that a save under way in another process keeps its
// file. Returns the names removed, for the log.
QStringList limparTemporariosGravacao(const QString& pasta, const QStringList& nomes, int idadeMinima = 600);
