/*
 * Holds one resolver for the whole program in a function-local static, built on first use, and
 * calls it afresh for each atual().
 */
#include "IContextoElementos.h"

namespace
{
std::function<IContextoElementos*()>& resolvedor()
{
    static std::function<IContextoElementos*()> r;
    return r;
}
}

IContextoElementos* IContextoElementos::atual()
{
    return resolvedor() ? resolvedor()() : nullptr;
}

void IContextoElementos::definirResolvedor(std::function<IContextoElementos*()> r)
{
    resolvedor() = std::move(r);
}
