// The analysis definitions a fresh installation starts with: cephalometric landmarks
// ("Pontos/"), the factors measured between them ("Fatores/"), their normal values
// ("FatoresNormalidade/") for a population group ("Raca/"), and the analyses that list
// the factors ("Relatorios/"): a Steiner analysis and a set of linear measures. The files
// are the record files of those catalogues, the same the data download brings. Landmark
// records hold one name and one hint: they are written in the interface's language of the
// first set-up; factors and analyses hold both names and show the one of the interface.
//
// Landmark and factor ids start at 101, clear of the ids that built-in templates name.
#pragma once

#include <QString>
#include <QStringList>

namespace AnalisesPadrao
{
constexpr int ID_STEINER = 101;
constexpr int ID_LINEARES = 102;

// Writes every record file under `pastaDados` (which ends with "/"), creating the
// catalogue folders; the paths written, relative to `pastaDados`, go to `arquivos`.
// False with the reason in `erro` when a file could not be written.
bool gravar(const QString& pastaDados, QStringList* arquivos = nullptr, QString* erro = nullptr);

// At the first set-up of a data folder (no analysis definitions in it and no mark of an
// earlier seeding): writes the set there and leaves the mark "AnalisesPadrao.txt".
// True when it wrote the set.
bool semear(const QString& pastaDados);
} // namespace AnalisesPadrao
