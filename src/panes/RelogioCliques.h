#pragma once
// RelogioCliques: the time source of the double-click test of the slice-view and pane
// styles. A monotonic wall clock in seconds (the processor clock hardly moves between two
// clicks, so it cannot tell a slow pair from a fast one); tests install a clock of their own.
#include <functional>

class RelogioCliques
{
public:
    // Seconds on the installed clock (steady_clock unless replaced).
    static double agora();
    // Installs a clock; an empty function restores the steady clock.
    static void definir(std::function<double()> relogio);
    // Two presses form a double click when the second comes at most this long after the first.
    static constexpr double INTERVALO_DUPLO = 0.25;
};

// The double-click pairing shared by the styles: every second press of a pair is consumed;
// pointer motion restarts the pairing.
// Under Qt, VTK hands the second press of a double click to the style as a double-click
// event (press, release, double click, release): the styles that count clicks take it as a
// press, so that it reaches `pressionar`.
class ContadorCliques
{
public:
    ContadorCliques() : ultimo(RelogioCliques::agora()) {}
    // A press. Returns 0 for the first press of a pair (its time is kept), 1 for a second
    // press that came fast enough (a double click), 2 for a second press that came too late.
    // `duplo`: the window system delivered the press as the second of a double click (VTK's
    // repeat count), which it times by the events' own times: a double click, however long
    // the first press took to handle (a slow render) and whatever the pairing so far.
    int pressionar(bool duplo = false);
    void mover() { contagem = 0; }
    int getContagem() const { return contagem; }

private:
    int contagem = 0;
    double ultimo;
};
