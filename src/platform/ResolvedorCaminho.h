// ResolvedorCaminho: finds the file or folder that a path names when the case of its
// components differs from what is on disk.
//
// The program's folder and file names come from a case-insensitive file system
// ("Filtros/" and "filtros/" name one folder there). resolver() walks the path one
// component at a time: an exact match is taken when it exists, otherwise the first
// entry (in sorted order) that equals the component without regard to case. From the first
// component that has no match at all, the rest of the path is kept as given after the part
// found on disk, so a path to be created lands in the folders that exist.
#pragma once

#include <QString>

class ResolvedorCaminho
{
public:
    static QString resolver(const QString& caminho);
};
