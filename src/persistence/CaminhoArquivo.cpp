/*
 * Resolves paths for reading whole, and for writing by their folder only.
 */
#include "CaminhoArquivo.h"

#include "ResolvedorCaminho.h"

QString caminhoParaLer(const QString& caminho)
{
    return ResolvedorCaminho::resolver(caminho);
}

QString caminhoParaGravar(const QString& caminho)
{
    const int barra = caminho.lastIndexOf('/');
    if (barra < 0)
        return caminho;
    // For "a/b.vec" only "a/" is resolved; "b.vec" keeps its spelling.
    return ResolvedorCaminho::resolver(caminho.left(barra + 1)) + caminho.mid(barra + 1);
}
