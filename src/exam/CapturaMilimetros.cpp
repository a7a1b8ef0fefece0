/*
 * Captures a render window at a size given in millimetres, as a picture or as a movie when the
 * name ends in ".avi". `exportarTamanhoReal` only derives the size and the framing limits from a
 * crop box; `capturarJanelaEmMilimetros` does the work on a copy of the camera. The order of its
 * steps matters: the window is resized before the camera is framed, and the parallel scale is set
 * after `ResetCamera`, which would overwrite it.
 */
#include "CapturaMilimetros.h"

#include "CControleExame.h"
#include "vuxVideo.h"
#include "app/CParametros.h"
#include "app/IEventListener.h"
#include "scene/CCaixaRecorte.h"
#include "views/CapturaImagem.h"

#include <QString>
#include <cmath>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

void exportarTamanhoReal(const char* arquivo, int k, vtkRenderWindow* janela, vtkRenderer* renderer,
                         const CCaixaRecorte* caixa, int quantidade, double raio)
{
    if (!caixa)
        return;
    // The box's y size is also the margin around x and y. With x 0..40, y 0..30, z 0..10 and k = 2
    // the picture is 80 mm wide and 60 mm high, and the limits are x -30..70, y -30..60, z 0..10.
    const double c = caixa->y2 - caixa->y1;
    double largura = (caixa->x2 - caixa->x1) * k;
    if (largura == 0.0)
        largura = (caixa->z2 - caixa->z1) * k;
    const double limites[6] = {caixa->x1 - c, caixa->x2 + c, caixa->y1 - c, caixa->y2 + c, caixa->z1, caixa->z2};
    capturarJanelaEmMilimetros(arquivo, k, janela, renderer, quantidade, raio, c * k, largura, limites);
}

void capturarJanelaEmMilimetros(const char* arquivo, int k, vtkRenderWindow* janela, vtkRenderer* renderer,
                                int quantidade, double raio, double alturaMm, double larguraMm,
                                const double* limites)
{
    if (!janela || !renderer || k == 0)
        return;
    vtkSmartPointer<vtkCamera> guardada = renderer->GetActiveCamera();
    vtkNew<vtkCamera> copia;
    copia->DeepCopy(guardada);
    renderer->SetActiveCamera(copia);

    const int w0 = janela->GetSize()[0], h0 = janela->GetSize()[1];
    // Millimetres to pixels at 96 per inch: 80 mm gives 302 and 60 mm gives 227.
    const int W = static_cast<int>(std::lround(larguraMm / 25.4 * 96.0));
    const int H = static_cast<int>(std::lround(alturaMm / 25.4 * 96.0));
    if (W < 1 || H < 1) {
        CControleExame* exame = CControleExame::atual();
        if (IEventListener* ouvinte = exame ? exame->ouvinte : nullptr)
            ouvinte->showMessage(textoIdioma(QStringLiteral("Erro de Crop!"), QStringLiteral("Cropping error!")),
                                 QStringLiteral("msg.erroCrop"), QString());
        return;
    }
    janela->SetSize(W, H);
    if (limites) {
        // Only the clipping range gets the extra 3000 on both z sides, so that props beyond the
        // limits are not cut away; the framing keeps the limits themselves.
        const double b[6] = {limites[0], limites[1], limites[2], limites[3], limites[4] - 3000.0,
                             limites[5] + 3000.0};
        renderer->ResetCamera(limites[0], limites[1], limites[2], limites[3], limites[4], limites[5]);
        renderer->ResetCameraClippingRange(b[0], b[1], b[2], b[3], b[4], b[5]);
    } else {
        renderer->ResetCamera();
        renderer->ResetCameraClippingRange();
    }
    // The parallel scale is half the visible height in world units. `alturaMm` already holds the
    // factor k, so 60 mm with k = 2 gives 15, which shows 30 mm.
    copia->SetParallelScale(alturaMm / (k * 2.0));

    const QString nome = QString::fromLocal8Bit(arquivo ? arquivo : "");
    bool gravada = false;
    if (nome.toLower().endsWith(QLatin1String(".avi"))) {
        // A movie of the cross-sections walking their range; no picture.
        vuxVideo video;
        video.SetFileName(arquivo);
        video.SetRenderWindow(janela);
        video.SetFrameRate(20);
        video.SetFrameCount(92);
        video.SetAxis(0);
        video.SetAngle(180);
        if (!video.UpdateCortes())
            gravarLog(QStringLiteral("Cross-section video not recorded: %1 (%2)").arg(nome, video.erro));
    } else {
        vtkNew<vtkRenderLargeImage> grande;
        grande->SetInput(renderer);
        grande->SetMagnification(1);
        grande->Update();
        // The higher density undoes the enlargement: 302 pixels at 192 per inch print about 40 mm
        // wide, the box's own size.
        gravada = salvarCaptura(grande->GetOutput(), arquivo, k * 96, quantidadeNitidezCaptura(k, quantidade), raio);
    }

    janela->SetSize(w0, h0);
    renderer->SetActiveCamera(guardada);
    // `gravada` stays false on the movie path, so it must not be reported there; a failed movie is
    // only logged.
    if (!nome.toLower().endsWith(QLatin1String(".avi")))
        concluirImagem(gravada, nome);
    janela->Render();
}
