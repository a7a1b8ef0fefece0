// The panoramic reconstruction without a window: the curved sampling grid, the arch and its
// tables, the cross-section positions, the ruler ticks and the views manager's set-up.
#include "panes/CConjuntoJanelas.h"
#include "scene/CCurvaPanoramica.h"
#include "panes/CFatias.h"
#include "scene/vtkSplineToGrid.h"

#include "CDesenho.h"
#include "CListaDesenhos.h"
#include "persistence/CObliquo.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace
{
// A polyline through the points (one line cell).
vtkSmartPointer<vtkPolyData> polilinha(const std::vector<std::array<double, 3>>& pontos)
{
    auto p = vtkSmartPointer<vtkPoints>::New();
    auto linhas = vtkSmartPointer<vtkCellArray>::New();
    linhas->InsertNextCell(static_cast<int>(pontos.size()));
    for (size_t i = 0; i < pontos.size(); ++i) {
        p->InsertNextPoint(pontos[i].data());
        linhas->InsertCellPoint(static_cast<vtkIdType>(i));
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(p);
    pd->SetLines(linhas);
    return pd;
}

// A straight line along +x from (x0, y, z) of the given length, with a point every mm.
vtkSmartPointer<vtkPolyData> retaX(double x0, double y, double z, double comprimento)
{
    std::vector<std::array<double, 3>> pts;
    const int n = static_cast<int>(std::ceil(comprimento));
    for (int i = 0; i <= n; ++i)
        pts.push_back({x0 + std::min<double>(i, comprimento), y, z});
    return polilinha(pts);
}

} // namespace

TEST(SplineToGrid, GradeDeCincoPontosPorFatiaAoLongoDaReta)
{
    auto grade = vtkSmartPointer<vtkSplineToGrid>::New();
    grade->SetInputData(retaX(0, 0, 0, 100));
    grade->SetOutputExtent(-2, 2, 0, 0, 0, 9);
    grade->SetOutputSpacing(1, 1, 1);
    grade->Update();
    vtkPolyData* saida = grade->GetOutput();
    ASSERT_EQ(saida->GetNumberOfPoints(), 50);
    EXPECT_EQ(saida->GetNumberOfVerts(), 1);
    // Slice k lies k units along x; its five points run along y (T x N = +y), centred.
    for (int k = 0; k < 10; ++k) {
        for (int l = -2; l <= 2; ++l) {
            double p[3];
            saida->GetPoint(k * 5 + (l + 2), p);
            EXPECT_NEAR(p[0], k, 1e-6) << k << " " << l;
            EXPECT_NEAR(p[1], l, 1e-6);
            EXPECT_NEAR(p[2], 0, 1e-9);
        }
    }
}

TEST(SplineToGrid, ExtensaoPadraoSoPreencheOComprimentoAutomatico)
{
    auto grade = vtkSmartPointer<vtkSplineToGrid>::New();
    grade->SetInputData(retaX(0, 0, 0, 100));
    grade->SetOutputSpacing(1, 1, 0.3);
    grade->Update();
    EXPECT_EQ(grade->GetOutput()->GetNumberOfPoints(), 0);
    EXPECT_EQ(grade->GetOutputExtent()[5], 333);

    // The automatic count stays from the first run even when the input grows.
    grade->SetOutputExtent(0, 0, 0, 0, 0, -1);
    grade->Update();
    EXPECT_EQ(grade->GetOutputExtent()[5], 333);
    grade->SetInputData(retaX(0, 0, 0, 200));
    grade->Update();
    EXPECT_EQ(grade->GetOutputExtent()[5], 333);
    EXPECT_EQ(grade->GetOutput()->GetNumberOfPoints(), 334);
}

TEST(SplineToGrid, DeslocamentoEmZComecaAdiante)
{
    auto grade = vtkSmartPointer<vtkSplineToGrid>::New();
    grade->SetInputData(retaX(10, 0, 0, 100));
    grade->SetOutputExtent(0, 0, 0, 0, 0, 0);
    grade->SetZOffset(5);
    grade->Update();
    double p[3];
    grade->GetOutput()->GetPoint(0, p);
    EXPECT_NEAR(p[0], 15, 1e-6);
}

TEST(SplineToGrid, EntradaSemComprimentoDaSaidaVazia)
{
    auto grade = vtkSmartPointer<vtkSplineToGrid>::New();
    grade->SetInputData(polilinha({{1, 1, 1}, {1, 1, 1}}));
    grade->SetOutputExtent(0, 2, 0, 2, 0, 2);
    grade->Update();
    EXPECT_EQ(grade->GetOutput()->GetNumberOfPoints(), 0);
}

TEST(CurvaPanoramica, ArcoDe100mmA03mmTem334Fatias)
{
    auto vol = vtkSmartPointer<vtkImageData>::New();
    vol->SetDimensions(20, 20, 20);
    vol->AllocateScalars(VTK_SHORT, 1);
    CCurvaPanoramica c;
    c.setVolume(vol);
    c.setCurva(retaX(0, 5, 3, 100), 10);
    EXPECT_NEAR(c.getComprimento(), 100, 1e-9);
    const int ext[6] = {0, 0, 0, 0, 0, -1};
    const double esp[3] = {0.5, 0.3, 0.3};
    c.montar(ext, esp, 0);
    int e[6];
    c.getImagem()->GetExtent(e);
    EXPECT_EQ(e[4], 0);
    EXPECT_EQ(e[5], 333);
    EXPECT_EQ(e[5] - e[4] + 1, 334);
}

TEST(CurvaPanoramica, AchataOuCompartilhaACurva)
{
    auto original = retaX(0, 0, 7, 10);
    CCurvaPanoramica c;
    c.setCurva(original, 40);
    double p[3];
    c.getCurva()->GetPoint(3, p);
    EXPECT_EQ(p[2], 40);
    original->GetPoint(3, p);
    EXPECT_EQ(p[2], 7);
    EXPECT_NE(c.getCurva(), original.Get());
    c.setCurva(original, -1);
    EXPECT_EQ(c.getCurva(), original.Get());
}

TEST(CurvaPanoramica, PontoMaisProximoComSinalDoLado)
{
    // Straight along +x for 100 mm, then one bent point so that the fitted plane is the
    // horizontal one (normal (0, 0, -1)); a perfectly straight line keeps the default normal.
    std::vector<std::array<double, 3>> pts;
    for (int i = 0; i <= 100; ++i)
        pts.push_back({double(i), 0, 0});
    pts.push_back({101, 1, 0});
    CCurvaPanoramica c;
    c.setCurva(polilinha(pts), 20);
    double p[3], d[3];
    c.pontoEDirecao(50, p, d);
    EXPECT_NEAR(d[0], 0, 1e-9);
    EXPECT_NEAR(d[1], -1, 1e-9);
    EXPECT_NEAR(d[2], 0, 1e-9);

    // Table: point, expected (distance, depth, arc position).
    struct Caso
    {
        double p[3];
        double r[3];
    };
    const Caso casos[] = {
        {{40, -3, 12}, {-3, 8, 40}},  // on the side the cross direction points to: negative
        {{40, 3, 12}, {3, 8, 40}},
        {{25, 0, 5}, {0, 15, 25}},    // on the arch: 0 with sign +1
    };
    for (const Caso& k : casos) {
        double r[3];
        c.pontoMaisProximo(k.p, r, 20);
        EXPECT_NEAR(r[0], k.r[0], 1e-9);
        EXPECT_NEAR(r[1], k.r[1], 1e-9);
        EXPECT_NEAR(r[2], k.r[2], 1e-9);
    }
}

// Outside the volume the samples take the air value (the volume's darkest), not 0: a
// cross-section tile past the edge of a CT is black like the air around the head.
TEST(CurvaPanoramica, AmostraTrilinearComArFora)
{
    auto vol = vtkSmartPointer<vtkImageData>::New();
    vol->SetDimensions(3, 3, 3);
    vol->SetSpacing(2, 2, 2);
    vol->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(vol->GetScalarPointer());
    for (int i = 0; i < 27; ++i)
        v[i] = static_cast<short>((i % 3) * 100 - 1000);   // grows with x: -1000, -900, -800
    auto pts = vtkSmartPointer<vtkPoints>::New();
    pts->InsertNextPoint(1, 1, 1);     // halfway between x 0 and 2
    pts->InsertNextPoint(4, 4, 4);     // the last voxel
    pts->InsertNextPoint(-0.1, 1, 1);  // outside
    pts->InsertNextPoint(2, 2, 9);     // above the last slice
    auto valores = CCurvaPanoramica::amostrar(vol, pts);
    EXPECT_EQ(valores->GetTuple1(0), -950);
    EXPECT_EQ(valores->GetTuple1(1), -800);
    EXPECT_EQ(valores->GetTuple1(2), -1000);
    EXPECT_EQ(valores->GetTuple1(3), -1000);
}

// ---------------------------------------------------------------------------------------
// Cross-section positions and ruler

TEST(GradeCortes, PrimeiraPosicaoEPaginas)
{
    CConjuntoJanelas conjunto;
    CFatias* X = conjunto.getPainelCortes();
    ASSERT_EQ(X->linhas, 1);
    ASSERT_EQ(X->colunas, 4);
    X->setPosicao(75);
    X->calcularPrimeiraPosicao();
    EXPECT_EQ(X->primeiraPosicao, 73);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(X->posicaoCorte(0, j, 0), 73 + j);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(X->posicaoCorte(0, j, 1), 77 + j) << "page 1";

    X->setEspacamento(2);
    X->calcularPrimeiraPosicao();
    EXPECT_EQ(X->primeiraPosicao, 71);
    const double esperado[4] = {71, 73, 75, 77};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(X->posicaoCorte(0, j, 0), esperado[j]);

    X->setGrade(1, 1);
    X->setPosicao(75.4);
    X->calcularPrimeiraPosicao();
    EXPECT_EQ(X->posicaoCorte(0, 0, 0), 75.4);
}

TEST(GradeCortes, BilateralComecaTardeADireita)
{
    CConjuntoJanelas conjunto;
    CFatias* X = conjunto.getPainelCortes();
    X->setGrade(3, 8);
    X->setModoCortes(2);
    X->setPosicoesLados(10, 90);
    const double esquerda[4] = {10, 11, 12, 13}, direita[4] = {94, 95, 96, 97};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(X->posicaoCorte(0, j, 0), esquerda[j]);
        EXPECT_EQ(X->posicaoCorte(0, j + 4, 0), direita[j]);
    }
}

TEST(GradeCortes, SelecaoMostraSoAsPosicoesEscolhidas)
{
    CConjuntoJanelas conjunto;
    CObliquo obliquo;
    conjunto.setObliquo(&obliquo);
    for (double p : {20.0, 35.0, 50.0})
        obliquo.adicionarSelecao(p);
    conjunto.setTipoSelecao(1);
    CFatias* X = conjunto.getPainelCortes();
    EXPECT_EQ(X->posicaoCorte(0, 0, 0), 20);
    EXPECT_EQ(X->posicaoCorte(0, 2, 0), 50);
    EXPECT_EQ(X->posicaoCorte(0, 3, 0), -1);
    X->deslocar(1);
    EXPECT_EQ(X->posicaoCorte(0, 0, 0), 35);
    X->deslocar(-5);
    EXPECT_EQ(X->primeiroIndice, 0);
}

TEST(GradeCortes, MarcasDaReguaPorOrdem)
{
    CConjuntoJanelas conjunto;
    CFatias* X = conjunto.getPainelCortes();
    X->setTamanho(30, 40);
    X->setCurva(retaX(0, 0, 0, 100));
    X->prepararCurvaPanoramica();
    const double a = 30.0 / 3.0;
    struct Caso
    {
        double x, meio;
    };
    // 10.0 full, 12.0 half, 15.0 three quarters; 10.5 after 10.0 half (no long tick within 4 mm).
    const std::vector<std::vector<Caso>> sequencias = {{{10, a}, {12, a / 2}, {15, 0.75 * a}},
                                                       {{10, a}, {10.5, a / 2}}};
    for (const auto& seq : sequencias) {
        X->ultimaMarcaLonga = 0;
        qDeleteAll(X->regua->desenhos);
        X->regua->limpar();
        for (const Caso& c : seq)
            X->marcarPosicao(c.x);
        ASSERT_EQ(X->regua->desenhos.size(), static_cast<int>(seq.size()));
        for (size_t k = 0; k < seq.size(); ++k) {
            const CDesenho* d = X->regua->desenhos[static_cast<int>(k)];
            EXPECT_EQ(d->tipo, 5);
            EXPECT_EQ(d->getNome(), QString::asprintf("%3.1f", seq[k].x));
            // The tick crosses the arch (along y) at the position, centred on it.
            EXPECT_NEAR(d->x1, seq[k].x, 1e-9);
            EXPECT_NEAR(d->x2, seq[k].x, 1e-9);
            EXPECT_NEAR(std::fabs(d->y2 - d->y1) / 2.0, seq[k].meio, 1e-9) << seq[k].x;
        }
    }
}

TEST(ConjuntoJanelas, CurvaCentraCortesELados)
{
    CConjuntoJanelas conjunto;
    auto reta = retaX(0, 0, 0, 101.3);
    conjunto.setCurva(reta);
    EXPECT_EQ(conjunto.getPainelCortes()->getPosicao(), 51);
    EXPECT_EQ(conjunto.getPainelCortes()->getPosicaoLado1(), 10);
    EXPECT_EQ(conjunto.getPainelCortes()->getPosicaoLado2(), 91);
}

TEST(ConjuntoJanelas, FerramentasJanelasEAlcas)
{
    CConjuntoJanelas conjunto;
    // Kind 5 changes nothing; the handle list is the manager's own.
    EXPECT_EQ(conjunto.setRenderWindow(5, nullptr), nullptr);
    const QList<CAlca>& alcas = conjunto.getAlcas();
    ASSERT_EQ(alcas.size(), 8);
    const int ids[8] = {1, 2, 99, 99, 99, 99, 98, 97};
    const int tipos[8] = {0, 1, 4, 4, 0, 0, 5, 5};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(alcas[i].id, ids[i]);
        EXPECT_EQ(alcas[i].tipo, tipos[i]);
    }
    EXPECT_EQ(alcas[0].x, &conjunto.getPainelPanoramico()->cursor);
}

TEST(ConjuntoJanelas, DuasMolduras)
{
    CConjuntoJanelas conjunto;
    CFatias* P = conjunto.getPainelPanoramico();
    P->caixasRecorte = 2;
    const double c1[9] = {0, 10, 30, 50, 0, 42, 0, 0, 0};
    const double c2[9] = {0, 10, 30, 50, 58, 100, 0, 0, 0};
    std::copy(c1, c1 + 9, P->caixa1);
    std::copy(c2, c2 + 9, P->caixa2);
    recalcularCentroCaixa(P->caixa1);
    recalcularCentroCaixa(P->caixa2);
    // Frame 1 up by 5 mm: frame 2's y range follows.
    P->caixa1[7] += 5;
    conjunto.alterouAlca(98, 2);
    EXPECT_EQ(P->caixa1[1], 15);
    EXPECT_EQ(P->caixa2[1], 15);
    EXPECT_EQ(P->caixa2[3], 55);
    // Frame 2 sideways (along the arch): frame 1 stays.
    P->caixa2[8] += 7;
    conjunto.alterouAlca(97, 2);
    EXPECT_EQ(P->caixa2[4], 65);
    EXPECT_EQ(P->caixa1[4], 0);
    EXPECT_EQ(P->caixa1[5], 42);
}

TEST(ConjuntoJanelas, SelecionarEDesselecionarCortes)
{
    CConjuntoJanelas conjunto;
    CObliquo obliquo;
    conjunto.setObliquo(&obliquo);
    CFatias* X = conjunto.getPainelCortes();
    X->setPosicao(75);
    X->calcularPrimeiraPosicao();
    obliquo.adicionarSelecao(74);
    obliquo.adicionarSelecao(10);
    // Without windows the set only rebuilds nothing visible; the selection changes.
    conjunto.selecionarCortes(1);
    EXPECT_EQ(obliquo.selecao, (QList<double>{10, 73, 74, 75, 76}));
    conjunto.selecionarCortes(2);
    EXPECT_EQ(obliquo.selecao, (QList<double>{10}));
    conjunto.selecionarCortes(3);
    EXPECT_TRUE(obliquo.selecao.isEmpty());
}
