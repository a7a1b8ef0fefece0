// The cross-section grid of the slice pane: where the cross-sections lie, how each tile is
// built, mirrored and placed, paging, the ruler ticks across the arch and the mapping of a
// 3-D point into the panoramic and cross-section panes.
#include "CFatias.h"

#include "CConjuntoJanelas.h"
#include "CCurvaPanoramica.h"
#include "CPintura.h"

#include "CDesenho.h"
#include "CListaDesenhos.h"
#include "persistence/CObliquo.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/IControleVistas.h"
#include "persistence/TipoVista.h"

#include <QString>
#include <QtGlobal>

#include <vtkAssembly.h>
#include <vtkExtractVOI.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlab.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkRenderer.h>

#include <cmath>

// Arc position of the tile at row i, column j of page p, or -1 when a selection holds no entry for
// that tile. On the uniform grid, with 2 rows, 4 columns, step 1.5 and first position 10, tile (1,
// 2) lies at 10 + 6 * 1.5 = 19 on page 0 and at 31 on page 1.
double CFatias::posicaoCorte(int i, int j, int p)
{
    const int R = linhas, C = colunas;
    const double s = espacamento;
    const double uniforme = primeiraPosicao + (j + i * C) * s + C * R * s * p;
    if (!conjunto)
        return uniforme;
    if (conjunto->getTipoSelecao() != 0) {
        const QList<double> vazia;
        const QList<double>& sel = obliquo ? obliquo->selecao : vazia;
        int h;
        // The two-sided layout ignores p: the left half of the columns counts from primeiroIndice,
        // the right half from the first selected position beyond the panoramic cursor. The search
        // stops at the first hit, so it relies on the selection being in ascending order.
        if (modoCortes == 2) {
            if (j < C / 2) {
                h = primeiroIndice + (C * i) / 2 + j;
            } else {
                const double cursorPan = conjunto->getPainelPanoramico()->cursor;
                int k = primeiroIndice;
                for (int n = 0; n < sel.size(); ++n) {
                    if (sel[n] > cursorPan) {
                        k = primeiroIndice + n;
                        break;
                    }
                }
                // Subtracting C / 2 makes the right half start at its own first entry: with 4
                // columns, columns 2 and 3 of row 0 give k and k + 1, and row 1 goes on with k +
                // 2.
                h = k + (C * i) / 2 - C / 2 + j;
            }
        } else {
            h = primeiroIndice + C * (i + p * R) + j;
        }
        if (h < 0 || h >= sel.size())
            return -1;
        return sel[h];
    }
    if (modoCortes == 2) {
        if (j < C / 2)
            return (j + (C * i) / 2) * s + posicaoLado1;
        return (j + (C * i) / 2) * s + posicaoLado2;
    }
    // This mode works from posicao directly and not from primeiraPosicao, so a shift by deslocar
    // shows without calcularPrimeiraPosicao: 8 tiles at step 1 around 40 start at 36.
    if (modoCortes == 1)
        return posicao - C * R * s / 2.0 + (j + i * C) * s + C * R * s * p;
    return uniforme;
}

// Centres the grid on posicao. A step of exactly 1 gets a rounded start so that the tiles fall on
// whole positions: 8 tiles around 50.3 start at 46, not 46.3. With step 1.5 the start stays at
// 44.3, and a single tile sits exactly on posicao.
void CFatias::calcularPrimeiraPosicao()
{
    const int n = linhas * colunas;
    const double s = espacamento;
    const double e = posicao - n * s / 2.0;
    if (modoCortes == 1)
        primeiraPosicao = qRound(e);
    else if (n == 1)
        primeiraPosicao = posicao;
    else if (s != 1.0)
        primeiraPosicao = e;
    else
        primeiraPosicao = qRound(e);
}

void CFatias::montarCortes(const int extensao[6])
{
    const int R = linhas, C = colunas;
    // The sampling grid is prepared before any tile is built, because montarCorte resamples along
    // the curve.
    if (curvaAlterada) {
        setPinturaX((largura0() + 0.5) * C);
        setPinturaY((altura + 0.5) * R);
        setPinturaZ(0);
        curvaPanoramica->prepararGrade(extensao, passoAmostra);
    }
    // The renderer holds its own reference to the old assembly, so replacing the pointer alone
    // would leave the old tiles on screen.
    if (montagem)
        renderizador->RemoveViewProp(montagem);
    montagem = vtkSmartPointer<vtkAssembly>::New();
    // With manterPosicoes set, the first position and the long-tick memory carry over from the
    // last build; otherwise both start afresh.
    if (!manterPosicoes) {
        calcularPrimeiraPosicao();
        manterPosicoes = false;
        ultimaMarcaLonga = 0.0;
    }
    std::copy(extensao, extensao + 6, extensaoGrade);
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j)
            montarCorte(i, j);
    marcarRegua();
    renderizador->AddViewProp(montagem);
    montagem->PickableOff();
}

// Decides the mirroring by side of the panoramic cursor; a position exactly on the cursor counts
// as before it. Without obliquo only that side is mirrored. projetarNosCortes repeats this rule,
// so the two must change together.
bool CFatias::espelhado(double c) const
{
    const CFatias* pan = conjunto ? conjunto->getPainelPanoramico() : this;
    const double cur = pan->cursor;
    const bool antes = obliquo ? obliquo->espelharAntes : true;
    const bool depois = obliquo ? obliquo->espelharDepois : false;
    return (c <= cur && antes) || (c > cur && depois);
}

void CFatias::montarCorte(int i, int j)
{
    const double c = posicaoCorte(i, j, 0);
    CFatias* pan = conjunto ? conjunto->getPainelPanoramico() : this;
    // Leaves the tile blank for the -1 of posicaoCorte, for both ends of the curve and, through
    // the negated comparisons, for NaN.
    if (!(c > 0) || !(c < pan->getComprimentoCortes()))
        return;
    auto m = vtkSmartPointer<vtkImageSliceMapper>::New();
    auto fatiaImg = vtkSmartPointer<vtkImageSlice>::New();
    fatiaImg->SetMapper(m);
    IControleVistas* controle = IControleVistas::controleAtual();
    CConjuntoCortes* cortes = controle ? controle->conjuntoCortes() : nullptr;
    if (modoCortes == 1 && cortes && cortes->propriedade1)
        fatiaImg->SetProperty(cortes->propriedade1);
    else
        fatiaImg->SetProperty(propriedade);
    if (modoCortes != 1) {
        if (espelhado(c))
            fatiaImg->RotateY(180);
        curvaPanoramica->gerar(c);
        curvaPanoramica->gerarSlab(operacaoSlab, orientacaoSlab, m);
    } else {
        if (!imagem)
            return;
        double sp[3];
        imagem->GetSpacing(sp);
        double caixa[6] = {0, 0, 0, 0, 0, 0};
        if (cortes && cortes->caixaRecorte) {
            caixa[0] = cortes->caixaRecorte->x1;
            caixa[1] = cortes->caixaRecorte->x2;
            caixa[2] = cortes->caixaRecorte->y1;
            caixa[3] = cortes->caixaRecorte->y2;
        }
        const int n = static_cast<int>(espessura / passoAmostra[0]);
        auto voi = vtkSmartPointer<vtkExtractVOI>::New();
        voi->SetInputData(imagem);
        // Lengths are divided by the spacing to get voxel indices. In z the range lies around the
        // cut: c = 30, spacing 0.5 and n = 4 give slices 58 to 62, which the slab then merges into
        // one image.
        voi->SetVOI(static_cast<int>(caixa[0] / sp[0]), static_cast<int>(caixa[1] / sp[0]),
                    static_cast<int>(caixa[2] / sp[1]), static_cast<int>(caixa[3] / sp[1]),
                    static_cast<int>(std::trunc(c / sp[2] - n / 2.0)), static_cast<int>(std::trunc(c / sp[2] + n / 2.0)));
        auto slab = vtkSmartPointer<vtkImageSlab>::New();
        slab->SetInputConnection(voi->GetOutputPort());
        slab->SetOperation(2);
        slab->Update();
        m->SetInputConnection(slab->GetOutputPort());
    }
    m->Update();
    // The single output slice need not have index 0, so the mapper is pointed at the first z index
    // of the extent, which is known only after the update.
    if (auto* saida = vtkImageData::SafeDownCast(m->GetInputDataObject(0, 0))) {
        int e[6];
        saida->GetExtent(e);
        m->SetSliceNumber(e[4]);
    }
    double b[6];
    m->GetBounds(b);
    // Row 0 belongs at the top while y grows upwards, so rows are counted from the bottom: with 3
    // rows, i = 0 gives r = 2. Subtracting the bounds puts the tile's lower left corner on the
    // grid, with a gap of 0.5 between tiles.
    const int r = linhas - i - 1;
    fatiaImg->SetPosition((largura0() + 0.5) * j - b[0], (altura + 0.5) * r - b[2], 0);
    montagem->AddPart(fatiaImg);
}

void CFatias::marcarRegua()
{
    qDeleteAll(regua->desenhos);
    regua->limpar();
    // Ticks cover every page, though montarCortes builds tiles for page 0 only. The order matters,
    // since each long tick affects the ones that follow.
    for (int p = 0; p < paginas; ++p)
        for (int i = 0; i < linhas; ++i)
            for (int j = 0; j < colunas; ++j)
                marcarPosicao(posicaoCorte(i, j, p));
}

void CFatias::marcarPosicao(double pos)
{
    if (!curvaPanoramica)
        return;
    // The curve must be moved first: criarMarcaRegua reads the point and direction of its current
    // position.
    curvaPanoramica->posicionar(pos);
    auto* item = new CDesenho;
    criarMarcaRegua(pos, item);
    regua->adicionar(item);
}

namespace
{
// A ruler tick across the arch at arc position x through `ponto` along the unit cross
// direction: half a third of the tile width long, three quarters at multiples of 5 mm and
// full at multiples of 10 mm, a long tick not repeated within 4 mm of `ultimaLonga` (which
// a long tick moves); labelled with the position.
void preencherMarcaRegua(double x, double larguraCelula, const double ponto[3], const double dir[3],
                         double& ultimaLonga, CDesenho* item)
{
    const double a = larguraCelula / 3.0;
    double h = a / 2.0;
    // The whole part decides, so 10.5 counts as 10. With a tile width of 30 the tick reaches 5 to
    // each side, 7.5 at fives and 10 at tens; after a long tick at 10, positions 10.25 to 10.75
    // stay short.
    if (std::fabs(x - ultimaLonga) > 4.0) {
        const long inteiro = static_cast<long>(std::floor(x));
        if (inteiro % 5 == 0) {
            h = 0.75 * a;
            ultimaLonga = x;
        }
        if (inteiro % 10 == 0) {
            h = a;
            ultimaLonga = x;
        }
    }
    item->setPontoInicial(ponto[0] - h * dir[0], ponto[1] - h * dir[1], ponto[2]);
    item->setPontoFinal(ponto[0] + h * dir[0], ponto[1] + h * dir[1], ponto[2], 5);
    item->setNome(QString::asprintf("%3.1f", x));
}
} // namespace

void CFatias::criarMarcaRegua(double x, CDesenho* item)
{
    double ponto[3] = {0, 0, 0}, dir[3] = {0, 0, 0};
    if (curvaPanoramica) {
        const double* pp = curvaPanoramica->getPonto();
        const double* dd = curvaPanoramica->getDirecao();
        std::copy(pp, pp + 3, ponto);
        std::copy(dd, dd + 3, dir);
    }
    preencherMarcaRegua(x, largura0(), ponto, dir, ultimaMarcaLonga, item);
}

// Unlike criarMarcaRegua, takes the point for x without posicionar and keeps the long-tick memory
// in the caller's variable, so the pane's own ruler state is untouched. Without a curve the item
// is left as it was.
bool CFatias::marcaReguaEm(double x, double& ultimaLonga, CDesenho* item)
{
    if (!curvaPanoramica)
        return false;
    double ponto[3] = {0, 0, 0}, dir[3] = {0, 0, 0};
    curvaPanoramica->pontoEDirecao(x, ponto, dir);
    preencherMarcaRegua(x, largura0(), ponto, dir, ultimaLonga, item);
    return true;
}

void CFatias::deslocar(double delta)
{
    if (conjunto && conjunto->getTipoSelecao() != 0) {
        // The index stops at 0 but has no upper limit here; tiles past the end of the selection
        // get -1 from posicaoCorte and stay blank.
        primeiroIndice = std::max(0, static_cast<int>(primeiroIndice + delta));
    } else if (modoCortes == 2) {
        const double cur = conjunto ? conjunto->getPainelPanoramico()->cursor : cursor;
        const double escolhida = conjunto ? conjunto->getPainelPanoramico()->posicaoEscolhida : posicaoEscolhida;
        // Only one half of the two-sided layout moves: the left one when the chosen position lies
        // before the cursor, otherwise the right one.
        if (cur > escolhida)
            posicaoLado1 += delta;
        else
            posicaoLado2 += delta;
    } else {
        posicao += delta;
    }
    alterado = true;
}

// Samples the curve from s0 up to but not including s1 in steps of 0.25 and keeps the
// cross-section whose line passes nearest to p in the xy plane, closer than 1. Callers must check
// the return value, because resultado can stay filled when the answer is false.
bool CFatias::projetarNosCortes(const double p[3], double resultado[3], double s0, double s1, double dx,
                                double dy)
{
    resultado[0] = resultado[1] = resultado[2] = 0.0;
    if (!curvaPanoramica)
        return false;
    double melhor = 1.0;
    bool achou = false;
    CFatias* pan = conjunto ? conjunto->getPainelPanoramico() : this;
    const double w = largura0();
    for (double s = s0; s < s1; s += 0.25) {
        double a[3], d[3];
        curvaPanoramica->pontoEDirecao(s, a, d);
        const double q1[2] = {a[0] + 12 * d[0], a[1] + 12 * d[1]};
        const double q2[2] = {a[0] - 12 * d[0], a[1] - 12 * d[1]};
        const double o = std::hypot(p[0] - a[0], p[1] - a[1]);
        const double lx = q2[0] - q1[0], ly = q2[1] - q1[1];
        const double len = std::hypot(lx, ly);
        // Distance from p to the endless line through q1 and q2, so the 12 units to each side do
        // not limit the reach. A zero direction falls back to the distance from the arch point.
        const double t = len > 0 ? std::fabs((p[0] - q1[0]) * ly - (p[1] - q1[1]) * lx) / len : o;
        if (tipo == TipoVista::Panoramica) {
            if (t < melhor && o < 10) {
                resultado[0] = s;
                resultado[1] = alturaReferencia - p[2];
                resultado[2] = s;
                achou = true;
                melhor = t;
            }
        } else if (tipo == TipoVista::Transversal) {
            if (t < melhor) {
                double sinal = s <= pan->cursor ? -1.0 : 1.0;
                const bool antes = obliquo ? obliquo->espelharAntes : true;
                const bool depois = obliquo ? obliquo->espelharDepois : false;
                if ((s <= pan->cursor && antes) || (s > pan->cursor && depois))
                    sinal = -sinal;
                if (a[0] > p[0])
                    sinal = -sinal;
                // The offset from the arch point is measured from the tile's middle: with w = 30,
                // dx = 0 and o = 4 the result is 19 or 11, depending on the sign. The height
                // counts up from the tile's lower edge at dy.
                resultado[0] = sinal * o + dx + w / 2.0;
                resultado[1] = dy - (p[2] - (pan->centroVertical - altura / 2.0));
                resultado[2] = s;
                achou = true;
                melhor = t;
            }
        }
    }
    // A nearest cross-section is not enough: the point must also fall inside the tile, whose area
    // runs from dx to dx + w and from dy - altura to dy.
    if (tipo == TipoVista::Transversal && achou) {
        if (resultado[0] < dx || resultado[0] > dx + w)
            achou = false;
        else if (resultado[1] < dy - altura || resultado[1] > dy)
            return false;
    }
    return achou;
}
