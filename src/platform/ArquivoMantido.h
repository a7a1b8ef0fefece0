#pragma once
// Reading a file the program keeps (settings, window positions, account, lists, markers,
// annotations, presets, a study's files) without trusting what lies on disk: only a regular
// file is opened (a FIFO, a device or a link to one is refused before it is opened, and
// looked at again through the open file, so an open never blocks or reads without end),
// and its size is checked against a limit before anything is read.
#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

// The largest settings-type file (ini files, lists, markers, annotations, presets).
constexpr qint64 LIMITE_ARQUIVO_CONFIGURACAO = qint64(16) << 20;

// For a file the program keeps and may not have made yet: empty when nothing is at
// `caminho` or it is a regular file (through links) of at most `limite` bytes; otherwise
// what it is ("is a FIFO", "is a link to a missing target", "3 GB, more than ...").
QString problemaArquivoMantido(const QString& caminho, qint64 limite = LIMITE_ARQUIVO_CONFIGURACAO);

// Reads a regular file whole into `dados`; the problem when it is missing ("the file does
// not exist"), no regular file, larger than `limite`, cannot be opened or reads short.
// `dados` is empty then. A resource built into the program (":/...") is read as it is.
QString lerArquivoMantido(const QString& caminho, QByteArray* dados, qint64 limite = LIMITE_ARQUIVO_CONFIGURACAO);

// Opens `arquivo` (by its file name) for reading only when it is a regular file (through
// links), for a reader that reads it in parts (a header, then data at an offset): opened
// without blocking and looked at through the open file, so a FIFO, a device, a folder or a
// dangling link is refused rather than waited on or read without end. False, with what it
// is in `problema` (may be null), otherwise. A resource (":/...") opens as it is. `extra`
// adds to the read-only mode (QIODevice::Text, QIODevice::Unbuffered).
bool abrirLeituraRegular(QFile& arquivo, QString* problema = nullptr, QIODevice::OpenMode extra = {});

// Opens `arquivo` for appending (a log): only to a regular file or a new one, never to a
// FIFO, a device or through a dangling link, and never blocking. False, with why in
// `problema` (may be null), otherwise.
bool abrirAnexoRegular(QFile& arquivo, QString* problema = nullptr);
