#pragma once
// Reading the files of a study and of the data folder without trusting what lies on disk:
// only a regular file is opened (a FIFO, a device or a link to one is refused before it is
// opened, so an open never blocks or reads without end), and its size is checked against a
// limit before anything is read.
#include <QByteArray>
#include <QString>

// The largest file of a study or catalogue read whole.
constexpr qint64 LIMITE_ARQUIVO_PROJETO = qint64(256) << 20;

// A file that was not read whole: its path and what is wrong, for messages.
struct ProblemaArquivo
{
    QString arquivo;
    QString problema;
    // A project list file standing in for a data-folder catalogue (the catalogue stays
    // then), rather than a file of the study itself.
    bool catalogo = false;
    // A link at the name of a study file: what it leads to lies outside the study and is
    // not trusted. Named, not kept aside: the save replaces the link itself.
    bool link = false;
};

// Empty when `caminho` is a regular file of at most `limite` bytes; otherwise the problem
// ("not a regular file", "2.1 GB, more than the 256 MB a study file may hold").
QString problemaArquivoRegular(const QString& caminho, qint64 limite = LIMITE_ARQUIVO_PROJETO);

// Reads a regular file whole into `dados`; the problem when it is no regular file, is larger
// than `limite`, cannot be opened or reads short. `dados` is empty then.
QString lerArquivoRegular(const QString& caminho, QByteArray* dados, qint64 limite = LIMITE_ARQUIVO_PROJETO);
