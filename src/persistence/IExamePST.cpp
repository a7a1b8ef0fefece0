/*
 * Lookups go through one shared, replaceable function, and no result is cached.
 */
#include "IExamePST.h"

namespace {
std::function<IExamePST*()>& resolvedor()
{
    // Built on first use, so static initialisation order does not matter.
    static std::function<IExamePST*()> r;
    return r;
}
} // namespace

IExamePST* IExamePST::atual()
{
    const auto& r = resolvedor();
    return r ? r() : nullptr;
}

void IExamePST::definirResolvedor(std::function<IExamePST*()> novo)
{
    resolvedor() = std::move(novo);
}
