/*
 * Builds the 3-D volume pane on demand and cuts it to a thin slab on request. montar creates the
 * mapper and volume the first time an image is present and afterwards only swaps the image; the
 * other methods work on those two objects and do nothing, or return null, before that. fatiar
 * reads the slice cursor once per call, so it must be called again for the slab to follow the
 * cursor.
 */
#include "CCranio.h"
#include "MapperVolumePlataforma.h"

#include "CControleExame.h"
#include "views/CConjuntoCortes.h"
#include "views/FuncoesTransferenciaPadrao.h"
#include "views/ModoAbertura.h"

#include <vtkImageData.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <cmath>

CCranio::CCranio() = default;
CCranio::~CCranio() = default;

void CCranio::montar()
{
    // Without an image alterado stays set, so a later call can still build.
    if (!alterado || !imagem)
        return;
    CJanela::montar();
    if (!mapper) {
        mapper = vtkSmartPointer<MapperVolumePlataforma>::New();
        mapper->SetInputData(imagem);
        volume = vtkSmartPointer<vtkVolume>::New();
        volume->SetMapper(mapper);
        renderizador->AddVolume(volume);
        aplicarFuncoesTransferenciaPadrao(volume);
        posicionarCamera('A');
        if (CControleExame* controle = CControleExame::atual()) {
            controle->volumesExtras.append(volume);
            controle->renderizadoresExtras.append(renderizador);
        }
    } else {
        mapper->SetInputData(imagem);
    }
    alterado = false;
}

void CCranio::fatiar(int eixo)
{
    if (!mapper)
        return;
    CControleExame* controle = CControleExame::atual();
    // Slice cursor: x of the sagittal, y of the coronal, z of the axial view.
    double cursor[3] = {0, 0, 0};
    if (controle && controle->conjuntoCortes && controle->modoAbertura == ModoAbertura::Volume)
        controle->conjuntoCortes->getPosicaoCortes(cursor);
    const double x = cursor[0], y = cursor[1], z = cursor[2];
    auto p1 = vtkSmartPointer<vtkPlane>::New();
    auto p2 = vtkSmartPointer<vtkPlane>::New();
    // Truncation goes toward zero: x = 10.6 gives planes at 9 and 11, x = 0.5 gives 0 and 1. A
    // clipping plane keeps the side its normal points to, so the opposed normals below keep what
    // lies between.
    p1->SetOrigin(std::trunc(x - 1), std::trunc(y - 1), std::trunc(z - 1));
    p2->SetOrigin(std::trunc(x + 1), std::trunc(y + 1), std::trunc(z + 1));
    switch (eixo) {
    case 1:
        p1->SetNormal(1, 0, 0);
        p2->SetNormal(-1, 0, 0);
        break;
    case 2:
        p1->SetNormal(0, 1, 0);
        p2->SetNormal(0, -1, 0);
        break;
    case 3:
        p1->SetNormal(0, 0, 1);
        p2->SetNormal(0, 0, -1);
        break;
    default:
        // Both planes keep z >= 0, so a volume lying wholly there shows uncut.
        p1->SetOrigin(0, 0, 0);
        p2->SetOrigin(0, 0, 0);
        p1->SetNormal(0, 0, 1);
        p2->SetNormal(0, 0, 1);
        break;
    }
    auto planos = vtkSmartPointer<vtkPlaneCollection>::New();
    planos->AddItem(p1);
    planos->AddItem(p2);
    mapper->SetClippingPlanes(planos);
}

void CCranio::ocultarVolume()
{
    if (volume)
        volume->VisibilityOff();
}

vtkSmartVolumeMapper* CCranio::getMapper() const
{
    return mapper;
}

vtkVolume* CCranio::getVolume() const
{
    return volume;
}
