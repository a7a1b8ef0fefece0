// The 3-D slicing commands: the slab of the 3-D view around the coronal, sagittal or axial
// slice (menu "Fatiar 3d", the view windows' slicing button, the pane menu), and the
// clipping planes that the pane menu's crop entries put on the 3-D volume at a slice plane.
#pragma once

#include <QString>

class CControleExame;
class QScrollBar;

// The slicing side an entry of the menu "Fatiar 3d" names by its object name:
// "actionFatiarCoronal" 1, "actionFatiarSagital" 2, "actionFatiarAxial" 3, any other 0.
int ladoFatiar3d(const QString& nomeObjeto);

// Gives `destino` the range and value of `origem` with `destino`'s signals blocked.
void copiarBarraCorte(const QScrollBar* origem, QScrollBar* destino);

// The crop commands of the pane menu ("mnuRecorteAA" removes every clipping plane of the
// 3-D volume mapper; "mnuRecorteBB" to "mnuRecorteGG" add one plane at the axial, coronal
// or sagittal slice plane, every second one reversed), then the 3-D view renders. False
// when `ch` is none of them.
bool comandoRecorte3d(CControleExame* exame, const QString& ch);
