#pragma once
// Saving a study as a copy in another folder, for a study whose own folder cannot be written
// (read-only media, a study opened read-only after damage): what closing offers once the
// save in place has failed.
#include <QString>

class CControleExame;

// The exam folder and the project folder are copied into `pasta` under their own names, the
// study goes on from the copy and its project is saved there; nothing in the old folders
// changes. False (the user told why) when a copy exists there already, a file could not be
// copied or the save failed: the study then stays where it was.
bool salvarEstudoEm(CControleExame& exame, const QString& pasta);
