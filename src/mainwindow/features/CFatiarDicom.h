// CFatiarDicom: the slab window of the tool dialogs ("Slice View", object name
// "sliceview"): the open study's volume as three thin 3-D slabs through the slice cursor,
// side by side: across X seen from the left, across Y from the front, across Z from below.
// Opened by the tool-dialog action "btnSlice3d"; the panes go with the window.
#pragma once

#include "CGUIGrid.h"

class CFatiarDicom : public CGUIGrid
{
public:
    // `tipo` has no effect.
    CFatiarDicom(const QString& titulo, QWidget* pai = nullptr, int tipo = 0);
};
