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

#include <algorithm>
#include <cstdlib>

// What a window's last picture shows: the share of pixels unlike the corner pixel and the
// spread of the grey level (max - min).
struct Figura
{
    double fracaoDiferente = 0;
    int amplitude = 0;
};

inline Figura analisar(vtkRenderWindow* janela)
{
    vtkSmartPointer<vtkImageData> img = capturarJanelaRgb(janela);
    int d[3];
    img->GetDimensions(d);
    auto* px = static_cast<unsigned char*>(img->GetScalarPointer());
    const int n = d[0] * d[1];
    int diferentes = 0, minimo = 765, maximo = 0;
    for (int i = 0; i < n; ++i) {
        const int r = px[3 * i], g = px[3 * i + 1], b = px[3 * i + 2];
        if (std::abs(r - px[0]) + std::abs(g - px[1]) + std::abs(b - px[2]) > 12)
            ++diferentes;
        minimo = std::min(minimo, r + g + b);
        maximo = std::max(maximo, r + g + b);
    }
    return {n ? double(diferentes) / n : 0.0, (maximo - minimo) / 3};
}
