// ResolvedorCaminho: finds the file or folder that a path names when the case of its
// components differs from what is on disk.
//
// The program's folder and file names come from a case-insensitive file system
// ("Filtros/" and "filtros/" name one folder there). resolver() walks the path one
// component at a time: an exact match is taken when it exists, otherwise the first
// entry (in sorted order) that equals the component without regard to case. When some
// component has no match at all, the path is returned as given.
#pragma once

#include <QString>

class ResolvedorCaminho
{
public:
    static QString resolver(const QString& caminho);
};
