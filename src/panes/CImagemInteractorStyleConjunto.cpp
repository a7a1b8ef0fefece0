// The pane style's interaction in the panoramic window set (mode 40 with a views manager):
// handles, the range of cross-sections, wheel stepping, hover tracking, selection, implant
// and canal points and 2-D measurements.
#include "CImagemInteractorStyle.h"

#include "CConjuntoJanelas.h"
#include "CFatias.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "AtoresCurva.h"
#include "IEventListener.h"
#include "persistence/CDesenho2d.h"
#include "persistence/CMedidaProp.h"
#include "persistence/CObliquo.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CTemplate.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "persistence/Ferramenta.h"

#include <vtkCamera.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

namespace
{
// The profile set on the window set wins over the one of the current exam. The result is null when
// neither exists, so callers test it before reading a flag.
CPerfilExibicao* perfilConjunto(CConjuntoJanelas* c)
{
    if (c && c->getPerfil())
        return c->getPerfil();
    CControleExame* e = CControleExame::atual();
    return e ? e->perfilExibicao : nullptr;
}

void renderizarTodosCortes(CControleExame* e)
{
    if (e && e->conjuntoCortes)
        e->conjuntoCortes->renderizarTodos();
}

// Each position goes to the slice whose plane it moves: y to the coronal, x to the sagittal, z to
// the axial. A slice that does not exist is skipped without stopping the others. Callers follow
// this with renderizarTodosCortes.
void moverCortesPara(CControleExame* e, double x, double y, double z)
{
    if (!e || !e->conjuntoCortes)
        return;
    // A point under the pointer may lie beyond the volume (above or below the panoramic's
    // picture): each slice stops at the volume's edge.
    if (CCorte2d* c = e->conjuntoCortes->getCorteCoronal())
        c->setPosicao(c->limitarAoVolume(y));
    if (CCorte2d* c = e->conjuntoCortes->getCorteSagital())
        c->setPosicao(c->limitarAoVolume(x));
    if (CCorte2d* c = e->conjuntoCortes->getCorteAxial())
        c->setPosicao(c->limitarAoVolume(z));
}

// Halves upwards: 2.5 gives 3 and -2.5 gives -2.
double arredondar(double v)
{
    return std::floor(v + 0.5);
}
} // namespace

// Refreshes the wheel step and the pointer travel that the other methods read: passoRoda,
// posicaoAnterior, posicaoAtual and deslocamento. The step is worked out even without an
// interactor; the positions need one, and the world travel also needs a current renderer.
void CImagemInteractorStyle::atualizarDeslocamento()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    if (janela) {
        const bool cortes = janela->isCortes();
        const double s = janela->espacamento;
        passoRoda = cortes ? s : 0.25;
        if (rwi && rwi->GetShiftKey())
            passoRoda *= 2;
        if (rwi && rwi->GetControlKey())
            passoRoda *= 5;
        if (cortes) {
            const int C = janela->colunas, R = janela->linhas;
            // In the cross-section grid the modifier keys select whole jumps instead of multiples.
            // With 4 columns, 3 rows and spacing 1, Shift gives one row (4), Control a page less
            // one cross-section (11), and both together a full page (12). The comparisons
            // recognise the products formed just above, so a change to those factors must be made
            // here too.
            if (passoRoda == 2 * s)
                passoRoda = C * s;
            else if (passoRoda == 5 * s)
                passoRoda = C * R * s - s;
            else if (passoRoda == 10 * s)
                passoRoda = C * R * s;
        }
    }
    if (!rwi)
        return;
    posicaoAnterior[0] = rwi->GetLastEventPosition()[0];
    posicaoAnterior[1] = rwi->GetLastEventPosition()[1];
    posicaoAtual[0] = rwi->GetEventPosition()[0];
    posicaoAtual[1] = rwi->GetEventPosition()[1];
    if (CurrentRenderer) {
        double a[3], b[3];
        mundo(posicaoAnterior[0], posicaoAnterior[1], a);
        mundo(posicaoAtual[0], posicaoAtual[1], b);
        // With a window set, component 0 holds the travel along world z, because the panoramic's
        // horizontal handles and range are compared with W[2]. Without a set it is the plain x
        // travel.
        deslocamento[0] = conjunto ? b[2] - a[2] : b[0] - a[0];
        deslocamento[1] = b[1] - a[1];
        deslocamento[2] = b[2] - a[2];
    }
}

// Handles a left press in order of priority: a handle near the pointer takes the whole press;
// otherwise a selection mark is toggled, then curve points or the range are dealt with, and last
// the measurements. It reads posicaoAtual, so atualizarDeslocamento must have run for this event,
// and it needs both an interactor and a window set.
void CImagemInteractorStyle::pressionarNoConjunto()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    CControleExame* exame = CControleExame::atual();
    CPerfilExibicao* perfil = perfilConjunto(conjunto);
    double W[3];
    mundo(posicaoAtual[0], posicaoAtual[1], W);
    // Height counted downwards from the top of the picture, whereas W[1] grows upwards: with the
    // top at 100, a pointer at 30 has height 70. Type 1 handles and the range in mode 1 use this
    // measure.
    const double altura = topoImagem - W[1];
    const bool shift = rwi->GetShiftKey() == 1, ctrl = rwi->GetControlKey() == 1, alt = rwi->GetAltKey() == 1;

    alcaHorizontal = alcaVertical = -1;
    QList<CAlca>& alcas = conjunto->getAlcas();
    if (tipoMedida == 0 && !alcas.isEmpty()) {
        double melhorH = 1000, melhorV = 1000;
        for (int i = 0; i < alcas.size(); ++i) {
            const CAlca& a = alcas[i];
            switch (a.tipo) {
            // A type 5 handle is a point and claims both axes, so it must be nearer than the best
            // found so far on each. A line handle later in the list can still take over one axis
            // if it is nearer there.
            case 5: {
                if (!a.x || !a.y)
                    break;
                const double d = std::hypot(*a.x - W[2], *a.y - W[1]);
                if (d < melhorH && d < melhorV) {
                    alcaHorizontal = alcaVertical = i;
                    melhorH = melhorV = d;
                }
                break;
            }
            case 0:
                if (a.x && perfil && perfil->linhaH) {
                    const double d = std::fabs(*a.x - W[2]);
                    if (d < melhorH) {
                        alcaHorizontal = i;
                        melhorH = d;
                    }
                }
                break;
            case 1:
            case 4:
                if (a.y && perfil && perfil->linhaV) {
                    // Type 1 stores its position as a height from the top and type 4 as a world y,
                    // so each is compared in its own measure.
                    const double d = a.tipo == 1 ? std::fabs(*a.y - altura) : std::fabs(*a.y - W[1]);
                    if (d < melhorV) {
                        alcaVertical = i;
                        melhorV = d;
                    }
                }
                break;
            default:
                break;
            }
        }
        // A handle is grabbed only within 2 world units. The two axes are judged separately, so a
        // press near a crossing can hold one horizontal and one vertical handle at once.
        if (melhorH > 2)
            alcaHorizontal = -1;
        if (melhorV > 2)
            alcaVertical = -1;
    }
    if (alcaHorizontal >= 0 || alcaVertical >= 0) {
        // The handles with id 1 (horizontal) and id 2 (vertical) can be dragged only while
        // getTravado() returns true. A press on them still ends in this block, without reaching
        // the selection or measurement code.
        if (alcaHorizontal >= 0 && alcas[alcaHorizontal].id == 1 && !conjunto->getTravado())
            alcaHorizontal = -1;
        if (alcaVertical >= 0 && alcas[alcaVertical].id == 2 && !conjunto->getTravado())
            alcaVertical = -1;
        // The second argument tells the set the phase of the drag: 1 here at the press, 2 for each
        // move in moverNoConjunto and 3 at the release in soltarNoConjunto.
        if (alcaHorizontal >= 0)
            conjunto->alterouAlca(alcas[alcaHorizontal].id, 1);
        if (alcaVertical >= 0)
            conjunto->alterouAlca(alcas[alcaVertical].id, 1);
        StartState(ESTADO_ALCAS);
        return;
    }

    // alvoSelecao was left by the last rastrearCursor and is above 0 only while the pointer is
    // over a selection mark. The press goes on after the toggle.
    if (alvoSelecao > 0)
        alternarSelecaoCorte();
    CFatias* P = conjunto->getPainelPanoramico();
    CFatias* X = conjunto->getPainelCortes();
    CConjuntoCortes* cortes = exame ? exame->conjuntoCortes : nullptr;
    CCorte2d* vinculada = janela ? janela->corte : nullptr;
    const bool modoCurva =
        vinculada && vinculada->getFerramenta() == Ferramenta::Curva && cortes && cortes->semCurvaAberta();
    CListaAtores* lista = exame ? exame->listaAtores : nullptr;

    if (janela && janela->isPanoramica()) {
        if (modoCurva || shift || alt) {
            double p[3] = {0, 0, 0}, d[3];
            // The position along the arch gives the x and y of the point; its z comes from altura,
            // since the panoramic picture shows height vertically.
            janela->pontoEDirecao(W[2], p, d);
            if (lista)
                lista->escolherElementoNoPonto(p[0], p[1], p[2], 0);
            if (!lista || lista->pontoEscolhido < 0) {
                moverCortesPara(exame, p[0], p[1], altura);
                if (modoCurva)
                    adicionarPontoCurva(p[0], p[1], altura);
            }
            X->setPosicao(W[2]);
            renderizarTodosCortes(exame);
        } else {
            const int R = X->linhas, C = X->colunas, pags = X->paginas;
            const double s = X->espacamento;
            const double primeira = X->posicaoCorte(0, 0, 0);
            // Position of the last cross-section over all pages. With 1 page of 2 rows by 3
            // columns, spacing 2 and a first position of 10, it is 10 + 5 * 2 = 20. A press
            // between the two ends grabs the range; one outside moves the range there.
            const double ultima = primeira + (pags * R * C - 1) * s;
            if (X->getModoCortes() == 1) {
                if (altura >= primeira && altura <= ultima) {
                    StartState(ESTADO_FAIXA);
                } else {
                    X->setPosicao(altura);
                    X->setModoCortes(1);
                }
            } else if (X->getModoCortes() == 0) {
                if (W[2] >= primeira && W[2] <= ultima)
                    StartState(ESTADO_FAIXA);
                else
                    X->setPosicao(W[2]);
            } else {
                // In the remaining mode the left and right halves of the columns show two separate
                // runs, each with its own ends. With 6 columns, 2 rows, 1 page and spacing 1, a
                // left run starting at 10 ends at 15. posicaoEscolhida keeps the start of the run
                // that was pressed.
                const int meia = C / 2;
                const double fim1 = primeira + (pags * R * meia - 1) * s;
                const double inicio2 = X->posicaoCorte(0, meia, 0);
                const double fim2 = inicio2 + (meia * pags * R - 1) * s;
                if (W[2] >= primeira && W[2] <= fim1) {
                    P->posicaoEscolhida = primeira;
                    StartState(ESTADO_FAIXA);
                }
                if (W[2] >= inicio2 && W[2] <= fim2) {
                    P->posicaoEscolhida = inicio2;
                    if (State != ESTADO_FAIXA)
                        StartState(ESTADO_FAIXA);
                } else {
                    X->setPosicao(W[2]);
                }
            }
            conjunto->renderizar();
        }
    } else if (janela && janela->isCortes()) {
        // The 3-D point comes from the last rastrearCursor and not from W, which here is only a
        // place in the flat grid of cells.
        const double* P3 = P->pontoEscolhido;
        if (modoCurva || shift || alt) {
            if (lista)
                lista->escolherElementoNoPonto(P3[0], P3[1], P3[2], 0);
            // In curve mode a press on an existing point starts dragging it, and a press elsewhere
            // adds a new one.
            if (modoCurva && lista && lista->pontoEscolhido >= 0)
                StartState(ESTADO_ALCAS);
            else if (!modoCurva || !lista || lista->pontoEscolhido < 0)
                adicionarPontoCurva(P3[0], P3[1], P3[2]);
            renderizarTodosCortes(exame);
        } else if (vinculada && vinculada->getFerramenta() == Ferramenta::Curva && lista) {
            // With the curve tool active but modoCurva false, existing points can still be picked
            // and dragged, but none is added.
            lista->escolherElementoNoPonto(P3[0], P3[1], P3[2], 0);
            if (lista->pontoEscolhido >= 0)
                StartState(ESTADO_ALCAS);
        }
    }

    CMedidas* medidas = conjunto->getMedidas();
    if (tipoMedida != 0 && tipoMedida != 15) {
        double M[3];
        pontoMedida(W, M);
        const double escolhida = posicaoMedida();
        // Kept apart from origemCelula, which changes whenever the pointer enters another cell, so
        // that a label dragged later stays in the frame of the cell where the measurement was
        // made.
        origemMedida[0] = origemCelula[0];
        origemMedida[1] = origemCelula[1];
        if (ctrl) {
            medidas->pegarMedida(M[0], M[1], M[2], 0, tipoJanela(), escolhida, CurrentRenderer);
            if (medidas->medidaAtual && State == VTKIS_NONE)
                StartState(ESTADO_ALCAS);
        } else {
            const int indiceEstilo = exame && exame->medidaAtual ? exame->medidaAtual->id : -1;
            medidas->novaMedida(tipoMedida);
            medidas->setPontoInicial(M[0], M[1], M[2], tipoMedida, tipoJanela(), escolhida);
            // Both ends start on the same point and end 2 is selected, so the following moves
            // stretch the measurement. If no move follows, its size stays zero and
            // soltarNoConjunto discards it.
            medidas->setPontoFinal(M[0], M[1], M[2]);
            medidas->medidaAtual->texto = conjunto->textoRotulo;
            // espessura receives the id of the exam's current measurement style here, or -1 when
            // there is none; it is not a width.
            medidas->medidaAtual->espessura = indiceEstilo;
            medidas->setGrupoVisivel(cortes ? cortes->indiceObliquoAtual : 0);
            medidas->pontaSelecionada = 2;
            if (State == VTKIS_NONE)
                StartState(ESTADO_ALCAS);
        }
    } else if (janela && janela->isCortes()) {
        const double* P3 = P->pontoEscolhido;
        if ((perfil && perfil->posicaoCirculo) || shift || alt) {
            moverCortesPara(exame, P3[0], P3[1], P3[2]);
            if (tipoMedida == 15 && vinculada && cortes)
                vinculada->marcarPonto(P3[1], P3[0], P3[2], cortes->getFerramenta());
            renderizarTodosCortes(exame);
        }
    }
}

void CImagemInteractorStyle::moverNoConjunto()
{
    if (!conjunto || InteractionMode != 40) {
        vtkInteractorStyleTrackballCamera::OnMouseMove();
        return;
    }
    CControleExame* exame = CControleExame::atual();
    CFatias* P = conjunto->getPainelPanoramico();
    CFatias* X = conjunto->getPainelCortes();
    if (State == ESTADO_ALCAS) {
        QList<CAlca>& alcas = conjunto->getAlcas();
        if (alcaHorizontal >= 0 && alcaHorizontal < alcas.size()) {
            CAlca& a = alcas[alcaHorizontal];
            // The handle holds pointers to the values it controls, so a drag writes straight into
            // them. A null pointer means that the handle has no value on that axis.
            if ((a.tipo == 0 || a.tipo == 5) && a.x) {
                *a.x += deslocamento[0];
                conjunto->alterouAlca(a.id, 2);
            }
        }
        if (alcaVertical >= 0 && alcaVertical < alcas.size()) {
            CAlca& a = alcas[alcaVertical];
            if (a.y) {
                // Type 1 counts downwards from the top, so its sign is reversed: a move of 3
                // upwards turns a height of 70 into 67.
                if (a.tipo == 1)
                    *a.y -= deslocamento[1];
                else if (a.tipo == 4 || a.tipo == 5)
                    *a.y += deslocamento[1];
                conjunto->alterouAlca(a.id, 2);
            }
        }
        CMedidas* medidas = conjunto->getMedidas();
        if (tipoMedida != 0 && medidas->medidaAtual) {
            double W[3];
            mundo(posicaoAtual[0], posicaoAtual[1], W);
            double M[3];
            pontoMedida(W, M);
            // Moving either end or the label of a measurement changes the study.
            if (exame)
                exame->modificado = true;
            // pontaSelecionada chooses what the drag moves: 1 the first end, 3 the label, and
            // other values the second end.
            if (medidas->pontaSelecionada == 1) {
                medidas->setPontoInicial(M[0], M[1], M[2], tipoMedida, tipoJanela(), posicaoMedida());
            } else if (medidas->pontaSelecionada == 3) {
                pontoRotulo(W, M);
                medidas->medidaAtual->lnkX = M[0];
                medidas->medidaAtual->lnkY = M[1];
                medidas->medidaAtual->lnkZ = M[2];
            } else {
                medidas->setPontoFinal(M[0], M[1], M[2]);
            }
        }
        CListaAtores* lista = exame ? exame->listaAtores : nullptr;
        if (lista && lista->elementoEscolhido >= 0 && lista->pontoEscolhido >= 0 &&
            lista->elementoEscolhido < lista->size()) {
            // Must run before the coordinates are copied, because it refreshes P->pontoEscolhido
            // from the pointer; otherwise the dragged curve point would lag one move behind.
            rastrearCursor();
            exame->modificado = true;
            CAtor* e = lista->at(lista->elementoEscolhido);
            if (e->curva && lista->pontoEscolhido < e->curva->itens->size()) {
                CItemTemplate* it = e->curva->itens->at(lista->pontoEscolhido);
                it->x = P->pontoEscolhido[0];
                it->y = P->pontoEscolhido[1];
                it->z = P->pontoEscolhido[2];
                lista->aplicarComprimento(lista->elementoEscolhido, lista->pontoEscolhido);
                lista->atualizarCurva(lista->elementoEscolhido);
            }
        }
    } else if (State == ESTADO_FAIXA) {
        // Length covered by one page of cross-sections. The first position is kept between 1 and
        // the total length less this span: with a length of 200 and a span of 12, at most 188. The
        // lower limit is applied last, so it wins when the page is longer than the whole arch.
        const double span = X->colunas * X->linhas * X->espacamento;
        if (X->getModoCortes() == 1)
            X->primeiraPosicao -= arredondar(deslocamento[1]);
        else
            X->primeiraPosicao += arredondar(deslocamento[0]);
        const double limite = X->getComprimentoCortes() - span;
        if (X->primeiraPosicao > limite)
            X->primeiraPosicao = limite;
        if (X->primeiraPosicao < 1)
            X->primeiraPosicao = 1;
        if (X->getModoCortes() == 2) {
            X->deslocar(deslocamento[0]);
            X->renderizar();
        } else {
            // setPosicao is given the centre of the page, hence the half span: a first position of
            // 188 with a span of 12 gives 194.
            X->setPosicao(X->primeiraPosicao + span / 2.0);
            X->renderizar();
        }
    }
    if (janela)
        janela->renderizar();
    // The base handler moves the camera only in its own states, so it leaves the view alone during
    // a handle or range drag.
    vtkInteractorStyleTrackballCamera::OnMouseMove();
}

void CImagemInteractorStyle::soltarNoConjunto()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    if (State == ESTADO_ALCAS) {
        if (conjunto) {
            QList<CAlca>& alcas = conjunto->getAlcas();
            if (alcaHorizontal >= 0 && alcaHorizontal < alcas.size())
                conjunto->alterouAlca(alcas[alcaHorizontal].id, 3);
            if (alcaVertical >= 0 && alcaVertical < alcas.size())
                conjunto->alterouAlca(alcas[alcaVertical].id, 3);
            CMedidas* medidas = conjunto->getMedidas();
            if (tipoMedida != 0 && medidas->medidaAtual) {
                // Without Control the measurement takes the set's current label text. With Control
                // held, the gesture that picks an existing measurement, it keeps its own text.
                if (!rwi->GetControlKey())
                    medidas->medidaAtual->texto = conjunto->textoRotulo;
                CDesenho2d* m = medidas->medidaAtual;
                // Comes first because a discarded measurement must not be used again. Only a type
                // 3 measurement that survives, with its label still at 0, 0, 0, goes on to wait
                // for a label, and only if this style is not waiting for one already.
                if (medidas->descartarSeNula(m)) {
                    // A click without a drag: no measurement.
                } else if (tipoMedida == 3 && m->lincar && !CMedidas::rotuloAguardado(this) && m->lnkX == 0 &&
                           m->lnkY == 0 && m->lnkZ == 0) {
                    CMedidas::aguardarRotulo(medidas, m, this);
                }
            }
        }
    } else if (State == ESTADO_FAIXA) {
        // The press that moved the range also started a two-point item, which the drag did
        // not stretch: a click leaves no drawing of zero size behind.
        CMedidas* medidas = conjunto->getMedidas();
        if (tipoMedida != 0 && medidas->medidaAtual)
            medidas->descartarSeNula(medidas->medidaAtual);
        CFatias* X = conjunto->getPainelCortes();
        if (X->getModoCortes() == 1)
            X->setModoCortes(1);
        conjunto->setCentroVertical(conjunto->getPainelPanoramico()->centroVertical);
        if (janela)
            janela->renderizar();
        X->renderizar();
    }
    // Resets the state to none before the base handler runs, so that the handler finds no camera
    // movement to finish.
    StopState();
    ReleaseFocus();
    vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
}

void CImagemInteractorStyle::rolarCortes(int direcao)
{
    if (!conjunto)
        return;
    // Needed first, since passoRoda depends on the modifier keys held at this wheel step. The
    // panoramic pane ignores that step and moves by direcao alone.
    atualizarDeslocamento();
    CFatias* P = conjunto->getPainelPanoramico();
    CFatias* X = conjunto->getPainelCortes();
    const double quantidade = (janela && janela->isPanoramica()) ? direcao : direcao * passoRoda;
    X->deslocar(quantidade);
    if (janela == X) {
        const double span = X->colunas * X->linhas * X->espacamento;
        const double L = X->getComprimentoCortes();
        // posicao is the centre of the page, so it stops half a span from each end: with a length
        // of 200 and a span of 12, it stays between 7 and 194.
        if (X->posicao + span / 2.0 > L)
            X->posicao = L - span / 2.0;
        if (X->posicao - span / 2.0 < 1)
            X->posicao = 1 + span / 2.0;
    }
    if (X->getModoCortes() == 1)
        X->setModoCortes(1);
    X->renderizar();
    // The pointer has not moved, but the cell under it now shows another cross-section, so the
    // tracked point and the selection target must be found again.
    rastrearCursor();
    P->renderizar();
    if (janela && janela->corte)
        janela->corte->renderizar();
}

// Turns the pointer position in the grid into a cell, then into a position along the arch, and
// from there into a 3-D point left in the panoramic pane's pontoEscolhido. The presses, curve
// drags and selection toggles all rely on that result. It does nothing outside the cross-section
// pane.
void CImagemInteractorStyle::rastrearCursor()
{
    if (!conjunto || !janela || !janela->isCortes() || !CurrentRenderer)
        return;
    CFatias* P = conjunto->getPainelPanoramico();
    CFatias* X = janela;
    const double cw = X->largura + 0.5, ch = X->altura + 0.5;
    const int R = X->linhas, C = X->colunas;
    P->posicaoEscolhida = 0;
    P->deslocamentoAlturaEscolhido = 0;
    double W[3];
    mundo(posicaoAtual[0], posicaoAtual[1], W);
    const int c = static_cast<int>(W[0] / cw);
    // Rows are numbered from the top while world y grows upwards. With 3 rows of height 50.5, y =
    // 120 gives 3 - 2.38 = 0.62, so row 0.
    const int r = static_cast<int>(R - W[1] / ch);
    const bool dentro = W[0] / cw > -1 && R - W[1] / ch > -1 && c >= 0 && c < C && r >= 0 && r < R;
    // Off the grid the target and cell origin are cleared, so a press toggles nothing, but
    // pontoEscolhido keeps the last point tracked.
    if (!dentro) {
        alvoSelecao = 0;
        origemCelula[0] = origemCelula[1] = 0;
        enviarCursor(99);
        return;
    }
    origemCelula[0] = cw * c;
    origemCelula[1] = ch * (R - r);
    P->posicaoEscolhida = X->posicaoCorte(r, c, 0);
    // Distance of the pointer above the middle of its cell. In the 3-row example, y = 120 lies
    // 6.25 below the middle of row 0 (126.25), which gives -6.25. It is subtracted from
    // centroVertical below, because z grows downwards in the picture.
    P->deslocamentoAlturaEscolhido = W[1] - (R - r) * ch + ch / 2.0;
    // Distance from the cell's vertical midline, measured across the arch. A mirrored
    // cross-section shows its sides swapped, so the sign is turned to reach the same anatomical
    // side.
    double t = W[0] - c * cw - cw / 2.0;
    if (X->espelhado(P->posicaoEscolhida))
        t = -t;
    double p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    P->pontoEDirecao(P->posicaoEscolhida, p, n);
    P->pontoEscolhido[0] = p[0] - n[0] * t;
    P->pontoEscolhido[1] = p[1] - n[1] * t;
    P->pontoEscolhido[2] = P->centroVertical - P->deslocamentoAlturaEscolhido;
    CControleExame* exame = CControleExame::atual();
    // Holding Control leaves the 3-D cursor where it is while the tracking in the panes goes on.
    if (exame && Interactor && !Interactor->GetControlKey()) {
        exame->posicionarCursor3d(P->pontoEscolhido[0], P->pontoEscolhido[1], P->pontoEscolhido[2]);
        exame->renderizar3d();
    }
    if (conjunto->getTipoSelecao() != 0 && P->posicaoEscolhida < 0)
        P->posicaoEscolhida = 0;
    if (sobreMarcaSelecao(r, c, posicaoAtual[0], posicaoAtual[1])) {
        // The position is cut to a whole number, so 37.6 gives 37. Zero stands for no mark under
        // the pointer.
        alvoSelecao = static_cast<int>(P->posicaoEscolhida);
        enviarCursor(88);
    } else {
        alvoSelecao = 0;
        enviarCursor(99);
    }
    P->renderizar();
    if (X->corte)
        X->corte->renderizar();
}

bool CImagemInteractorStyle::sobreMarcaSelecao(int r, int c, int x, int y)
{
    if (!janela || !CurrentRenderer)
        return false;
    const double cw = janela->largura + 0.5, ch = janela->altura + 0.5;
    double d[3];
    ComputeWorldToDisplay(cw * c, ch * (janela->linhas - r), 0, d);
    // The mark scales with the zoom: at a parallel scale of 50 the unit is 2, so the sensitive box
    // is 18 by 14 pixels. It extends right and down from the cell's top left corner, as display y
    // grows upwards.
    const double u = 100.0 / CurrentRenderer->GetActiveCamera()->GetParallelScale();
    return d[0] < x && x <= d[0] + 9 * u && d[1] - 7 * u < y && y <= d[1];
}

void CImagemInteractorStyle::alternarSelecaoCorte()
{
    if (!conjunto || !janela || !janela->isCortes())
        return;
    CFatias* P = conjunto->getPainelPanoramico();
    // Relies on the position left by rastrearCursor; 0 means that the pointer was not over a
    // cross-section.
    if (!(P->posicaoEscolhida > 0) || !janela->obliquo)
        return;
    janela->obliquo->alternarSelecao(P->posicaoEscolhida);
    if (conjunto->getTipoSelecao() != 0)
        janela->marcarAlterado();
    conjunto->renderizar();
}

void CImagemInteractorStyle::selecionarTodosCortes()
{
    if (conjunto)
        conjunto->selecionarCortes(1);
}

void CImagemInteractorStyle::adicionarPontoCurva(double x, double y, double z)
{
    CControleExame* exame = CControleExame::atual();
    if (!exame || !exame->listaAtores || !conjunto)
        return;
    CListaAtores* lista = exame->listaAtores;
    CAtor* estilo = exame->estiloCanal;
    // A length other than zero marks the style as an implant, which is stored as two points; zero
    // means a canal, built up one point per press.
    const double comprimento = estilo ? estilo->comprimento : 0.0;
    // 0 means that no curve is in hand, so the first point creates one. curvaAtual then takes the
    // last index, which relies on criarAtoresCurva appending to the list.
    if (curvaAtual == 0) {
        const QString nome = comprimento != 0.0 ? QStringLiteral("Implante")
                                                : (estilo && estilo->nome ? *estilo->nome : QString());
        CCorte2d* sagital = exame->conjuntoCortes ? exame->conjuntoCortes->getCorteSagital() : nullptr;
        criarAtoresCurva(lista, nome, true, sagital);
        curvaAtual = lista->size() - 1;
        if (CPerfilExibicao* perfil = perfilConjunto(conjunto))
            perfil->canalMandibular = true;
    }
    if (curvaAtual < 0 || curvaAtual >= lista->size())
        return;
    CAtor* e = lista->at(curvaAtual);
    // Has to be read before the point is added, because the curve is no longer empty afterwards.
    const bool nova = !e->curva || e->curva->itens->isEmpty();
    e->adicionarPonto(0, x, y, z);
    // A canal takes the colour and thickness of its kind, as one traced in a slice view does.
    if (nova && estilo) {
        e->cor = estilo->cor;
        e->espessura = estilo->espessura;
    }
    if (comprimento != 0.0 && estilo) {
        // The second point lies the implant's length further along z: a press at z = 20 with
        // length 10 gives points at 20 and 30.
        e->comprimento = comprimento;
        e->corteParasag = alvoSelecao;
        e->adicionarPonto(0, x, y, z + comprimento);
    }
    lista->atualizarCurva(curvaAtual);
    exame->modificado = true;
    // The outlines the panes draw are indexed like the elements and lie in the panoramic's
    // own coordinates (offset across the arch, height, arc position): refilled whole, so that
    // the new point shows at once on the panoramic and on the cross-section through it.
    atualizarCurvasFatias();
    conjunto->renderizar();
}
