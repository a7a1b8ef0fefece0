#pragma once
// Copying a folder's files into another folder without replacing anything there, and putting
// a complete folder in the place of another.
#include <QString>

// Gives `destino` every file of `origem` (any depth, hidden ones too) that it lacks, keeping
// the folder layout; files already in `destino` stay as they are. With `ligar`, a file is
// given as a hard link where the file system allows it (a folder about to be rewritten
// file by file then shares the old files' space until they are replaced), else copied.
// False when a file could not be given.
bool copiarFaltantes(const QString& origem, const QString& destino, bool ligar = false);

// Puts the complete folder `nova` in the place of `atual` by two renames (a folder has no
// write of its own to make it whole: it is whole once every file is in it): `atual`, when
// there is one, first goes to `reserva` (what was there under that name is removed first),
// then `nova` takes its name; when that fails the first rename is undone. The old folder
// stays as `reserva` unless `manterReserva` is false (it is then removed once `nova` stands
// in its place). Otherwise `atual` stays as it was, and which step failed is told (why in
// `erro`).
enum class TrocaPasta
{
    Feita,
    AtualNaoSaiu,     // `atual` could not be moved aside (or `nova` is no folder)
    NovaNaoEntrou,    // `nova` could not take its name
};
TrocaPasta substituirPasta(const QString& nova, const QString& atual, const QString& reserva, bool manterReserva,
                           QString* erro = nullptr);
// Removes the folder `pasta` and what it holds without following a link: a link (at `pasta`
// itself or inside) is removed, never what it leads to. True when nothing is left there.
bool removerPasta(const QString& pasta);
