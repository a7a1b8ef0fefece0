#pragma once
// Keeping a file that was read damaged before a save replaces it: the study's files, the
// presentations, the measurements and the routines all go through this one function.
#include <QString>

// Keeps a file that was read damaged aside under a dated name ("<name>.damaged-<yyyyMMdd-
// HHmmss>", numbered when taken): a regular file is copied (the original stays in place
// until the new one is switched in), anything else (a link to a device, a FIFO) is renamed,
// never read; with `mover`, a regular file is renamed too (one too large to be copied).
// The name kept, empty on failure or when there is nothing at `arquivo`.
QString guardarDanificado(const QString& arquivo, bool mover = false);
