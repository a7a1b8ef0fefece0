#pragma once
// The picture a render window shows, read back as 8-bit RGB from its back buffer (header
// only: the support library itself does not link VTK, the test executables that use this do).
// VTK's buffer is the scene the program (or the test, where it renders) drew, not what the
// display shows: a pane whose widget never paints has the scene here and black on the screen.
// A test that reads only these judges the scene; the screen wait (EsperaTela.h, aguardarTela)
// judges the display, from the X server's pixels.
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkProp.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

// `redesenhar` false reads the picture the window drew last, as the program left it; true
// draws the window again first.
inline vtkSmartPointer<vtkImageData> capturarJanelaRgb(vtkRenderWindow* janela, bool redesenhar = true)
{
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->SetShouldRerender(redesenhar);
    captura->Update();
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    imagem->DeepCopy(captura->GetOutput());
    return imagem;
}

#include <algorithm>
#include <cstdlib>

// What a window's last picture shows: the share of pixels unlike the corner pixel and the
// spread of the grey level (max - min). Only for panes of a flat background (the slice panes):
// on a gradient, as the 3-D pane's, the background alone differs from its corner; there
// compare with the view without the object (`compararSemObjeto`).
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

// The grey (mean of r, g, b) of a picture's pixel, clamped into it; (0, 0) is the bottom left.
inline int cinzaEm(vtkImageData* img, int x, int y)
{
    int d[3];
    img->GetDimensions(d);
    const auto* c = static_cast<unsigned char*>(img->GetScalarPointer(std::clamp(x, 0, d[0] - 1), std::clamp(y, 0, d[1] - 1), 0));
    return (c[0] + c[1] + c[2]) / 3;
}

// What an object adds to a window's picture: the picture the window drew last (`com`), and the
// same view drawn again with the object hidden (`sem`); `fracao` is the share of pixels whose
// colour differs between them by more than 24 (of 3 x 255), `largura` and `altura` the shares of
// the picture's width and height that those pixels span. The object is shown again and the
// window drawn with it afterwards.
struct ParteDoObjeto
{
    vtkSmartPointer<vtkImageData> com, sem;
    double fracao = 0, largura = 0, altura = 0;
};

inline ParteDoObjeto compararSemObjeto(vtkRenderWindow* janela, vtkProp* objeto)
{
    ParteDoObjeto parte;
    parte.com = capturarJanelaRgb(janela, false);
    const int visivel = objeto->GetVisibility();
    objeto->VisibilityOff();
    parte.sem = capturarJanelaRgb(janela, true);
    objeto->SetVisibility(visivel);
    janela->Render();
    int d[3], e[3];
    parte.com->GetDimensions(d);
    parte.sem->GetDimensions(e);
    if (d[0] != e[0] || d[1] != e[1])
        return parte;
    const auto* a = static_cast<unsigned char*>(parte.com->GetScalarPointer());
    const auto* b = static_cast<unsigned char*>(parte.sem->GetScalarPointer());
    const long n = long(d[0]) * d[1];
    long diferentes = 0;
    int x0 = d[0], x1 = -1, y0 = d[1], y1 = -1;
    for (long i = 0; i < n; ++i)
        if (std::abs(a[3 * i] - b[3 * i]) + std::abs(a[3 * i + 1] - b[3 * i + 1]) + std::abs(a[3 * i + 2] - b[3 * i + 2]) > 24) {
            ++diferentes;
            const int x = int(i % d[0]), y = int(i / d[0]);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    if (n) {
        parte.fracao = double(diferentes) / n;
        parte.largura = std::max(0, x1 - x0 + 1) / double(d[0]);
        parte.altura = std::max(0, y1 - y0 + 1) / double(d[1]);
    }
    return parte;
}
