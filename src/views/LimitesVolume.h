// Whether the study's bounds (CControleExame::limites: xmin, xmax, ymin, ymax, zmin, zmax)
// hold a volume or model. A top above 0 has always meant so; a volume one slice (or one row)
// thick laid at the origin has a top of 0 and still spans the other axes.
#pragma once

inline bool volumeCarregado(const double* limites)
{
    return limites[5] > 0 || limites[1] > limites[0] || limites[3] > limites[2];
}
