/*
 * Lays out three render widgets side by side and, when a study image is open, fills each with a
 * slab of that image cut along its own axis.
 */
#include "CFatiarDicom.h"

#include "CControleExame.h"
#include "PaineisCranio.h"
#include "panes/CCranio.h"

#include <QDialog>
#include <QVTKOpenGLNativeWidget.h>

CFatiarDicom::CFatiarDicom(const QString& titulo, QWidget* pai, int) : CGUIGrid(titulo, pai)
{
    prepararDialogoPaineis(dialogo, QStringLiteral("Slice View"), QStringLiteral("sliceview"));

    QVTKOpenGLNativeWidget* widgets[3];
    for (auto*& w : widgets)
        w = new QVTKOpenGLNativeWidget();
    adicionarLinha3(widgets[0], widgets[1], widgets[2]);

    CControleExame* exame = CControleExame::atual();
    vtkImageData* imagem = exame ? exame->getImagemAtual() : nullptr;
    // Without an image the window still opens, with its three widgets left empty.
    if (!imagem)
        return;
    auto* paineis = new PaineisCranio(dialogo);
    // Each camera letter is paired with the axis its slab cuts, so the slab is seen face on.
    const struct
    {
        char vista;
        int eixo;
    } placas[3] = {{'L', 1}, {'A', 2}, {'I', 3}};
    for (int i = 0; i < 3; ++i) {
        CCranio* painel = paineis->criar(widgets[i], imagem);
        painel->posicionarCamera(placas[i].vista);
        painel->fatiar(placas[i].eixo);
    }
}
