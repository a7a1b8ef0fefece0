#include "ExameAberto.h"

ExameAberto* ExameAberto::instancia()
{
    static ExameAberto* dono = new ExameAberto;
    return dono;
}

CControleExame* ExameAberto::atual()
{
    return instancia()->controle;
}

void ExameAberto::definir(CControleExame* controle)
{
    ExameAberto* dono = instancia();
    if (dono->controle == controle)
        return;
    dono->controle = controle;
    emit dono->mudou();
}
