// DetectorDuploClique: the double-click rule of the slice views and panes, on a monotonic
// wall clock (std::chrono::steady_clock), never on the process's CPU time.
//
// A press is the second of a pair when it follows the first press of the pair; the pair
// is a double click when the two lie within the limit (0.25 s). The second press of every
// pair is consumed whether or not it was fast enough, and pointer motion restarts the
// pairing. The clock is injectable for tests.
#pragma once

#include <chrono>
#include <functional>

class DetectorDuploClique
{
public:
    using Relogio = std::function<std::chrono::steady_clock::time_point()>;

    explicit DetectorDuploClique(double limiteSegundos = 0.25, Relogio relogio = {});

    // A button press; true when it completes a double click.
    bool pressionar();
    // Pointer motion: the next press starts a new pair.
    void mover();

private:
    double limite;
    Relogio agora;
    bool temPrimeiro = false;
    std::chrono::steady_clock::time_point primeiro;
};
