// The built-in guided routines the main window lists (menu "Rotinas" and the routine
// list of the elements page), and running one by name. The routines themselves come with
// the guided-routine features; until then running one only writes a log line.
#pragma once

#include <QStringList>

QStringList listarRotinasPadrao();
void executarRotina(const QString& nome);
