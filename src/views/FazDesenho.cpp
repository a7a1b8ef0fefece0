/*
 * Paints a renderer's 2-D overlay in a fixed order by projecting world points to screen positions
 * and drawing them with the context's pen and brush. Paint gathers the current study, its display
 * profile and the zoom factor g, then runs the numbered sections; desenharAvaliacao does the
 * evaluation with its own local helpers. Pen and brush are shared state that carries over between
 * sections, so a colour, opacity or line type set in one can alter the look of the next. An early
 * return skips all later sections, and Paint returns true on every path.
 */
#include "FazDesenho.h"

#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CMedidas.h"
#include "CVUXDesenhos.h"
#include "CVolume3d.h"
#include "DesenhoContexto.h"
#include "IControleVistas.h"
#include "app/CParametros.h"
#include "scene/CAtor.h"
#include "scene/CCalculoCefalometrico.h"
#include "scene/CListaAtores.h"
#include "scene/Geometria.h"
#include "persistence/CFatores.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CPlano.h"
#include "persistence/CPonto3d.h"
#include "persistence/CPontos.h"
#include "persistence/CRelatorios.h"
#include "persistence/CRelatoriosDetalhe.h"
#include "persistence/CBuildPST.h"
#include "persistence/CRelatoriosPST.h"
#include "persistence/Ferramenta.h"

#include <QColor>
#include <cmath>
#include <memory>
#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkInteractorObserver.h>
#include <vtkObjectFactory.h>
#include <vtkPen.h>
#include <vtkPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>

vtkStandardNewMacro(FazDesenho);

namespace
{
using desenho::texto;

void linha(vtkContext2D* ctx, const double a[2], const double b[2])
{
    desenho::linha(ctx, a[0], a[1], b[0], b[1]);
}

// The pen width follows the zoom: a thickness of 2 with g = 1.5 gives a width of 3.
void corFator(vtkContext2D* ctx, const CFatores* f, double g)
{
    ctx->GetPen()->SetColorF(f->cor.redF(), f->cor.greenF(), f->cor.blueF(), f->cor.alphaF());
    ctx->GetPen()->SetWidth(static_cast<float>(f->espessura * g));
}
}

// An item made before a study is current keeps a null controle, and desenharAvaliacao then draws
// nothing.
FazDesenho::FazDesenho()
    : controle(IControleVistas::controleAtual())
{
}

bool FazDesenho::Paint(vtkContext2D* ctx)
{
    IControleVistas* c = IControleVistas::controleAtual();
    CPerfilExibicao* perfil = c ? c->perfilExibicao() : nullptr;
    vtkRenderer* ren = renderizador;
    if (!ctx || !c || !perfil || !ren || !ren->GetRenderWindow())
        return true;
    // 1. Suspended overlays.
    if (perfil->ocultarDesenho3d)
        return true;
    vtkPen* pen = ctx->GetPen();
    vtkBrush* brush = ctx->GetBrush();
    vtkTextProperty* tp = ctx->GetTextProp();
    CVolume3d* v3d = c->volume3d();
    CConjuntoCortes* conjunto = c->conjuntoCortes();
    // The item recognises the 3-D view by comparing renderers. eh3d also implies that v3d is not
    // null, which is why the later sections that test eh3d use v3d without another check.
    const bool eh3d = v3d && v3d->renderer.GetPointer() == ren;
    const double escala = ren->GetActiveCamera()->GetParallelScale();
    // The parallel scale shrinks as the camera zooms in, so g grows with the zoom: a scale of 50
    // gives 2, a scale of 200 gives 0.5. A scale of zero or less falls back to 1, which avoids the
    // division.
    const double g = escala > 0 ? 100.0 / escala : 1.0;
    const desenho::Conversor D(ren);
    const double* lim = c->limites();

    // 2. Volume box.
    if (perfil->caixa3d && c->volume())
    {
        const double* bb = c->volume()->GetBounds();
        // The box runs from the origin to the upper bounds; the lower bounds are not read.
        const double m[3] = {bb[1], bb[3], bb[5]};
        pen->SetColorF(1, 1, 1);
        for (int a = 0; a < 8; ++a)
            for (int k = 0; k < 3; ++k)
            {
                // Bits 0, 1 and 2 of a corner number choose the upper end in x, y and z. Going
                // only from a clear bit to a set one draws each of the 12 edges once: corner 0
                // leads to 1, 2 and 4, corner 5 only to 7, and corner 7 to none.
                if (a & (1 << k))
                    continue;
                const int b = a | (1 << k);
                double p[2], q[2];
                D(a & 1 ? m[0] : 0, a & 2 ? m[1] : 0, a & 4 ? m[2] : 0, p);
                D(b & 1 ? m[0] : 0, b & 2 ? m[1] : 0, b & 4 ? m[2] : 0, q);
                linha(ctx, p, q);
            }
    }

    // 3. Landmarks.
    const int n = c->qtdPontosMarcados();
    const int atual = conjunto ? conjunto->indiceDesenhoAtual : -1;
    const int ferramenta = conjunto ? conjunto->getFerramenta() : Ferramenta::JanelaNivel;
    desenho::Pontos pontos;
    for (int i = 0; i < n; ++i)
    {
        if (c->tipoPontoMarcado(i) != 6 || !(perfil->todosPontos || (i == atual && ferramenta == Ferramenta::Pontos)))
            continue;
        const double* p1 = c->pontoMarcado1(i);
        if (!p1)
            continue;
        // The colour tells where the landmark lies: each channel is 1.0 when the coordinate
        // exceeds half of that axis's upper limit, else 0.5. With upper limits of 200, the point
        // (150, 40, 120) gets (1.0, 0.5, 1.0).
        const double cor[3] = {p1[0] > lim[1] / 2 ? 1.0 : 0.5, p1[1] > lim[3] / 2 ? 1.0 : 0.5,
                               p1[2] > lim[5] / 2 ? 1.0 : 0.5};
        double p[2];
        D(p1[0], p1[1], p1[2], p);
        pontos.adicionar(p[0], p[1], cor[0], cor[1], cor[2]);
    }
    pontos.desenhar(ctx, 1);

    // 4. Measurement overlay.
    if (conjunto && conjunto->medidas)
        conjunto->medidas->desenhar(ctx, 0, 0, 0, 0, 0, g, ren, perfil, lim);

    // 5. Evaluation drawing.
    if (!desenharAvaliacao(ctx, eh3d, g))
        return true;

    // 6. Canal marks.
    if (CListaAtores* lista = c->listaAtores())
    {
        for (int i = 0; i < lista->size(); ++i)
        {
            CAtor* e = lista->at(i);
            if (!e || !e->tubo || e->status != 0)
                continue;
            double cor[3];
            inteiroParaRgb(e->cor, cor);
            pen->SetColorF(cor[0], cor[1], cor[2], e->opacidade);
            brush->SetColorF(cor[0], cor[1], cor[2], e->opacidade);
            brush->SetOpacityF(e->opacidade);
            pen->SetOpacityF(e->opacidade);
            brush->SetOpacityF(0);
            pen->SetOpacityF(1);
            if (!e->curva || e->selCurva.isEmpty())
                continue;
            // Marks are measured back from the end of the curve and labelled relative to the first
            // one. With a length of 80 and marks 10 and 25, the points lie at 70 and 55 along the
            // curve and the labels read 0 and 15.
            const double total = lista->comprimentoCurva(i);
            const double r0 = e->selCurva.first();
            for (double r : e->selCurva)
            {
                double q[3];
                if (!lista->pontoNaCurva(e, total - r, q))
                    continue;
                double P[2];
                D(q[0], q[1], q[2], P);
                pen->SetLineType(5);
                const double fim[2] = {P[0] + 40, P[1]};
                linha(ctx, P, fim);
                texto(ctx, P[0] + 50, P[1], QString::number(r - r0, 'g', 6));
                // Back to solid straight away, since the pen is shared and later lines would
                // otherwise keep the pattern.
                pen->SetLineType(vtkPen::SOLID_LINE);
            }
        }
    }

    // 7. Crop outline.
    if (eh3d && v3d->modoRecorte)
    {
        vtkPoints* pts = v3d->pontosRecorte;
        // Crop mode with no outline points yet ends the paint here, so sections 8 to 12 are not
        // drawn.
        if (!pts || pts->GetNumberOfPoints() == 0)
            return true;
        pen->SetOpacityF(1);
        pen->SetLineType(vtkPen::SOLID_LINE);
        pen->SetColorF(1, 1, 1);
        tp->SetColor(1, 1, 1);
        tp->SetShadow(1);
        for (vtkIdType i = 0; i < pts->GetNumberOfPoints(); ++i)
        {
            double a[3], b[3], pa[2], pb[2];
            // Each pass joins the previous point to this one. The first pass joins point 0 to
            // itself, so it adds only the dot, and the outline is not closed from the last point
            // to the first.
            pts->GetPoint(i == 0 ? 0 : i - 1, a);
            pts->GetPoint(i, b);
            D(a[0], a[1], a[2], pa);
            D(b[0], b[1], b[2], pb);
            linha(ctx, pa, pb);
            ctx->DrawEllipse(static_cast<float>(pb[0]), static_cast<float>(pb[1]), 2, 2);
        }
    }

    // 8. Segmented volume (the text is Portuguese only).
    if (v3d && v3d->volumeSegmentado > 0)
        texto(ctx, 20, 20,
              QStringLiteral("      Massa do volume : %1 mm") .arg(QString::number(v3d->volumeSegmentado, 'g', 6)) +
                  QChar(0x00B3));

    // 9. Zoom.
    if (eh3d && perfil->modoInformacao == 2 && v3d->janela)
        texto(ctx, 40, v3d->janela->GetSize()[1] - 20, QStringLiteral("      Zoom : %1 ").arg(QString::number(g, 'g', 6)));

    const int* tam = ren->GetRenderWindow()->GetSize();
    // 10. Reference lines of the slice views.
    if (eh3d && CParametros::getInstancia()->mostrarPlanos && conjunto)
    {
        for (int t = 1; t <= 3; ++t)
        {
            CCorte2d* v = conjunto->getCorte(t);
            CVUXDesenhos* d = v ? v->getDesenhos() : nullptr;
            if (!d)
                continue;
            // View 1 is drawn in blue, view 2 in green and view 3 in red, all half transparent.
            const double cor[3] = {t == 3 ? 1.0 : 0.0, t == 2 ? 1.0 : 0.0, t == 1 ? 1.0 : 0.0};
            pen->SetColorF(cor[0], cor[1], cor[2], 0.5);
            brush->SetColorF(cor[0], cor[1], cor[2], 0.5);
            double a[2], b[2], r3[2];
            D(d->pontoReferencia1[0], d->pontoReferencia1[1], d->pontoReferencia1[2], a);
            D(d->pontoReferencia2[0], d->pontoReferencia2[1], d->pontoReferencia2[2], b);
            D(d->pontoReferencia3[0], d->pontoReferencia3[1], d->pontoReferencia3[2], r3);
            // The two lines meet at pontoReferencia2, so each view shows as a corner and not as a
            // full frame.
            linha(ctx, a, b);
            linha(ctx, r3, b);
        }
    }

    // 11. Grid, 50 pixels apart whatever the zoom.
    if (eh3d && !perfil->capturando && perfil->grades && c->tipoAngulacao() != 2)
    {
        pen->SetColorF(1, 1, 1);
        for (int x = 0; x < tam[0]; x += 50)
            ctx->DrawLine(x, 0, x, tam[1]);
        for (int y = 0; y < tam[1]; y += 50)
            ctx->DrawLine(0, y, tam[0], y);
    }

    // 12. Border.
    if (eh3d && perfil->borda)
    {
        pen->SetColorF(1, 1, 1);
        // An opaque brush would fill the rectangle and cover the view.
        brush->SetOpacityF(0);
        // The inset of 1 keeps the border inside the window: at a width of 800 it runs from 1 to
        // 799.
        ctx->DrawRect(1, 1, tam[0] - 2, tam[1] - 2);
    }
    return true;
}

// Goes through the evaluation's details once for the shapes and, in the 3-D view, a second time
// for the value list. Missing prerequisites return true, so that Paint carries on with its other
// sections.
bool FazDesenho::desenharAvaliacao(vtkContext2D* ctx, bool eh3d, double g)
{
    IControleVistas* exame = controle;
    CRelatorios* avaliacao = exame ? exame->avaliacaoAtual() : nullptr;
    if (!avaliacao || !avaliacao->detalhes || !exame->dadosProjeto())
        return true;
    CRelatoriosPST* relatorios = exame->dadosProjeto()->getRelatorios();
    if (!relatorios || relatorios->registros.isEmpty())
        return true;
    CCalculoCefalometrico* calculo = exame->calculoCefalometrico();
    if (!calculo)
        return true;
    vtkRenderer* ren = renderizador;
    vtkPen* pen = ctx->GetPen();
    const desenho::Conversor tela(ren);
    auto D = [&tela](const double w[3], double p[2]) { tela(w[0], w[1], w[2], p); };
    // On false the array is left unset, so callers must test the result before using p.
    auto posicao = [calculo](int id, double p[3]) {
        CPonto3d q;
        if (!calculo->posicaoPonto(id, &q))
            return false;
        p[0] = q.x;
        p[1] = q.y;
        p[2] = q.z;
        return true;
    };
    const QString faltando = QStringLiteral("Faltando pontos para o plano");
    // The line F-E with its optional extensions.
    auto linhaFator = [&](const CFatores* f, const double F[3], const double E[3]) {
        // v points from E to F and is divided by its largest component, not by its length. For F -
        // E = (3, -6, 2) it becomes (0.5, -1, 0.33), so parametro1 = 10 moves the end by (5, -10,
        // 3.3). When F and E coincide, v stays zero and the extensions have no length.
        double v[3] = {F[0] - E[0], F[1] - E[1], F[2] - E[2]};
        const double m = std::max(std::fabs(v[0]), std::max(std::fabs(v[1]), std::fabs(v[2])));
        if (m != 0)
            for (double& k : v)
                k /= m;
        corFator(ctx, f, g);
        double a[2], b[2];
        D(F, a);
        D(E, b);
        linha(ctx, a, b);
        if (f->tipo == 1)
        {
            if (f->parametro1 != 0)
            {
                const double x[3] = {F[0] + f->parametro1 * v[0], F[1] + f->parametro1 * v[1],
                                     F[2] + f->parametro1 * v[2]};
                double q[2];
                D(x, q);
                linha(ctx, a, q);
            }
            if (f->parametro2 != 0)
            {
                // The sign is opposite to the one at F, so a positive parameter lengthens the line
                // at either end.
                const double x[3] = {E[0] - f->parametro2 * v[0], E[1] - f->parametro2 * v[1],
                                     E[2] - f->parametro2 * v[2]};
                double q[2];
                D(x, q);
                linha(ctx, b, q);
            }
        }
    };

    for (CRelatoriosDetalhe* item : *avaliacao->detalhes)
    {
        CFatores* f = calculo->definicaoFator(item->fator);
        // A detail without a factor definition stands for a single landmark, drawn as a dot with
        // an optional label. It is skipped when the landmark has no definition or position.
        if (!f)
        {
            CPontos* def = calculo->definicaoPonto(item->ponto);
            double p[3];
            if (def && posicao(item->ponto, p))
            {
                double d[2];
                D(p, d);
                pen->SetColorF(def->cor.redF(), def->cor.greenF(), def->cor.blueF(), def->cor.alphaF());
                ctx->DrawEllipse(static_cast<float>(d[0]), static_cast<float>(d[1]), 1, 1);
                if (item->mostraNomePonto)
                    texto(ctx, d[0] + 5, d[1] + 5, QString::fromLatin1(def->sigla.constData()));
            }
            continue;
        }
        // A factor with tipoCalculo 24 passes whatever its tipo; if that is not 1, linhaFator
        // draws the plain line without extensions.
        if (!(f->tipo == 1 || f->tipoCalculo == 24))
            continue;
        double F[3];
        const bool temF = posicao(f->ponto1, F);
        switch (f->tipoCalculo)
        {
        case 20:
        case 24:
        {
            CFatores* fp = calculo->definicaoFator(f->fator1);
            // The unique_ptr takes ownership of the computed plane. A missing plane factor and a
            // plane that cannot be computed both lead to the message below.
            std::unique_ptr<CPlano> plano(fp ? calculo->calcularPlano(fp) : nullptr);
            if (!plano)
            {
                texto(ctx, 20, 20, faltando);
                break;
            }
            if (!temF)
                break;
            // E is the projection of the landmark onto the plane, so the line shows the distance
            // from point to plane.
            std::unique_ptr<CPonto3d> e(plano->projetarPonto(CPonto3d(F[0], F[1], F[2])));
            if (e)
            {
                const double E[3] = {e->x, e->y, e->z};
                linhaFator(f, F, E);
            }
            break;
        }
        case 19: case 26: case 27: case 28: case 40: case 41: case 42: case 43: case 44:
        {
            // The plane is computed only to learn whether it can be; no line is drawn for these
            // types.
            std::unique_ptr<CPlano> plano(calculo->calcularPlano(f));
            if (!plano)
                texto(ctx, 20, 20, faltando);
            break;
        }
        case 32: case 33: case 34:
        {
            double A[3], B[3], C[3];
            if (!temF || !posicao(f->ponto2, B) || !posicao(f->ponto3, C))
                break;
            A[0] = F[0], A[1] = F[1], A[2] = F[2];
            double a[2], b[2], cc[2];
            D(A, a);
            D(B, b);
            D(C, cc);
            corFator(ctx, f, g);
            ctx->GetBrush()->SetOpacityF(0);
            // Both angles come from the projected points, with F as the vertex, so the arc shows
            // the opening as seen on the screen and not the angle in space.
            double K = 360 - calcularAnguloGraus(a[0], a[1], b[0], b[1]);
            double L = 360 - calcularAnguloGraus(a[0], a[1], cc[0], cc[1]);
            // dif is the opening between the two rays. From K = 80 and L = 30 it is 50: type 32
            // draws 30 to 80, type 33 shifts both ends forward to 80 to 130, and type 34 shifts
            // them back to -20 to 30. As both ends move together, their order stays the same for
            // the test below.
            const double dif = std::fabs(L - K);
            if (f->tipoCalculo == 33)
                K += dif, L += dif;
            else if (f->tipoCalculo == 34)
                K -= dif, L -= dif;
            const float r = static_cast<float>(25 * g);
            const float ax = static_cast<float>(a[0]), ay = static_cast<float>(a[1]);
            if (L < K)
                ctx->DrawArc(ax, ay, r, static_cast<float>(L), static_cast<float>(K));
            else if (f->tipoCalculo == 32)
            {
                // Here the arc from L to K passes through zero, so it is drawn in two pieces: K =
                // 30 and L = 80 give 0 to 30 and 80 to 359.
                ctx->DrawArc(ax, ay, r, 0, static_cast<float>(K));
                ctx->DrawArc(ax, ay, r, static_cast<float>(L), 359);
            }
            else
                ctx->DrawArc(ax, ay, r, static_cast<float>(K), static_cast<float>(L));
            break;
        }
        case 4:
        {
            CFatores* fl = calculo->definicaoFator(f->fator1);
            double P1[3], P2[3];
            // Unlike the other cases, which skip only their own item, a missing landmark here also
            // drops the remaining items and the value list.
            if (!temF || !fl || !posicao(fl->ponto1, P1) || !posicao(fl->ponto2, P2))
                return false;
            // E is the point nearest to F on the segment between the two landmarks of the factor
            // named by fator1.
            std::unique_ptr<CPonto3d> e(
                pontoMaisProximoNoSegmento(P1[0], P1[1], P1[2], P2[0], P2[1], P2[2], F[0], F[1], F[2]));
            if (e)
            {
                const double E[3] = {e->x, e->y, e->z};
                linhaFator(f, F, E);
            }
            break;
        }
        case 37:
            // Left out of the 3-D view; in the slice views it is drawn as an ordinary line between
            // two landmarks.
            if (eh3d)
                break;
            [[fallthrough]];
        default:
        {
            double E[3];
            if (temF && f->tipo == 1 && posicao(f->ponto2, E))
                linhaFator(f, F, E);
            break;
        }
        }
    }

    // Value list of a 3-D evaluation.
    if (eh3d && avaliacao->tipoImagem == 0 && exame->perfilExibicao() && exame->perfilExibicao()->listaFatores3d)
    {
        double y = ren->GetRenderWindow()->GetSize()[1] - 20;
        for (CRelatoriosDetalhe* item : *avaliacao->detalhes)
        {
            CFatores* f = calculo->definicaoFator(item->fator);
            if (f)
            {
                texto(ctx, 80, y, f->nomeTexto());
                texto(ctx, 10, y, QString::number(calculo->calcularFator(f), 'f', 2) + calculo->unidadeFator(*f));
            }
            // Items without a factor still take up a row, which stays blank. In a window 600 high
            // the rows lie at 580, 565, 550 and so on.
            y -= 15;
        }
    }
    return true;
}
