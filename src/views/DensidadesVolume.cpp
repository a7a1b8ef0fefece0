/*
 * Reads, writes and averages single voxels of VTK images, and measures slice by slice the region
 * around a path whose values lie in a band. Reads go through lerValorVoxel, which turns a position
 * without a voxel into NaN, so the averages and the band test need no bounds checks of their own.
 * segmentarAoLongoDaCurva sizes a box per slice, counts the band voxels in it, then writes that
 * count into the output image. It decides on the input image alone and adds to the caller's result
 * structure.
 */
#include "DensidadesVolume.h"

#include "scene/vtkPath2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vtkImageData.h>
#include <vtkPointData.h>

namespace
{
bool dentro(vtkImageData* imagem, int i, int j, int k)
{
    if (!imagem || !imagem->GetPointData()->GetScalars())
        return false;
    const int* e = imagem->GetExtent();
    return i >= e[0] && i <= e[1] && j >= e[2] && j <= e[3] && k >= e[4] && k <= e[5];
}

// Drops the fraction toward zero: 3.9 gives 3, and -0.4 gives 0 rather than -1.
int truncar(double v)
{
    return static_cast<int>(v);
}
} // namespace

double lerValorVoxel(vtkImageData* imagem, int i, int j, int k)
{
    // Must come first, because GetScalarPointer below needs an index inside the extent.
    if (!dentro(imagem, i, j, k))
        return std::numeric_limits<double>::quiet_NaN();
    if (imagem->GetScalarType() == VTK_SHORT)
        return *static_cast<short*>(imagem->GetScalarPointer(i, j, k));
    return imagem->GetScalarComponentAsDouble(i, j, k, 0);
}

bool gravarValorVoxel(vtkImageData* imagem, int i, int j, int k, double valor)
{
    if (!dentro(imagem, i, j, k))
        return false;
    // Clamping keeps the conversion in range: 70000 written to a signed 16-bit image is stored as
    // 32767. A NaN ends up as the type's minimum, since std::max keeps its first argument when the
    // comparison fails.
    const double minimo = imagem->GetScalarTypeMin(), maximo = imagem->GetScalarTypeMax();
    imagem->SetScalarComponentFromDouble(i, j, k, 0, std::min(maximo, std::max(minimo, valor)));
    return true;
}

double mediaVizinhanca(vtkImageData* imagem, int i, int j, int k)
{
    // One NaN neighbour makes the whole sum NaN, which is how a voxel on the image border yields
    // no mean.
    double soma = 0;
    for (int dk = -1; dk <= 1; ++dk)
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
                soma += lerValorVoxel(imagem, i + di, j + dj, k + dk);
    return soma / 27.0;
}

bool voxelNaFaixa(double x, double y, double z, vtkImageData* faixa, vtkImageData* atual, double inferior,
                  double superior)
{
    const int i = truncar(x), j = truncar(y), k = truncar(z);
    if (!dentro(faixa, i, j, k))
        return false;
    const double v = lerValorVoxel(atual, i, j, k);
    return v >= inferior && v <= superior; // false for NaN
}

double mediaCaixa(int x0, int x1, int y0, int y1, int z0, int z1, vtkImageData* imagem)
{
    double soma = 0;
    long long n = 0;
    if (!imagem)
        return std::numeric_limits<double>::quiet_NaN();
    const int* e = imagem->GetExtent();
    // Clipping to the extent keeps a huge box cheap; a box wholly outside runs no iteration and
    // leaves n at 0.
    for (int z = std::max(z0, e[4]); z <= std::min(z1, e[5]); ++z)
        for (int y = std::max(y0, e[2]); y <= std::min(y1, e[3]); ++y)
            for (int x = std::max(x0, e[0]); x <= std::min(x1, e[1]); ++x) {
                const double v = lerValorVoxel(imagem, x, y, z);
                if (std::isnan(v))
                    continue;
                soma += v;
                ++n;
            }
    return n ? soma / static_cast<double>(n) : std::numeric_limits<double>::quiet_NaN();
}

void segmentarAoLongoDaCurva(int a, int b, const double s[3], const double o[3], vtkPath2* caminho, bool invertido,
                             vtkImageData* atual, vtkImageData* saida, double r, double t, ResultadoSegmentacao* R)
{
    if (!caminho || !atual || !saida || !R)
        return;
    const double inferior = r - t, superior = r + t;
    const double comprimento = caminho->GetLength();
    for (int d = a; d < b; ++d) {
        double q[3];
        // Slice a sits at arc 0. With 0.5 mm spacing, slice a + 10 takes the point at 5 mm, or at
        // 75 mm on an inverted path 80 mm long.
        const double arco = (d - a) * s[0];
        caminho->GetPointAt(invertido ? comprimento - arco : arco, q);
        // The box starts at +-22 mm across x and +-15 mm across y around the curve point.
        int x0 = truncar((q[0] - o[0] - 22) / s[0]), x1 = truncar((q[0] - o[0] + 22) / s[0]);
        int y0 = truncar((q[1] - o[1] - 15) / s[1]), y1 = truncar((q[1] - o[1] + 15) / s[1]);
        // Narrowed to the farthest in-band probe on each side (probes 1 mm apart, up to 21 mm
        // along x and 14 mm along y), so the box holds the band region around the curve and
        // not band voxels further away.
        const int ci = truncar((q[0] - o[0]) / s[0]), cj = truncar((q[1] - o[1]) / s[1]);
        // Without a hit on a side, that side stays at the curve's own voxel.
        int maisX = ci, menosX = ci, maisY = cj, menosY = cj;
        // A miss does not end the search, so the last hit wins: with 0.5 mm spacing and ci = 100,
        // hits at 1 to 5 mm and at 9 mm give maisX = 118.
        for (int h = 1; h <= 21; ++h) {
            const int ip = truncar((q[0] + h - o[0]) / s[0]), im = truncar((q[0] - h - o[0]) / s[0]);
            if (voxelNaFaixa(ip, cj, d, saida, atual, inferior, superior))
                maisX = ip;
            if (voxelNaFaixa(im, cj, d, saida, atual, inferior, superior))
                menosX = im;
        }
        for (int h = 1; h <= 14; ++h) {
            const int jp = truncar((q[1] + h - o[1]) / s[1]), jm = truncar((q[1] - h - o[1]) / s[1]);
            if (voxelNaFaixa(ci, jp, d, saida, atual, inferior, superior))
                maisY = jp;
            if (voxelNaFaixa(ci, jm, d, saida, atual, inferior, superior))
                menosY = jm;
        }
        x0 = std::max(x0, menosX);
        // The loops below exclude x1 and y1, hence the + 1 that keeps the farthest hit inside.
        x1 = std::min(x1, maisX + 1);
        y0 = std::max(y0, menosY);
        y1 = std::min(y1, maisY + 1);

        double contagem = 0;
        for (int l = y0; l < y1; ++l)
            for (int m = x0; m < x1; ++m)
                if (voxelNaFaixa(m, l, d, saida, atual, inferior, superior))
                    ++contagem;
        // Strict comparison, so the first of several equal slices is kept; a slice with no band
        // voxel counts as 0.
        if (R->menorContagem > contagem) {
            R->menorContagem = contagem;
            R->fatiaMenor = d;
        }
        if (contagem > R->maiorContagem)
            R->maiorContagem = contagem;
        // Needs the finished count, hence two passes: 350 voxels with the default offset all
        // receive 18350.
        const double codigo = std::trunc(contagem + R->deslocamento);
        for (int l = y0; l < y1; ++l)
            for (int m = x0; m < x1; ++m) {
                if (!voxelNaFaixa(m, l, d, saida, atual, inferior, superior))
                    continue;
                gravarValorVoxel(saida, m, l, d, codigo);
                R->volumeTotal += s[1] * s[0] * s[2];
                R->minX = std::min(R->minX, m);
                R->minY = std::min(R->minY, l);
                R->minZ = std::min(R->minZ, d);
                R->maxX = std::max(R->maxX, m);
                R->maxY = std::max(R->maxY, l);
                R->maxZ = std::max(R->maxZ, d);
            }
    }
}
