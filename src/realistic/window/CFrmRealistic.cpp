/*
 * Passes the study's volume from the main window to the path tracer. A button press picks either
 * the whole displayed volume or its extracted crop, and the window pointer that comes back is kept
 * so that later camera drags can be forwarded through it. Until the first hand-over that pointer
 * is null and drags change nothing.
 */
#include "CFrmRealistic.h"

#include "CControleExame.h"
#include "CMainWindow.h"
#include "CParametros.h"
#include "views/ModoAbertura.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartVolumeMapper.h>

CFrmRealistic::CFrmRealistic()
{
    for (QWidget* botao : {botaoRealistic, botaoRealistic2}) {
        if (!botao)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(botao))
            connect(b, &QAbstractButton::pressed, this, &CFrmRealistic::btnRealistic_Click);
        botao->show();
    }
}

// The path-tracer window is a child of this window: Qt deletes it with us.
CFrmRealistic::~CFrmRealistic() = default;

void CFrmRealistic::atualizaCameraRealistic()
{
    if (RealisticWindow)
        RealisticWindow->atualizarCams();
}

bool CFrmRealistic::entregaRecorte(CControleExame* exame)
{
    // The crop flag comes from the exam passed in, the slab axis from the current exam in
    // CParametros. With cropping off and eixoFatia at 2, the result is still true.
    const bool recortado = exame && exame->mapperVolume && exame->mapperVolume->GetCropping();
    CControleExame* atual = CParametros::getInstancia()->controleExame;
    const int eixo = atual ? atual->eixoFatia : 0;
    return recortado || eixo != 0;
}

void CFrmRealistic::btnRealistic_Click()
{
    CControleExame* exame = controleExame;
    if (!exame || exame->modoAbertura != ModoAbertura::Volume)
        return;
    if (!entregaRecorte(exame)) {
        vtkImageData* volume = exame->getVolumeExibido();
        if (volume)
            abrirRealistic(volume);
        return;
    }
    vtkNew<vtkImageData> recorte;
    CControleExame::extrairVolumeRecortado(exame, 0, recorte);
    // A crop box that leaves no points opens nothing, so a running render goes on.
    if (recorte->GetNumberOfPoints() > 0)
        abrirRealistic(recorte);
}

void CFrmRealistic::abrirRealistic(vtkImageData* volume)
{
    const QString pasta = controleExame ? controleExame->pastaProjeto : QString();
    RealisticWindow = AbrirRealistic(this, volume, pasta);
}
