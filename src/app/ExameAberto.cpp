/*
 * Keeps the pointer to the open study and emits mudou() when it changes, at once or when the last
 * AvisoAdiado ends.
 */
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
    if (dono->adiamentos == 0)
        emit dono->mudou();
}

ExameAberto::AvisoAdiado::AvisoAdiado()
    : inicial(atual())
{
    ++instancia()->adiamentos;
}

ExameAberto::AvisoAdiado::~AvisoAdiado()
{
    ExameAberto* dono = instancia();
    // Inner ones only lower the count; the outermost compares with its own start.
    if (--dono->adiamentos == 0 && dono->controle != inicial)
        emit dono->mudou();
}
