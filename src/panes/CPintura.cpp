/*
 * Paints the 2-D overlay of a pane when its context scene is rendered: guide lines, rulers, frame,
 * cell labels, canal contours, measurements and curve points. Paint picks the branch: without a
 * pane it marks the 3-D points, otherwise it serves the panoramic or the cross-section grid. World
 * positions go through tela to become pixels, while text sizes come from escalaTexto, set before
 * anything is drawn. desenharGuias sets fatorTexto, which the rulers and cell labels read, so the
 * order of calls matters. Pen, brush and text settings are shared by the drawing methods and carry
 * over from one to the next.
 */
#include "CPintura.h"

#include "CConjuntoJanelas.h"
#include "CFatias.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CDesenho.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "Geometria.h"
#include "persistence/CImpressao.h"
#include "persistence/CObliquo.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CPontos.h"
#include "persistence/CTemplate.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "FiltrosImagem.h"
#include "persistence/Ferramenta.h"

#include <QString>

#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkImageData.h>
#include <vtkObjectFactory.h>
#include <vtkPen.h>
#include <vtkBrush.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>

#include <cmath>
#include <algorithm>

vtkStandardNewMacro(CPintura);

namespace
{
const double kAzulClaro[3] = {0.7f, 0.82f, 0.9f};
const double kOpacidadeAzul = 0.5;

void cores(vtkContext2D* p, const double c[3], double opacidade)
{
    p->GetPen()->SetColorF(c[0], c[1], c[2]);
    p->GetPen()->SetOpacityF(opacidade);
}

void texto(vtkContext2D* p, double x, double y, const QString& t)
{
    p->DrawString(static_cast<float>(x), static_cast<float>(y), vtkStdString(t.toUtf8().constData()));
}
} // namespace

CPintura::CPintura() = default;

// Projects a world point to pixels with the renderer's current camera, keeping x and y and
// dropping depth. The result is measured from the bottom left, so a larger y is higher on the
// pane. It overwrites the renderer's stored world and display points; without a renderer it gives
// (0, 0).
void CPintura::tela(double x, double y, double z, double d[2]) const
{
    if (!renderizador) {
        d[0] = d[1] = 0;
        return;
    }
    renderizador->SetWorldPoint(x, y, z, 1.0);
    renderizador->WorldToDisplay();
    double r[3];
    renderizador->GetDisplayPoint(r);
    d[0] = r[0];
    d[1] = r[1];
}

// Uses four lines instead of DrawRect because DrawRect also fills the inside with the current
// brush, which would cover the image.
void CPintura::retangulo(vtkContext2D* p, double x0, double y0, double x1, double y1)
{
    p->DrawLine(x0, y0, x1, y0);
    p->DrawLine(x1, y0, x1, y1);
    p->DrawLine(x1, y1, x0, y1);
    p->DrawLine(x0, y1, x0, y0);
}

bool CPintura::Paint(vtkContext2D* p)
{
    if (!renderizador)
        return true;
    CPerfilExibicao* perfil = exame ? exame->perfilExibicao : nullptr;
    if (!janela) {
        if (exame && perfil && !perfil->ocultarDesenho3d)
            desenharPontos3d(p);
        return true;
    }
    if (!conjunto || !conjunto->getPerfil() || conjunto->getPerfil()->ocultarDesenho3d)
        return true;
    perfil = conjunto->getPerfil();
    const bool capturando = perfil->capturando;
    // The parallel scale is half the visible height in world units, so zooming in raises escala: a
    // scale of 50 gives 2, a scale of 25 gives 4. A capture ignores the zoom for its text and uses
    // twice the profile's scale, so text size follows the output and not the view.
    escala = 100.0 / renderizador->GetActiveCamera()->GetParallelScale();
    escalaTexto = capturando ? 2.0 * perfil->escala : escala;

    p->GetPen()->SetOpacityF(1.0);
    p->GetPen()->SetWidth(1.0);
    p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    p->GetPen()->SetColorF(1, 1, 1);
    p->GetTextProp()->SetColor(1, 1, 1);
    p->GetTextProp()->SetFontSize(static_cast<int>(escalaTexto * 10));
    p->GetTextProp()->SetShadow(1);

    // Has to come before the ruler: it sets fatorTexto and the font size the ruler's labels use.
    // Cross-section panes get their rulers cell by cell from desenharCelula instead of here.
    desenharGuias(p);
    if (perfil->regua && !janela->isCortes())
        desenharRegua(p, 0, 0, 0);
    desenharMoldura(p);
    if (janela->isPanoramica()) {
        if (perfil->canalMandibular)
            desenharContornos(p, 0, 0, 0);
        if (perfil->medidas && conjunto->getMedidas())
            conjunto->getMedidas()->desenhar(p, 0, 0, 0, 0, janela->getTipo(), escalaTexto, renderizador, perfil,
                                             extensoes);
    }
    // Comes after the overlays above, so they are already drawn when the window is handed to the
    // sharpening; the curve points are drawn afterwards and are not.
    afiar();
    if (janela->isPanoramica() && janela->corte && janela->corte->getFerramenta() == Ferramenta::Curva)
        desenharPontosCurva(p, 0, 0, 0);
    return true;
}

// Takes amount and radius from the axial view or from the pane, depending on how the sections are
// cut, and gives up when that source has sharpening off. The amount is divided by 10 and
// multiplied by the profile's scale, doubled for a capture; the radius is divided by 100. Amount
// 5, radius 150 and scale 1 give 0.5 and 1.5 on screen, and 1.0 and 1.5 in a capture.
void CPintura::afiar()
{
    CPerfilExibicao* perfil = conjunto->getPerfil();
    vtkRenderWindow* rw = renderizador->GetRenderWindow();
    const double m = perfil->capturando ? 2.0 * perfil->escala : perfil->escala;
    double quantidade = 0, raio = 0;
    if (janela->isCortes() && janela->getModoCortes() == 1) {
        // Cross-sections along a line of the axial view take that view's sharpening.
        CConjuntoCortes* cc = exame ? exame->conjuntoCortes : nullptr;
        CCorte2d* axial = cc ? cc->getCorteAxial() : nullptr;
        if (!axial || !axial->isNitidezAtiva())
            return;
        quantidade = axial->getNitidez();
        raio = axial->getRaioNitidez();
    } else {
        if (!janela->nitidezAtiva())
            return;
        quantidade = janela->getNitidez();
        raio = janela->getRaioNitidez();
    }
    // Inside the pane's render: the render itself shows the frame.
    nitidezJanela(rw, quantidade / 10.0 * m, raio / 100.0, false);
}

void CPintura::desenharPontos3d(vtkContext2D* p)
{
    CPerfilExibicao* perfil = exame->perfilExibicao;
    escala = 100.0 / renderizador->GetActiveCamera()->GetParallelScale();
    escalaTexto = escala;
    CConjuntoCortes* cortes = exame->conjuntoCortes;
    const int ferramenta = cortes ? cortes->getFerramenta() : 0;
    if (exame->pontosMarcados) {
        const QList<CDesenho*>& itens = exame->pontosMarcados->desenhos;
        for (int i = 0; i < itens.size(); ++i) {
            CDesenho* d = itens[i];
            if (!d || d->tipo != 6)
                continue;
            // indicePontoAtual counts positions in the whole list, so null entries and other
            // drawing types skipped above still take up an index.
            const bool atual = cortes && i == cortes->indicePontoAtual;
            if (!perfil->todosPontos && (!atual || ferramenta != Ferramenta::Pontos))
                continue;
            const double c[3] = {atual ? 1.0 : 0.0, 1.0, atual ? 1.0 : 0.0};
            cores(p, c, 1.0);
            p->GetBrush()->SetColorF(c[0], c[1], c[2]);
            double t[2];
            tela(d->x1, d->y1, d->z1, t);
            p->DrawEllipse(t[0], t[1], 2, 2);
        }
    }
    if (ferramenta == Ferramenta::Pontos && !perfil->capturando && cortes && cortes->pontoAtual) {
        p->GetTextProp()->SetJustificationToLeft();
        const int altura = renderizador->GetRenderWindow() ? renderizador->GetRenderWindow()->GetSize()[1] : 0;
        texto(p, 30, altura - 20, cortes->pontoAtual->nomeTexto());
        p->GetTextProp()->SetJustificationToCentered();
    }
}

// In the panoramic, world z runs across the pane and y runs up it, so a position along the arch
// becomes a vertical line. Depths are counted from the top: with a y extent of 129, a depth of 30
// lies at y 99. Lines start at pixel 0 and end at 5000, and the part beyond the window is clipped.
void CPintura::desenharGuias(vtkContext2D* p)
{
    CPerfilExibicao* perfil = conjunto->getPerfil();
    CFatias* X = conjunto->getPainelCortes();
    CFatias* P = conjunto->getPainelPanoramico();
    const bool capturando = perfil->capturando;
    const double t = escalaTexto;
    p->GetPen()->SetOpacityF(0.75);
    p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    fatorTexto = janela->isCortes() ? perfil->fonteCortes : 1.0;
    const double f = fatorTexto;
    p->GetTextProp()->SetFontSize(static_cast<int>(t * 6 * f));
    p->GetTextProp()->SetJustificationToLeft();
    const double ye = extensoes[1];
    double d[2];

    if (janela->isPanoramica()) {
        // Cross-section position marks.
        if (perfil->referencia) {
            for (int pg = 0; pg < X->paginas; ++pg) {
                for (int i = 0; i < X->linhas; ++i) {
                    for (int j = 0; j < X->colunas; ++j) {
                        const double pos = X->posicaoCorte(i, j, pg);
                        if (pos < 0)
                            break;
                        cores(p, kAzulClaro, kOpacidadeAzul);
                        // folhaCortes hides only the vertical marks; mode 1 places its sections by
                        // height, and their horizontal lines are drawn either way.
                        if (!perfil->folhaCortes && (X->getModoCortes() == 0 || X->getModoCortes() == 2)) {
                            tela(0, 0, pos, d);
                            p->DrawLine(d[0], 0, d[0], 5000);
                        } else if (X->getModoCortes() == 1) {
                            tela(1, static_cast<int>(ye) - pos, 1, d);
                            p->DrawLine(0, d[1], 5000, d[1]);
                        }
                    }
                }
            }
        }
        // Vertical-centre line, cursor line and the lines following the pointer.
        if (perfil->guias && !capturando) {
            if (conjunto->getTravado()) {
                const double c[3] = {1, 0, 0};
                cores(p, c, 0.75);
                tela(0, ye - P->centroVertical, 0, d);
                p->DrawLine(0, d[1], 5000, d[1]);
                // The white pair marks the band the sections cover. With extent 129, centre 60 and
                // section height 40 the centre line is at y 69 and the pair at 89 and 49.
                if (X->getModoCortes() == 0) {
                    const double b[3] = {1, 1, 1};
                    cores(p, b, 0.75);
                    double d2[2];
                    tela(0, ye - P->centroVertical + X->altura / 2.0, 0, d2);
                    p->DrawLine(0, d2[1], 5000, d2[1]);
                    tela(0, ye - P->centroVertical - X->altura / 2.0, 0, d2);
                    p->DrawLine(0, d2[1], 5000, d2[1]);
                }
            }
            if (perfil->linhaV && conjunto->getTravado()) {
                const double c[3] = {1, 1, 0};
                cores(p, c, 1.0);
                tela(0, 0, P->cursor, d);
                p->DrawLine(d[0], 0, d[0], 5000);
                if (X->getModoCortes() == 0 || X->getModoCortes() == 2) {
                    const double g[3] = {0, 1, 0};
                    cores(p, g, 0.75);
                    tela(0, 0, P->posicaoEscolhida, d);
                    p->DrawLine(d[0], 0, d[0], 5000);
                    tela(0, ye - P->centroVertical + P->deslocamentoAlturaEscolhido, 0, d);
                    p->DrawLine(0, d[1], 5000, d[1]);
                }
            }
        }
        if (perfil->referencia && X->obliquo && X->obliquo->listaDesenhos) {
            CListaDesenhos* l = X->obliquo->listaDesenhos;
            cores(p, kAzulClaro, kOpacidadeAzul);
            for (int k = 0; k < l->desenhos.size() && k < CListaDesenhos::MAX_VALORES; ++k) {
                const double v = l->valores[k];
                // Type 12 holds a height and gives a horizontal line; the other types hold a
                // position along z and give a vertical one. The height is used as y directly, not
                // counted from the top.
                if (l->desenhos[k]->tipo == 12) {
                    tela(1, v, 1, d);
                    p->DrawLine(0, d[1], 5000, d[1]);
                } else {
                    tela(v, 1, 1, d);
                    p->DrawLine(d[0], 0, d[0], 5000);
                }
            }
        }
        if (perfil->selecao && X->getModoCortes() != 1 && X->obliquo) {
            cores(p, kAzulClaro, kOpacidadeAzul);
            for (double pos : X->obliquo->selecao) {
                tela(0, 0, pos, d);
                p->DrawLine(d[0], 0, d[0], 5000);
            }
        }
        if (!capturando && conjunto->recorteExibido) {
            const double rosa[3] = {1, 0.5, 0.5};
            cores(p, rosa, 1.0);
            p->GetPen()->SetLineType(vtkPen::DASH_LINE);
            // A box is nine numbers: 0, 1 and 4 are one corner, 2, 3 and 5 the opposite one, and 6
            // to 8 the point that gets a circle. At most two boxes are drawn, since there are only
            // caixa1 and caixa2 to read.
            for (int k = 0; k < janela->caixasRecorte && k < 2; ++k) {
                const double* c = k == 0 ? janela->caixa1 : janela->caixa2;
                double a[2], b[2];
                tela(c[0], c[1], c[4], a);
                tela(c[2], c[3], c[5], b);
                retangulo(p, a[0], a[1], b[0], b[1]);
                tela(c[6], c[7], c[8], a);
                p->GetBrush()->SetOpacityF(0);
                p->DrawEllipse(a[0], a[1], 2, 2);
            }
            p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        }
    } else if (janela->isCortes()) {
        if (!capturando && exame && exame->impressaoAtual) {
            double a[2], b[2];
            tela(0, 0, 0, a);
            tela(exame->impressaoAtual->largura, exame->impressaoAtual->altura, 0, b);
            retangulo(p, a[0], a[1], b[0], b[1]);
        }
        for (int i = 0; i < X->linhas; ++i) {
            for (int j = 0; j < X->colunas; ++j) {
                const double pos = X->posicaoCorte(i, j, 0);
                // The first position below 0 or past the section length leaves the rest of its row
                // empty; the following rows are still asked.
                if (pos < 0 || pos > P->getComprimentoCortes())
                    break;
                p->GetTextProp()->SetFontSize(static_cast<int>(t * 6 * f));
                desenharCelula(p, i, j, pos);
                desenharMedidasCelula(p, i, j, pos);
            }
        }
        if (!capturando) {
            const int n = X->obliquo ? X->obliquo->selecao.size() : 0;
            QString s = QStringLiteral("%1 ct").arg(n);
            bool fora = false;
            // Only mode 1 checks the crop box. It counts as outside when it starts below 0 or ends
            // beyond the image's upper bound on at least one axis: with an upper bound of 129, an
            // x2 of 130 is enough.
            if (X->getModoCortes() == 1 && exame && exame->conjuntoCortes && exame->conjuntoCortes->caixaRecorte &&
                conjunto->getImagem()) {
                const CCaixaRecorte* c = exame->conjuntoCortes->caixaRecorte;
                double b[6];
                conjunto->getImagem()->GetBounds(b);
                fora = c->x1 < 0 || c->y1 < 0 || c->z1 < 0 || c->x2 > b[1] || c->y2 > b[3] || c->z2 > b[5];
            }
            if (fora)
                s = QStringLiteral("Recorte fora do imagem - %1 ct").arg(n);
            const int* tam = renderizador->GetRenderWindow()->GetSize();
            p->GetTextProp()->SetFontSize(12);
            p->GetTextProp()->SetColor(1, 1, 1);
            texto(p, tam[0] - (fora ? 200 : 40), tam[1] - 20, s);
        }
    }
}

void CPintura::desenharMoldura(vtkContext2D* p)
{
    CPerfilExibicao* perfil = conjunto->getPerfil();
    if (!perfil->borda || (perfil->capturando && janela->isCortes()))
        return;
    p->GetPen()->SetColorF(1, 1, 1);
    p->GetPen()->SetOpacityF(1.0);
    p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    const int* tam = renderizador->GetRenderWindow()->GetSize();
    retangulo(p, 1, 1, tam[0] - 1, tam[1] - 1);
}

// Draws one grid cell: number, side letters, ruler and contours. Cells are 0.5 apart and rows are
// counted from the top while y grows upwards, hence linhas - r. With 3 rows and a section height
// of 40 the pitch is 40.5: row 0 spans y 81.5 to 121.5 and row 1 spans 41 to 81.
void CPintura::desenharCelula(vtkContext2D* p, int r, int c, double pos)
{
    CPerfilExibicao* perfil = conjunto->getPerfil();
    CFatias* X = conjunto->getPainelCortes();
    const double cw = X->largura + 0.5, ch = X->altura + 0.5;
    const double esquerda = cw * c, topo = ch * (X->linhas - r), base = topo - X->altura;
    const double e = perfil->reguaMM ? 3 : 0;
    const double t = escalaTexto, f = fatorTexto;
    // The match is an exact comparison of doubles, so the selection has to hold the very value
    // posicaoCorte returned. Captures do not show the selection.
    const bool selecionada = X->obliquo && X->obliquo->selecao.contains(pos) && !perfil->capturando;
    auto corCelula = [&](bool invertida) {
        const double fundo = invertida ? 1.0 : 0.0;
        p->GetPen()->SetColorF(fundo, fundo, fundo);
        p->GetBrush()->SetColorF(fundo, fundo, fundo);
        p->GetBrush()->SetOpacityF(1.0);
        p->GetTextProp()->SetColor(1 - fundo, 1 - fundo, 1 - fundo);
    };
    corCelula(selecionada);
    double D[2];
    if (perfil->numero) {
        tela(esquerda, topo, 0, D);
        const QString s = QString::number(pos, 'f', 1);
        p->DrawRect(D[0] + e * t * f, D[1] - 8.2 * t * f, 3 * s.size() * t * f, 7 * t * f);
        texto(p, D[0] + (e + 0.6) * t * f, D[1] - 7.5 * t * f, s);
    }
    // Back to white on black, so a selected cell inverts only its number and not the side letters
    // below.
    corCelula(false);
    if (perfil->legenda && X->obliquo) {
        const CObliquo* o = X->obliquo;
        if (!(pos > conjunto->getPainelPanoramico()->cursor)) {
            tela(esquerda, base, 0, D);
            p->DrawRect(D[0] + e * t * f, D[1] - 0.8 * t * f, 5 * t * f, 13 * t * f);
            texto(p, D[0] + (e + 1) * t * f, D[1] + 6 * t * f, QString(QChar::fromLatin1(o->legenda1)));
            texto(p, D[0] + (e + 1) * t * f, D[1] + 0.5 * t * f, QString(QChar::fromLatin1(o->legenda2)));
        } else {
            tela(esquerda + X->largura, base, 0, D);
            p->DrawRect(D[0] - 4 * t * f, D[1] - 0.8 * t * f, 5 * t * f, 13 * t * f);
            texto(p, D[0] - 3 * t * f, D[1] + 6 * t * f, QString(QChar::fromLatin1(o->legenda4)));
            texto(p, D[0] - 3 * t * f, D[1] + 0.3 * t * f, QString(QChar::fromLatin1(o->legenda3)));
        }
    }
    if (perfil->regua) {
        if (perfil->reguaMM) {
            // The ruler measures extensoes, so the painter's x and y extents are replaced by the
            // cell's. They stay that way afterwards, and desenharMedidasCelula passes these values
            // on.
            extensoes[0] = X->largura;
            extensoes[1] = X->altura;
            desenharRegua(p, esquerda, topo - X->altura - 0.5, 0);
        } else {
            p->GetPen()->SetColorF(1, 1, 1);
            const double meioX = esquerda + X->largura / 2.0, meioY = base + X->altura / 2.0;
            const double direita = esquerda + X->largura;
            double a[2], b[2];
            for (int k = -5; k <= 5; ++k) {
                const double comp = (k == -5 || k == 0 || k == 5) ? 0.5 : 0.25;
                tela(meioX + k, base, 0, a);
                tela(meioX + k, base + comp, 0, b);
                p->DrawLine(a[0], a[1], b[0], b[1]);
                tela(direita, meioY + k, 0, a);
                tela(direita - comp, meioY + k, 0, b);
                p->DrawLine(a[0], a[1], b[0], b[1]);
            }
        }
    }
    if (X->getModoCortes() != 1)
        desenharContornos(p, pos, esquerda, topo);
}

void CPintura::desenharMedidasCelula(vtkContext2D* p, int r, int c, double pos)
{
    CPerfilExibicao* perfil = conjunto->getPerfil();
    CMedidas* medidas = conjunto->getMedidas();
    if (!perfil->medidas || !medidas)
        return;
    // The measurements made in this cross-section, offset to its cell.
    CFatias* X = conjunto->getPainelCortes();
    const double cw = X->largura + 0.5, ch = X->altura + 0.5;
    medidas->desenhar(p, cw * c, ch * (X->linhas - r), 0, pos, janela->getTipo(), escalaTexto, renderizador, perfil,
                      extensoes);
}

// Walks one loop for the three axes and lets each stop at its own extent. Tick length L is 3 at
// tens, 2 at fives and 1 elsewhere, times the profile's scale and doubled in the panoramic; a tick
// is drawn 3 * L pixels long. At scale 1 a ten in the panoramic is 18 pixels long.
void CPintura::desenharRegua(vtkContext2D* p, double a, double b, double c)
{
    CPerfilExibicao* perfil = conjunto->getPerfil();
    const double t = escalaTexto, f = fatorTexto;
    const bool pan = janela->isPanoramica();
    const bool cortes = janela->isCortes();
    const double maior = std::max(extensoes[0], std::max(extensoes[1], extensoes[2]));
    p->GetTextProp()->SetColor(1, 1, 1);
    for (int n = 0; n <= maior; ++n) {
        double L = n % 10 == 0 ? 3 : (n % 5 == 0 ? 2 : 1);
        L *= perfil->escala;
        if (pan)
            L *= 2;
        const bool rotulo = n % 10 == 0 && !(n == 0 && cortes);
        double P0[2], P1[2];
        if (n < extensoes[0]) {
            tela(a + n, b, c, P0);
            tela(a + n, b + L, c, P1);
            p->GetPen()->SetColorF(1, 1, 1);
            p->DrawLine(P0[0], P0[1], P1[0], P0[1] + 3 * L);
            if (rotulo)
                texto(p, P0[0] - 3 * t * f, P0[1] + 4 * L, QString::number(n));
            // The black copy one pixel beside the white tick keeps it readable on bright image
            // areas.
            p->GetPen()->SetColorF(0, 0, 0);
            p->DrawLine(P0[0] + 1, P0[1], P1[0] + 1, P0[1] + 3 * L);
        }
        if (n < extensoes[1]) {
            const double v = pan ? static_cast<int>(extensoes[1]) - n : n;
            tela(a, v + b, c, P0);
            tela(a + L, v + b, c, P1);
            if (pan)
                P0[0] = P1[0] = 0;
            p->GetPen()->SetColorF(1, 1, 1);
            p->DrawLine(P0[0], P0[1], P0[0] + 3 * L, P1[1]);
            // The panoramic's labels hug the pane's edge, just above their tick: further in
            // they would lie across the teeth.
            if (rotulo && pan)
                texto(p, 2, P0[1] + 2, QString::number(n));
            else if (rotulo)
                texto(p, P0[0] + 4 * L, P0[1] - 3 * t * f, QString::number(n));
            p->GetPen()->SetColorF(0, 0, 0);
            p->DrawLine(P0[0], P0[1] + 1, P0[0] + 3 * L, P1[1] + 1);
        }
        if (n < extensoes[2]) {
            tela(a, b, c + n, P0);
            tela(a + L, b, c + n, P1);
            p->GetPen()->SetColorF(1, 1, 1);
            p->DrawLine(P0[0], 0, P1[0], 3 * L);
            if (rotulo && pan)
                texto(p, P0[0] + 3, 2, QString::number(n));
            else if (rotulo)
                texto(p, P0[0] - 3 * t * f, 4 * L, QString::number(n));
            p->GetPen()->SetColorF(0, 0, 0);
            p->DrawLine(P0[0] + 1, 0, P1[0] + 1, 3 * L);
        }
    }
}

// Marks where curves such as canals run through the pane, one dot per sampled point. The samples
// are already in panoramic coordinates: x is the distance from the arch, y the height and z the
// position along the arch. In a cell, a is the section's position and esquerda and topo give its
// top left corner; the panoramic passes zeros.
void CPintura::desenharContornos(vtkContext2D* p, double a, double esquerda, double topo)
{
    if (!exame || !exame->listaAtores)
        return;
    CPerfilExibicao* perfil = conjunto->getPerfil();
    if (!perfil->canalMandibular)
        return;
    CFatias* P = conjunto->getPainelPanoramico();
    const bool cortes = janela->isCortes();
    const double h = janela->altura;
    const double Z = exame->limites[5];
    const double v = P->centroVertical;
    const double t = escalaTexto;
    // A thin slab still shows points within 1 of the arch: thickness 10 gives 5, thickness 1 gives
    // 1 rather than 0.5.
    const double meiaEspessura = std::max(P->getEspessura() / 2.0, 1.0);
    // The arch the panoramic is made along lies at its own height over the whole pane: drawn
    // there it would hide the teeth it was drawn for. The other curves (canals) are drawn.
    const CObliquo* obliquo = exame->conjuntoCortes ? exame->conjuntoCortes->getObliquoAtual() : nullptr;
    const QByteArray arco = obliquo ? obliquo->nome : QByteArray();
    for (int i = 0; i < exame->listaAtores->size(); ++i) {
        CAtor* e = exame->listaAtores->at(i);
        if (!e || !e->curva || !(e->ator || e->imagem || e->volume) || e->status != 0)
            continue;
        // The arch name is held as bytes, so the actor's name is tried in both encodings; they
        // differ once it has accented letters.
        if (!arco.isEmpty() && e->nome
            && (e->nome->toUtf8() == arco || e->nome->toLatin1() == arco))
            continue;
        // curvas is indexed like listaAtores, so an actor that is skipped must still use up its
        // index; one without a sampled curve has nothing to draw.
        if (i >= P->curvas.size() || !P->curvas[i])
            continue;
        vtkPolyData* amostra = P->curvas[i];
        double rgb[3];
        inteiroParaRgb(e->cor, rgb);
        p->GetPen()->SetColorF(rgb[0], rgb[1], rgb[2]);
        p->GetPen()->SetOpacityF(e->opacidade * 0.25);
        p->GetBrush()->SetColorF(rgb[0], rgb[1], rgb[2]);
        p->GetBrush()->SetOpacityF(cortes && perfil->canalTransp ? 0.0 : e->opacidade);
        for (vtkIdType k = 0; k < amostra->GetNumberOfPoints(); ++k) {
            double Q[3];
            amostra->GetPoint(k, Q);
            // Depth is measured down from the exam's upper limit. With Z 129, centre 60 and height
            // 40, depths 40 to 80 pass, which is y 49 to 89.
            const double altura = Z - Q[1];
            if (altura < v - h / 2.0 || altura > v + h / 2.0)
                continue;
            double d[2];
            if (!cortes) {
                // The panoramic shows the slab of its thickness about the arch: a curve that
                // lies outside it (a canal of the other arch) is not in the picture.
                if (std::fabs(Q[0]) > meiaEspessura)
                    continue;
                tela(Q[0], Q[1], Q[2], d);
            } else {
                if (std::fabs(Q[2] - a) > 0.5)
                    continue;
                double desloc = Q[0];
                if (janela->espelhado(a))
                    desloc = -desloc;
                // Shifts the distance from the arch so that 0 is the middle of the cell: with
                // width 30, -4 becomes 11, or 19 when the section is mirrored.
                const double x = desloc + janela->largura / 2.0;
                if (!(x > 0 && x <= janela->largura))
                    continue;
                // The top of the visible band lands on topo: with Z 129, centre 60 and height 40
                // the subtracted term is 89, so a sample at y 69 is drawn 20 below topo, halfway
                // down the cell.
                tela(x + esquerda, Q[1] - (Z - (v - h / 2.0)) + topo, Q[2], d);
            }
            const double r = 2 * t * e->espessura;
            p->DrawEllipse(d[0], d[1], r, r);
        }
    }
}

// Draws the points of each eligible curve as a filled green dot in a dashed ring.
// projetarNosCortes converts a point to pane coordinates, and its false result drops the point. In
// a section only points within 0.5 of a are asked for, elsewhere the whole section length.
void CPintura::desenharPontosCurva(vtkContext2D* p, double a, double, double)
{
    CPerfilExibicao* perfil = conjunto->getPerfil();
    if (!exame || !exame->listaAtores || !perfil->canalMandibular || perfil->capturando)
        return;
    CConjuntoCortes* cc = exame->conjuntoCortes;
    const int tipoVista = cc && cc->corteAtivo ? cc->corteAtivo->getCodigo() : 0;
    const bool semCurva = cc ? cc->semCurvaAberta() : true;
    const bool cortes = janela->isCortes();
    const double comprimento = janela->getComprimentoCortes();
    for (CAtor* e : *exame->listaAtores) {
        if (!e || e->status != 0 || !e->curva || !(e->ator || e->imagem))
            continue;
        if (e->lado != tipoVista && !semCurva)
            continue;
        const QList<CItemTemplate*>& itens = *e->curva->itens;
        for (int k = 0; k < itens.size(); ++k) {
            const double q[3] = {itens[k]->x, itens[k]->y, itens[k]->z};
            double r[3];
            const bool mapeou = cortes ? janela->projetarNosCortes(q, r, a - 0.5, a + 0.5, 0, 0)
                                       : janela->projetarNosCortes(q, r, 0, comprimento, 0, 0);
            if (!mapeou)
                continue;
            double d[2];
            tela(r[0], r[1], r[2], d);
            p->GetPen()->SetColorF(0, 1, 0);
            p->GetPen()->SetLineType(vtkPen::DASH_LINE);
            p->GetBrush()->SetOpacityF(0);
            p->DrawEllipse(d[0], d[1], 2.2, 2.2);
            p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
            p->GetBrush()->SetColorF(0, 1, 0);
            p->GetBrush()->SetOpacityF(0.8);
            p->DrawEllipse(d[0], d[1], 1.8, 1.8);
            // Joins the first two points once, from the first, in the curve's own colour. The
            // width goes back to 1 because the rings of the following points use the same pen;
            // their colour is set anew each time.
            if (e->comprimento > 0 && k == 0 && itens.size() > 1) {
                const double q2[3] = {itens[1]->x, itens[1]->y, itens[1]->z};
                double r2[3];
                if (janela->projetarNosCortes(q2, r2, 0, comprimento, 0, 0)) {
                    double d2[2];
                    tela(r2[0], r2[1], r2[2], d2);
                    double rgb[3];
                    inteiroParaRgb(e->cor, rgb);
                    p->GetPen()->SetColorF(rgb[0], rgb[1], rgb[2]);
                    p->GetPen()->SetWidth(static_cast<float>(escalaTexto * e->espessura));
                    p->DrawLine(d[0], d[1], d2[0], d2[1]);
                    p->GetPen()->SetWidth(1);
                }
            }
        }
    }
}
