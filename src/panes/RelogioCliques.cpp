/*
 * Tells double clicks from slow pairs by comparing two readings of one clock, which can be
 * replaced for the whole program.
 */
#include "RelogioCliques.h"

#include <chrono>

namespace
{
std::function<double()>& relogioAtual()
{
    static std::function<double()> r;
    return r;
}
} // namespace

double RelogioCliques::agora()
{
    if (relogioAtual())
        return relogioAtual()();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RelogioCliques::definir(std::function<double()> relogio)
{
    relogioAtual() = std::move(relogio);
}

int ContadorCliques::pressionar(bool duplo)
{
    if (duplo) {
        contagem = 0;
        return 1;
    }
    ++contagem;
    if (contagem >= 2) {
        // Reset on either result: presses at 10.0, 10.2 and 10.3 s without movement give 0, 1, 0.
        contagem = 0;
        return RelogioCliques::agora() - ultimo <= RelogioCliques::INTERVALO_DUPLO ? 1 : 2;
    }
    ultimo = RelogioCliques::agora();
    return 0;
}
