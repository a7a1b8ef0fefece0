/*
 * Copies volumes between ITK and VTK in both directions. Each function sets the geometry first,
 * then allocates, then fills the voxels in one linear run, with the scalar type resolved by
 * vtkTemplateMacro. The destination belongs to the caller and loses its former content.
 */
#include "PonteItkVtk.h"

#include <itkImage.h>

#include <algorithm>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkPointData.h>
#include <vtkType.h>

namespace {

template <typename T>
void castarDeFloat(const float* origem, T* destino, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        destino[i] = static_cast<T>(origem[i]);
}

} // namespace

void itkParaVtk(vtkImageData* destino, int tipoVtk, ImagemItkFloat3d* imagem)
{
    if (!destino)
        return;
    // Cleared before the image is tested, so a null image leaves an empty destination instead of
    // the old volume.
    destino->Initialize();
    if (!imagem)
        return;
    const auto regiao = imagem->GetBufferedRegion();
    const auto indice = regiao.GetIndex();
    const auto tamanho = regiao.GetSize();
    // VTK extents include their last index: ITK index 0 with size 512 becomes 0..511. A region
    // that does not start at 0 keeps its offset, so the origin can be copied unchanged.
    destino->SetExtent(int(indice[0]), int(indice[0] + tamanho[0]) - 1, int(indice[1]),
                       int(indice[1] + tamanho[1]) - 1, int(indice[2]), int(indice[2] + tamanho[2]) - 1);
    const auto esp = imagem->GetSpacing();
    const auto ori = imagem->GetOrigin();
    destino->SetSpacing(esp[0], esp[1], esp[2]);
    destino->SetOrigin(ori[0], ori[1], ori[2]);
    const auto& dir = imagem->GetDirection();
    double direcao[9];
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            direcao[l * 3 + c] = dir(l, c);
    destino->SetDirectionMatrix(direcao);
    // Allocation takes its size from the extent, so it has to follow SetExtent.
    destino->AllocateScalars(tipoVtk, 1);
    const size_t n = size_t(tamanho[0]) * tamanho[1] * tamanho[2];
    const float* origem = imagem->GetBufferPointer();
    void* saida = destino->GetScalarPointer();
    switch (tipoVtk) {
        // The cast truncates towards zero without rounding: -999.7 becomes -999 in a short volume.
        vtkTemplateMacro(castarDeFloat(origem, static_cast<VTK_TT*>(saida), n));
    }
}

void vtkParaItk(vtkImageData* origem, ImagemItkFloat3d* destino)
{
    if (!origem || !destino)
        return;
    int ext[6];
    origem->GetExtent(ext);
    ImagemItkFloat3d::IndexType indice;
    ImagemItkFloat3d::SizeType tamanho;
    for (int i = 0; i < 3; ++i) {
        indice[i] = ext[2 * i];
        // An empty VTK extent has its maximum below its minimum; ITK sizes are unsigned, so that
        // case is turned into 0 explicitly.
        tamanho[i] = ext[2 * i + 1] >= ext[2 * i] ? ext[2 * i + 1] - ext[2 * i] + 1 : 0;
    }
    destino->SetRegions(ImagemItkFloat3d::RegionType(indice, tamanho));
    const double* esp = origem->GetSpacing();
    const double* ori = origem->GetOrigin();
    destino->SetSpacing(esp);
    destino->SetOrigin(ori);
    ImagemItkFloat3d::DirectionType direcao;
    vtkMatrix3x3* m = origem->GetDirectionMatrix();
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            direcao(l, c) = m->GetElement(l, c);
    destino->SetDirection(direcao);
    destino->Allocate();
    vtkDataArray* escalares = origem->GetPointData() ? origem->GetPointData()->GetScalars() : nullptr;
    const size_t n = size_t(tamanho[0]) * tamanho[1] * tamanho[2];
    float* saida = destino->GetBufferPointer();
    // Allocate does not clear the buffer, so without enough scalars the image is zeroed.
    if (!escalares || size_t(escalares->GetNumberOfTuples()) < n) {
        std::fill(saida, saida + n, 0.0f);
        return;
    }
    // Scalars are interleaved, so the component count is the stride: with 3 components, voxel 2 is
    // read from p[6].
    const int componentes = escalares->GetNumberOfComponents();
    void* dados = escalares->GetVoidPointer(0);
    switch (escalares->GetDataType()) {
        vtkTemplateMacro({
            const auto* p = static_cast<const VTK_TT*>(dados);
            for (size_t i = 0; i < n; ++i)
                saida[i] = static_cast<float>(p[i * size_t(componentes)]);
        });
    }
}
