#pragma once
// Voxel helpers of the 3-D view's density tools (CVolume3dDensidades.cpp): reading voxels,
// neighbourhood and box means, the band test and the worker of the airway analysis.
//
// Voxels are addressed by grid index (i, j, k) relative to the image's extent start; a
// position outside the extent has no voxel. Signed 16-bit images are read as such; other
// scalar types give their value as a double.
#include <vtkType.h>

class vtkImageData;
class vtkPath2;

// Result of the airway worker. The constructor sets the initial values; the worker narrows
// the smallest and largest count, the slice of the smallest, the coded volume and the index
// bounds of the coded voxels.
struct ResultadoSegmentacao
{
    double menorContagem = 50000000;
    double maiorContagem = 0;
    int fatiaMenor = 0;
    double deslocamento = 18000;
    double volumeTotal = 0;
    int minX = 50000, minY = 50000, minZ = 50000;
    int maxX = 0, maxY = 0, maxZ = 0;
};

// The voxel at grid index (i, j, k); NaN outside the image (or without scalars).
double lerValorVoxel(vtkImageData* imagem, int i, int j, int k);
// Writes a value into the voxel at (i, j, k), saturated to the scalar type's range; false
// outside the image.
bool gravarValorVoxel(vtkImageData* imagem, int i, int j, int k, double valor);
// The mean of the 27 voxels around (i, j, k); NaN when any of them lies outside the image.
double mediaVizinhanca(vtkImageData* imagem, int i, int j, int k);
// True when `faixa` has a voxel at the truncated index and the voxel of `atual` there lies
// within [inferior, superior].
bool voxelNaFaixa(double x, double y, double z, vtkImageData* faixa, vtkImageData* atual, double inferior,
                  double superior);
// The mean of the voxels of the inclusive index box that exist in the image; NaN when none
// does.
double mediaCaixa(int x0, int x1, int y0, int y1, int z0, int z1, vtkImageData* imagem);

// The airway worker: for each slice d from `a` while d < `b`, the voxels of a box around the
// path point at arc length (d - a) * spacing x (or, for a path that runs downwards, from its
// far end) whose value in `atual` lies within r +- t are counted; each such voxel of `saida`
// gets count + R.deslocamento, and R keeps the smallest and largest counts, the slice of the
// smallest, the coded volume and the index bounds. Reads only `atual`; writes `saida` and R.
void segmentarAoLongoDaCurva(int a, int b, const double espacamento[3], const double origem[3], vtkPath2* caminho,
                             bool invertido, vtkImageData* atual, vtkImageData* saida, double r, double t,
                             ResultadoSegmentacao* resultado);
