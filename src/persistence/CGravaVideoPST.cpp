/*
 * Binds the generic JSON catalogue to the video-definition folder and suffix. The constructor
 * creates the folder before loading from it, and listar leaves the search to the base class.
 */
#include "CGravaVideoPST.h"

#include "CabecalhoCatalogo.h"

CGravaVideoPST::CGravaVideoPST(QObject* pai) : CCatalogoJsonPST<CGravaVideo>("GravaVideo/", "gvd", pai)
{
    CParametros::getInstancia()->criarPasta(caminhoParaLer(pastaCatalogo()));
    carregar(pastaCatalogo());
}

CGravaVideoPST::~CGravaVideoPST() = default;

void CGravaVideoPST::listar(const QString& texto) { filtrar(texto); }

QVariant CGravaVideoPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    return cabecalhoIdNome(secao, orientacao, papel, QStringLiteral("Nome"));
}
