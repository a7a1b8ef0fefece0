#pragma once
// The 2-D filter presets of the data folder's "Filtros/" (or one of its scanner
// sub-folders), each named after its path relative to the folder it was listed from.
#include "CFiltro2d.h"

#include <QList>
#include <QString>

class CFiltro2dPST
{
public:
    CFiltro2dPST();

    // Replaces the list by the ".f2d" presets under "Filtros/" + `subpasta`, sub-folders
    // included. Presets dropped from the list are not freed (callers may hold them).
    void carregar(const QString& subpasta = QString());

    QList<CFiltro2d*> filtros;
};
