// CViewDicom: the registration view of the positioning panel ("Registro", object name
// "dicomview"): the study's volume on the left, the object being positioned on the right
// (the second volume, or the selected element's surface alone), and three buttons between
// them that turn both panes to the right, anterior or left view. Opened by the tool-dialog
// action "btnMarcarPontos"; the panes go with the window.
#pragma once

#include "CGUIGrid.h"

class CCranio;

class CViewDicom : public CGUIGrid
{
public:
    // `tipo` has no effect.
    CViewDicom(const QString& titulo, QWidget* pai = nullptr, int tipo = 0);

    CCranio* getPainel1() const { return painel1; }
    CCranio* getPainel2() const { return painel2; }

    // "pbDir" right view, "pbAnt" anterior, "pbEsq" left, on both panes; any sender then
    // renders both.
    void girarE() override;

private:
    CCranio* painel1 = nullptr; // owned by the dialog's pane holder
    CCranio* painel2 = nullptr;
};
