#include "CMedidas.h"

#include "persistence/CDesenho2d.h"

CMedidas::~CMedidas()
{
    limpar();
}

int CMedidas::tipoMedida(int ferramenta)
{
    switch (ferramenta)
    {
    case 1: return 3;
    case 4: return 12;
    case 5: return 4;
    case 6: return 15;
    case 8: return 2;
    case 15: return 7;
    case 16: return 17;
    default: return 0;
    }
}

void CMedidas::removerMedidaAtual()
{
    if (!medidaAtual)
        return;
    medidas.removeAll(medidaAtual);
    delete medidaAtual;
    medidaAtual = nullptr;
    pontaSelecionada = 0;
}

void CMedidas::limpar()
{
    qDeleteAll(medidas);
    medidas.clear();
    medidaAtual = nullptr;
    pontaSelecionada = 0;
}
