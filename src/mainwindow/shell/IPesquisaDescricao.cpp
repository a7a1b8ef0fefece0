/*
 * Holds the registered factory in a function-local static, so registering works during start-up
 * whatever the order of static initialisation.
 */
#include "IPesquisaDescricao.h"

namespace {

FabricaPesquisaDescricao& fabricaPesquisa()
{
    static FabricaPesquisaDescricao fabrica;
    return fabrica;
}

}  // namespace

void registrarPesquisaDescricao(FabricaPesquisaDescricao fabrica)
{
    fabricaPesquisa() = std::move(fabrica);
}

IPesquisaDescricao* criarPesquisaDescricao(QWidget* pai, CBuildPST* dados)
{
    return fabricaPesquisa() ? fabricaPesquisa()(pai, dados) : nullptr;
}
