/*
 * Turns outside text into a file-name component of the same length, one character for one:
 * "../a:b" gives "___a_b".
 */
#include "NomeArquivoSeguro.h"

QString nomeArquivoSeguro(const QString& nome)
{
    QString seguro;
    seguro.reserve(nome.size());
    for (const QChar ch : nome) {
        const bool permitido = ch.isLetterOrNumber() || ch == ' ' || ch == '-' || ch == '_' || ch == '.';
        seguro += permitido ? ch : QChar('_');
    }
    // Stops at the first character that is not a dot, so the dot before an extension stays.
    for (int i = 0; i < seguro.size() && seguro[i] == '.'; ++i)
        seguro[i] = '_';
    return seguro;
}
