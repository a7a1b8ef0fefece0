// What the developer probe and the open benchmark share: opening a study headless along
// the program's own opening path (kind of study from the path, a new current exam
// controller, CControleExame::abrirExame, "UltimoAberto" cleared after a complete open),
// with an asker that takes every question's default, and the process' memory figures.
#pragma once

#include "CControleExame.h"

#include <QString>
#include <memory>

namespace sonda {

// Loads the program's configuration (base folder from TAVUKO_BASE or the user's data
// area) and installs the headless asker.
void prepararAmbiente(const char* programa);

// Opens `caminho` into a new controller made current; null when the study did not open
// (`erro` says why, "cancelled" for a cancel).
std::unique_ptr<CControleExame> abrir(const QString& caminho, QString* erro);

// The curve elements of the plan's phases as data (name, view code, phase, points), as
// the main window makes the scene elements of every phase after an open; no actors.
void criarElementosDoPlano(CControleExame* controle);

// The classification text of a DICOM folder (empty for other inputs).
QString classificacao(const QString& caminho);

// Resident memory now and its peak since the last zerarPico(), in MiB (Linux /proc).
double rssAtualMb();
double picoRssMb();
// Starts a new peak measurement (where the kernel allows; else the peak stays
// process-wide).
void zerarPico();

} // namespace sonda
