/*
 * Interactor style that draws and edits point-based curves in a slice view, and also drags
 * reference lines and the slice guides. A left press turns the cursor into a world point and tests
 * the possible targets in a fixed order, leaving the result in linhaReferenciaAtual, mascara,
 * elementoAtual and pontoAtual. OnMouseMove reads those fields to decide what to drag, and
 * OnLeftButtonUp finishes the gesture and refreshes the panoramic panes. The views cooperate
 * through the study's conjuntoCortes, which holds the active view and the selected point index.
 * Handlers call calcularPosicao before using pontoEscolhido, delta or passo.
 */
#include "EventosBezier.h"
#include "PropriedadeImagemPadrao.h"

#include "CConjuntoJanelas.h"
#include "CFatias.h"

#include "AdaptadorControleVistas.h"
#include "CAtor.h"
#include "CControleExame.h"
#include "CVolume3d.h"
#include "CDesenho.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "IEventListener.h"
#include "persistence/CObliquo.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CTemplate.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVUXDesenhos.h"

#include <QString>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>
#include <string>

#include "EventosMouse.h"
#include "persistence/Ferramenta.h"

vtkStandardNewMacro(EventosBezier);

EventosBezier::EventosBezier()
{
    curvaAberta = true;
    implante = false;
    // Starting values only: calcularPosicao recomputes both for the view's own tipoCorte.
    espacamento = EventosMouse::espacamentoEixo(2);
    passo = espacamento;
}

CCorte2d* EventosBezier::vista() const
{
    return desenhos ? desenhos->corte : nullptr;
}

CDesenho* EventosBezier::linhaReferencia() const
{
    // The line is held as an index, so it is checked against the list on every use; a stale or -1
    // index gives null, which callers read as "no line being dragged".
    if (!exame || !exame->pontosMarcados || linhaReferenciaAtual < 0 ||
        linhaReferenciaAtual >= exame->pontosMarcados->desenhos.size())
        return nullptr;
    return exame->pontosMarcados->desenhos[linhaReferenciaAtual];
}

void EventosBezier::calcularPosicao()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    espacamento = EventosMouse::espacamentoEixo(tipoCorte);
    // passo restarts from the spacing on each call, so the modifiers below do not accumulate. With
    // a spacing of 0.5, Shift gives 1, Ctrl 2.5 and both together 5.
    passo = espacamento;
    posicaoAnterior[0] = rwi->GetLastEventPosition()[0];
    posicaoAnterior[1] = rwi->GetLastEventPosition()[1];
    posicaoEvento[0] = rwi->GetEventPosition()[0];
    posicaoEvento[1] = rwi->GetEventPosition()[1];
    if (rwi->GetShiftKey())
        passo *= 2;
    if (rwi->GetControlKey())
        passo *= 5;
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    if (conj)
        conj->getPosicaoCortes(cursorCortes);
    CCorte2d* v = vista();
    // Fills pontoEscolhido and delta, the world point and displacement that the other handlers
    // work with. Without a view it falls back to the style's current renderer.
    EventosMouse::escolherNoCursor(v ? v->getRenderizador() : CurrentRenderer, posicaoEvento, posicaoAnterior,
                                   cursorCortes, pontoEscolhido, delta);
}

void EventosBezier::moverCorte(double d)
{
    CCorte2d* v = vista();
    if (!v)
        return;
    v->moverCorte(d);
    if (vtkPlane* plano = v->getPlano()) {
        // The mouse style's references follow the slice by the same offset along the normal: with
        // normal (0, 0, 1) and d = 0.5 they shift by (0, 0, 0.5). The cast gives null when the
        // view has another kind of mouse style, and the step is skipped.
        double n[3];
        plano->GetNormal(n);
        if (auto* m = EventosMouse::SafeDownCast(v->getEstiloMouse()))
            m->deslocarReferencias(n[0] * d, n[1] * d, n[2] * d);
    }
    if (exame && exame->angulacaoAtiva && exame->tipoAngulacao == 2)
        v->atualizarPlanosObliquos();
}

void EventosBezier::moverCortesSelecionados(double dx, double dy, double dz, int m)
{
    EventosMouse::empurrarCortes(dx, dy, dz, m);
}

void EventosBezier::atualizarCursor3d()
{
    if (exame && exame->perfilExibicao && exame->perfilExibicao->posicaoCirculo)
        exame->posicionarCursor3d(cursorCortes[0], cursorCortes[1], cursorCortes[2]);
}

void EventosBezier::renderizar()
{
    if (exame && exame->conjuntoCortes)
        exame->conjuntoCortes->renderizarTodos();
    if (exame)
        exame->renderizar3d();
}

// Looks for what lies under a world point and reports it through fields: elementoAtual with
// pontoAtual >= 0 for a control point, -2 for the curve's centre and -3 for its rotation handle,
// plus indiceInsercao for a segment. Fields are left as they were when nothing matches, so the
// caller resets them first.
void EventosBezier::procurarPontoCurva(double px, double py, double pz, int tipo)
{
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    CListaAtores* lista = exame ? exame->listaAtores : nullptr;
    if (!conj || !lista)
        return;
    // Points are projected with the active view's renderer, so OnLeftButtonDown makes its own view
    // active before searching.
    CCorte2d* ativa = conj->corteAtivo ? conj->corteAtivo : vista();
    vtkRenderer* ren = ativa ? ativa->getRenderizador() : nullptr;
    if (!ren)
        return;
    // Tolerance for the centre and the handle, in world units and proportional to the zoom: at a
    // parallel scale of 100 it is 5 for open curves and 3 otherwise.
    const double e = (curvaAberta ? 5.0 : 3.0) * ren->GetActiveCamera()->GetParallelScale() / 100.0;
    double pd[3];
    ComputeWorldToDisplay(ren, px, py, pz, pd);
    // The last two digits of the view type give its orientation, so 102 is treated like 2.
    const int base = static_cast<int>(tipoCorte) % 100;
    const bool ctrl = Interactor && Interactor->GetControlKey();
    for (int i = 0; i < lista->size(); ++i) {
        CAtor* el = lista->at(i);
        if (!el || !el->curva || el->status != 0 || el->bloqueado)
            continue;
        // In open-curve mode only elements drawn in this view type can be grabbed; in the other
        // mode the elements are reachable from every view.
        if (curvaAberta && el->lado != static_cast<int>(tipoCorte))
            continue;
        const QList<CItemTemplate*>& itens = *el->curva->itens;
        bool achou = false;
        for (int j = 0; j < itens.size(); ++j) {
            double d[3];
            ComputeWorldToDisplay(ren, itens[j]->x, itens[j]->y, itens[j]->z, d);
            // Compared in display pixels, so the grab area stays the same at any zoom. The loop
            // does not stop at a hit: with overlapping points the last one wins.
            if (perto(d[0], pd[0], 3) && perto(d[1], pd[1], 3)) {
                elementoAtual = i;
                pontoAtual = j;
                conj->indiceCurvaSelecionada = j;
                achou = true;
            }
            // Ctrl with a single selected element also looks for a segment to split. The test is
            // the segment's bounding box grown by 10 pixels: ends at (100, 100) and (160, 120)
            // accept x from 90 to 170 and y from 90 to 130. The new point belongs at j + 1,
            // between the two ends.
            if (ctrl && lista->selecao->size() == 1 && j + 1 < itens.size()) {
                double d2[3];
                ComputeWorldToDisplay(ren, itens[j + 1]->x, itens[j + 1]->y, itens[j + 1]->z, d2);
                const double x0 = std::min(d[0], d2[0]) - 10, x1 = std::max(d[0], d2[0]) + 10;
                const double y0 = std::min(d[1], d2[1]) - 10, y1 = std::max(d[1], d2[1]) + 10;
                if (pd[0] >= x0 && pd[0] <= x1 && pd[1] >= y0 && pd[1] <= y1)
                    indiceInsercao = j + 1;
            }
        }
        // Control points take precedence over the centre and handle of the same curve. A negative
        // tipo turns this second search off.
        if (tipo >= 0 && !achou && !itens.isEmpty()) {
            // The centre is the mean of the control points, not of the drawn curve.
            double c[3] = {0, 0, 0};
            for (const CItemTemplate* it : itens) {
                c[0] += it->x;
                c[1] += it->y;
                c[2] += it->z;
            }
            for (double& v : c)
                v /= itens.size();
            const double p[3] = {px, py, pz};
            auto dentro = [&](const double q[3]) {
                for (int a = 0; a < 3; ++a) {
                    // The axis perpendicular to the view is ignored (x for base 2, y for base 1, z
                    // for base 3), so a curve can be grabbed by its centre from a slice at another
                    // depth.
                    if ((base == 2 && a == 0) || (base == 1 && a == 1) || (base == 3 && a == 2))
                        continue;
                    if (!perto(q[a], p[a], e))
                        return false;
                }
                return true;
            };
            if (dentro(c)) {
                elementoAtual = i;
                pontoAtual = -2;
                return;
            }
            // The rotation handle sits 6 world units from the centre, along y for base 2, whose
            // plane has no x, and along x for the others.
            double h[3] = {c[0], c[1], c[2]};
            h[base == 2 ? 1 : 0] += 6;
            if (dentro(h)) {
                elementoAtual = i;
                pontoAtual = -3;
                return;
            }
        }
    }
}

void EventosBezier::adicionarPonto()
{
    CListaAtores* lista = exame ? exame->listaAtores : nullptr;
    if (!lista || elementoAtual < 0 || elementoAtual >= lista->size())
        return;
    // Past the check above exame is known to be non-null, because lista came from it.
    exame->modificado = true;
    CAtor* e = lista->at(elementoAtual);
    e->adicionarPonto(0, pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
    if (implante && exame->estiloCanal)
        e->comprimento = exame->estiloCanal->comprimento;
    lista->atualizarCurva(elementoAtual);
    if (CCorte2d* v = vista())
        v->renderizar();
    if (!curvaAberta)
        exame->renderizar3d();
    if (exame->conjuntoCortes) {
        // Unless marking without adjusting is on, the slices follow the new point so that the
        // other views show it.
        if (!exame->conjuntoCortes->marcarSemAjustar)
            exame->conjuntoCortes->moverCortes(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2]);
        // The last point becomes the selected one: a curve that now has 4 points gives index 3.
        // Another view compares against this index when it takes the curve over.
        if (e->curva)
            exame->conjuntoCortes->indiceCurvaSelecionada = e->curva->itens->size() - 1;
    }
}

// Resolves a press in order: takeover from another view, double click, border band, reference
// line, slice guide, then curve points. Each earlier match returns, so the order sets the priority
// between overlapping targets.
void EventosBezier::OnLeftButtonDown()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    CListaAtores* lista = exame ? exame->listaAtores : nullptr;
    CCorte2d* v = vista();
    // Both pointers come from exame, so passing this check also proves exame non-null for the rest
    // of the method.
    if (!conj || !lista)
        return;
    const bool shift = rwi->GetShiftKey(), ctrl = rwi->GetControlKey(), alt = rwi->GetAltKey();
    // 1. Taking over the curve being built in another view (canals and implants).
    if (conj->corteAtivo && conj->corteAtivo != v && !curvaAberta) {
        auto* outro = EventosBezier::SafeDownCast(conj->corteAtivo->getEstiloCurva());
        if (outro && outro->elementoAtual >= 0) {
            elementoAtual = outro->elementoAtual;
            conj->corteAtivo = v;
            vtkInteractorStyleImage::OnLeftButtonDown();
            calcularPosicao();
            pontoAtual = -1;
            // The search overwrites indiceCurvaSelecionada, so it is saved here and put back
            // afterwards. If the search result differs from the saved index, the press only adopts
            // the curve and activates this view; the next press can add points.
            const int guardado = conj->indiceCurvaSelecionada;
            procurarPontoCurva(pontoEscolhido[0], pontoEscolhido[1], pontoEscolhido[2], static_cast<int>(tipoCorte));
            const bool mesmo = pontoAtual == guardado;
            conj->indiceCurvaSelecionada = guardado;
            if (!mesmo)
                return;
        }
    }
    // 2. Active view and double click.
    conj->corteAtivo = v;
    const int clique = cliques.pressionar(Interactor && Interactor->GetRepeatCount() > 0);
    // A nonzero answer consumes the press, so the second click of a double click does not add
    // another point. Only the value 1 is reported to the listener.
    if (clique != 0) {
        if (clique == 1 && exame->ouvinte)
            exame->ouvinte->duploClick(static_cast<int>(tipoCorte));
        return;
    }
    // 3.
    moveu = false;
    botaoPressionado = 1;
    conj->movendo = 1;
    calcularPosicao();
    // elementoAtual is deliberately missing from this reset: keeping it is what lets successive
    // clicks add points to the same curve.
    pontoAtual = linhaReferenciaAtual = indiceInsercao = -1;
    mascara = 0;
    const int tipo = static_cast<int>(tipoCorte);
    const int base = tipo % 100;
    const double* lim = exame->limites;
    const double X = lim[1], Y = lim[3], Z = lim[5];
    const double px = pontoEscolhido[0], py = pontoEscolhido[1], pz = pontoEscolhido[2];
    // 4. and 5. Reference lines from the border bands.
    if (v && v->getRenderizador() && exame->pontosMarcados) {
        const int* tam = v->getRenderizador()->GetSize();
        const int x = posicaoEvento[0], y = posicaoEvento[1];
        int tipoLinha = 0;
        // The bands are 6 pixels deep. In a window 400 pixels high, y <= 6 or y >= 394 creates a
        // line of type 11; the top and bottom are tested first, so a corner also gives 11.
        if (y <= 6 || y >= tam[1] - 6)
            tipoLinha = 11;
        else if (x <= 6 || x >= tam[0] - 6)
            tipoLinha = 12;
        if (tipoLinha) {
            exame->modificado = true;
            auto* d = new CDesenho;
            // Lines of type 11 run across the view from 0 to the study's limit, along y for base 2
            // and along x otherwise.
            if (tipoLinha == 11) {
                if (base == 2) {
                    d->setPontoInicial(px, 0, pz);
                    d->setPontoFinal(px, Y, pz, 11);
                } else {
                    d->setPontoInicial(0, py, pz);
                    d->setPontoFinal(X, py, pz, 11);
                }
            } else {
                // Lines of type 12 run the other way across the view: along y for base 3 and along
                // z otherwise.
                if (base == 3) {
                    d->setPontoInicial(px, 0, pz);
                    d->setPontoFinal(px, Y, pz, 12);
                } else {
                    d->setPontoInicial(px, py, 0);
                    d->setPontoFinal(px, py, Z, 12);
                }
            }
            // The line stores its view type and phase (-1 without an adapter), the two values the
            // grab test below matches on.
            d->ferramenta = tipo;
            d->id = exame->adaptadorVistas() ? exame->adaptadorVistas()->idFaseAtual() : -1;
            exame->pontosMarcados->adicionar(d);
            conj->indiceDesenhoAtual = exame->pontosMarcados->desenhos.size() - 1;
            if (v)
                v->renderizar();
            // Recording the new line as current lets the same press go on to drag it out of the
            // border.
            linhaReferenciaAtual = conj->indiceDesenhoAtual;
            return;
        }
    }
    // 6. Grabbing a reference line of this view and phase.
    if (exame->pontosMarcados) {
        const int fase = exame->adaptadorVistas() ? exame->adaptadorVistas()->idFaseAtual() : -1;
        const QList<CDesenho*>& itens = exame->pontosMarcados->desenhos;
        for (int k = 0; k < itens.size(); ++k) {
            CDesenho* d = itens[k];
            if (d->id != fase || (d->tipo != 11 && d->tipo != 12) || d->ferramenta != tipo)
                continue;
            bool perto08 = false;
            // Compares the one coordinate that is constant along the line, within 0.8 world units.
            // For a line of type 11 in a base 3 view at y = 40, a press at y = 40.5 grabs it and
            // one at y = 41 does not.
            if (d->tipo == 11)
                perto08 = base == 3 ? std::fabs(d->y1 - py) <= 0.8 : std::fabs(d->z1 - pz) <= 0.8;
            else
                perto08 = base == 2 ? std::fabs(d->y1 - py) <= 0.8 : std::fabs(d->x1 - px) <= 0.8;
            if (perto08) {
                linhaReferenciaAtual = k;
                conj->indiceDesenhoAtual = k;
                return;
            }
        }
    }
    // 7. Slice lines.
    if (exame->perfilExibicao && exame->perfilExibicao->guias) {
        // mascara is a bit set: 1 for x, 2 for y, 4 for z. The axis perpendicular to the view is
        // left out, since that slice is the view itself. Pressing where two guides cross in a base
        // 3 view gives 1 + 2 = 3 and drags both.
        if (perto(px, cursorCortes[0], 1.0) && base != 2)
            mascara += 1;
        if (perto(pz, cursorCortes[2], 1.0) && base != 3)
            mascara += 4;
        if (perto(py, cursorCortes[1], 1.0) && base != 1)
            mascara += 2;
        // Returning here leaves pontoAtual at -1, which OnLeftButtonUp relies on to turn a press
        // without movement into a new point.
        if (mascara)
            return;
    }
    // 8. Points are searched unless Alt or "mark without adjusting" is on.
    if (!alt && !conj->marcarSemAjustar)
        procurarPontoCurva(px, py, pz, tipo);
    // 10.
    if (!shift && !((pontoAtual == -2 || pontoAtual == -3) && lista->estaSelecionado(elementoAtual)))
        lista->limparSelecao();
    // 11.
    if (elementoAtual >= lista->size())
        elementoAtual = -1;
    int aSelecionar;
    // A current element whose status is not 1 is continued; otherwise this press starts a new one.
    if (elementoAtual >= 0 && lista->at(elementoAtual)->status != 1) {
        aSelecionar = elementoAtual;
    } else {
        exame->modificado = true;
        CAtor* estilo = exame->estiloCanal;
        const QString nomeEstilo = estilo && estilo->nome ? *estilo->nome : QString();
        CAtor* novo;
        if (curvaAberta) {
            novo = lista->novaCurva(nomeEstilo);
        } else if (implante) {
            novo = lista->novaCurvaModo(QStringLiteral("Implante"), true);
            if (novo && estilo) {
                // An implant starts with a point one length above the press in z, and
                // adicionarPonto below adds the pressed point itself. With length 10 and pz = 20
                // the points are at z = 30 and z = 20.
                novo->adicionarPonto(0, px, py, pz + estilo->comprimento);
                novo->comprimento = estilo->comprimento;
            }
        } else {
            novo = lista->novaCurvaModo(nomeEstilo, true);
        }
        if (novo && !curvaAberta && estilo) {
            novo->cor = estilo->cor;
            novo->espessura = estilo->espessura;
        }
        // The new element is taken to be the last one in the list.
        aSelecionar = lista->size() - 1;
        elementoAtual = aSelecionar;
        if (novo)
            lista->atualizarCurva(aSelecionar);
    }
    // 12.
    if (aSelecionar >= 0) {
        lista->selecionar(aSelecionar);
        if (exame->ouvinte)
            exame->ouvinte->objetoSelecionado(3, aSelecionar);
    }
    // 13.
    CAtor* primeiro = lista->selecao->isEmpty() ? nullptr : lista->at(lista->selecao->first());
    // Shift and Ctrl on a control point remove it, but only with the curve tool active. The index
    // is checked against the first selected element, because the search may have found the point
    // in another one.
    if (shift && ctrl && v && v->getFerramenta() == Ferramenta::Curva && pontoAtual >= 0 && primeiro &&
        primeiro->curva && pontoAtual < primeiro->curva->itens->size()) {
        delete primeiro->curva->itens->takeAt(pontoAtual);
        // OnMouseMove is called by hand to rebuild the curve and render. It needs botaoPressionado
        // set and a valid pontoAtual to reach that code, so both are assigned first.
        botaoPressionado = 1;
        pontoAtual = primeiro->curva->itens->size() - 1;
        conj->indiceCurvaSelecionada = pontoAtual;
        OnMouseMove();
    } else if (lista->selecao->size() == 1 && ctrl && indiceInsercao >= 0 && primeiro && primeiro->curva) {
        auto* item = new CItemTemplate;
        item->x = px;
        item->y = py;
        item->z = pz;
        // The index is clamped to the list size, because it may have been found on a different
        // curve from the one selected.
        primeiro->curva->itens->insert(std::min(indiceInsercao, static_cast<int>(primeiro->curva->itens->size())), item);
        lista->atualizarCurva(lista->selecao->first());
    } else if (elementoAtual >= 0 && pontoAtual == -1) {
        // No point was hit, so the press extends the current curve; this also places the pressed
        // point of an element created above.
        adicionarPonto();
    } else if (pontoAtual >= 0 && elementoAtual >= 0 && (lista->at(elementoAtual)->ator || !curvaAberta)) {
        // Pressing an existing point adds nothing: the slices move to it and a drag can follow.
        const CTemplate* c = lista->at(elementoAtual)->curva;
        if (c && pontoAtual < c->itens->size()) {
            const CItemTemplate* it = c->itens->at(pontoAtual);
            conj->moverCortes(it->x, it->y, it->z);
        }
        atualizarCursor3d();
    }
    if (v)
        v->renderizar();
}

void EventosBezier::OnMouseMove()
{
    calcularPosicao();
    cliques.mover();
    // Tells a drag from a click when the button is released.
    moveu = true;
    if (!botaoPressionado) {
        vtkInteractorStyleImage::OnMouseMove();
        return;
    }
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    CListaAtores* lista = exame ? exame->listaAtores : nullptr;
    const int base = static_cast<int>(tipoCorte) % 100;
    // The targets are tried in the same priority as on the press: reference line, slice guides,
    // rotation handle, then points.
    if (CDesenho* d = linhaReferencia()) {
        // Only the coordinate that is constant along the line changes, and both ends take the same
        // value, so the line stays parallel to its axis.
        if (d->tipo == 11) {
            if (base == 3)
                d->y1 = d->y2 = pontoEscolhido[1];
            else
                d->z1 = d->z2 = pontoEscolhido[2];
        } else {
            if (base == 2)
                d->y1 = d->y2 = pontoEscolhido[1];
            else
                d->x1 = d->x2 = pontoEscolhido[0];
        }
        if (CCorte2d* v = vista())
            v->renderizar();
        return;
    }
    if (mascara) {
        moverCortesSelecionados(delta[0], delta[1], delta[2], mascara);
        renderizar();
        return;
    }
    if (!lista || !conj)
        return;
    if (pontoAtual == -3) {
        exame->modificado = true;
        // Only the sign of the y displacement counts: each move event turns the element by one
        // step, however far the mouse went. A move with no y component does not turn it.
        if (elementoAtual >= 0 && delta[1] != 0)
            lista->girarPontos(elementoAtual, delta[1] > 0 ? 1 : -1);
        renderizar();
        return;
    }
    conj->indiceCurvaSelecionada = pontoAtual;
    for (int i : *lista->selecao) {
        if (i < 0 || i >= lista->size())
            continue;
        CAtor* e = lista->at(i);
        if (!e->curva)
            continue;
        bool moveuElemento = false;
        // Dragging the centre shifts all the points by the same delta, which keeps the shape of
        // every selected curve.
        if (pontoAtual == -2) {
            for (CItemTemplate* it : *e->curva->itens) {
                it->x += delta[0];
                it->y += delta[1];
                it->z += delta[2];
            }
            moveuElemento = true;
        } else if (pontoAtual >= 0 && pontoAtual < e->curva->itens->size()) {
            // The same point index is moved in each selected element; curves too short to have it
            // are skipped.
            CItemTemplate* it = e->curva->itens->at(pontoAtual);
            it->x += delta[0];
            it->y += delta[1];
            it->z += delta[2];
            // Runs after the point has moved and before the curve is rebuilt, so the rebuild uses
            // the resulting points.
            lista->aplicarComprimento(i, pontoAtual);
            moveuElemento = true;
        }
        if (moveuElemento) {
            lista->atualizarCurva(i);
            exame->modificado = true;
        }
    }
    renderizar();
}

void EventosBezier::OnLeftButtonUp()
{
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    CListaAtores* lista = exame ? exame->listaAtores : nullptr;
    if (CDesenho* d = linhaReferencia()) {
        calcularPosicao();
        CCorte2d* v = vista();
        if (v && v->getRenderizador()) {
            const int* tam = v->getRenderizador()->GetSize();
            const int x = posicaoEvento[0], y = posicaoEvento[1];
            // Dropping a reference line in the 6-pixel border discards it. A press that created a
            // line in the band and is released there therefore leaves nothing behind.
            if (y <= 6 || y >= tam[1] - 6 || x <= 6 || x >= tam[0] - 6) {
                d->ferramenta = 9;
                // Taken out of the list before being deleted, so the list does not keep a dangling
                // pointer.
                exame->pontosMarcados->desenhos.removeAll(d);
                delete d;
                linhaReferenciaAtual = -1;
            }
        }
    }
    // A click on a slice guide without dragging counts as placing a point, so guides do not block
    // drawing. This has to run before mascara and moveu are cleared below.
    if (!moveu && mascara && elementoAtual >= 0 && pontoAtual == -1)
        adicionarPonto();
    botaoPressionado = 0;
    if (conj)
        conj->movendo = 0;
    mascara = 0;
    moveu = false;
    if (conj)
        conj->renderizarTodos();
    if (conj && CConjuntoJanelas::doExame(exame) && lista) {
        CObliquo* o = conj->getObliquoAtual();
        int indice = -1;
        if (o) {
            // The name is stored as bytes, so it is looked up as UTF-8 first and as Latin-1 if
            // that finds nothing.
            indice = lista->procurarElemento(QString::fromUtf8(o->nome.constData()));
            if (indice < 0)
                indice = lista->procurarElemento(QString::fromLatin1(o->nome.constData()));
        }
        if (indice >= 0 && (delta[0] != 0 || delta[1] != 0 || delta[2] != 0)) {
            // The edited curve is resampled and handed to the panoramic manager before its two
            // panes render, so that they draw the new path.
            auto amostra = vtkSmartPointer<vtkPolyData>::New();
            lista->amostrarCurva(lista->at(indice), amostra, 2000);
            CConjuntoJanelas* cj = CConjuntoJanelas::doExame(exame);
            cj->setCurva(amostra);
            cj->getPainelPanoramico()->setPosicao(exame->getPosicaoCorte('Z'));
            cj->getPainelPanoramico()->renderizar();
            cj->getPainelCortes()->renderizar();
            atualizarCurvasFatias();
        }
    }
    vtkInteractorStyleImage::OnLeftButtonUp();
}

void EventosBezier::OnMiddleButtonDown()
{
    if (exame && exame->conjuntoCortes)
        exame->conjuntoCortes->corteAtivo = vista();
    vtkInteractorStyleImage::OnMiddleButtonDown();
}

void EventosBezier::OnRightButtonDown()
{
    // Kept to tell a right click from a right drag when the button is released.
    posicaoPressaoDireita[0] = Interactor->GetLastEventPosition()[0];
    posicaoPressaoDireita[1] = Interactor->GetLastEventPosition()[1];
    if (exame && exame->conjuntoCortes)
        exame->conjuntoCortes->corteAtivo = vista();
    vtkInteractorStyleImage::OnRightButtonDown();
}

void EventosBezier::OnRightButtonUp()
{
    const int* p = Interactor->GetEventPosition();
    // The context menu opens only if the pointer is exactly where it was recorded at the press, so
    // dragging with the right button does not raise it.
    if (p[0] == posicaoPressaoDireita[0] && p[1] == posicaoPressaoDireita[1] && exame && exame->ouvinte)
        exame->ouvinte->contextMenuVTK(static_cast<int>(tipoCorte));
    vtkInteractorStyleImage::OnRightButtonUp();
    if (exame && exame->perfilExibicao && exame->perfilExibicao->mprPequena && exame->conjuntoCortes)
        exame->conjuntoCortes->renderizarTodos();
}

void EventosBezier::OnMouseWheelForward()
{
    // Has to come first: it computes passo, with the Shift and Ctrl factors, that the next line
    // moves by.
    calcularPosicao();
    moverCorte(-passo);
    renderizar();
    atualizarCursor3d();
}

void EventosBezier::OnMouseWheelBackward()
{
    calcularPosicao();
    moverCorte(passo);
    renderizar();
    atualizarCursor3d();
}

void EventosBezier::OnKeyPress()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    // GetKeySym may return null, and building a std::string from null is undefined behaviour.
    const std::string s = rwi->GetKeySym() ? rwi->GetKeySym() : "";
    CPerfilExibicao* perfil = exame ? exame->perfilExibicao : nullptr;
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    CListaAtores* lista = exame ? exame->listaAtores : nullptr;
    CCorte2d* v = vista();
    // With a profile present, Ctrl combinations end in this block even when unrecognised, so Ctrl
    // with "c" or "v" never reaches the plain-key actions below.
    if (rwi->GetControlKey() && perfil) {
        if (EventosMouse::alternarPerfil(perfil, QString::fromStdString(s))) {
            if (conj)
                conj->renderizarTodos();
        } else if (s == "d") {
            exame->duplicarElemento();
        }
        return;
    }
    if ((s == "v" || s == "V") && exame && exame->volume3d) {
        exame->volume3d->alternarVolume(0);
        return;
    }
    if (s == "space") {
        // Space toggles between 0 and 2; from mode 1, set by "m", it goes back to 0.
        modoTecla = modoTecla == 0 ? 2 : 0;
    } else if (s == "m") {
        modoTecla = 1;
    } else if (s == "n" && modoTecla == 0) {
        restaurarPropriedadeImagem(propriedadeImagem, v);
        if (v)
            v->renderizar();
    } else if (s == "c" || s == "C") {
        if (exame && exame->ouvinte)
            exame->ouvinte->salvarImagemAtual(static_cast<int>(tipoCorte));
    } else if (s == "Delete" && lista && conj) {
        CDesenho* linha = linhaReferencia();
        // Delete needs an unambiguous target: a current reference line or exactly one selected
        // element.
        if (!linha && lista->selecao->size() != 1)
            return;
        const int f = v ? v->getFerramenta() : 4;
        if (f == 1) {
            if (desenhos)
                desenhos->excluirDesenhoAtual();
        } else if (f == 4) {
            CAtor* e = lista->selecao->isEmpty() ? nullptr : lista->at(lista->selecao->first());
            if (e && e->curva && !e->curva->itens->isEmpty()) {
                // takeLast only detaches the pointer, so the point has to be deleted explicitly.
                delete e->curva->itens->takeLast();
                // Simulates a drag and release so that the usual handlers refresh everything: the
                // flag makes OnMouseMove take its drag path, and OnLeftButtonUp clears it and
                // updates the panoramic panes when they apply.
                botaoPressionado = 1;
                pontoAtual = e->curva->itens->size() - 1;
                conj->indiceCurvaSelecionada = pontoAtual;
                lista->atualizarCurva(lista->selecao->first());
                OnMouseMove();
                OnLeftButtonUp();
            } else if (linha) {
                linha->ferramenta = 9;
            }
        }
        if (v)
            v->renderizar();
        // The active view may be another one, which would otherwise keep showing the state before
        // the deletion.
        if (conj->corteAtivo && conj->corteAtivo != v)
            conj->corteAtivo->renderizar();
    }
}
