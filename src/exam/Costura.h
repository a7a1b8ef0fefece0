// Stitching two volumes into one grid that covers both: each output point takes the
// primary volume's value unless it is air (below -1000) or missing, then the secondary's,
// else the empty value -1500. The grid is filled on eight threads, each a slab of x.
#pragma once

#include <utility>

class vtkImageData;

struct ArgumentosCostura
{
    vtkImageData* primaria = nullptr;
    vtkImageData* secundaria = nullptr;
    vtkImageData* saida = nullptr;       // signed 16-bit, extent (0..nx-1, 0..ny-1, 0..nz-1)
    int dimensoes[3] = {0, 0, 0};
    int deslocamentoPrimaria[3] = {0, 0, 0};
    int deslocamentoSecundaria[3] = {0, 0, 0};
    int xInicial = 0;
    int xFinal = -1;                     // inclusive
};

constexpr short kVazioCostura = -1500;
constexpr short kArCostura = -1000;

// The value of one output point from the primary's and the secondary's values (null when
// the point lies outside that volume).
short valorCostura(const short* primaria, const short* secundaria);

// Fills x from xInicial to xFinal of the output (both inputs signed 16-bit).
void costurarFaixa(ArgumentosCostura argumentos);

// The x range of thread k of eight for nx points: w = nx / 8 + 1, from k * w to
// min((k + 1) * w, nx) - 1 (empty when first > last).
std::pair<int, int> faixaCostura(int k, int nx);

// The stitching of two volumes placed by their bounds (VTK order) and spacings, as the
// exam controller does it: both cast to signed 16-bit, a new output with spacing s1 and
// origin (0, 0, 0). The secondary becomes the primary unless its z offset is below A's.
void costurarImagens(vtkImageData* a, const double limitesA[6], vtkImageData* b, const double limitesB[6],
                     vtkImageData* saida);
