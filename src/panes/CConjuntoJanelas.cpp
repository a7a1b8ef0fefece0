/*
 * Ties the panes of the panoramic window set to one volume, one arch curve and one vertical
 * centre. Setters pass each value on to the panes that use it, and renderizar rebuilds and draws
 * the panoramic and cross-section panes. Handles hold pointers straight into the panoramic pane's
 * fields, so a drag has already changed a number when alterouAlca is called to bring the frames,
 * oblique record and axial slice into line. The study points back to this set and to its panoramic
 * pane, and the destructor clears those links.
 */
#include "CConjuntoJanelas.h"

#include "CCranio.h"
#include "CCurvaPanoramica.h"
#include "CFatias.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDesenho.h"
#include "CListaDesenhos.h"
#include "CImpressaoPST.h"
#include "views/CConjuntoCortes.h"
#include <QFile>
#include "persistence/CObliquo.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>

#include <algorithm>
#include <cmath>

namespace
{
// A ruler item as the slice overlay takes it: its two ends and its label.
IMarcasPanoramicas::Marca marcaDe(const CDesenho& d)
{
    IMarcasPanoramicas::Marca m;
    m.p1[0] = d.x1;
    m.p1[1] = d.y1;
    m.p1[2] = d.z1;
    m.p2[0] = d.x2;
    m.p2[1] = d.y2;
    m.p2[2] = d.z2;
    m.rotulo = d.getNome();
    return m;
}

// The handle borrows the two addresses, so the pane that holds the numbers must outlive it. A null
// address means that the drag has no effect in that direction.
CAlca alca(double* x, double* y, int tipo, int id)
{
    CAlca a;
    a.x = x;
    a.y = y;
    a.tipo = tipo;
    a.id = id;
    return a;
}
} // namespace

CConjuntoJanelas::CConjuntoJanelas()
    : panoramica(std::make_unique<CFatias>()),
      cortes(std::make_unique<CFatias>()),
      medidas(std::make_unique<CMedidas>()),
      coronal(std::make_unique<CFatias>()),
      sagital(std::make_unique<CFatias>()),
      axial(std::make_unique<CFatias>()),
      cranio(std::make_unique<CCranio>())
{
    coronal->setTipo(TipoVista::Coronal);
    sagital->setTipo(TipoVista::Sagital);
    sagital->setConjunto(this);
    axial->setTipo(TipoVista::Axial);
    axial->setConjunto(this);
    panoramica->setTipo(TipoVista::Panoramica);
    panoramica->setAltura(0);
    panoramica->setEspessura(12);
    panoramica->setConjunto(this);
    cortes->setTipo(TipoVista::Transversal);
    cortes->setOrientacaoSlab(2);
    cortes->setPosicao(75);
    cortes->setGrade(1, 4);
    cortes->setTamanho(30, 40);
    cortes->setEspessura(0.25);
    cortes->setConjunto(this);

    CFatias* p = panoramica.get();
    // Ids are what alterouAlca switches on: 1 the cursor, 2 the vertical centre, 99 any edge of
    // caixa1, 98 and 97 the centres of caixa1 and caixa2. In a box, entries 0 and 2, 1 and 3, 4
    // and 5 are pairs of opposite edges, and 6, 7 and 8 are the centre on those three axes.
    alcas << alca(&p->cursor, nullptr, 0, 1) << alca(nullptr, &p->centroVertical, 1, 2)
          << alca(nullptr, &p->caixa1[1], 4, 99) << alca(nullptr, &p->caixa1[3], 4, 99)
          << alca(&p->caixa1[4], nullptr, 0, 99) << alca(&p->caixa1[5], nullptr, 0, 99)
          << alca(&p->caixa1[8], &p->caixa1[7], 5, 98) << alca(&p->caixa2[8], &p->caixa2[7], 5, 97);

    // The panoramic pane maps element curves for the exam model while the set exists.
    exame = CControleExame::atual();
    // The place is taken only when empty, so a second set does not displace the pane of the first.
    if (exame && !exame->painelPanoramico)
        exame->painelPanoramico = panoramica.get();
}

CConjuntoJanelas::~CConjuntoJanelas()
{
    // The study must still exist here, since it is reached through a plain pointer. Each link is
    // cleared only if it still leads to this set, so that another set's links survive. The panes
    // are still alive at this point, because members are destroyed after the body.
    if (exame) {
        if (exame->painelPanoramico == panoramica.get())
            exame->painelPanoramico = nullptr;
        if (exame->conjuntoJanelas == this)
            exame->conjuntoJanelas = nullptr;
        // The 3-D pane's volume and renderer leave the study's extra lists with it.
        exame->volumesExtras.removeAll(cranio->getVolume());
        exame->renderizadoresExtras.removeAll(cranio->getRenderer());
    }
}

CConjuntoJanelas* CConjuntoJanelas::doExame(const CControleExame* e)
{
    return e ? static_cast<CConjuntoJanelas*>(e->conjuntoJanelas) : nullptr;
}

double CConjuntoJanelas::alturaJanelaPanoramica(const QString& nomeObliquo, double alturaVolume)
{
    // The name decides before the height does, and the match is case-sensitive. Otherwise 45 gives
    // 45 and 60 gives 60, but 61 gives 50.
    if (nomeObliquo.contains(QLatin1String("ATM")))
        return 100.0;
    return alturaVolume <= 60.0 ? alturaVolume : 50.0;
}

CConjuntoJanelas* CConjuntoJanelas::criarParaExame(CControleExame* e)
{
    if (!e)
        return nullptr;
    // A study keeps one set: a second call returns the existing one without loading or resetting
    // anything.
    if (e->conjuntoJanelas)
        return doExame(e);
    auto* c = new CConjuntoJanelas;
    c->exame = e;
    e->conjuntoJanelas = c;
    c->setPerfil(e->perfilExibicao);
    c->setListener(e->ouvinte);
    // Without a slice set the panes have no oblique record and no axial slice, which alterouAlca
    // and selecionarCortes allow for.
    if (e->conjuntoCortes) {
        c->setTravado(e->conjuntoCortes->travado);
        c->setObliquo(e->conjuntoCortes->getObliquoAtual());
        c->panoramica->corte = c->cortes->corte = e->conjuntoCortes->getCorteAxial();
    }
    const QString arquivo = e->pastaProjeto + QStringLiteral("/desenhos_pan.dat");
    // Stored measurements are optional: the set starts with none if the study has no project data,
    // no folder or no such file.
    if (e->dadosProjeto && !e->pastaProjeto.isEmpty() && QFile::exists(arquivo))
        e->dadosProjeto->getImpressoes()->lerDesenhos(QFile::encodeName(arquivo), c->medidas->medidas);
    if (vtkImageData* v = e->getImagemAtual())
        c->setImagem(v);
    return c;
}

CFatias* CConjuntoJanelas::getPainel(int tipo) const
{
    switch (tipo) {
    case TipoVista::Coronal: return coronal.get();
    case TipoVista::Sagital: return sagital.get();
    case TipoVista::Axial: return axial.get();
    case TipoVista::Panoramica: return panoramica.get();
    case TipoVista::Transversal: return cortes.get();
    default: return nullptr;
    }
}

// Returns what the chosen pane answers, or the caller's own window for an unknown kind. The 3-D
// pane is handled apart because getPainel knows only the slice panes.
vtkRenderWindow* CConjuntoJanelas::setRenderWindow(int tipo, vtkRenderWindow* janela)
{
    if (tipo == TipoVista::Vista3d)
        return cranio->setRenderWindow(janela, false);
    if (CFatias* f = getPainel(tipo))
        return f->setRenderWindow(janela, false);
    return janela;
}

// A null volume is passed on to the panes too, but leaves their slice numbers and the vertical
// centre as they were.
void CConjuntoJanelas::setImagem(vtkImageData* volume)
{
    imagem = volume;
    cranio->setImagem(volume);
    for (CFatias* f : {coronal.get(), sagital.get(), axial.get(), panoramica.get(), cortes.get()})
        f->setImagem(volume);
    if (volume) {
        int d[3];
        volume->GetDimensions(d);
        // Each slice pane starts at the middle of the axis it cuts: dimensions of 512, 400 and 301
        // give coronal 200, sagittal 256 and axial 150.
        coronal->setFatia(d[1] / 2);
        sagital->setFatia(d[0] / 2);
        axial->setFatia(d[2] / 2);
        // Until a height is given, the panes are centred on the middle of the volume.
        if (!centroDado) {
            double b[6];
            volume->GetBounds(b);
            // The bounds are in volume coordinates, not slice numbers: heights from 0 to 90 give
            // 45. Going round setCentroVertical leaves centroDado false, so the next volume is
            // centred afresh.
            darCentroAosPaineis((b[4] + b[5]) / 2.0);
        }
    }
}

void CConjuntoJanelas::setCurva(vtkPolyData* c)
{
    curva = c;
    panoramica->setCurva(c);
    cortes->setCurva(c);
    // Adding 0.5 before floor rounds to the nearest whole number: a length of 121.4 gives position
    // 61 and sides 10 and 111. Without a curve the length counts as 0.
    const double L = c ? comprimentoPolilinha(c) : 0.0;
    cortes->setPosicao(std::floor(L / 2.0 + 0.5));
    cortes->setPosicoesLados(std::floor(10.0 + 0.5), std::floor(L - 10.0 + 0.5));
}

void CConjuntoJanelas::renderizar()
{
    panoramica->montar();
    cortes->montar();
    panoramica->renderizar();
    cortes->renderizar();
}

void CConjuntoJanelas::setFerramenta(int ferramenta)
{
    // The curve tool does not reach these panes: they get the navigation tool in its place.
    if (ferramenta == Ferramenta::Curva)
        ferramenta = Ferramenta::Navegar;
    panoramica->setFerramenta(ferramenta);
    cortes->setFerramenta(ferramenta);
}

void CConjuntoJanelas::restaurarEstiloCortes()
{
    cortes->restaurarEstilo();
}

void CConjuntoJanelas::setTipoMedida(int tipo)
{
    // Ends the label first, before either pane changes its kind of measurement.
    CMedidas::encerrarRotulo();
    panoramica->setTipoMedida(tipo);
    cortes->setTipoMedida(tipo);
}

double CConjuntoJanelas::alturaNoVolume(double altura) const
{
    if (!imagem)
        return altura;
    double b[6];
    imagem->GetBounds(b);
    // An empty image has its lower bound above its upper one, and std::clamp is undefined for such
    // limits, so the height is returned as given. With heights from 0 to 80, 95 becomes 80 and -3
    // becomes 0.
    if (!(b[4] <= b[5]))
        return altura;
    return std::clamp(altura, b[4], b[5]);
}

// Once this has been called, later volumes no longer move the centre to their own middle.
void CConjuntoJanelas::setCentroVertical(double centro)
{
    // The panes and the axial slice that follows them stay within the volume's heights.
    centroDado = true;
    darCentroAosPaineis(alturaNoVolume(centro));
}

// Neither limits the height nor records that one was given. Callers that need either go through
// setCentroVertical.
void CConjuntoJanelas::darCentroAosPaineis(double centro)
{
    centroVertical = centro;
    panoramica->setCentroVertical(centro);
    cortes->setCentroVertical(centro);
}

void CConjuntoJanelas::setAlturaCorte(double altura)
{
    setCentroVertical(altura);
}

void CConjuntoJanelas::setTipoSelecao(int tipo)
{
    tipoSelecao = tipo;
    cortes->marcarAlterado();
}

void CConjuntoJanelas::setObliquo(CObliquo* obliquo)
{
    panoramica->obliquo = obliquo;
    cortes->obliquo = obliquo;
}

// Works on the positions of the tiles now in the grid, except for action 3, which also drops
// positions that are not shown. The panes are redrawn even when there is no oblique record.
void CConjuntoJanelas::selecionarCortes(int acao)
{
    CObliquo* o = cortes->obliquo;
    if (o) {
        if (acao == 3) {
            o->limparSelecao();
        } else {
            for (int i = 0; i < cortes->linhas; ++i) {
                for (int j = 0; j < cortes->colunas; ++j) {
                    const double p = cortes->posicaoCorte(i, j, 0);
                    // Tiles whose position is zero, negative or not a number are left out of the
                    // selection.
                    if (!(p > 0))
                        continue;
                    if (acao == 1)
                        o->adicionarSelecao(p);
                    else if (acao == 2)
                        o->removerSelecao(p);
                }
            }
        }
    }
    renderizar();
}

// A grab (event 1) needs no work. A drag (2) keeps the dependent values in step and redraws only
// the axial slice, while the costlier rebuilding of the panes waits for the release (3). The
// oblique record and the slice may each be null.
void CConjuntoJanelas::alterouAlca(int id, int evento)
{
    CFatias* P = panoramica.get();
    CFatias* X = cortes.get();
    CObliquo* O = X->obliquo;
    CCorte2d* S = X->corte;
    if (evento == 2) {
        if (id == 2) {
            // The drag moves the line by the pointer's steps, past the volume's top or bottom
            // too: the height stops at the volume, so that the axial slice shows it.
            P->centroVertical = alturaNoVolume(P->centroVertical);
            if (O)
                O->alturaCorte = P->centroVertical;
            if (S)
                S->setPosicao(P->centroVertical);
        } else if (id == 97) {
            // The drag moved only the centre, so the edges follow by its distance from their
            // midpoint and the size stays: edges 10 and 30 with the centre at 26 give 6, hence 16
            // and 36. Entries 1 and 3 are left alone, since this frame takes them from caixa1.
            double* c = P->caixa2;
            const double dx = c[6] - (c[0] + c[2]) / 2.0;
            const double dz = c[8] - (c[4] + c[5]) / 2.0;
            c[0] += dx;
            c[2] += dx;
            c[4] += dz;
            c[5] += dz;
            recalcularCentroCaixa(c);
        } else if (id == 98) {
            double* c = P->caixa1;
            const double dx = c[6] - (c[0] + c[2]) / 2.0;
            const double dy = c[7] - (c[1] + c[3]) / 2.0;
            const double dz = c[8] - (c[4] + c[5]) / 2.0;
            c[0] += dx;
            c[2] += dx;
            c[1] += dy;
            c[3] += dy;
            c[4] += dz;
            c[5] += dz;
            recalcularCentroCaixa(c);
            // With two frames in use, the second shares entries 1 and 3 of the first, and its
            // centre is worked out again to match.
            if (P->caixasRecorte == 2) {
                P->caixa2[1] = c[1];
                P->caixa2[3] = c[3];
                recalcularCentroCaixa(P->caixa2);
            }
        } else if (id == 99) {
            double* c = P->caixa1;
            // The centre must be renewed before the half width is taken from it below.
            recalcularCentroCaixa(c);
            if (P->caixasRecorte == 2) {
                double* c2 = P->caixa2;
                // The second frame takes the width of the first but keeps its own centre: edges 10
                // and 30 about 20 give a half width of 10, so a second centre at 50 gives 40 and
                // 60.
                const double meio = c[8] - c[4];
                const double centro2 = c2[8];
                c2[4] = centro2 - meio;
                c2[5] = centro2 + meio;
                c2[1] = c[1];
                c2[3] = c[3];
                recalcularCentroCaixa(c2);
            }
        }
        if (S)
            S->renderizar();
    } else if (evento == 3) {
        if (id == 1) {
            if (O)
                O->meioArco = P->cursor;
            // The curve goes to the pane directly and not through the manager's setCurva, which
            // would put the cross-section position back to the middle of the arch. The new
            // meioArco is stored before the pane is rebuilt.
            X->setCurva(curva);
            X->montar();
        } else if (id == 2) {
            // Another height first, then this one, so that both panes are marked to rebuild
            // while their cross-section positions stay (their own height would mark nothing).
            const double v = alturaNoVolume(P->centroVertical);
            // The passing height has to differ from the final one: 35 goes through 0, and 0 goes
            // through 1.
            darCentroAosPaineis(v != 0.0 ? 0.0 : 1.0);
            setCentroVertical(v);
            P->renderizar();
            if (X->getModoCortes() == 1)
                X->setModoCortes(1);
            X->renderizar();
        }
    }
}

vtkImageData* CConjuntoJanelas::getImagem() const
{
    return imagem;
}

vtkPolyData* CConjuntoJanelas::getCurva() const
{
    return curva;
}

int CConjuntoJanelas::modoCortes()
{
    return cortes->getModoCortes();
}

QList<IMarcasPanoramicas::Marca> CConjuntoJanelas::marcasRegua()
{
    QList<Marca> marcas;
    // A cross-section pane without a ruler gives an empty list.
    if (!cortes->regua)
        return marcas;
    marcas.reserve(cortes->regua->desenhos.size());
    for (const CDesenho* d : cortes->regua->desenhos)
        marcas << marcaDe(*d);
    return marcas;
}

QList<IMarcasPanoramicas::Marca> CConjuntoJanelas::marcasEm(const QList<double>& posicoes)
{
    QList<Marca> marcas;
    // The long-tick rule runs on from the ruler's last long tick, as the ruler left it.
    double ultimaLonga = cortes->ultimaMarcaLonga;
    CDesenho d;
    for (double posicao : posicoes) {
        // Stops at the first position the ruler refuses, so the list may be shorter than the one
        // asked for, but its entries still match the positions in order. The drawing is reused
        // because marcaDe copies what it needs.
        if (!cortes->marcaReguaEm(posicao, ultimaLonga, &d))
            break;
        marcas << marcaDe(d);
    }
    return marcas;
}

double CConjuntoJanelas::posicaoCorteAtual()
{
    return panoramica->posicaoEscolhida;
}

// The caller provides room for three doubles and gets a copy, which later picks do not change.
void CConjuntoJanelas::pontoCursor(double ponto[3])
{
    std::copy(panoramica->pontoEscolhido, panoramica->pontoEscolhido + 3, ponto);
}
