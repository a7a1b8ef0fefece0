#pragma once
// Making a new curve element's actors in the views of the open study.
#include <QString>

class CAtor;
class CControleExame;
class CCorte2d;
class CListaAtores;

// The slice view curves are drawn in and picked from: the slice-view set's active view,
// else its first view; null without views.
CCorte2d* corteDasCurvas(CControleExame* controle);

// The colour of a curve element of a phase: the phase's colour, or the configured curve
// colour when the phase has none (black or white).
void corCurvaDaFase(int corFase, double cor[3]);

// Creates an empty curve element in `lista`: a main actor in the slice view `corte` (in the
// 3-D view with `modo3d`, styled as the canal style and wrapped in a tube) and a second actor
// in the third axial view, coloured by the current phase (else the configured curve colour).
// The element becomes the list's `ultimo` and is returned. The phase, canal style and 3-D
// view are `controle`'s (null: the current exam controller's).
CAtor* criarAtoresCurva(CListaAtores* lista, const QString& nome, bool modo3d, CCorte2d* corte,
                        CControleExame* controle = nullptr);
