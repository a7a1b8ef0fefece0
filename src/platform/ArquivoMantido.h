#pragma once
// Reading a file the program keeps (settings, window positions, account, lists, markers,
// annotations, presets, a study's files) without trusting what lies on disk: only a regular
// file is opened (a FIFO, a device or a link to one is refused before it is opened, and
// looked at again through the open file, so an open never blocks or reads without end),
// and its size is checked against a limit before anything is read.
#include <QByteArray>
#include <QString>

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
