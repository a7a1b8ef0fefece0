// Renders a generated CT-like volume in the 3-D view and the three MPR views off screen and
// checks that each picture shows the volume: neither blank nor uniform.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "EstudoVistas.h"

#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

using Renderizacao = EstudoVistas;

TEST_F(Renderizacao, VolumeShowsInThe3dViewAndTheThreeSliceViews)
{
    CVolume3d* v = estudo->volume3d();
    auto janela3d = janelaForaDaTela(240, 240);
    v->janela = janela3d;
    v->configurarFundo();
    // Bone white and opaque, soft tissue faint.
    vtkNew<vtkColorTransferFunction> cor;
    cor->AddRGBPoint(0, 0, 0, 0);
    cor->AddRGBPoint(1000, 0.8, 0.5, 0.4);
    cor->AddRGBPoint(2500, 1, 1, 0.9);
    vtkNew<vtkPiecewiseFunction> opacidade;
    opacidade->AddPoint(0, 0);
    opacidade->AddPoint(900, 0.02);
    opacidade->AddPoint(2000, 0.6);
    opacidade->AddPoint(3500, 0.9);
    vtkNew<vtkVolumeProperty> propriedade;
    propriedade->SetColor(cor);
    propriedade->SetScalarOpacity(opacidade);
    propriedade->SetInterpolationTypeToLinear();
    estudo->volume_->SetProperty(propriedade);
    v->renderer->AddViewProp(estudo->volume_);
    v->posicionarCamera('A', true);

    criarMpr();
    conjunto->renderizarTodos();

    // The 3-D view against the same view without the volume (its background is a gradient): the
    // opaque bone, a small core of the volume, shows.
    EXPECT_GT(compararSemObjeto(janela3d, estudo->volume_).fracao, 0.01) << "3-D view";
    const char* nomes[3] = {"coronal", "sagittal", "axial"};
    for (int i = 0; i < 3; ++i)
    {
        const Figura f = analisar(janelas[i]);
        EXPECT_GT(f.fracaoDiferente, 0.1) << nomes[i];
        EXPECT_GT(f.amplitude, 60) << nomes[i];
    }
}
