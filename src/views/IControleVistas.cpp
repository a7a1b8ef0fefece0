/*
 * Keeps the resolver in a function-local static, built on first use, so it can be installed at any
 * time.
 */
#include "IControleVistas.h"

namespace
{
std::function<IControleVistas*()>& resolvedor()
{
    static std::function<IControleVistas*()> r;
    return r;
}
}

IControleVistas* IControleVistas::controleAtual()
{
    return resolvedor() ? resolvedor()() : nullptr;
}

void IControleVistas::definirResolvedor(std::function<IControleVistas*()> r)
{
    resolvedor() = std::move(r);
}
