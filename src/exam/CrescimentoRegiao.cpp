#include "CrescimentoRegiao.h"

#include "PonteItkVtk.h"

#include <itkConnectedThresholdImageFilter.h>
#include <itkImage.h>
#include <vtkImageData.h>

void crescimentoRegiao(vtkImageData* entrada, vtkImageData* saida, double x, double y, double z)
{
    if (!entrada || !saida)
        return;
    auto imagem = ImagemItkFloat3d::New();
    vtkParaItk(entrada, imagem);
    using Filtro = itk::ConnectedThresholdImageFilter<ImagemItkFloat3d, ImagemItkFloat3d>;
    auto filtro = Filtro::New();
    filtro->SetInput(imagem);
    filtro->SetLower(-1024);
    filtro->SetUpper(-999);
    filtro->SetReplaceValue(-200);
    // The index is taken from the VTK extent, which the bridge keeps as the ITK region.
    ImagemItkFloat3d::IndexType semente;
    semente[0] = static_cast<long>(x);
    semente[1] = static_cast<long>(y);
    semente[2] = static_cast<long>(z);
    // A seed outside the image would make ITK throw; the region is then empty.
    if (imagem->GetLargestPossibleRegion().IsInside(semente))
        filtro->AddSeed(semente);
    filtro->Update();
    itkParaVtk(saida, entrada->GetScalarType(), filtro->GetOutput());
}
