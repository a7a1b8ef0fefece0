#pragma once
// Settings-type files (ini files the program keeps: settings, window positions, account,
// a scanner's filter settings) read and written through the checks of every file the
// program keeps. Read: only a regular file within the size such a file can be, or nothing
// (a FIFO would hang the reader, a file too large to read whole would read as empty).
// Written: never over a FIFO, device, folder or dangling link, never over a file the user
// made read-only (left as it is), never over a file that could
// not be read whole (QSettings merges the old keys on writing: a file it cannot read would
// be rewritten without them). QSettings writes the new file beside the old one; what it
// wrote is read back and must hold every key with its value before the one file writer
// (ArquivoGravacao) puts it on the disk and in place, so a cut write (a full disk) leaves the
// old file as it was. A file written through a link keeps its owner and mode (never a set-id
// or sticky bit: no save gives those).
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>

// A QSettings over `caminho` when it may be read; otherwise over nothing (every key reads
// its default) and, in `problema`, what is wrong ("<path> is a FIFO").
std::unique_ptr<QSettings> abrirIniLeitura(const QString& caminho, QString* problema = nullptr);

// Opens `caminho`, lets `escrever` set its keys and writes it; false, with why in `erro`,
// when the file may not be written or the write failed.
bool gravarIni(const QString& caminho, const std::function<void(QSettings&)>& escrever, QString* erro = nullptr);

// The user's settings file of the application in the platform's native place, as QSettings()
// would address it from the organisation and application names (on Linux
// "$XDG_CONFIG_HOME/<organisation>/<application>.conf"), for reading and writing it through
// the two functions above rather than through a QSettings that opens it unchecked.
QString arquivoConfiguracaoUsuario();
