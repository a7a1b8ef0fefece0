// The built-in guided routines the main window lists (menu "Rotinas" and the routine
// list of the elements page), and running one by name. The routines themselves come with
// the guided-routine features (the window registered as "rotina").
#pragma once

#include <QStringList>

QStringList listarRotinasPadrao();
// The name a routine shows in the menu, in the UI language (the routine keeps its name).
QString textoRotina(const QString& nome);
// False when no routine window is registered: nothing ran.
bool executarRotina(const QString& nome);
