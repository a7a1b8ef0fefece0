#pragma once
// tavuko-probe panoramic: the panoramic and the middle cross-section of an arch given in
// world millimetres, made through the program's panoramic views manager.
#include <QStringList>

// `args`: STUDY PREFIX --arch X1,Y1,X2,Y2,... --z Z. Exit status 0 when both pictures were
// written, 1 with the reason on stderr.
int executarSondaPanoramica(const QStringList& args);
