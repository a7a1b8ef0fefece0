/*
 * Turns mouse and keyboard input in an image pane into window and level changes, slice moves,
 * picks, cut scrolling, shortcuts and the placing of a measurement's label. A press finds the
 * renderer under the pointer and starts a state, moves act on that state and the release ends it;
 * the Start methods here do nothing while another state runs. InteractionMode decides what buttons
 * and wheel do, and mode 40 hands left presses to the pane set's handling. Pane and pane set may
 * both be absent. A measurement waiting for its label is held by CMedidas and comes before
 * ordinary clicks.
 */
#include "CImagemInteractorStyle.h"

#include "CConjuntoJanelas.h"
#include "CFatias.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "IEventListener.h"
#include "persistence/CDesenho2d.h"
#include "persistence/CMedidaProp.h"
#include "persistence/CObliquo.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CTemplate.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"

#include <vtkAbstractPropPicker.h>
#include <vtkAssemblyPath.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

vtkStandardNewMacro(CImagemInteractorStyle);


CImagemInteractorStyle::CImagemInteractorStyle() = default;

// Gives back the reference that SetCurrentImageNumber took with Register.
CImagemInteractorStyle::~CImagemInteractorStyle()
{
    if (CurrentImageProperty)
        CurrentImageProperty->Delete();
}

int CImagemInteractorStyle::tipoJanela() const
{
    return janela ? janela->getTipo() : 0;
}

// Makes a world point relative to the current cell: with origemCelula at x 100, world x 112 is
// stored as 12.
void CImagemInteractorStyle::pontoMedida(const double w[3], double m[3]) const
{
    m[0] = w[0] - origemCelula[0];
    m[1] = w[1] - origemCelula[1];
    // The cross-section pane shows the x-y plane of each cell; the panoramic pane shows y
    // down and the arc position (world z) across, which a measurement point must keep to be
    // drawn where it was made.
    m[2] = tipoJanela() == 4 ? w[2] : 0;
}

// Works like pontoMedida but subtracts origemMedida, because the label is placed by a later click,
// when origemCelula may already stand for another cell.
void CImagemInteractorStyle::pontoRotulo(const double w[3], double m[3]) const
{
    m[0] = w[0] - origemMedida[0];
    m[1] = w[1] - origemMedida[1];
    m[2] = tipoJanela() == 4 ? w[2] : 0;
}

double CImagemInteractorStyle::posicaoMedida() const
{
    // A cross-section's measurements belong to the cross-section under the pointer; the
    // panoramic pane has one picture, whose measurements it draws at slice position 0.
    if (tipoJanela() == 4 || !conjunto || !conjunto->getPainelPanoramico())
        return 0;
    return conjunto->getPainelPanoramico()->posicaoEscolhida;
}

// Gives the world point under a pixel, or the origin when there is no renderer.
// ComputeDisplayToWorld has already divided by the fourth coordinate, so that one can be dropped.
void CImagemInteractorStyle::mundo(int x, int y, double w[3])
{
    double r[4] = {0, 0, 0, 1};
    if (CurrentRenderer)
        ComputeDisplayToWorld(x, y, 0.0, r);
    w[0] = r[0];
    w[1] = r[1];
    w[2] = r[2];
}

void CImagemInteractorStyle::enviarCursor(int forma)
{
    if (conjunto && conjunto->getListener())
        conjunto->getListener()->setCursorCorte(forma, nullptr);
}

// ---------------------------------------------------------------------------------------
// Image-style operations

void CImagemInteractorStyle::SetInteractionMode(int modo)
{
    // Values are clamped to 2 to 4, so passing 40 here gives 4. The mode 40 that the handlers test
    // for has to be set by another way.
    modo = modo < 2 ? 2 : (modo > 4 ? 4 : modo);
    if (InteractionMode != modo) {
        InteractionMode = modo;
        Modified();
    }
}

// Makes the property of the n-th image slice in the renderer the one that window and level act on.
// A negative n counts from the end, and a number outside the range leaves the current property as
// it is.
void CImagemInteractorStyle::SetCurrentImageNumber(int n)
{
    if (!CurrentRenderer)
        return;
    vtkPropCollection* props = CurrentRenderer->GetViewProps();
    vtkCollectionSimpleIterator it;
    // Follows the assembly paths of each prop, so slices nested in assemblies are counted too.
    // With a target of -1 no index matches and the result is the total.
    auto contar = [&](int alvo, vtkImageSlice** achada) {
        int i = 0;
        props->InitTraversal(it);
        while (vtkProp* prop = props->GetNextProp(it)) {
            prop->InitPathTraversal();
            while (vtkAssemblyPath* caminho = prop->GetNextPath()) {
                vtkProp* p = caminho->GetLastNode()->GetViewProp();
                if (auto* s = vtkImageSlice::SafeDownCast(p)) {
                    if (i == alvo && achada) {
                        *achada = s;
                        return i;
                    }
                    ++i;
                }
            }
        }
        return i;
    };
    // With three slices -1 becomes 2, the last one. With none it stays -1 and nothing is found.
    if (n < 0)
        n += contar(-1, nullptr);
    vtkImageSlice* achada = nullptr;
    contar(n, &achada);
    if (achada) {
        vtkImageProperty* p = achada->GetProperty();
        // The same property is skipped, since releasing it before registering it again could
        // destroy it. For a different one the old reference is given back and a new one taken.
        if (p != CurrentImageProperty) {
            if (CurrentImageProperty)
                CurrentImageProperty->Delete();
            CurrentImageProperty = p;
            if (p)
                p->Register(this);
        }
    }
}

// Picks the last image slice and stores its window and level as the base of the drag. WindowLevel
// works from this base and the whole distance dragged, so rounding does not pile up over many
// moves. An observer of the start event takes over instead, and then nothing is stored here.
void CImagemInteractorStyle::StartWindowLevel()
{
    if (State != VTKIS_NONE)
        return;
    StartState(ESTADO_JANELA_NIVEL);
    SetCurrentImageNumber(-1);
    if (HandleObservers && HasObserver(vtkCommand::StartWindowLevelEvent)) {
        InvokeEvent(vtkCommand::StartWindowLevelEvent, this);
    } else if (CurrentImageProperty) {
        WindowLevelInitial[0] = CurrentImageProperty->GetColorWindow();
        WindowLevelInitial[1] = CurrentImageProperty->GetColorLevel();
    }
}

void CImagemInteractorStyle::EndWindowLevel()
{
    if (State != ESTADO_JANELA_NIVEL)
        return;
    if (HandleObservers)
        InvokeEvent(vtkCommand::EndWindowLevelEvent, this);
    StopState();
}

void CImagemInteractorStyle::WindowLevel()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    WindowLevelCurrentPosition[0] = rwi->GetEventPosition()[0];
    WindowLevelCurrentPosition[1] = rwi->GetEventPosition()[1];
    // An observer of this event replaces the whole calculation below, including the redraw.
    if (HandleObservers && HasObserver(vtkCommand::WindowLevelEvent)) {
        InvokeEvent(vtkCommand::WindowLevelEvent, this);
        return;
    }
    if (!CurrentRenderer)
        return;
    const int* tam = CurrentRenderer->GetSize();
    const double wi = WindowLevelInitial[0], li = WindowLevelInitial[1];
    // A drag across the full pane counts as 4 times the starting value. With a window of 400 in a
    // pane 800 pixels wide, 100 pixels to the right give 0.5, so the window grows by 200 to 600.
    double dx = (WindowLevelCurrentPosition[0] - WindowLevelStartPosition[0]) * 4.0 / tam[0];
    double dy = (WindowLevelStartPosition[1] - WindowLevelCurrentPosition[1]) * 4.0 / tam[1];
    // A starting value near zero would make the drag have no effect, so the factor is at least
    // 0.01 in size.
    if (std::fabs(wi) > 0.01)
        dx *= wi;
    else
        dx *= wi < 0 ? -0.01 : 0.01;
    if (std::fabs(li) > 0.01)
        dy *= li;
    else
        dy *= li < 0 ? -0.01 : 0.01;
    // Multiplying by a negative base turned the direction round; this turns it back, so dragging
    // right still raises the window.
    if (wi < 0)
        dx = -dx;
    if (li < 0)
        dy = -dy;
    if (CurrentImageProperty) {
        // The window is kept at 0.01 or more, whereas the level may take either sign.
        CurrentImageProperty->SetColorWindow(std::max(0.01, wi + dx));
        CurrentImageProperty->SetColorLevel(li - dy);
    }
    if (conjunto && conjunto->getListener())
        conjunto->getListener()->atualizaWL();
    rwi->Render();
}

void CImagemInteractorStyle::StartPick()
{
    if (State != VTKIS_NONE)
        return;
    StartState(ESTADO_ESCOLHA);
    if (HandleObservers)
        InvokeEvent(vtkCommand::StartPickEvent, this);
}

void CImagemInteractorStyle::EndPick()
{
    if (State != ESTADO_ESCOLHA)
        return;
    if (HandleObservers)
        InvokeEvent(vtkCommand::EndPickEvent, this);
    StopState();
}

void CImagemInteractorStyle::Pick()
{
    InvokeEvent(vtkCommand::PickEvent, this);
}

void CImagemInteractorStyle::StartSlice()
{
    if (State != VTKIS_NONE)
        return;
    StartState(ESTADO_FATIA);
}

void CImagemInteractorStyle::EndSlice()
{
    if (State != ESTADO_FATIA)
        return;
    StopState();
}

// Moves the camera's focal distance by the vertical mouse step, scaled from pixels to world units:
// 10 pixels in a pane 400 high with alturaVista at 200 give 5. It uses the last step and not the
// whole drag, so it must run once per move.
void CImagemInteractorStyle::Slice()
{
    if (!CurrentRenderer)
        return;
    vtkRenderWindowInteractor* rwi = Interactor;
    const int dy = rwi->GetEventPosition()[1] - rwi->GetLastEventPosition()[1];
    vtkCamera* camera = CurrentRenderer->GetActiveCamera();
    double range[2];
    camera->GetClippingRange(range);
    double distancia = camera->GetDistance();
    const double alturaVista = camera->GetParallelProjection()
                                   ? camera->GetParallelScale()
                                   : 2.0 * distancia * std::tan(0.5 * camera->GetViewAngle() * M_PI / 180.0);
    const int* tam = CurrentRenderer->GetSize();
    distancia += dy * alturaVista / tam[1];
    // The distance is held just inside the clipping range, by a thousandth of the view height, so
    // the focal plane does not end up on or beyond a clipping plane.
    if (distancia < range[0])
        distancia = range[0] + alturaVista * 0.001;
    if (distancia > range[1])
        distancia = range[1] - alturaVista * 0.001;
    camera->SetDistance(distancia);
    rwi->Render();
}

void CImagemInteractorStyle::PrintSelf(ostream& os, vtkIndent indent)
{
    Superclass::PrintSelf(os, indent);
    os << indent << "Window Level Current Position: (" << WindowLevelCurrentPosition[0] << ", "
       << WindowLevelCurrentPosition[1] << ")\n";
    os << indent << "Window Level Start Position: (" << WindowLevelStartPosition[0] << ", "
       << WindowLevelStartPosition[1] << ")\n";
    os << indent << "Interaction Mode: ";
    // Mode 40 has no name here and prints as "Unknown".
    if (InteractionMode == 2)
        os << "Image2D\n";
    else if (InteractionMode == 3)
        os << "Image3D\n";
    else if (InteractionMode == 4)
        os << "ImageSlicing\n";
    else
        os << "Unknown\n";
    auto vetor = [&](const char* nome, const double* v) {
        os << indent << nome << ": (" << v[0] << ", " << v[1] << ", " << v[2] << ")\n";
    };
    vetor("X View Right Vector", XViewRightVector);
    vetor("X View Up Vector", XViewUpVector);
    vetor("Y View Right Vector", YViewRightVector);
    vetor("Y View Up Vector", YViewUpVector);
    vetor("Z View Right Vector", ZViewRightVector);
    vetor("Z View Up Vector", ZViewUpVector);
}

// ---------------------------------------------------------------------------------------
// Event handlers

void CImagemInteractorStyle::OnLeftButtonDown()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    const int x = rwi->GetEventPosition()[0], y = rwi->GetEventPosition()[1];
    // Has to come first: mundo and the states started below work with CurrentRenderer.
    FindPokedRenderer(x, y);
    if (!CurrentRenderer)
        return;
    if (conjunto && janela)
        conjunto->tipoJanelaAtual = janela->getTipo();
    // The click after a measurement's drag places its label; a click on any other pane
    // ends the measurement still waiting for it.
    if (CDesenho2d* m = CMedidas::rotuloAguardado(this)) {
        atualizarDeslocamento();
        double w[3], M[3];
        mundo(posicaoAtual[0], posicaoAtual[1], w);
        pontoRotulo(w, M);
        m->lnkX = M[0];
        m->lnkY = M[1];
        m->lnkZ = M[2];
        CMedidas::concluirRotulo();
        if (janela)
            janela->renderizar();
        // Leaves before botaoPressionado is set, so the click that places a label starts no drag.
        return;
    }
    if (CMedidas::encerrarRotulo() && conjunto)
        conjunto->renderizar();
    atualizarDeslocamento();
    // A result other than 0 ends the press here: 1 is reported as a double click, other values are
    // dropped. No drag state has been started by then.
    const int clique = cliques.pressionar(Interactor && Interactor->GetRepeatCount() > 0);
    if (clique != 0) {
        if (clique == 1 && conjunto && conjunto->getListener())
            conjunto->getListener()->duploClick(tipoJanela());
        return;
    }
    botaoPressionado = true;
    // Mode 40 branches off before GrabFocus. Its handle and range states end in soltarNoConjunto,
    // and OnLeftButtonUp accordingly releases no focus for them.
    if (InteractionMode == 40 && conjunto) {
        pressionarNoConjunto();
        return;
    }
    // Directs the following moves and the release to this style until the button-up handler
    // releases the focus.
    GrabFocus(EventCallbackCommand);
    // A plain drag changes window and level. Shift rotates in mode 3 and Ctrl moves the slice in
    // mode 4; the remaining combinations go to the trackball style.
    if (!rwi->GetShiftKey() && !rwi->GetControlKey()) {
        WindowLevelStartPosition[0] = x;
        WindowLevelStartPosition[1] = y;
        StartWindowLevel();
    } else if (InteractionMode == 3 && rwi->GetShiftKey()) {
        StartRotate();
    } else if (InteractionMode == 4 && rwi->GetControlKey()) {
        StartSlice();
    } else {
        vtkInteractorStyleTrackballCamera::OnLeftButtonDown();
    }
}

void CImagemInteractorStyle::OnMouseMove()
{
    // A move can arrive before a press has chosen a renderer. The pane's own is used then, as
    // mundo would otherwise give the origin.
    if (!CurrentRenderer && janela)
        SetCurrentRenderer(janela->getRenderer());
    atualizarDeslocamento();
    cliques.mover();
    if (!botaoPressionado) {
        // With no left button held, the pane set's cursor is tracked and a waiting label follows
        // the pointer. The label uses the same conversion as the placing click, so it does not
        // jump when clicked.
        if (conjunto) {
            rastrearCursor();
            vtkInteractorStyleTrackballCamera::OnMouseMove();
            if (CDesenho2d* pendente = CMedidas::rotuloAguardado(this)) {
                double w[3], M[3];
                mundo(posicaoAtual[0], posicaoAtual[1], w);
                pontoRotulo(w, M);
                pendente->lnkX = M[0];
                pendente->lnkY = M[1];
                pendente->lnkZ = M[2];
                if (janela)
                    janela->renderizar();
            }
        } else {
            vtkInteractorStyleTrackballCamera::OnMouseMove();
        }
        return;
    }
    // The window, pick and slice states are handled here because the trackball style does not know
    // them. The handle and range states go to the pane set's handler alone.
    switch (State) {
    case ESTADO_JANELA_NIVEL:
    case ESTADO_ESCOLHA:
    case ESTADO_FATIA:
        FindPokedRenderer(Interactor->GetEventPosition()[0], Interactor->GetEventPosition()[1]);
        if (State == ESTADO_JANELA_NIVEL)
            WindowLevel();
        else if (State == ESTADO_ESCOLHA)
            Pick();
        else
            Slice();
        InvokeEvent(vtkCommand::InteractionEvent, nullptr);
        vtkInteractorStyleTrackballCamera::OnMouseMove();
        break;
    case ESTADO_ALCAS:
    case ESTADO_FAIXA:
        moverNoConjunto();
        break;
    default:
        vtkInteractorStyleTrackballCamera::OnMouseMove();
        break;
    }
}

void CImagemInteractorStyle::OnLeftButtonUp()
{
    // Cleared before the state is looked at, so later moves count as hovering whichever branch
    // ends the drag.
    botaoPressionado = false;
    switch (State) {
    case ESTADO_ALCAS:
    case ESTADO_FAIXA:
        soltarNoConjunto();
        break;
    case ESTADO_JANELA_NIVEL:
        // Ending the state first sets State back to none, so the trackball style called below
        // finds no drag of its own to finish.
        EndWindowLevel();
        if (Interactor)
            ReleaseFocus();
        vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
        break;
    case ESTADO_FATIA:
        EndSlice();
        if (Interactor)
            ReleaseFocus();
        vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
        break;
    default:
        vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
        break;
    }
}

void CImagemInteractorStyle::OnMiddleButtonDown()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    FindPokedRenderer(rwi->GetEventPosition()[0], rwi->GetEventPosition()[1]);
    if (!CurrentRenderer)
        return;
    rwi->EnableRenderOn();
    if ((InteractionMode == 3 || InteractionMode == 4) && rwi->GetShiftKey()) {
        GrabFocus(EventCallbackCommand);
        StartSlice();
    } else {
        vtkInteractorStyleTrackballCamera::OnMiddleButtonDown();
    }
}

void CImagemInteractorStyle::OnMiddleButtonUp()
{
    // A slice drag is ended and its focus released before the trackball style sees the button-up.
    if (State == ESTADO_FATIA) {
        EndSlice();
        if (Interactor)
            ReleaseFocus();
    }
    vtkInteractorStyleTrackballCamera::OnMiddleButtonUp();
}

void CImagemInteractorStyle::OnRightButtonDown()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    // The set learns which pane was pressed, even when no renderer is found under the pointer.
    if (conjunto && janela)
        conjunto->tipoJanelaAtual = janela->getTipo();
    FindPokedRenderer(rwi->GetEventPosition()[0], rwi->GetEventPosition()[1]);
    if (!CurrentRenderer)
        return;
    rwi->EnableRenderOn();
    posicaoPressaoDireita[0] = rwi->GetLastEventPosition()[0];
    posicaoPressaoDireita[1] = rwi->GetLastEventPosition()[1];
    GrabFocus(EventCallbackCommand);
    // Shift is tested first, so Shift with Ctrl picks. Ctrl alone moves the slice in mode 3 and
    // spins the view in mode 4.
    if (rwi->GetShiftKey())
        StartPick();
    else if (InteractionMode == 3 && rwi->GetControlKey())
        StartSlice();
    else if (InteractionMode == 4 && rwi->GetControlKey())
        StartSpin();
    else
        vtkInteractorStyleTrackballCamera::OnRightButtonDown();
}

void CImagemInteractorStyle::OnRightButtonUp()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    if (State == VTKIS_SPIN) {
        EndSpin();
    } else if (State == ESTADO_ESCOLHA) {
        EndPick();
        ReleaseFocus();
    } else if (State == ESTADO_FATIA) {
        EndSlice();
        ReleaseFocus();
    }
    // The context menu opens when the release falls on exactly the stored pixel, so a real drag
    // opens none. A pick, spin or slice has already been ended at this point and does not run on
    // behind the menu.
    if (CurrentRenderer) {
        const int* p = rwi->GetEventPosition();
        if (p[0] == posicaoPressaoDireita[0] && p[1] == posicaoPressaoDireita[1] && conjunto &&
            conjunto->getListener())
            conjunto->getListener()->contextMenuVTK(tipoJanela());
    }
    vtkInteractorStyleTrackballCamera::OnRightButtonUp();
}

void CImagemInteractorStyle::OnMouseWheelForward()
{
    // Modes 40 and 4 scroll through the cuts, forward by -1 and backward by 1; in the other modes
    // the wheel keeps the zoom of the trackball style.
    if (InteractionMode == 40 || InteractionMode == 4)
        rolarCortes(-1);
    else
        vtkInteractorStyleTrackballCamera::OnMouseWheelForward();
}

void CImagemInteractorStyle::OnMouseWheelBackward()
{
    if (InteractionMode == 40 || InteractionMode == 4)
        rolarCortes(1);
    else
        vtkInteractorStyleTrackballCamera::OnMouseWheelBackward();
}

void CImagemInteractorStyle::OnChar()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    switch (rwi->GetKeyCode()) {
    case 'S':
    case 's':
    case 7:
        alternarSelecaoCorte();
        break;
    case 'V':
    case 'v':
        selecionarTodosCortes();
        break;
    case 'C':
    case 'c':
        if (conjunto && conjunto->getListener())
            conjunto->getListener()->salvarImagemAtual(tipoJanela());
        break;
    // Swallowed on purpose of the key map: in the base style this key ends the interactor's event
    // loop.
    case 'E':
    case 'e':
        break;
    case 'F':
    case 'f': {
        // Flies to the point under the pointer, but just when the picker is a prop picker and hit
        // something. The renderer is looked up first because both the pick and the flight need it.
        AnimState = VTKIS_ANIM_ON;
        FindPokedRenderer(rwi->GetEventPosition()[0], rwi->GetEventPosition()[1]);
        rwi->GetPicker()->Pick(rwi->GetEventPosition()[0], rwi->GetEventPosition()[1], 0.0, CurrentRenderer);
        auto* picker = vtkAbstractPropPicker::SafeDownCast(rwi->GetPicker());
        if (picker && picker->GetPath())
            rwi->FlyToImage(CurrentRenderer, picker->GetPickPosition()[0], picker->GetPickPosition()[1]);
        AnimState = VTKIS_ANIM_OFF;
        break;
    }
    case 'R':
    case 'r':
        // With Shift or Ctrl the key keeps the base style's camera reset. Alone it resets window
        // and level: through an observer if there is one, otherwise to the values stored when the
        // last drag began.
        if (rwi->GetShiftKey() || rwi->GetControlKey()) {
            vtkInteractorStyleTrackballCamera::OnChar();
        } else if (HandleObservers && HasObserver(vtkCommand::ResetWindowLevelEvent)) {
            InvokeEvent(vtkCommand::ResetWindowLevelEvent, this);
        } else if (CurrentImageProperty) {
            CurrentImageProperty->SetColorWindow(WindowLevelInitial[0]);
            CurrentImageProperty->SetColorLevel(WindowLevelInitial[1]);
            rwi->Render();
        }
        break;
    default:
        vtkInteractorStyle::OnChar();
        break;
    }
}

bool CImagemInteractorStyle::getPosicionandoRotulo() const
{
    // Asks about a label waiting in this pane, unlike encerrarRotulo, which takes no pane.
    return CMedidas::rotuloAguardado(this) != nullptr;
}

void CImagemInteractorStyle::OnKeyPress()
{
    // The key symbol can be null, so it is tested before a string is built from it.
    const char* tecla = Interactor->GetKeySym();
    // Escape ends a measurement still waiting for its label point.
    if (tecla && std::string(tecla) == "Escape") {
        if (CMedidas::encerrarRotulo() && conjunto)
            conjunto->renderizar();
        return;
    }
    // Delete works in mode 40 alone, and then just while tipoMedida is one of the kinds listed
    // below; with another kind the key does nothing.
    if (!tecla || std::string(tecla) != "Delete" || InteractionMode != 40)
        return;
    switch (tipoMedida) {
    case 2: case 3: case 4: case 5: case 7: case 15: case 17:
        if (conjunto && conjunto->getMedidas())
            conjunto->getMedidas()->removerMedida(tipoJanela());
        Interactor->Render();
        break;
    default:
        break;
    }
}
