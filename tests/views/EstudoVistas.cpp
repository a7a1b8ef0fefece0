#include "EstudoVistas.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cstdlib>

vtkSmartPointer<vtkRenderWindow> janelaForaDaTela(int largura, int altura)
{
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetOffScreenRendering(1);
    j->SetSize(largura, altura);
    return j;
}

Figura analisar(vtkRenderWindow* janela)
{
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->Update();
    vtkImageData* img = captura->GetOutput();
    int dims[3];
    img->GetDimensions(dims);
    auto* px = static_cast<unsigned char*>(img->GetScalarPointer());
    const int n = dims[0] * dims[1];
    const int canto[3] = {px[0], px[1], px[2]};
    int diferentes = 0, minimo = 255 * 3, maximo = 0;
    for (int i = 0; i < n; ++i)
    {
        const int r = px[3 * i], g = px[3 * i + 1], b = px[3 * i + 2];
        if (std::abs(r - canto[0]) + std::abs(g - canto[1]) + std::abs(b - canto[2]) > 12)
            ++diferentes;
        minimo = std::min(minimo, r + g + b);
        maximo = std::max(maximo, r + g + b);
    }
    return {double(diferentes) / n, (maximo - minimo) / 3};
}

void EstudoVistas::SetUp()
{
    estudo = std::make_unique<FakeControleVistas>(criarVolumeCT(80, 64, 48));
    estudo->tornarAtual();
    conjunto = estudo->conjuntoCortes();
}

void EstudoVistas::TearDown()
{
    estudo.reset();
}

void EstudoVistas::criarMpr()
{
    for (int i = 0; i < 3; ++i)
    {
        janelas[i] = janelaForaDaTela();
        conjunto->criarCorte(janelas[i], i + 1);
    }
}
