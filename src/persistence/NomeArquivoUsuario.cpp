/*
 * Plain substring tests decide, so "notes..v2" is refused just like ".." itself.
 */
#include "NomeArquivoUsuario.h"

bool nomeArquivoValido(const QString& nome)
{
    if (nome.isEmpty())
        return false;
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QChar(0)))
        return false;
    return !nome.contains(QLatin1String(".."));
}
