// The built-in guided routines the main window lists (menu "Rotinas" and the routine
// list of the elements page), and running one by name. The routines themselves come with
// the guided-routine features (the window registered as "rotina").
#pragma once

#include <QStringList>

QStringList listarRotinasPadrao();
// False when no routine window is registered: nothing ran.
bool executarRotina(const QString& nome);
