/*
 * Turns the mouse and key events of the 3-D pane into camera moves, picks and calls to the open
 * study. The handlers ask for the exam controller afresh at each event, do their own part and
 * mostly hand the event on to the trackball base. Two flags link the mouse handlers: a press
 * clears the moved flag, a move sets it, and the right release reads it to tell a click from a
 * drag. An Alt+left press goes instead to the surface pick, where the current tool decides what
 * happens at the picked point.
 */
#include "CVolume3dInteractorStyle.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "IEventListener.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "persistence/CDesenho2d.h"
#include "persistence/Ferramenta.h"

#include <vtkAbstractPicker.h>
#include <vtkCamera.h>
#include <vtkObjectFactory.h>
#include <vtkPropPicker.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <algorithm>
#include <vtkNew.h>
#include <vtkVolume.h>
#include <vtkActor.h>
#include <vtkProp3D.h>

vtkStandardNewMacro(CVolume3dInteractorStyle);

namespace
{
// Null without an interactor or a render window, so callers test the result before they use it.
vtkRenderer* primeiroRenderer(vtkRenderWindowInteractor* i)
{
    vtkRenderWindow* janela = i ? i->GetRenderWindow() : nullptr;
    return janela ? janela->GetRenderers()->GetFirstRenderer() : nullptr;
}

vtkCamera* cameraAtiva(vtkRenderWindowInteractor* i)
{
    vtkRenderer* r = primeiroRenderer(i);
    return r ? r->GetActiveCamera() : nullptr;
}

// The set itself must not be null, which the callers check; a view it lacks is skipped.
void centralizarCortes(CConjuntoCortes* conjunto)
{
    for (CCorte2d* c : {conjunto->getCorteSagital(), conjunto->getCorteCoronal(), conjunto->getCorteAxial()})
        if (c)
            c->centralizarNoCursor();
}
} // namespace

void CVolume3dInteractorStyle::OnChar()
{
    const char tecla = Interactor ? Interactor->GetKeyCode() : 0;
    if (tecla == 'R' || tecla == 'r') {
        // The trackball's own reset would undo the study's parallel scale.
        if (CControleExame* e = CControleExame::atual()) {
            if (e->volume3d)
                e->volume3d->ajustarEscalaParalela();
            e->renderizar3d();
        }
        // Returns even when no study is open, so the base's reset does not run for this key.
        return;
    }
    vtkInteractorStyleTrackballCamera::OnChar();
}

void CVolume3dInteractorStyle::OnKeyPress()
{
    CControleExame* e = CControleExame::atual();
    const char* s = Interactor ? Interactor->GetKeySym() : nullptr;
    const QString tecla = QString::fromLatin1(s ? s : "");
    if (e && e->volume3d) {
        CVolume3d* v = e->volume3d;
        if (tecla.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
            if (e->ouvinte)
                e->ouvinte->salvarImagemAtual(0);
        } else if (tecla == QLatin1String("Up") || tecla == QLatin1String("Down")) {
            // The step is taken from the current position: at 3.0, Up asks for 3.2 and Down for
            // 2.8. The return keeps the arrow keys from the base style.
            v->posicionarEndoscopia(v->posicaoEndoscopia + (tecla == QLatin1String("Up") ? 0.2 : -0.2));
            return;
        } else if (tecla.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0) {
            e->ativarEndoscopia();
        } else if (tecla.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) {
            if (vtkCamera* camera = cameraAtiva(Interactor))
                camera->SetParallelProjection(!camera->GetParallelProjection());
            return;
        } else if (tecla.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0) {
            if (e->conjuntoCortes)
                centralizarCortes(e->conjuntoCortes);
        } else if (tecla.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0) {
            // Z stores the parallel scale in the 3-D view and X puts it back: stored at 80 and
            // zoomed to 40, X returns to 80. Another Z overwrites the stored value.
            if (vtkCamera* camera = cameraAtiva(Interactor))
                v->escalaParalelaSalva = camera->GetParallelScale();
        } else if (tecla.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0) {
            if (vtkCamera* camera = cameraAtiva(Interactor))
                camera->SetParallelScale(v->escalaParalelaSalva);
            e->renderizar3d();
        }
    }
    // Stands outside the block above, so measurements can be deleted without a 3-D view.
    if (e && tecla == QLatin1String("Delete") && e->conjuntoCortes && e->conjuntoCortes->medidas) {
        e->conjuntoCortes->medidas->removerMedida(0);
        e->renderizar3d();
    }
    // Interactor needs no test of its own here: without one the key text is empty and the
    // comparison with m already fails.
    if (e && tecla.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0 && Interactor->GetControlKey() &&
        Interactor->GetShiftKey() && e->ouvinte)
        e->ouvinte->teclaVTK(77, 99);
    vtkInteractorStyleTrackballCamera::OnKeyPress();
}

void CVolume3dInteractorStyle::OnMouseMove()
{
    moveuMouse = true;
    // The base moves the camera first, so the listener told below finds the new camera. It is told
    // only while a button is held, not on plain hovering.
    vtkInteractorStyleTrackballCamera::OnMouseMove();
    if (botaoPressionado)
        if (CControleExame* e = CControleExame::atual())
            if (e->ouvinte)
                e->ouvinte->atualizaCameraRealistic();
}

void CVolume3dInteractorStyle::OnLeftButtonDown()
{
    botaoPressionado = true;
    moveuMouse = false;
    // With Alt the base does not see the press, so no rotation starts while the point is being
    // marked.
    if (Interactor && Interactor->GetAltKey())
        marcarPontoVolume();
    else
        vtkInteractorStyleTrackballCamera::OnLeftButtonDown();
}

void CVolume3dInteractorStyle::OnLeftButtonUp()
{
    botaoPressionado = false;
    vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
}

void CVolume3dInteractorStyle::OnRightButtonDown()
{
    botaoPressionado = true;
    // Cleared at each press, so that at the release it says whether the mouse moved in between.
    moveuMouse = false;
    vtkInteractorStyleTrackballCamera::OnRightButtonDown();
}

void CVolume3dInteractorStyle::OnRightButtonUp()
{
    botaoPressionado = false;
    CControleExame* e = CControleExame::atual();
    if (!moveuMouse && Interactor && e && e->ouvinte) {
        // A click, not a dolly drag: the element under the mouse and the context menu.
        vtkNew<vtkPropPicker> seletor;
        const int* p = Interactor->GetEventPosition();
        vtkProp* prop = nullptr;
        if (vtkRenderer* r = primeiroRenderer(Interactor))
            if (seletor->PickProp(p[0], p[1], r))
                prop = seletor->GetViewProp();
        if (prop) {
            if (e->listaAtores)
                for (int i = 0; i < e->listaAtores->size(); ++i) {
                    const CAtor* a = e->listaAtores->at(i);
                    // The scene element is compared by one prop: its volume, or its surface actor
                    // when it has no volume, or its image when it has neither. A picked prop that
                    // matches no element opens no menu; the menu with 0 is for a click that hit
                    // nothing.
                    vtkProp* principal = a->volume.Get();
                    if (!principal)
                        principal = a->ator.Get();
                    if (!principal)
                        principal = a->imagem.Get();
                    if (principal == prop) {
                        e->ouvinte->objetoSelecionado(3, -2);
                        e->ouvinte->objetoSelecionado(3, i);
                        e->ouvinte->contextMenuVTK(-2);
                    }
                }
        } else {
            e->ouvinte->contextMenuVTK(0);
        }
    }
    // Runs last for clicks and drags alike, because the base ends here the dolly that its press
    // handler began.
    vtkInteractorStyleTrackballCamera::OnRightButtonUp();
}

// Picks at the event position, moves the slices there unless a measuring, arrow or text tool is
// active, renders, and then lets the tool act on the same point.
void CVolume3dInteractorStyle::marcarPontoVolume()
{
    CControleExame* e = CControleExame::atual();
    vtkRenderer* r = primeiroRenderer(Interactor);
    // The renderer is tested before the picker is asked for: a renderer exists only if the
    // interactor does, so the call on Interactor is reached with a valid pointer.
    if (!e || !r || !Interactor->GetPicker())
        return;
    int x = std::max(0, Interactor->GetEventPosition()[0]);
    int y = std::max(0, Interactor->GetEventPosition()[1]);
    const int* tamanho = Interactor->GetRenderWindow()->GetSize();
    if (x > tamanho[0])
        x = tamanho[0] - 1;
    if (y > tamanho[1])
        y = tamanho[1] - 1;
    vtkAbstractPicker* seletor = Interactor->GetPicker();
    seletor->Pick(x, y, 0, r);
    // The position belongs to the last Pick, so it is read after that call.
    double p[3];
    seletor->GetPickPosition(p);

    CConjuntoCortes* conjunto = e->conjuntoCortes;
    const int ferramenta = conjunto ? conjunto->getFerramenta() : 0;
    if (conjunto && ferramenta != Ferramenta::Medir && ferramenta != Ferramenta::Seta &&
        ferramenta != Ferramenta::Texto) {
        conjunto->moverCortes(p[0], p[1], p[2]);
        // The 3-D cursor takes the slice positions read back from the controller, so this must
        // follow moverCortes or it would show the old place.
        e->posicionarCursor3d(e->getPosicaoCorte('Y'), e->getPosicaoCorte('X'), e->getPosicaoCorte('Z'));
        centralizarCortes(conjunto);
    }
    Interactor->GetRenderWindow()->Render();

    CMedidas* medidas = conjunto ? conjunto->medidas : nullptr;
    const int fase = e->faseAtual ? e->faseAtual->numero : -1;
    // Starts a drawing with both ends on the picked point. That zero length is what marks a
    // measurement as still waiting for its second click. The caller must have checked medidas.
    auto iniciarMedida = [&](int tipo) {
        medidas->novaMedida(tipo);
        medidas->setPontoInicial(p[0], p[1], p[2], tipo, 0, 0);
        medidas->setPontoFinal(p[0], p[1], p[2]);
        medidas->setGrupoVisivel(conjunto->grupoVisivel);
        if (medidas->medidaAtual)
            medidas->medidaAtual->fase = fase;
    };
    switch (ferramenta) {
    case Ferramenta::Medir: {
        if (!medidas)
            return;
        // A first click at (10, 20, 30) puts both ends there; a second at (10, 50, 30) finds them
        // equal and moves only the end. A third finds them different and starts a new measurement.
        // Exact comparison works because both ends come from the same numbers.
        CDesenho2d* atual = medidas->medidaAtual;
        if (atual && atual->x == atual->x2 && atual->y == atual->y2 && atual->z == atual->z2) {
            // A measurement waiting for its end point.
            medidas->setPontoFinal(p[0], p[1], p[2]);
            e->renderizar3d();
            return;
        }
        iniciarMedida(CMedidas::tipoMedida(Ferramenta::Medir));
        e->renderizar3d();
        break;
    }
    case Ferramenta::Seta:
    case Ferramenta::Texto:
        if (!medidas)
            return;
        // Arrow and text share the arrow drawing type. With Ctrl held the drawing stays without
        // the current description text.
        iniciarMedida(CMedidas::tipoMedida(Ferramenta::Seta));
        if (Interactor->GetControlKey()) {
            e->renderizar3d();
            return;
        }
        if (medidas->medidaAtual)
            medidas->medidaAtual->texto = conjunto->textoDescricao;
        e->renderizar3d();
        break;
    case Ferramenta::Pontos:
        if (conjunto->getCorteAxial() && conjunto->getCorteAxial()->getDesenhos())
            conjunto->getCorteAxial()->getDesenhos()->marcarPonto(p[0], p[1], p[2], 6);
        conjunto->renderizarTodos();
        Interactor->Render();
        break;
    default:
        break;
    }
}
