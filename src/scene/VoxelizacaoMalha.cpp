/*
 * Turns a mesh into a volume by filling a grid with the inside value and letting a stencil
 * overwrite whatever lies outside the surface. The grid size comes from the mesh bounds and is
 * checked against free memory before allocation.
 */
#include "VoxelizacaoMalha.h"

#include "LimitesLeitura.h"

#include <cmath>
#include <vtkImageData.h>
#include <vtkImageStencil.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>

namespace
{
constexpr double ESPACAMENTO = 0.1;
constexpr double DENTRO = 2555.0;
constexpr double FORA = -1024.0;
} // namespace

vtkSmartPointer<vtkImageData> voxelizarMalha(vtkPolyData* malha, int tipoEscalar, QString* erro)
{
    if (!malha || malha->GetNumberOfPoints() == 0) {
        if (erro)
            *erro = QStringLiteral("empty mesh");
        return nullptr;
    }
    double b[6];
    malha->GetBounds(b);
    int d[3];
    for (int i = 0; i < 3; ++i) {
        const double n = std::ceil((b[2 * i + 1] - b[2 * i]) / ESPACAMENTO);
        // An extent of 12.34 mm needs 124 voxels, and a flat axis still gets one. A huge or NaN
        // extent becomes -1, which produtoSeguro passes on and excedeMemoria refuses.
        d[i] = n >= 1.0 && n < 1e6 ? static_cast<int>(n) : (n < 1.0 ? 1 : -1);
    }
    // Never allocated: it only tells the byte size of the scalar type.
    vtkNew<vtkImageData> prova;
    prova->SetScalarType(tipoEscalar, prova->GetInformation());
    const qint64 bytes = produtoSeguro({d[0], d[1], d[2], prova->GetScalarSize()});
    const QString excesso = excedeMemoria(bytes);
    if (!excesso.isEmpty()) {
        if (erro)
            *erro = excesso;
        return nullptr;
    }
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    imagem->SetExtent(0, d[0] - 1, 0, d[1] - 1, 0, d[2] - 1);
    imagem->SetSpacing(ESPACAMENTO, ESPACAMENTO, ESPACAMENTO);
    // Half a voxel in from the bounds, so that the first voxel's outer face lies on them.
    imagem->SetOrigin(b[0] + ESPACAMENTO / 2, b[2] + ESPACAMENTO / 2, b[4] + ESPACAMENTO / 2);
    imagem->AllocateScalars(tipoEscalar, 1);
    vtkDataArray* escalares = imagem->GetPointData()->GetScalars();
    escalares->Fill(DENTRO);

    vtkNew<vtkPolyDataToImageStencil> estencil;
    estencil->SetInputData(malha);
    // The stencil must share the image's origin, spacing and extent, or its spans would mark other
    // voxels.
    estencil->SetOutputOrigin(imagem->GetOrigin());
    estencil->SetOutputSpacing(imagem->GetSpacing());
    estencil->SetOutputWholeExtent(imagem->GetExtent());
    estencil->Update();
    vtkNew<vtkImageStencil> recorte;
    recorte->SetInputData(imagem);
    recorte->SetStencilConnection(estencil->GetOutputPort());
    recorte->ReverseStencilOff();
    recorte->SetBackgroundValue(FORA);
    recorte->Update();
    auto saida = vtkSmartPointer<vtkImageData>::New();
    // The copy gives the caller data independent of the filter's output.
    saida->DeepCopy(recorte->GetOutput());
    return saida;
}
