// Surfaces from the volume and mesh export: the surface pipeline (resample, smoothing,
// two-value contour, clean-up, largest region, enclosed volume), the quick iso-surface
// export, and the export of a scene element in its current pose (optionally turned and
// moved onto an articulator's reference) or of a volume element resampled into that pose.
//
// The writers' results are looked at: a name that cannot be written or has no known
// extension gives false, and the old file stays (every writer writes through a temporary
// file renamed over the target).
#pragma once

#include <QString>

class CAtor;
class vtkImageData;
class vtkPolyData;

// Returns the mesh's enclosed volume (cubic world units); fills `saida` when given.
double gerarSuperficie(vtkImageData* imagem, double inferior, double superior, bool girarX, vtkPolyData* saida,
                       double nivel, double suavizacao, bool girarY, double anguloCaracteristico);

// The iso-surface at `iso` (flying edges, with normals), largest connected region only,
// into `saida`. False when the volume is empty or no surface crosses it.
bool extrairIsoSuperficie(vtkImageData* imagem, float iso, vtkPolyData* saida);

// extrairIsoSuperficie written as ".ply", ".obj", ".vtp" or ".stl" (by the name's end,
// any case). False when nothing was written.
bool exportarSuperficie(vtkImageData* imagem, const QString& arquivo, float iso);

// Writes `malha` in the format its name's extension selects (".stl", ".obj", ".ply",
// ".vtp", any case); false for another extension or a failed write, with the file and the
// system's cause in `erro` (may be null).
bool gravarMalha(vtkPolyData* malha, const QString& arquivo, QString* erro = nullptr);

// The export name suffixes: "_posicionado" (kind 0), "_bioart" (1) or "_type_a" (2),
// then "_girado" with "X", "Y", "Z" for each turn asked.
QString sufixoExportacao(int tipoArticulador, bool girarX, bool girarY, bool girarZ);

// Writes the element's mesh in its pose (or, for a volume element, reslices the chosen
// volume into `volumeSaida`). Returns the file written ("" for a volume element or when
// the write failed; then `erro` says why when given).
QString exportarCranioArticulador(CAtor* elemento, const QString& formato, bool girarX, bool girarY, bool girarZ,
                                  int tipoArticulador, vtkImageData* volumeSaida, int escolhaVolume,
                                  QString* erro = nullptr);

// Tells the user where the STL mesh went (`arquivo`), or why it was not written (`erro`).
void avisarMalhaStl(const QString& arquivo, const QString& erro);

// Serves the global context's skull-surface commands ("btnGerarPLY", "btnGerarOBJ") from
// the exam model; installed when a study opens.
void instalarServicosExame();
