#pragma once
// Copying a folder's files into another folder without replacing anything there.
#include <QString>

// Gives `destino` every file of `origem` (any depth, hidden ones too) that it lacks, keeping
// the folder layout; files already in `destino` stay as they are. With `ligar`, a file is
// given as a hard link where the file system allows it (a folder about to be rewritten
// file by file then shares the old files' space until they are replaced), else copied.
// False when a file could not be given.
bool copiarFaltantes(const QString& origem, const QString& destino, bool ligar = false);
