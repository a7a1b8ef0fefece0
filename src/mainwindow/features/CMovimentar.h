// CMovimentar: a small manual-move window of the positioning panel. Kind 0 ("Prop") holds
// two sliders for the turn and move steps, which live in the slice-view set and are shared
// by every manual-move window; kinds 1 ("Coronal"), 2 ("Sagital") and 3 ("Axial") hold six
// buttons laid out as a cross that move and turn the element given by setAtor in the frame
// of that slice view. The four kinds of one "Ajuste Manual" form a two-by-two block beside
// the sagittal and axial views. The button names carry the kind ("btnSobe_3").
#pragma once

#include "CGUIGrid.h"

class CAtor;
class QLabel;

class CMovimentar : public CGUIGrid
{
public:
    CMovimentar(const QString& titulo, QWidget* pai, int tipo);

    void setAtor(CAtor* elemento) { ator = elemento; }
    CAtor* getAtor() const { return ator; }
    int getTipo() const { return tipo; }

    // The sender "btnSobe_3" moves the element by button "btnSobe" in view "3"; a sender
    // without "_" does nothing.
    void girarE() override;
    // "sldGraus" sets the turn step, "sldMM" the move step (hundredths); labels follow.
    void sldChange(int v) override;

    // The texts of the step labels for a slider value.
    static QString textoGraus(int v);
    static QString textoMilimetros(int v);

private:
    int tipo = 0;
    QLabel* lblGraus = nullptr;
    QLabel* lblMM = nullptr;
    CAtor* ator = nullptr;
};
