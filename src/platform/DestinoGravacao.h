// Where a save may write. A save writes over a regular file or creates one; it never
// writes through a link to a device, FIFO, folder or missing target (a writer that renames
// a temporary file over a link's target would replace that device, or create a file
// wherever the link points), and never creates folders through a link.
#pragma once

#include <QString>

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
// is never readable by others either. For files that hold passwords.
void restringirAoDono(const QString& arquivo);
