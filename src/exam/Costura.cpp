/*
 * Merges two volumes into one signed 16-bit grid. `costurarImagens` sizes the grid, works out
 * where each input lies in it and which one has priority, then starts eight threads running
 * `costurarFaixa`. The threads only read the inputs and write separate x ranges of the output, so
 * no lock is needed.
 */
#include "Costura.h"

#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// The value of an input at output point (x, y, z) shifted by its offset; null outside
// its extent.
const short* valorEm(vtkImageData* imagem, const int desloc[3], int x, int y, int z)
{
    int e[6];
    imagem->GetExtent(e);
    // Goes from output point to the input's own index, whose extent need not start at 0. With an x
    // extent of 10..19 and an offset of 5, x = 5 reads index 10, x = 14 reads 19, and x = 15 gives
    // null.
    const int i = x - desloc[0] + e[0], j = y - desloc[1] + e[2], k = z - desloc[2] + e[4];
    if (i < e[0] || i > e[1] || j < e[2] || j > e[3] || k < e[4] || k > e[5])
        return nullptr;
    return static_cast<const short*>(imagem->GetScalarPointer(i, j, k));
}

vtkSmartPointer<vtkImageData> comoShort(vtkImageData* imagem)
{
    auto copia = vtkSmartPointer<vtkImageData>::New();
    if (imagem->GetScalarType() == VTK_SHORT) {
        // The shallow copy shares its scalars with the caller's image, so the result must only be
        // read.
        copia->ShallowCopy(imagem);
        return copia;
    }
    auto cast = vtkSmartPointer<vtkImageCast>::New();
    cast->SetInputData(imagem);
    cast->SetOutputScalarTypeToShort();
    cast->Update();
    copia->DeepCopy(cast->GetOutput());
    return copia;
}

} // namespace

short valorCostura(const short* p, const short* s)
{
    // Air in the primary still counts when the secondary is missing: -1200 over null stays -1200,
    // but -1200 over -1100 gives -1100. The limit itself is not air, so -1000 wins over 300.
    if (p && (*p >= kArCostura || !s))
        return *p;
    if (s)
        return *s;
    return kVazioCostura;
}

void costurarFaixa(ArgumentosCostura a)
{
    const int ny = a.dimensoes[1], nz = a.dimensoes[2];
    for (int x = a.xInicial; x <= a.xFinal; ++x)
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z) {
                const short* p = valorEm(a.primaria, a.deslocamentoPrimaria, x, y, z);
                const short* s = valorEm(a.secundaria, a.deslocamentoSecundaria, x, y, z);
                *static_cast<short*>(a.saida->GetScalarPointer(x, y, z)) = valorCostura(p, s);
            }
}

std::pair<int, int> faixaCostura(int k, int nx)
{
    // The + 1 makes eight slabs cover nx despite the integer division. For nx = 100, w is 13 and
    // the last slab is 91..99; for nx = 8, w is 2 and slab 4 is 8..7, which is empty.
    const int w = nx / 8 + 1;
    return {k * w, std::min((k + 1) * w, nx) - 1};
}

void costurarImagens(vtkImageData* entradaA, const double l1[6], vtkImageData* entradaB, const double l2[6],
                     vtkImageData* saida)
{
    vtkSmartPointer<vtkImageData> a = comoShort(entradaA), b = comoShort(entradaB);
    double s1[3], s2[3];
    a->GetSpacing(s1);
    b->GetSpacing(s2);
    double minimo[3], maximo[3];
    int n[3];
    for (int i = 0; i < 3; ++i) {
        minimo[i] = std::min(l1[2 * i], l2[2 * i]);
        maximo[i] = std::max(l1[2 * i + 1], l2[2 * i + 1]);
        // Both ends are points, hence the + 1: bounds 0..30 at spacing 0.5 give 61.
        n[i] = static_cast<int>(maximo[i] / s1[i]) - static_cast<int>(minimo[i] / s1[i]) + 1;
    }
    saida->SetExtent(0, n[0] - 1, 0, n[1] - 1, 0, n[2] - 1);
    saida->SetSpacing(s1);
    saida->SetOrigin(0, 0, 0);
    saida->AllocateScalars(VTK_SHORT, 1);
    int oA[3], oB[3];
    for (int i = 0; i < 3; ++i) {
        // Offsets are whole steps and never negative, since `minimo` is the lower of both bounds:
        // 10 against 4 at spacing 0.5 gives 12.
        oA[i] = static_cast<int>((l1[2 * i] - minimo[i]) / s1[i]);
        oB[i] = static_cast<int>((l2[2 * i] - minimo[i]) / s2[i]);
    }
    ArgumentosCostura base;
    base.saida = saida;
    std::copy(n, n + 3, base.dimensoes);
    // The volume that starts higher in z becomes the primary; on a tie it is B.
    if (oB[2] < oA[2]) {
        base.primaria = a;
        base.secundaria = b;
        std::copy(oA, oA + 3, base.deslocamentoPrimaria);
        std::copy(oB, oB + 3, base.deslocamentoSecundaria);
    } else {
        base.primaria = b;
        base.secundaria = a;
        std::copy(oB, oB + 3, base.deslocamentoPrimaria);
        std::copy(oA, oA + 3, base.deslocamentoSecundaria);
    }
    std::vector<std::thread> threads;
    for (int k = 0; k < 8; ++k) {
        ArgumentosCostura arg = base;
        std::tie(arg.xInicial, arg.xFinal) = faixaCostura(k, n[0]);
        threads.emplace_back(costurarFaixa, arg);
    }
    // The arguments carry raw pointers to `a` and `b`, so the threads must end before those are
    // released.
    for (std::thread& t : threads)
        t.join();
    saida->Modified();
}
