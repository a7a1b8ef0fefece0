/*
 * Turns the mouse events of a slice view into slice moves, measurements, landmarks and drags of
 * guides, images and the crop box. A button press calls calcularPosicao for the world point under
 * the mouse and then settles what the drag will act on, kept in movendo, mascara, alca and
 * imagemPresa. OnMouseMove reads that state to choose its branch, and the release clears movendo,
 * so later moves count as hovering again. The set of slice views and its measurements are shared
 * between the views and fetched anew in each handler, with null checks because no study may be
 * open. Gestures not handled here go to vtkInteractorStyleImage.
 */
#include "EventosMouse.h"

#include "CConjuntoJanelas.h"
#include "CFatias.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "CDesenho.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "Geometria.h"
#include "IEventListener.h"
#include "Perguntador.h"
#include "persistence/CDesenho2d.h"
#include "persistence/CObliquo.h"
#include "persistence/CPerfilExibicao.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "views/IControleVistas.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>
#include <string>

vtkStandardNewMacro(EventosMouse);

namespace
{
// Press, move and release all test this same list, so a tool added here must be handled in all
// three: the press creates or grabs a measurement, the move drags one end of it and the release
// keeps or discards it.
bool ferramentaMedida(int f)
{
    return f == 1 || f == 5 || f == 8 || f == 14 || f == 15 || f == 16;
}

// The 3-D window of a landmark click, drawn once control is back in the event loop. The
// request is posted at low priority, behind the screen updates of the slice panes that the
// click has just drawn, so the landmark shows before the (slow) 3-D frame is made; requests
// made before it runs share that one frame. The study is asked for when it runs: the one of
// the click may be closed by then.
class Render3dAdiado : public QObject
{
public:
    static void pedir()
    {
        // Created on first use and not deleted, so a posted event still finds its receiver. Qt
        // takes ownership of the QEvent passed to postEvent.
        static Render3dAdiado* unico = new Render3dAdiado;
        // Without an application object there is no event loop to deliver the request. With pedido
        // already set, an event is on its way and its frame will serve this request too.
        if (!QCoreApplication::instance() || unico->pedido)
            return;
        unico->pedido = true;
        QCoreApplication::postEvent(unico, new QEvent(QEvent::User), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Cleared before drawing, not after, so that a request made while the frame is being drawn
        // posts a new event instead of being lost.
        pedido = false;
        if (IControleVistas* c = IControleVistas::controleAtual())
            c->renderizar3d();
        return true;
    }

private:
    using QObject::QObject;
    bool pedido = false;
};

} // namespace

EventosMouse::EventosMouse()
{
    // A first value only: calcularPosicao replaces both fields with the spacing of the actual view
    // before a handler uses them.
    espacamento = espacamentoEixo(2);
    passo = espacamento;
}

// Voxel spacing along the axis in which a view of this type steps. The remainder by 100 puts a
// type such as 103 with type 3, which gives the z spacing; remainder 1 gives y and all others x.
// With no image loaded the answer is 1.0, so a step is still not zero.
double EventosMouse::espacamentoEixo(int tipo)
{
    IControleVistas* c = IControleVistas::controleAtual();
    vtkImageData* img = c ? c->getImagemAtual() : nullptr;
    if (!img)
        return 1.0;
    double sp[3];
    img->GetSpacing(sp);
    const int base = tipo % 100;
    if (base == 1)
        return sp[1];
    if (base == 3)
        return sp[2];
    return sp[0];
}

// The waiting label is held by CMedidas and not by this object; passing this asks whether the wait
// belongs to this particular view's style.
bool EventosMouse::getPosicionandoRotulo() const
{
    return CMedidas::rotuloAguardado(this) != nullptr;
}

// Null as long as no drawings are attached to this style, so callers must test the result.
CCorte2d* EventosMouse::vista() const
{
    return desenhos ? desenhos->corte : nullptr;
}

void EventosMouse::enviarCursor(int forma)
{
    if (gContexto.janelaPrincipal)
        gContexto.setCursorCorte(forma, vista());
}

// ---------------------------------------------------------------------------------------
// Pick and slice pushes

void EventosMouse::calcularPosicao()
{
    // Refreshes everything the handlers read: spacing, step, event positions, slice cursor, picked
    // point and drag delta. It has to run before any of them is used. Without an interactor only
    // the spacing and step are updated, and the rest keeps its former values.
    vtkRenderWindowInteractor* rwi = Interactor;
    espacamento = espacamentoEixo(tipoVista());
    passo = espacamento;
    if (!rwi)
        return;
    posicaoAnterior[0] = rwi->GetLastEventPosition()[0];
    posicaoAnterior[1] = rwi->GetLastEventPosition()[1];
    posicaoEvento[0] = rwi->GetEventPosition()[0];
    posicaoEvento[1] = rwi->GetEventPosition()[1];
    // The two keys multiply together: with a spacing of 0.4, Shift gives a step of 0.8, Control
    // 2.0 and both 4.0.
    if (rwi->GetShiftKey())
        passo *= 2;
    if (rwi->GetControlKey())
        passo *= 5;
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    if (conj)
        conj->getPosicaoCortes(cursorCortes);
    CCorte2d* v = vista();
    // The view's own renderer is preferred; CurrentRenderer serves only when no view is attached.
    escolherNoCursor(v ? v->getRenderizador() : CurrentRenderer, posicaoEvento, posicaoAnterior, cursorCortes,
                     pontoEscolhido, delta);
}

// A display position has no depth of its own, so the slice cursor is projected first and its depth
// t[2] is used to bring both mouse positions back to world coordinates. Because both share one
// depth, d is the world movement of the mouse parallel to the screen. With no renderer, ponto and
// d are left as they were.
void EventosMouse::escolherNoCursor(vtkRenderer* ren, const int atual[2], const int anterior[2],
                                    const double cursor[3], double ponto[3], double d[3])
{
    if (!ren)
        return;
    double t[3];
    ComputeWorldToDisplay(ren, cursor[0], cursor[1], cursor[2], t);
    double w[4], w0[4];
    ComputeDisplayToWorld(ren, atual[0], atual[1], t[2], w);
    ComputeDisplayToWorld(ren, anterior[0], anterior[1], t[2], w0);
    for (int i = 0; i < 3; ++i) {
        ponto[i] = w[i];
        d[i] = w[i] - w0[i];
    }
}

// Steps this view's slice by d and keeps what depends on it in line. The sign is turned for a
// mirrored view, and the value returned by the view replaces d, so the reference points follow the
// distance it reports and not the one asked for. They move along the plane's normal, which also
// holds for a tilted plane.
void EventosMouse::moverCorte(double d)
{
    CCorte2d* v = vista();
    if (!v)
        return;
    if (v->isEspelhado())
        d = -d;
    d = v->moverCorte(d);
    if (vtkPlane* plano = v->getPlano()) {
        double n[3];
        plano->GetNormal(n);
        deslocarReferencias(n[0] * d, n[1] * d, n[2] * d);
    }
    if (exame && exame->angulacaoAtiva && exame->tipoAngulacao == 2)
        v->atualizarPlanosObliquos();
    // The 3-D slab is cut again only if it lies along this view's axis; a step in another view
    // leaves it as it is.
    if (exame && exame->eixoFatia != 0 && exame->eixoFatia == tipoVista())
        exame->fatiar3d(tipoVista());
}

void EventosMouse::moverCortesSelecionados(double dx, double dy, double dz, int m)
{
    empurrarCortes(dx, dy, dz, m);
}

// The bits of m choose the slices: 1 sagittal by dx, 2 coronal by dy, 4 axial by dz. A mask of 5
// thus moves the sagittal and axial slices and ignores dy. These are the values that
// OnLeftButtonDown adds up in mascara.
void EventosMouse::empurrarCortes(double dx, double dy, double dz, int m)
{
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    if (!conj)
        return;
    if ((m & 1) && conj->getCorteSagital())
        conj->getCorteSagital()->moverCorte(dx);
    if ((m & 4) && conj->getCorteAxial())
        conj->getCorteAxial()->moverCorte(dz);
    if ((m & 2) && conj->getCorteCoronal())
        conj->getCorteCoronal()->moverCorte(dy);
}

// Both reference points of all three views get the same shift, whichever view caused it, so that
// the views go on agreeing about the common point. Views without drawings are passed over.
void EventosMouse::deslocarReferencias(double dx, double dy, double dz)
{
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    if (!conj)
        return;
    for (CCorte2d* v : {conj->getCorteCoronal(), conj->getCorteSagital(), conj->getCorteAxial()}) {
        if (!v || !v->getDesenhos())
            continue;
        for (double* p : {v->getDesenhos()->pontoReferencia1, v->getDesenhos()->pontoReferencia2}) {
            p[0] += dx;
            p[1] += dy;
            p[2] += dz;
        }
    }
}

void EventosMouse::deslocarCortes(double dx, double dy, double dz)
{
    // The shift must come first: the plane origins below are set from pontoReferencia2, which this
    // call has just moved.
    deslocarReferencias(dx, dy, dz);
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    if (!conj || !desenhos)
        return;
    for (CCorte2d* v : {conj->getCorteCoronal(), conj->getCorteSagital(), conj->getCorteAxial()})
        if (v && v->getPlano())
            v->getPlano()->SetOrigin(desenhos->pontoReferencia2);
}

// Turns an absolute position into the relative step that moverCorte expects. The sagittal
// difference is taken the other way round: with the origin at 10 and p at 12, coronal and axial
// views step by +2 and the sagittal one by -2. Other view types do nothing.
void EventosMouse::irParaPosicao(double p)
{
    CCorte2d* v = vista();
    if (!v || !v->getPlano())
        return;
    double o[3];
    v->getPlano()->GetOrigin(o);
    switch (tipoVista()) {
    case TipoVista::Coronal: moverCorte(p - o[1]); break;
    case TipoVista::Sagital: moverCorte(o[0] - p); break;
    case TipoVista::Axial: moverCorte(p - o[2]); break;
    default: break;
    }
}

// Places the 3-D cursor at the cursorCortes last read by calcularPosicao, and only if the display
// profile shows it. It doesn't draw; the caller decides when a 3-D frame is made.
void EventosMouse::atualizarCursor3d()
{
    if (exame && exame->perfilExibicao && exame->perfilExibicao->posicaoCirculo)
        exame->posicionarCursor3d(cursorCortes[0], cursorCortes[1], cursorCortes[2]);
}

void EventosMouse::renderizar()
{
    IControleVistas* c = IControleVistas::controleAtual();
    if (c && c->conjuntoCortes())
        c->conjuntoCortes()->renderizarTodos();
    // The 3-D view follows the slices only through the 3-D cursor, the slice planes shown in
    // it and the slab: otherwise its picture is unchanged and is not drawn again (a volume
    // frame costs far more than a slice step may take).
    if (c && (c->cursor3dLigado() || CParametros::getInstancia()->mostrarPlanos || c->eixoFatia() != 0))
        c->renderizar3d();
}

// ---------------------------------------------------------------------------------------
// Mouse

void EventosMouse::OnLeftButtonDown()
{
    // The tests run in order of priority and most of them end the press: base class gesture,
    // waiting label, Alt jump, repeated click, crop box, guides and at last the action of the
    // current tool. Moving a test changes which action wins when several apply to the same point.
    vtkRenderWindowInteractor* rwi = Interactor;
    if (espacoPressionado || rwi->GetShiftKey()) {
        vtkInteractorStyleImage::OnLeftButtonDown();
        return;
    }
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    CMedidas* medidas = conj ? conj->medidas : nullptr;
    // The click after a measurement's drag places its label; a click on any other pane
    // ends the measurement still waiting for it.
    if (CDesenho2d* m = CMedidas::rotuloAguardado(this)) {
        // The label goes where this press is, so the point is computed anew. The coordinates are
        // stored before concluirRotulo ends the wait.
        calcularPosicao();
        m->lnkX = pontoEscolhido[0];
        m->lnkY = pontoEscolhido[1];
        m->lnkZ = pontoEscolhido[2];
        CMedidas::concluirRotulo();
        if (vista())
            vista()->renderizar();
        return;
    }
    // When a wait was ended, the views are redrawn, and the press then carries on as an ordinary
    // click.
    if (CMedidas::encerrarRotulo())
        renderizar();
    CCorte2d* v = vista();
    if (conj)
        conj->corteAtivo = v;
    if (exame && CConjuntoJanelas::doExame(exame))
        CConjuntoJanelas::doExame(exame)->tipoJanelaAtual = tipoVista();
    calcularPosicao();
    const bool oculto = desenhos && desenhos->oculto;
    // Alt and a click bring all slices to the picked point. The other main views are centred on
    // it, while the clicked one stays put so the image doesn't jump under the mouse. The return
    // comes before movendo is set, so no drag begins. Hidden drawings switch this jump off.
    if (rwi->GetAltKey() == 1 && !oculto) {
        if (conj) {
            conj->moverCortes(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
            if (exame && exame->perfilExibicao && exame->perfilExibicao->posicaoCirculo) {
                exame->posicionarCursor3d(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
                exame->renderizar3d();
            }
            if (conj->getCorteAxial() && tipoVista() != TipoVista::Axial)
                conj->getCorteAxial()->centralizarNoCursor();
            if (conj->getCorteSagital() && tipoVista() != TipoVista::Sagital)
                conj->getCorteSagital()->centralizarNoCursor();
            if (conj->getCorteCoronal() && tipoVista() != TipoVista::Coronal)
                conj->getCorteCoronal()->centralizarNoCursor();
        }
        return;
    }
    const int clique = cliques.pressionar(Interactor && Interactor->GetRepeatCount() > 0);
    // Any result other than 0 uses up the press without starting a drag, but only 1 is reported to
    // the listener as a double click.
    if (clique != 0) {
        if (clique == 1 && exame && exame->ouvinte)
            exame->ouvinte->duploClick(tipoVista());
        return;
    }
    // From here on OnMouseMove treats movement as a drag, even when one of the later tests returns
    // early. The mask and handle of the previous drag are cleared so they can't steer this one.
    if (conj)
        conj->movendo = 1;
    mascara = 0;
    alca = 0;

    // A press in the view's border on a slice line starts tracking that slice.
    if (!(exame && exame->angulacaoAtiva) && v && v->getRenderizador()) {
        const int* tam = v->getRenderizador()->GetSize();
        const int x = posicaoEvento[0], y = posicaoEvento[1];
        // The band is 20 pixels wide on each side: in a view 400 pixels wide, x below 20 or above
        // 380 is inside it.
        if (x < 20 || x > tam[0] - 20 || y < 20 || y > tam[1] - 20) {
            IEventListener* ouvinte = exame ? exame->ouvinte : nullptr;
            if (ouvinte) {
                // Each view skips its own axis. The point is picked at the depth of the slice
                // cursor, so in an axial view, for instance, its z lies next to the cursor's z
                // wherever the user clicks and the test would succeed all the time.
                if (perto(pontoEscolhido[0], cursorCortes[0], 2) && tipoVista() != TipoVista::Sagital)
                    ouvinte->ligarRastreamento();
                if (perto(pontoEscolhido[2], cursorCortes[2], 2) && tipoVista() != TipoVista::Axial)
                    ouvinte->ligarRastreamento();
                if (perto(pontoEscolhido[1], cursorCortes[1], 2) && tipoVista() != TipoVista::Coronal)
                    ouvinte->ligarRastreamento();
            }
        }
    }
    if (testarCaixa(false) > 0)
        return;
    const int guia = testarGuias();
    // These results end the press as a guide grab; any other goes on to the tool below.
    if ((guia >= 21 && guia <= 36) || guia == 41) {
        enviarCursor(15);
        return;
    }

    CPerfilExibicao* perfil = exame ? exame->perfilExibicao : nullptr;
    if (ferramenta == Ferramenta::JanelaNivel) {
        // The base class carries out the window and level drag itself. Control with a tool that is
        // not a measuring one also goes there, while Control with a measuring tool is kept for
        // grabbing an existing measurement further down.
        vtkInteractorStyleImage::OnLeftButtonDown();
    } else if (rwi->GetControlKey() && CMedidas::tipoMedida(ferramenta) == 0 && !oculto) {
        vtkInteractorStyleImage::OnLeftButtonDown();
    } else if (ferramenta == Ferramenta::Navegar) {
        mascara = 0;
        if (tipoVista() == TipoVista::Transversal) {
            CObliquo* o = conj ? conj->getObliquoAtual() : nullptr;
            if (o && o->listaDesenhos) {
                // In the transversal view a click toggles the first drawing found within 6 units
                // in both x and y. Its name is read as a number to identify it, and the loop stops
                // at the first hit so overlapping drawings aren't toggled together.
                for (CDesenho* d : o->listaDesenhos->desenhos) {
                    if (perto(d->x1, pontoEscolhido[0], 6) && perto(d->y1, pontoEscolhido[1], 6)) {
                        o->alternarSelecao(d->getNome().toDouble());
                        if (v)
                            v->renderizar();
                        break;
                    }
                }
            }
            return;
        }
        // Collects the slice lines under the mouse for the drag. In a coronal view a press on the
        // crossing of both lines gives 1 + 4 = 5, and the drag then moves the sagittal and axial
        // slices together. If the guides are off the mask stays 0.
        if (perfil && perfil->guias) {
            if (perto(pontoEscolhido[0], cursorCortes[0], 2) && tipoVista() != TipoVista::Sagital)
                mascara += 1;
            if (perto(pontoEscolhido[2], cursorCortes[2], 2) && tipoVista() != TipoVista::Axial)
                mascara += 4;
            if (perto(pontoEscolhido[1], cursorCortes[1], 2) && tipoVista() != TipoVista::Coronal)
                mascara += 2;
        }
        // Away from the lines the press looks for an image to drag. If there is none, imagemPresa
        // is null and the drag steps through the slices instead.
        if (mascara == 0) {
            if (exame)
                imagemPresa = exame->procurarImagemNoPonto(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2],
                                                           tipoVista());
        } else {
            enviarCursor(15);
        }
        atualizarCursor3d();
    } else if (ferramentaMedida(ferramenta) && medidas) {
        const double pos = v ? v->getPosicao() : 0.0;
        if (rwi->GetControlKey()) {
            medidas->pegarMedida(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2], 3, tipoVista(), pos,
                                 v ? v->getRenderizador() : nullptr);
        } else {
            const int tipo = CMedidas::tipoMedida(ferramenta);
            // The new measurement starts with both ends on the clicked point, and pontaSelecionada
            // = 2 makes the drag move the final end. If the mouse isn't dragged the length stays
            // zero, which the release uses to discard it. Since medidas was read from conj, conj
            // is set here too.
            medidas->novaMedida(tipo);
            medidas->setPontoInicial(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2], tipo, tipoVista(), pos);
            medidas->setPontoFinal(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
            medidas->setGrupoVisivel(conj->grupoVisivel);
            medidas->medidaAtual->texto = conj->textoDescricao;
            medidas->medidaAtual->fase = c ? c->idFaseAtual() : -1;
            medidas->pontaSelecionada = 2;
        }
    } else if (ferramenta == Ferramenta::Pontos) {
        const int n = c ? c->qtdCatalogoPontos() : 0;
        // The landmark drawings belong to the axial view, so its painter is used whichever view
        // was clicked. Nothing is done once indicePontoAtual has reached the size of the
        // catalogue.
        if (alca == 0 && conj && conj->indicePontoAtual < n && conj->getCorteAxial() &&
            conj->getCorteAxial()->getDesenhos()) {
            CVUXDesenhos* pintor = conj->getCorteAxial()->getDesenhos();
            const int ponta = pintor->pegarPontaDesenho(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2],
                                                        tipoVista());
            double p[3] = {pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]};
            // With no landmark under the mouse a new one is marked at the click. Otherwise p takes
            // the stored position of the grabbed landmark, so the slices and the 3-D cursor go to
            // the landmark itself and not to the slightly different point clicked.
            if (ponta == 0) {
                pintor->marcarPonto(p[0], p[1], p[2], ferramenta);
            } else if (c && conj->indiceDesenhoAtual >= 0 && conj->indiceDesenhoAtual < c->qtdPontosMarcados()) {
                const double* q = c->pontoMarcado1(conj->indiceDesenhoAtual);
                p[0] = q[0];
                p[1] = q[1];
                p[2] = q[2];
                if (exame && exame->ouvinte)
                    exame->ouvinte->PontoSelecionado(c->idPontoMarcado(conj->indiceDesenhoAtual), 0);
            }
            if (v)
                v->renderizar();
            if (c) {
                c->posicionarCursor3d(p[0], p[1], p[2]);
                Render3dAdiado::pedir();
            }
            conj->moverCortes(p[0], p[1], p[2]);
            if (CCorte2d* a2 = conj->getCorte(TipoVista::Axial2))
                a2->setPosicao(p[2]);
        }
    } else if (ferramenta == Ferramenta::Calibrar || (conj && conj->getFerramenta() == Ferramenta::Angular)) {
        if (exame) {
            // Both ends start on the click; the drag moves B alone, and the release works on the
            // pair A and B.
            for (int i = 0; i < 3; ++i)
                exame->pontoFerramentaA[i] = exame->pontoFerramentaB[i] = pontoEscolhido[i];
        }
    }
}

// While movendo is 0 the mouse is hovering, which only changes the cursor and carries a waiting
// label along. Otherwise the branches below continue what the press began, and their order
// matters: guides, Control and a grabbed image come before the tool's own drag.
void EventosMouse::OnMouseMove()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    if (espacoPressionado || rwi->GetShiftKey()) {
        vtkInteractorStyleImage::OnMouseMove();
        return;
    }
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    CCorte2d* v = vista();
    if (conj)
        conj->corteSobMouse = v;
    calcularPosicao();
    cliques.mover();
    CMedidas* medidas = conj ? conj->medidas : nullptr;
    if (!conj || !conj->movendo) {
        int forma = cursorGuias();
        const int caixa = testarCaixa(true);
        // A crop box handle takes precedence over a guide when both lie under the mouse.
        if (caixa > 0)
            forma = caixa;
        enviarCursor(forma);
        vtkInteractorStyleImage::OnMouseMove();
        if (CDesenho2d* m = CMedidas::rotuloAguardado(this)) {
            m->lnkX = pontoEscolhido[0];
            m->lnkY = pontoEscolhido[1];
            m->lnkZ = pontoEscolhido[2];
            if (v)
                v->renderizar();
        }
        return;
    }
    if (exame && exame->angulacaoAtiva && exame->perfilExibicao && exame->perfilExibicao->guias &&
        ((alca >= 21 && alca <= 36) || (alca >= 41 && alca <= 44))) {
        arrastarGuias();
        // Handles 21 to 36 are finished here. 41 to 44 go on: as alca is not 0, the tool branches
        // that need it to be 0 are passed over.
        if (alca >= 21 && alca <= 36)
            return;
    }
    const bool oculto = desenhos && desenhos->oculto;
    if (rwi->GetControlKey() && !oculto && ferramenta == Ferramenta::Navegar) {
        vtkInteractorStyleImage::OnMouseMove();
    } else if (imagemPresa) {
        double p[3];
        imagemPresa->GetPosition(p);
        // The image moves in the two axes of the view's plane and keeps its third coordinate. The
        // remainder by 100 gives view types such as 101 the same treatment as type 1.
        switch (tipoVista() % 100) {
        case TipoVista::Coronal: p[0] += delta[0]; p[2] += delta[2]; break;
        case TipoVista::Sagital: p[1] += delta[1]; p[2] += delta[2]; break;
        default: p[0] += delta[0]; p[1] += delta[1]; break;
        }
        imagemPresa->SetPosition(p);
        renderizar();
    } else if (ferramenta == Ferramenta::Navegar && mascara == 0 && alca == 0) {
        enviarCursor(1);
        // Dragging up or down steps through the slices, using y in the axial view and z in the
        // others. One event is limited to 32 units either way, so a sudden jump of the mouse can't
        // throw the slice far off: a delta of 50 in the axial view becomes 32 and then -32.
        double d = tipoVista() == TipoVista::Axial ? delta[1] : delta[2];
        d = std::max(-32.0, std::min(32.0, d));
        if (tipoVista() == TipoVista::Axial || tipoVista() == TipoVista::Coronal)
            d = -d;
        moverCorte(d);
        if (exame && exame->frmFiltro2d) {
            // The 2-D filter panel is shown: only this view renders.
            if (v)
                v->renderizar();
            return;
        }
        renderizar();
        atualizarCursor3d();
    } else if (alca == 0 && mascara == 0 && ferramentaMedida(ferramenta)) {
        if (c)
            c->setModificado(true);
        if (exame)
            exame->modificado = true;
        if (medidas && medidas->medidaAtual) {
            // 1 moves the starting end, 3 the label and any other value the final end, which is
            // what a new measurement uses.
            if (medidas->pontaSelecionada == 1) {
                medidas->setPontoInicial(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2],
                                         medidas->medidaAtual->tipo, tipoVista(), v ? v->getPosicao() : 0);
            } else if (medidas->pontaSelecionada == 3) {
                medidas->medidaAtual->lnkX = pontoEscolhido[0];
                medidas->medidaAtual->lnkY = pontoEscolhido[1];
                medidas->medidaAtual->lnkZ = pontoEscolhido[2];
            } else {
                medidas->setPontoFinal(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
            }
        }
        if (v)
            v->renderizar();
    } else if (alca == 0 && mascara == 0 && ferramenta == Ferramenta::Pontos) {
        if (exame)
            exame->modificado = true;
        // Initial and final point are set to the same position, so the landmark moves as a whole.
        // The slices then follow it, so the other views keep showing the place being dragged. conj
        // needs no test here, as a null one has already returned above.
        if (conj->getCorteAxial() && conj->getCorteAxial()->getDesenhos()) {
            CVUXDesenhos* pintor = conj->getCorteAxial()->getDesenhos();
            pintor->setPontoInicialAtual(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
            pintor->setPontoFinalAtual(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2], ferramenta);
        }
        if (v)
            v->renderizar();
        if (c) {
            c->posicionarCursor3d(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
            c->renderizar3d();
        }
        conj->moverCortes(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
        if (CCorte2d* a2 = conj->getCorte(TipoVista::Axial2))
            a2->setPosicao(pontoEscolhido[2]);
    } else if (alca == 0 && mascara == 0 && (ferramenta == Ferramenta::Calibrar || ferramenta == Ferramenta::Angular)) {
        if (exame)
            for (int i = 0; i < 3; ++i)
                exame->pontoFerramentaB[i] = pontoEscolhido[i];
        if (v)
            v->renderizar();
    } else if (alca == 0 && mascara == 0) {
        // The base class changes window and level during this drag, and the listener is told
        // afterwards so that it reads the new values.
        vtkInteractorStyleImage::OnMouseMove();
        if (exame && exame->ouvinte)
            exame->ouvinte->atualizaWL();
    } else {
        // Reached with a handle or a mask in force. A mask passes the whole delta on, and its bits
        // pick the components that count: with 1 only delta[0] moves a slice.
        arrastarCaixa();
        if (mascara)
            moverCortesSelecionados(delta[0], delta[1], delta[2], mascara);
        renderizar();
        atualizarCursor3d();
    }
}

void EventosMouse::OnLeftButtonUp()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    if (espacoPressionado || rwi->GetShiftKey()) {
        vtkInteractorStyleImage::OnLeftButtonUp();
        return;
    }
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    CCorte2d* v = vista();
    // The drag state is dropped before the work below, so a move arriving later counts as
    // hovering.
    imagemPresa = nullptr;
    if (conj)
        conj->movendo = 0;
    enviarCursor(0);
    if (exame && exame->angulacaoAtiva)
        soltarGiro();
    if (exame && exame->fatiado && CConjuntoJanelas::doExame(exame) &&
        CConjuntoJanelas::doExame(exame)->getPainelCortes()->getModoCortes() == 1) {
        CConjuntoJanelas::doExame(exame)->getPainelCortes()->setModoCortes(1);
        CConjuntoJanelas::doExame(exame)->renderizar();
    }
    CMedidas* medidas = conj ? conj->medidas : nullptr;
    if (ferramentaMedida(ferramenta)) {
        calcularPosicao();
        if (medidas && medidas->medidaAtual) {
            // With Control held the measurement was grabbed and not created, so it keeps its own
            // text; a new one takes the current description.
            if (!rwi->GetControlKey())
                medidas->medidaAtual->texto = conj->textoDescricao;
            CDesenho2d* m = medidas->medidaAtual;
            // This test comes first so that a measurement discarded for having no length is not
            // then left waiting for a label.
            if (medidas->descartarSeNula(m)) {
                // A click without a drag: no measurement.
            } else if (ferramenta == Ferramenta::Medir && m->lincar && m->lnkX == 0 && m->lnkY == 0 && m->lnkZ == 0 &&
                       !CMedidas::rotuloAguardado(this)) {
                CMedidas::aguardarRotulo(medidas, m, this);
            }
        }
        if (v)
            v->renderizar();
    }
    if (ferramenta == Ferramenta::Pontos && exame) {
        if (exame->avaliacaoAtual && exame->ouvinte && exame->ouvinte->getOption(1)) {
            exame->aplicarAvaliacao(exame->avaliacaoAtual, false);
            if (exame->volume3d)
                exame->volume3d->ajustarEscalaParalela();
            Render3dAdiado::pedir();
        }
        if (conj)
            conj->renderizarTodos();
    }
    if (exame && exame->ouvinte) {
        // Only indices 0 and 2 are passed on, so y plays no part: A (0, 5, 0) and B (3, 9, 4) are
        // compared as (0, 0) and (3, 4). The listener receives a distance from one tool and an
        // angle from the other through the same call.
        if (ferramenta == Ferramenta::Calibrar)
            exame->ouvinte->solicitaCalibragem(distancia2d(exame->pontoFerramentaA[0], exame->pontoFerramentaA[2],
                                                           exame->pontoFerramentaB[0], exame->pontoFerramentaB[2]));
        else if (ferramenta == Ferramenta::Angular)
            exame->ouvinte->solicitaCalibragem(calcularAnguloGraus(exame->pontoFerramentaA[0], exame->pontoFerramentaA[2],
                                                                   exame->pontoFerramentaB[0], exame->pontoFerramentaB[2]));
    }
    if ((ferramenta == Ferramenta::JanelaNivel || ferramenta == Ferramenta::Navegar) && conj)
        conj->renderizarTodos();
    if (exame && exame->perfilExibicao && exame->perfilExibicao->mprPequena && conj)
        conj->renderizarTodos();
    // Ends the gesture that the base class may have begun on the press; without it the base class
    // would go on treating moves as part of that gesture.
    vtkInteractorStyleImage::OnLeftButtonUp();
}

void EventosMouse::OnMiddleButtonDown()
{
    // The picked point and event position must be current for the box test below.
    calcularPosicao();
    IControleVistas* c = IControleVistas::controleAtual();
    CConjuntoCortes* conj = c ? c->conjuntoCortes() : nullptr;
    if (conj)
        conj->corteAtivo = vista();
    if (exame && CConjuntoJanelas::doExame(exame))
        CConjuntoJanelas::doExame(exame)->tipoJanelaAtual = tipoVista();
    if (exame && exame->fatiado && !Interactor->GetShiftKey() && conj && conj->caixaRecorte) {
        bool dentro;
        const CCaixaRecorte* b = conj->caixaRecorte;
        // With this kind of angulation the test is made in display pixels against the rectangle of
        // the drawn box. Otherwise the world point is compared with the box limits on all three
        // axes, edges included, so the slice itself must also pass through the box.
        if (exame->tipoAngulacao == 2 && desenhos) {
            double mn[2], mx[2];
            desenhos->retanguloCaixa(mn, mx);
            dentro = posicaoEvento[0] >= mn[0] && posicaoEvento[0] <= mx[0] && posicaoEvento[1] >= mn[1] &&
                     posicaoEvento[1] <= mx[1];
        } else {
            const double* p = pontoEscolhido;
            dentro = p[0] >= b->x1 && p[0] <= b->x2 && p[1] >= b->y1 && p[1] <= b->y2 && p[2] >= b->z1 && p[2] <= b->z2;
        }
        if (dentro) {
            // The handle number depends on the view: 11 coronal, 12 sagittal, 10 for the rest.
            // With movendo set, the following moves reach arrastarCaixa, and returning here keeps
            // the base class from starting its own middle button drag.
            alca = tipoVista() == TipoVista::Coronal ? 11 : (tipoVista() == TipoVista::Sagital ? 12 : 10);
            conj->movendo = 1;
            return;
        }
    }
    vtkInteractorStyleImage::OnMiddleButtonDown();
}

void EventosMouse::OnMiddleButtonUp()
{
    IControleVistas* c = IControleVistas::controleAtual();
    // Ends a box drag begun by the middle button, so that moves count as hovering again.
    if (c && c->conjuntoCortes())
        c->conjuntoCortes()->movendo = 0;
    if (exame && exame->fatiado && CConjuntoJanelas::doExame(exame) &&
        CConjuntoJanelas::doExame(exame)->getPainelCortes()->getModoCortes() == 1) {
        CConjuntoJanelas::doExame(exame)->getPainelCortes()->setModoCortes(1);
        CConjuntoJanelas::doExame(exame)->renderizar();
    }
    vtkInteractorStyleImage::OnMiddleButtonUp();
}

void EventosMouse::OnRightButtonDown()
{
    // Kept so that the release can tell a click from a drag.
    posicaoPressaoDireita[0] = Interactor->GetLastEventPosition()[0];
    posicaoPressaoDireita[1] = Interactor->GetLastEventPosition()[1];
    IControleVistas* c = IControleVistas::controleAtual();
    if (c && c->conjuntoCortes())
        c->conjuntoCortes()->corteAtivo = vista();
    if (exame && CConjuntoJanelas::doExame(exame))
        CConjuntoJanelas::doExame(exame)->tipoJanelaAtual = tipoVista();
    vtkInteractorStyleImage::OnRightButtonDown();
}

void EventosMouse::OnRightButtonUp()
{
    const int* p = Interactor->GetEventPosition();
    // The context menu opens only if the mouse is on the very pixel noted at the press; a shift of
    // a single pixel already counts as a drag.
    if (p[0] == posicaoPressaoDireita[0] && p[1] == posicaoPressaoDireita[1] && exame && exame->ouvinte)
        exame->ouvinte->contextMenuVTK(tipoVista());
    vtkInteractorStyleImage::OnRightButtonUp();
    if (exame && exame->perfilExibicao && exame->perfilExibicao->mprPequena && exame->conjuntoCortes)
        exame->conjuntoCortes->renderizarTodos();
}

// Forward steps by -passo and backward by +passo. calcularPosicao must run first because it sets
// passo from the spacing and the keys held: a spacing of 0.5 with Shift gives a step of -1.0 here.
// Views of type Imagem ignore the wheel.
void EventosMouse::OnMouseWheelForward()
{
    if (tipoVista() == TipoVista::Imagem)
        return;
    calcularPosicao();
    moverCorte(-passo);
    renderizar();
    atualizarCursor3d();
}

void EventosMouse::OnMouseWheelBackward()
{
    if (tipoVista() == TipoVista::Imagem)
        return;
    calcularPosicao();
    moverCorte(passo);
    renderizar();
    atualizarCursor3d();
}
