/*
 * Pairs button presses by time, remembering between calls only whether a first press is waiting
 * and when it came.
 */
#include "DetectorDuploClique.h"

DetectorDuploClique::DetectorDuploClique(double limiteSegundos, Relogio relogio)
    : limite(limiteSegundos)
    , agora(relogio ? std::move(relogio) : Relogio([] { return std::chrono::steady_clock::now(); }))
{
}

bool DetectorDuploClique::pressionar()
{
    const auto instante = agora();
    if (!temPrimeiro) {
        temPrimeiro = true;
        primeiro = instante;
        return false;
    }
    // Cleared before the comparison, so with presses at 0, 0.4 and 0.5 s the third opens a new
    // pair and returns false.
    temPrimeiro = false;
    return std::chrono::duration<double>(instante - primeiro).count() <= limite;
}

void DetectorDuploClique::mover() { temPrimeiro = false; }
