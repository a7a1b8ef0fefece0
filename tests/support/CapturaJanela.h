#pragma once
// The picture a render window shows, read back as 8-bit RGB from its back buffer (header
// only: the support library itself does not link VTK, the test executables that use this do).
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

inline vtkSmartPointer<vtkImageData> capturarJanelaRgb(vtkRenderWindow* janela)
{
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->Update();
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    imagem->DeepCopy(captura->GetOutput());
    return imagem;
}
