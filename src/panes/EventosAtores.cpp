/*
 * Remaps the mouse buttons of VTK's trackball-actor style for moving scene elements, and registers
 * the panes' interactor styles with the view factories. The handlers delegate to the base class,
 * flag the current study as modified and then render its 3-D view and slices. The study is looked
 * up afresh on each event, since the style keeps no pointer to it.
 */
#include "EventosAtores.h"

#include "CConjuntoJanelas.h"
#include "CFormBuilder.h"
#include "EventosBezier.h"
#include "EventosMouse.h"
#include "CVolume3dInteractorStyle.h"
#include "RecorteInteractorStyle.h"

#include "CControleExame.h"
#include "CListaAtores.h"
#include "views/CConjuntoCortes.h"
#include "views/FabricaEstilos.h"

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>

vtkStandardNewMacro(EventosAtores);

namespace
{
void renderizarTudo()
{
    if (CControleExame* e = CControleExame::atual()) {
        e->renderizar3d();
        if (e->conjuntoCortes)
            e->conjuntoCortes->renderizarTodos();
    }
}
} // namespace

void EventosAtores::OnLeftButtonDown()
{
    if (Interactor->GetControlKey())
        vtkInteractorStyleTrackballActor::OnLeftButtonDown();
    else
        vtkInteractorStyleTrackballActor::OnMiddleButtonDown();
}

void EventosAtores::OnLeftButtonUp()
{
    // An element moved or turned with the mouse is a change to the study.
    if (InteractionProp)
        if (CControleExame* e = CControleExame::atual())
            e->modificado = true;
    if (Interactor->GetControlKey())
        vtkInteractorStyleTrackballActor::OnLeftButtonUp();
    else
        vtkInteractorStyleTrackballActor::OnMiddleButtonUp();
    renderizarTudo();
}

void EventosAtores::OnMiddleButtonUp()
{
    vtkInteractorStyleTrackballActor::OnMiddleButtonUp();
    if (CControleExame* e = CControleExame::atual())
        if (e->listaAtores)
            e->listaAtores->atualizarContornosCortes();
}

void EventosAtores::OnRightButtonDown()
{
    // Scaling needs Alt, so a plain right press ends here. The remaining steps start the scale
    // directly instead of going through the base handler.
    if (!Interactor->GetAltKey())
        return;
    const int x = Interactor->GetEventPosition()[0], y = Interactor->GetEventPosition()[1];
    // The renderer must be found first, because the actor pick is made in CurrentRenderer.
    FindPokedRenderer(x, y);
    FindPickedActor(x, y);
    // Pressing on empty space leaves no prop, so focus is not grabbed and no scale starts.
    if (!CurrentRenderer || !InteractionProp)
        return;
    GrabFocus(EventCallbackCommand);
    StartUniformScale();
}

void EventosAtores::OnRightButtonUp()
{
    if (InteractionProp && Interactor->GetAltKey())
        if (CControleExame* e = CControleExame::atual())
            e->modificado = true;
    if (Interactor->GetAltKey())
        vtkInteractorStyleTrackballActor::OnRightButtonUp();
    renderizarTudo();
}

void registrarEstilosPaineis()
{
    // The view windows reach the study's panoramic views manager through this.
    CFormBuilder::buscarJanelasPanoramicas = [](CControleExame* e) -> IJanelasPanoramicas* {
        // With no study the hook answers null, so callers have to check the result.
        return e ? CConjuntoJanelas::doExame(e) : nullptr;
    };
    // The lambdas return base-type smart pointers, so the views can create these styles without
    // knowing the panes' classes.
    FabricaEstilos::registrar([] { return vtkSmartPointer<EstiloMouseBase>(vtkSmartPointer<EventosMouse>::New()); },
                              [] { return vtkSmartPointer<EstiloCurvaBase>(vtkSmartPointer<EventosBezier>::New()); },
                              [] { return vtkSmartPointer<vtkInteractorStyle>(vtkSmartPointer<EventosAtores>::New()); });
    FabricaEstilos::registrarEstiloVolume(
        [] { return vtkSmartPointer<vtkInteractorStyle>(vtkSmartPointer<CVolume3dInteractorStyle>::New()); });
    FabricaEstilos::registrarEstiloRecorte(
        [] { return vtkSmartPointer<vtkInteractorStyle>(vtkSmartPointer<RecorteInteractorStyle>::New()); });
}
