/*
 * Builds one preset object on the heap for each ".f2d" file found below a folder, on construction
 * and again at each carregar.
 */
#include "CFiltro2dPST.h"

#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListarArquivos.h"

CFiltro2dPST::CFiltro2dPST() { carregar(); }

void CFiltro2dPST::carregar(const QString& subpasta)
{
    filtros.clear();
    const QString pasta = caminhoParaLer(CParametros::getInstancia()->caminhoDados("filtros/", subpasta));
    const QString base = pasta.endsWith('/') ? pasta : pasta + '/';
    for (const QString& relativo : listarArquivosRecursivo(base, "*.f2d", true)) {
        auto* filtro = new CFiltro2d;
        filtro->lerArquivo(base + relativo);
        // Set after the read, so the relative path is the name that stays.
        filtro->nome = relativo;
        filtros.append(filtro);
    }
}
