// A picture element shown in two render windows: the element's image actor in one, the actor
// made for another window in the other.
#include "AtorOutraJanela.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <array>

namespace {

// A 40 x 30 RGB picture: the left half `esquerda`, the right half `direita`.
vtkSmartPointer<vtkImageData> figura(std::array<unsigned char, 3> esquerda, std::array<unsigned char, 3> direita)
{
    auto f = vtkSmartPointer<vtkImageData>::New();
    f->SetDimensions(40, 30, 1);
    f->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            auto* p = static_cast<unsigned char*>(f->GetScalarPointer(x, y, 0));
            const auto& c = x < 20 ? esquerda : direita;
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    return f;
}

// A window of its own that shows `ator` filling most of it.
struct Janela
{
    vtkNew<vtkRenderWindow> janela;
    vtkNew<vtkRenderer> ren;

    explicit Janela(vtkProp* ator)
    {
        janela->SetOffScreenRendering(1);
        janela->SetSize(120, 90);
        janela->AddRenderer(ren);
        ren->AddViewProp(ator);
        ren->GetActiveCamera()->ParallelProjectionOn();
        ren->ResetCamera();
        ren->GetActiveCamera()->SetParallelScale(16);
    }
    // The colour drawn at a quarter (left) or three quarters (right) of the width, half height.
    std::array<int, 3> cor(bool direita)
    {
        vtkNew<vtkUnsignedCharArray> pixels;
        const int x = direita ? 90 : 30, y = 45;
        janela->GetPixelData(x, y, x, y, 0, pixels);
        return {pixels->GetValue(0), pixels->GetValue(1), pixels->GetValue(2)};
    }
};

} // namespace

TEST(AtorOutraJanela, FiguraDesenhadaEmDuasJanelasApareceNasDuasESegueOElemento)
{
    vtkNew<vtkImageActor> original;
    original->GetMapper()->SetInputData(figura({220, 30, 30}, {30, 200, 40}));
    const vtkSmartPointer<vtkImageActor> copia = atorParaOutraJanela(original.Get());
    Janela a(original), b(copia);

    // Each window draws in turn, twice: both keep the picture.
    const std::array<int, 3> vermelho = {220, 30, 30}, verde = {30, 200, 40}, preto = {0, 0, 0};
    for (int vez = 0; vez < 2; ++vez) {
        a.janela->Render();
        b.janela->Render();
        EXPECT_EQ(b.cor(false), vermelho) << vez;
        EXPECT_EQ(b.cor(true), verde) << vez;
        a.janela->Render();
        EXPECT_EQ(a.cor(false), vermelho) << vez;
        EXPECT_EQ(a.cor(true), verde) << vez;
    }

    // A new picture, a hidden element and a move follow into the other window.
    original->GetMapper()->SetInputData(figura({30, 40, 210}, {230, 220, 40}));
    b.janela->Render();
    EXPECT_EQ(b.cor(false), (std::array<int, 3>{30, 40, 210}));
    original->SetVisibility(0);
    b.janela->Render();
    EXPECT_EQ(b.cor(false), preto);
    EXPECT_EQ(b.cor(true), preto);
    original->SetVisibility(1);
    original->SetPosition(20, 0, 0);   // the left half moves where the right one was
    b.janela->Render();
    EXPECT_EQ(b.cor(true), (std::array<int, 3>{30, 40, 210}));

    // A move made in the other window moves the element.
    copia->SetPosition(0, 0, 0);
    EXPECT_EQ(original->GetPosition()[0], 0.0);
}
