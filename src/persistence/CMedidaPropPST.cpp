/*
 * Loads the catalogue of measurement styles on construction and supplies two built-in styles, one
 * in millimetres and one in degrees, when loading leaves it empty.
 */
#include "CMedidaPropPST.h"

#include "CabecalhoCatalogo.h"

namespace {
CMedidaProp* estiloPadrao(int id, const QString& nome, double haste, const QString& sufixo)
{
    auto* m = new CMedidaProp;
    m->id = id;
    m->nome = nome;
    m->haste = haste;
    m->espLinha = 2.0;
    m->casas = 2;
    m->tamFonte = 6.0;
    m->sufixo = sufixo;
    m->lincar = true;
    return m;
}
} // namespace

CMedidaPropPST::CMedidaPropPST(QObject* pai) : CCatalogoJsonPST<CMedidaProp>("MedidaProp/", "mdp", pai)
{
    CParametros::getInstancia()->criarPasta(caminhoParaLer(pastaCatalogo()));
    carregar(pastaCatalogo());
    // Must follow carregar, so the defaults appear only when no style was loaded; they are added
    // in memory here, not written to a file.
    if (registros.isEmpty()) {
        // Built from its code point, so the degree sign doesn't depend on the source file's
        // encoding.
        const QString grau(QChar(0x00B0));
        registros.append(estiloPadrao(1, QStringLiteral("0,00mm"), 2.0, QString()));
        registros.append(estiloPadrao(2, QStringLiteral("0,0") + grau, 0.0, grau));
    }
}

CMedidaPropPST::~CMedidaPropPST() = default;

void CMedidaPropPST::buscar(const QString& texto) { filtrar(texto); }

QVariant CMedidaPropPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    return cabecalhoIdNome(secao, orientacao, papel, textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")));
}
