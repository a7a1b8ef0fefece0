#pragma once
// The rows of the report-page tree that stand for a group of pages: "Grupo: <folder>" in
// Portuguese, "Group: <folder>" otherwise. The folder name is the group's name on disk.
#include "CParametros.h"

#include <QString>

inline QString rotuloGrupo(const QString& nome)
{
    return textoIdioma(QStringLiteral("Grupo: "), QStringLiteral("Group: ")) + nome;
}

inline bool ehRotuloGrupo(const QString& texto)
{
    return texto.startsWith(QLatin1String("Grupo: ")) || texto.startsWith(QLatin1String("Group: "));
}

// The group's folder name of a row's text (the text itself when it is no group row).
inline QString nomeDoGrupo(const QString& texto)
{
    return ehRotuloGrupo(texto) ? texto.mid(7) : texto;
}
