// Curve elements: points of fixed-length lines, drawing height of axial curves, length,
// area, sampling, panoramic mapping, points by arc length, the occlusogram offsets of the
// second actor, new curves, picking, turning, duplicating and closing.
#include "CAtor.h"
#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "CControleExame.h"
#include "CDesenho.h"
#include "CFases.h"
#include "CItemTemplate.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPontos.h"
#include "CTemplate.h"
#include "IPainelPanoramico.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTubeFilter.h>

#include <array>
#include <memory>

namespace {

// Exercises curve elements through the element list: adding points, drawing, measuring, sampling,
// picking, turning, duplicating and closing. Points are stored in an element's curva, and
// atualizarCurva turns them into the geometry behind its two actors, so the drawing tests read
// bounds from the mappers and the others read the stored points. The list takes no controller but
// follows the one registered as the open exam, which must therefore be registered first and
// outlive it. The list only borrows its elements; the fixture keeps them in elementos and the
// curves made by its helper in modelos.
class CurvasElementoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controle = std::make_unique<CControleExame>();
        ExameAberto::definir(controle.get());
        lista = std::make_unique<CListaAtores>();
    }
    // Takes things down in reverse: the list goes while its controller is still registered, and
    // the registration is cleared before the controller is freed. The elements themselves go
    // later, with the fixture's members, when these curves are already gone, so destroying a CAtor
    // must not touch its curva.
    void TearDown() override
    {
        lista.reset();
        ExameAberto::definir(nullptr);
        controle.reset();
        for (CTemplate* t : modelos) {
            qDeleteAll(*t->itens);
            delete t->itens;
            delete t;
        }
    }
    // A curve element of view `lado` with the given points; the element list owns nothing.
    CAtor* curva(int lado, std::initializer_list<std::array<double, 3>> pontos)
    {
        auto* e = new CAtor;
        e->lado = lado;
        e->curva = new CTemplate;
        modelos << e->curva;
        for (const auto& p : pontos)
            e->adicionarPonto(0, p[0], p[1], p[2]);
        lista->adicionar(e);
        elementos.emplace_back(e);
        return e;
    }
    // Updates the mapper first so that its input is current, then returns the sixth bound, the
    // largest z. This is the height as drawn, which can differ from the z of the stored points.
    static double zMaximo(vtkActor* a)
    {
        a->GetMapper()->Update();
        double b[6];
        vtkPolyData::SafeDownCast(a->GetMapper()->GetInputDataObject(0, 0))->GetBounds(b);
        return b[5];
    }

    std::unique_ptr<CControleExame> controle;
    std::unique_ptr<CListaAtores> lista;
    std::vector<std::unique_ptr<CAtor>> elementos;
    QList<CTemplate*> modelos;
};

// A length on the element makes it a two-point line that refuses further points, while a curve
// without one takes any number.
TEST_F(CurvasElementoTeste, ReguaRecusaTerceiroPontoCurvaLivreNao)
{
    CAtor* livre = curva(0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(livre->curva->itens->size(), 3);
    CAtor* regua = curva(0, {});
    regua->comprimento = 10.0;
    regua->adicionarPonto(0, 0, 0, 0);
    regua->adicionarPonto(0, 3, 4, 0);
    regua->adicionarPonto(0, 9, 9, 9);
    ASSERT_EQ(regua->curva->itens->size(), 2);

    lista->aplicarComprimento(1, 0);
    // The points were 5 apart along (0.6, 0.8). The expected (7.5, 10) equals their old midpoint
    // (1.5, 2) plus 10 along that direction.
    const CItemTemplate* q = regua->curva->itens->at(1);
    EXPECT_DOUBLE_EQ(q->x, 7.5);
    EXPECT_DOUBLE_EQ(q->y, 10.0);
    EXPECT_DOUBLE_EQ(q->z, 0.0);

    // Two points in the same place give no direction to stretch along, so the point must keep its
    // coordinates and not turn into the result of a division by zero.
    CAtor* sobreposta = curva(0, {{1, 1, 1}, {1, 1, 1}});
    sobreposta->comprimento = 5.0;
    lista->aplicarComprimento(2, 1);
    EXPECT_DOUBLE_EQ(sobreposta->curva->itens->at(0)->x, 1.0);
}

TEST_F(CurvasElementoTeste, CurvaAxialDesenhadaNoPlanoSalvoCorteObliquo)
{
    // This limit is the height at which curves of views 3 and 203 are drawn, while view 103 goes
    // to 0. With tipoAngulacao 2, or in view 1, the curve keeps its own height of 50.
    controle->limites[5] = 120.0;
    struct Caso { int lado; int angulacao; double z; };
    for (const Caso c : {Caso{3, 0, 120.0}, Caso{203, 0, 120.0}, Caso{103, 0, 0.0},
                         Caso{3, 2, 50.0}, Caso{103, 2, 50.0}, Caso{1, 0, 50.0}}) {
        controle->tipoAngulacao = c.angulacao;
        CAtor* e = curva(c.lado, {{0, 0, 50}, {10, 5, 50}, {20, 0, 50}});
        // The helper creates no actors, so both are supplied here for atualizarCurva to fill.
        e->ator = vtkSmartPointer<vtkActor>::New();
        e->ator2 = vtkSmartPointer<vtkActor>::New();
        lista->atualizarCurva(lista->size() - 1);
        EXPECT_NEAR(zMaximo(e->ator), c.z, 1e-9) << c.lado << " " << c.angulacao;
        EXPECT_NEAR(zMaximo(e->ator2), c.z, 1e-9) << c.lado << " " << c.angulacao;
        // Only the drawn geometry is flattened; the stored points must keep their z.
        EXPECT_DOUBLE_EQ(e->curva->itens->at(0)->z, 50.0);
    }
}

TEST_F(CurvasElementoTeste, ComprimentoAreaEAmostragem)
{
    // A single point is the edge case: there is nothing to measure, and the length is 0.
    curva(0, {{5, 5, 5}});
    EXPECT_DOUBLE_EQ(lista->comprimentoCurva(0), 0.0);
    CAtor* reta = curva(0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_NEAR(lista->comprimentoCurva(1), 20.0, 1e-6);
    CAtor* quadrado = curva(0, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    // The area of the outline drawn through the points, not of their polygon: four corners
    // of a square closed give a rounded outline beyond the square.
    quadrado->curva->fechado = true;
    // The polygon through the corners has an area of 16, so the limit of 16.5 fails if the polygon
    // is measured in place of the rounded outline.
    EXPECT_GT(lista->calcularAreaCurva(2), 16.5);
    quadrado->curva->fechado = false;
    // Eight points on a circle of radius 5 (polygon 70.7 mm2): the outline is the circle.
    CAtor* circulo = curva(0, {});
    for (int k = 0; k < 8; ++k)
        circulo->adicionarPonto(0, 10 + 5 * std::cos(k * M_PI / 4), 10 + 5 * std::sin(k * M_PI / 4), 2);
    circulo->curva->fechado = true;
    // The circle's area is about 78.5 and the tolerance about 0.8, so the polygon's 70.7 would not
    // pass.
    EXPECT_NEAR(lista->calcularAreaCurva(3), 25 * M_PI, 0.01 * 25 * M_PI);

    vtkNew<vtkPolyData> saida;
    ASSERT_TRUE(lista->amostrarCurva(reta, saida));
    EXPECT_EQ(saida->GetNumberOfPoints(), 500);
    ASSERT_TRUE(lista->amostrarCurva(reta, saida, 49));
    // The argument counts segments, so 49 gives 50 points, and 20 further down gives 21.
    EXPECT_EQ(saida->GetNumberOfPoints(), 50);
    quadrado->lado = 3;
    ASSERT_TRUE(lista->gerarCurvaAmostrada(quadrado, saida, 20, 7.0, false));
    double b[6];
    saida->GetBounds(b);
    EXPECT_DOUBLE_EQ(b[4], 7.0);
    EXPECT_DOUBLE_EQ(b[5], 7.0);
    // Without a panoramic pane the mapping is refused and the output kept.
    EXPECT_FALSE(lista->gerarCurvaAmostrada(quadrado, saida, 20, -1.0, true));
    // The 21 points come from the previous call, which shows that the refused one left the output
    // alone.
    EXPECT_EQ(saida->GetNumberOfPoints(), 21);
}

TEST_F(CurvasElementoTeste, GirarPontosSoDasCurvasSelecionadas)
{
    CAtor* a = curva(0, {{10, 0, 3}, {20, 0, 3}});
    CAtor* b = curva(0, {{10, 0, 3}});
    const double centro[3] = {0, 0, 0};
    // Nothing is selected yet, so no curve turns and the count is 0.
    EXPECT_EQ(lista->girarPontos(0, 90.0, centro), 0);
    EXPECT_DOUBLE_EQ(a->curva->itens->at(0)->x, 10.0);

    lista->selecionar(0);
    // The result counts curves, not points: one curve with two points gives 1. A positive angle
    // turns (10, 0) to (0, 10), and z does not change.
    EXPECT_EQ(lista->girarPontos(0, 90.0, centro), 1);
    EXPECT_NEAR(a->curva->itens->at(0)->x, 0.0, 1e-12);
    EXPECT_NEAR(a->curva->itens->at(0)->y, 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(a->curva->itens->at(0)->z, 3.0);
    EXPECT_DOUBLE_EQ(b->curva->itens->at(0)->x, 10.0);
}

// A panoramic pane whose arch is the x axis: distance across = y, depth = 100 - z, arc = x.
class PainelReto : public IPainelPanoramico
{
public:
    void projetarNaCurva(const double p[3], double r[3]) override
    {
        // The count tells whether the curve's own points or its many samples were sent through the
        // pane.
        ++chamadas;
        r[0] = p[1];
        r[1] = 100.0 - p[2];
        r[2] = p[0];
    }
    vtkRenderer* getRenderer() override { return nullptr; }
    void renderizar() override {}
    int chamadas = 0;
};

TEST_F(CurvasElementoTeste, MapeamentoPanoramicoPassaCadaPontoPeloPainel)
{
    CAtor* e = curva(3, {{0, 4, 10}, {10, 4, 10}, {20, 4, 10}});
    PainelReto painel;
    // The controller only borrows the local pane, so the pointer is set back to null before the
    // test ends.
    controle->painelPanoramico = &painel;
    vtkNew<vtkPolyData> saida;
    // The height replaces z before the mapping: depth 100 - 30.
    ASSERT_TRUE(lista->gerarCurvaAmostrada(e, saida, 10, 30.0, true));
    // Three calls for three curve points, although ten segments give eleven samples: the points
    // are mapped first and the spline is drawn through the results.
    EXPECT_EQ(painel.chamadas, 3);
    double b[6];
    saida->GetBounds(b);
    // The output axes are distance across, depth and arc length: y = 4 becomes the first, 100 - 30
    // = 70 the second, and x from 0 to 20 the third.
    EXPECT_NEAR(b[0], 4.0, 1e-9);
    EXPECT_NEAR(b[1], 4.0, 1e-9);
    EXPECT_NEAR(b[2], 70.0, 1e-9);
    EXPECT_NEAR(b[3], 70.0, 1e-9);
    EXPECT_NEAR(b[4], 0.0, 1e-9);
    EXPECT_NEAR(b[5], 20.0, 1e-9);
    controle->painelPanoramico = nullptr;
}

TEST_F(CurvasElementoTeste, PontoNaCurvaPeloComprimentoDeArco)
{
    CAtor* reta = curva(0, {{0, 0, 2}, {10, 0, 2}, {20, 0, 2}});
    struct Caso { double s; double x; };
    // Lengths outside the curve stop at its ends: -3 gives the start at x = 0, and 35 gives the
    // end of the 20 long line.
    for (const Caso c : {Caso{0.0, 0.0}, Caso{5.0, 5.0}, Caso{12.5, 12.5}, Caso{20.0, 20.0},
                         Caso{-3.0, 0.0}, Caso{35.0, 20.0}}) {
        // Filled with -1, which no case expects, so an output that was not written would be
        // noticed.
        double p[3] = {-1, -1, -1};
        ASSERT_TRUE(lista->pontoNaCurva(reta, c.s, p));
        EXPECT_NEAR(p[0], c.x, 1e-6) << c.s;
        EXPECT_NEAR(p[1], 0.0, 1e-9);
        EXPECT_NEAR(p[2], 2.0, 1e-9);
    }
    // A closed square: by its symmetry, half way round from the first corner lies the
    // opposite corner.
    CAtor* quadrado = curva(0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    quadrado->curva->fechado = true;
    vtkNew<vtkPolyData> amostras;
    ASSERT_TRUE(lista->amostrarCurva(quadrado, amostras));
    // The length along the sampled line cell (which returns to its start).
    vtkNew<vtkIdList> ids;
    amostras->GetLines()->InitTraversal();
    ASSERT_TRUE(amostras->GetLines()->GetNextCell(ids));
    double total = 0.0;
    for (vtkIdType i = 1; i < ids->GetNumberOfIds(); ++i) {
        double a[3], b[3];
        amostras->GetPoint(ids->GetId(i - 1), a);
        amostras->GetPoint(ids->GetId(i), b);
        total += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    // Three sides alone would come to about 30, so this confirms that the sampled line really
    // returns to its start before half of it is used.
    EXPECT_GT(total, 39.0);
    double p[3];
    ASSERT_TRUE(lista->pontoNaCurva(quadrado, total / 2.0, p));
    EXPECT_NEAR(p[0], 10.0, 0.05);
    EXPECT_NEAR(p[1], 10.0, 0.05);
    EXPECT_NEAR(p[2], 0.0, 1e-9);

    CAtor* vazia = curva(0, {});
    // An empty curve has no point to offer, so the call reports failure.
    EXPECT_FALSE(lista->pontoNaCurva(vazia, 1.0, p));
}

TEST_F(CurvasElementoTeste, SegundoAtorDeslocadoEGiradoNoPonto2745)
{
    CAtor* e = curva(1, {{10, 0, 5}, {20, 0, 5}});
    e->ator = vtkSmartPointer<vtkActor>::New();
    e->ator2 = vtkSmartPointer<vtkActor>::New();
    e->deslocamentoX = 3.0;
    e->deslocamentoY = -2.0;
    e->giro = 90.0;
    // A catalogue that defines every landmark; none is marked yet.
    CPontos definicao;
    CCalculoCefalometrico* calculo = controle->calculoCefalometrico();
    // The lambda returns the address of a local, so definicao must outlive the curve updates that
    // look up a landmark.
    calculo->buscarPonto = [&definicao](int) { return &definicao; };
    calculo->temCortes = [] { return true; };
    lista->atualizarCurva(0);
    auto limites = [](vtkActor* a, double b[6]) {
        a->GetMapper()->Update();
        vtkPolyData::SafeDownCast(a->GetMapper()->GetInputDataObject(0, 0))->GetBounds(b);
    };
    double b[6];
    limites(e->ator, b);
    // Offsets and turn belong to the second actor; the first keeps showing the curve where its
    // points are.
    EXPECT_NEAR(b[0], 10.0, 1e-6);
    EXPECT_NEAR(b[1], 20.0, 1e-6);
    // Landmark 2745 not marked: offsets only.
    limites(e->ator2, b);
    EXPECT_NEAR(b[0], 13.0, 1e-6);
    EXPECT_NEAR(b[1], 23.0, 1e-6);
    EXPECT_NEAR(b[2], -2.0, 1e-6);

    // Marked at (10, 0): the shifted points turn a quarter about it.
    auto* marco = new CDesenho;
    marco->tipo = 6;
    marco->id = 2745;
    marco->setPontoInicial(10, 0, 0);
    controle->pontosMarcados->adicionar(marco);
    // Marking the landmark does not move the existing geometry here; the second actor is read
    // after this rebuild.
    lista->atualizarCurva(0);
    limites(e->ator2, b);
    EXPECT_NEAR(b[0], 12.0, 1e-6);   // y - 2 -> x = 10 - (-2)
    EXPECT_NEAR(b[1], 12.0, 1e-6);
    EXPECT_NEAR(b[2], 3.0, 1e-6);    // x 13 .. 23 -> y 3 .. 13
    EXPECT_NEAR(b[3], 13.0, 1e-6);
    limites(e->ator, b);
    EXPECT_NEAR(b[0], 10.0, 1e-6);
    EXPECT_NEAR(b[3], 0.0, 1e-6);
    delete marco;
    controle->pontosMarcados->limpar();
}

TEST_F(CurvasElementoTeste, SegundoAtorComTuboNaoArrastaOPrincipal)
{
    CAtor* e = curva(0, {{0, 0, 0}, {20, 0, 0}});
    e->tubo = vtkSmartPointer<vtkTubeFilter>::New();
    e->tubo->SetRadius(1.0);
    e->ator = vtkSmartPointer<vtkActor>::New();
    e->ator2 = vtkSmartPointer<vtkActor>::New();
    e->deslocamentoY = 30.0;
    for (int vez = 0; vez < 2; ++vez) {   // the rebuild reuses what the first one made
        lista->atualizarCurva(0);
        double a[6], b[6];
        e->ator->GetMapper()->Update();
        e->ator2->GetMapper()->Update();
        e->ator->GetMapper()->GetInputAsDataSet()->GetBounds(a);
        e->ator2->GetMapper()->GetInputAsDataSet()->GetBounds(b);
        // The middle of the y bounds is each tube's axis: 0 for the main actor and 30 for the
        // shifted one. With one filter between them, both actors would show the same tube.
        EXPECT_NEAR((a[2] + a[3]) / 2.0, 0.0, 1e-5);
        EXPECT_NEAR((b[2] + b[3]) / 2.0, 30.0, 1e-5);
        // A tube of radius 1 is 2 wide. A wider span would mean that the main actor had also
        // picked up shifted geometry.
        EXPECT_LT(a[3] - a[2], 2.01);
        EXPECT_NEAR(b[3] - b[2], a[3] - a[2], 1e-5);
    }
    EXPECT_EQ(e->ator->GetMapper()->GetInputAlgorithm(), e->tubo.GetPointer());
    EXPECT_NE(e->ator2->GetMapper()->GetInputAlgorithm(), e->tubo.GetPointer());
    // A new thickness reaches both tubes.
    lista->setEspessuraElemento(0, 3.0);
    // The second tube is reached through the mapper's input because the element's tubo field holds
    // only the first.
    auto* tubo2 = vtkTubeFilter::SafeDownCast(e->ator2->GetMapper()->GetInputAlgorithm());
    ASSERT_NE(tubo2, nullptr);
    EXPECT_DOUBLE_EQ(tubo2->GetRadius(), 3.0);
}

TEST_F(CurvasElementoTeste, NovaCurvaNaCorDaFaseOuDaConfiguracao)
{
    CParametros* p = CParametros::getInstancia();
    p->corCurva = QColor(85, 255, 255);
    p->espLinha = 2.0;
    // No phase: the configured colour; no slice views: view code 0.
    CAtor* a = lista->novaCurva("Caminho 1");
    // The list does not free its elements, so the fixture takes over the one novaCurva made.
    elementos.emplace_back(a);
    ASSERT_EQ(lista->ultimo, a);
    ASSERT_NE(a->curva, nullptr);
    EXPECT_TRUE(a->curva->itens->isEmpty());
    EXPECT_EQ(a->lado, 0);
    EXPECT_EQ(a->tipo, 0);
    EXPECT_TRUE(a->respeitaAngular);
    EXPECT_EQ(*a->nome, "Caminho 1");
    ASSERT_TRUE(a->ator2);
    EXPECT_FALSE(a->tubo);
    const double* c = a->ator->GetProperty()->GetColor();
    EXPECT_NEAR(c[0], 85 / 255.0, 1e-9);
    EXPECT_NEAR(c[1], 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(a->ator->GetProperty()->GetLineWidth(), 2.0);

    // The current phase's colour, unless white; a phase not in the plan gives the first.
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    auto* primeira = new CFases;
    primeira->numero = 7;
    primeira->cor = 0x00FF00;
    auto* branca = new CFases;
    branca->numero = 8;
    branca->cor = 0xFFFFFF;
    fases->append(primeira);
    fases->append(branca);
    CFases fora;
    fora.numero = 99;
    struct Caso { CFases* atual; int fase; double verde; double vermelho; };
    // The red column is read from the first actor and the green one from the second, so both must
    // get the colour. The white phase 8 still owns its curve, but the curve takes the configured
    // 85/255 red.
    for (const Caso k : {Caso{&fora, 7, 1.0, 0.0}, Caso{branca, 8, 1.0, 85 / 255.0}, Caso{primeira, 7, 1.0, 0.0}}) {
        controle->faseAtual = k.atual;
        CAtor* e = lista->novaCurva("c");
        elementos.emplace_back(e);
        EXPECT_EQ(e->fase, k.fase);
        EXPECT_NEAR(e->ator->GetProperty()->GetColor()[0], k.vermelho, 1e-9) << k.fase;
        EXPECT_NEAR(e->ator2->GetProperty()->GetColor()[1], k.verde, 1e-9);
    }
    // fora is a local and the other phases are deleted below, so the controller must not keep
    // pointing at one of them.
    controle->faseAtual = nullptr;

    // A canal of the 3-D view takes the canal style and a tube, halved for a fixed length.
    controle->estiloCanal->cor = 0x0000FF;
    controle->estiloCanal->opacidade = 0.5;
    controle->estiloCanal->espessura = 3.0;
    // The style's thickness of 3 is the tube's radius for a free curve. With a fixed length of 10
    // it is halved to 1.5, while the line width stays 3.
    for (double comprimento : {0.0, 10.0}) {
        controle->estiloCanal->comprimento = comprimento;
        CAtor* canal = lista->novaCurvaModo("Canal", true);
        elementos.emplace_back(canal);
        EXPECT_EQ(canal->tipo, 4);
        ASSERT_TRUE(canal->tubo);
        EXPECT_DOUBLE_EQ(canal->tubo->GetRadius(), comprimento > 0 ? 1.5 : 3.0);
        EXPECT_EQ(canal->tubo->GetNumberOfSides(), 50);
        EXPECT_TRUE(canal->tubo->GetCapping());
        EXPECT_DOUBLE_EQ(canal->ator->GetProperty()->GetOpacity(), 0.5);
        EXPECT_DOUBLE_EQ(canal->ator->GetProperty()->GetColor()[2], 1.0);
        EXPECT_DOUBLE_EQ(canal->ator->GetProperty()->GetLineWidth(), 3.0);
    }
    qDeleteAll(*fases);
    fases->clear();
    // The parameters are a shared instance that outlives the test, so the line width is set back
    // for the tests that follow.
    p->espLinha = 1.0;
}

TEST_F(CurvasElementoTeste, EscolherPontoElementoOuNada)
{
    // Without slice views the tolerance is 5.
    curva(2, {{0, 10, 10}, {0, 20, 10}, {0, 30, 10}});
    curva(2, {{50, 20, 10}, {50, 60, 10}});
    // In the expected results a point of -2 means the element was hit at its centroid, and -1
    // means nothing was hit. A point beats the centroid: in the third case both match, and point 2
    // is returned.
    struct Caso { double x, y, z; int lado; int elemento; int ponto; };
    const Caso casos[] = {
        {99, 21, 12, 2, 1, 0},    // sagittal: x ignored, later matches win
        {99, 41, 9, 2, 1, -2},    // between the second element's points: its centroid
        {0, 21, 12, 1, 0, 2},     // coronal: y ignored, the last point of the first wins
        {0, 21, 30, 1, -1, -1},   // too far in z
        {50, 60, 30, 3, 1, 1},    // axial: z ignored
        {50, 40, 10, -1, -1, -1}, // no view code: no centroid
    };
    for (const Caso& c : casos) {
        lista->escolherElementoNoPonto(c.x, c.y, c.z, c.lado);
        EXPECT_EQ(lista->elementoEscolhido, c.elemento) << c.x << " " << c.y << " " << c.z << " " << c.lado;
        EXPECT_EQ(lista->pontoEscolhido, c.ponto) << c.x << " " << c.y << " " << c.z << " " << c.lado;
        EXPECT_EQ(lista->pontoInserir, -1);
    }
    // Locked or hidden curves are never picked.
    lista->at(1)->bloqueado = true;
    lista->at(0)->status = 1;
    lista->escolherElementoNoPonto(99, 21, 12, 2);
    EXPECT_EQ(lista->elementoEscolhido, -1);
    EXPECT_EQ(lista->pontoEscolhido, -1);
}

// Duplicating and closing work on the controller's own listaAtores, not on the fixture's lista, so
// this setup creates that list. fonte adds a curve to it and selects it by index, since the
// duplicate is made from elementoSelecionado. pontos copies coordinates out as plain values, ready
// to compare.
class DuplicarCurvaTeste : public CurvasElementoTeste
{
protected:
    void SetUp() override
    {
        CurvasElementoTeste::SetUp();
        controle->criarListaAtores(nullptr);
    }
    CAtor* fonte(std::initializer_list<std::array<double, 3>> pontos)
    {
        CAtor* e = controle->listaAtores->novaCurva("Fonte");
        for (const auto& p : pontos)
            e->adicionarPonto(0, p[0], p[1], p[2]);
        controle->elementoSelecionado = controle->listaAtores->indexOf(e);
        return e;
    }
    static std::vector<std::array<double, 3>> pontos(const CAtor* e)
    {
        std::vector<std::array<double, 3>> v;
        for (const CItemTemplate* p : *e->curva->itens)
            v.push_back({p->x, p->y, p->z});
        return v;
    }
};

TEST_F(DuplicarCurvaTeste, EspelhaNoMeioEAfastaOsLados)
{
    CAtor* f = fonte({{10.7, 0, 1}, {31, 5, 2}, {20, 9, 3}});
    f->curva->fechado = true;
    controle->espelharCurva = true;
    CFases fase;
    fase.numero = 12;
    controle->faseAtual = &fase;
    // The empty name makes the copy take the source's, and the zero offset leaves mirroring as the
    // only change.
    CAtor* d = controle->duplicarCurva("", 0.0);
    controle->faseAtual = nullptr;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(controle->listaAtores->size(), 2);
    EXPECT_EQ(*d->nome, "Fonte");
    EXPECT_EQ(d->fase, 12);
    EXPECT_TRUE(d->curva->fechado);
    // The copy needs a curve of its own, or editing one element would change the other.
    EXPECT_NE(d->curva, f->curva);
    // m = (10 + 31) / 2 = 20: mirrored about x = 20.
    using P = std::vector<std::array<double, 3>>;
    const P espelhados = pontos(d);
    // 10.7 counts as 10 when the middle is found, and 41 / 2 is cut to 20. Each x becomes 40 - x:
    // 10.7 gives 29.3, 31 gives 9, and 20 stays.
    const P esperados{{29.3, 0, 1}, {9, 5, 2}, {20, 9, 3}};
    ASSERT_EQ(espelhados.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(espelhados[i][k], esperados[i][k], 1e-9) << i << " " << k;

    // Without mirroring, an offset pushes the sides apart and the middle forward.
    controle->espelharCurva = false;
    // Selects the source again, so the second duplicate is made from it whatever the first call
    // left selected.
    controle->elementoSelecionado = 0;
    CAtor* a = controle->duplicarCurva("Outra", 4.0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a->nome, "Outra");
    EXPECT_EQ(a->fase, 0);
    const P afastados = pontos(a);
    // With the middle at 20, the band from 10 to 30 counts as the centre. 31 lies beyond it, so
    // its x grows by 4, while 10.7 and 20 lie inside and gain 4 in y.
    const P esperados2{{10.7, 4, 1}, {35, 5, 2}, {20, 13, 3}};   // 10.7 is not below m - 10
    for (size_t i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(afastados[i][k], esperados2[i][k], 1e-9) << i << " " << k;
    // A fixed-length source does not limit the copy.
    f->comprimento = 10.0;
    // If the length took effect before the points were copied, the copy would refuse its third
    // point and end with two.
    EXPECT_EQ(controle->duplicarElemento()->curva->itens->size(), 3);
}

TEST_F(DuplicarCurvaTeste, SemCurvaNadaFecharMarcaFechada)
{
    controle->elementoSelecionado = -1;
    EXPECT_EQ(controle->duplicarElemento(), nullptr);
    // An element without a curve: it can be selected, but there is nothing to duplicate, and the
    // list must not grow. It also puts the curve added later at index 1.
    controle->listaAtores->adicionarAtor(vtkSmartPointer<vtkActor>::New(), "malha", 0, 0, 0, true);
    controle->elementoSelecionado = 0;
    EXPECT_EQ(controle->duplicarElemento(), nullptr);
    EXPECT_EQ(controle->listaAtores->size(), 1);

    CAtor* f = fonte({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    controle->fecharCurva(-1);
    controle->fecharCurva(0);   // no curve
    controle->fecharCurva(7);   // outside the list
    EXPECT_FALSE(f->curva->fechado);
    controle->fecharCurva(1);
    EXPECT_TRUE(f->curva->fechado);
    // The closed spline returns to its start: the rebuilt actor reaches back to x = 0 at y = 0
    // and spans the whole square.
    f->ator->GetMapper()->Update();
    double b[6];
    vtkPolyData::SafeDownCast(f->ator->GetMapper()->GetInputDataObject(0, 0))->GetBounds(b);
    EXPECT_LT(b[0], 0.5);
    EXPECT_GT(b[3], 9.5);
}

} // namespace
