// Slice navigation of the slice-view set: moving the slice cursor, the animated move, the
// move and turn buttons of the positioning dialog and the orientation reset.
#include "EstudoVistas.h"
#include "scene/CAtor.h"
#include "scene/CListaAtores.h"
#include "persistence/CObliquo.h"
#include "persistence/CTemplate.h"
#include "persistence/CPonto3d.h"
#include "views/CVUXDesenhos.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageSlice.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>

#include <array>
#include <cmath>

namespace {

using NavegacaoCortes = EstudoVistas;

// Hands the slice cursor back by value, so a test can compare all three coordinates at once and
// keep the result while the slices move on.
std::array<double, 3> cursor(CConjuntoCortes* c)
{
    std::array<double, 3> p{};
    c->getPosicaoCortes(p.data());
    return p;
}

TEST_F(NavegacaoCortes, MovingTheSlicesSetsTheCursorOutsideTheObliqueMode)
{
    criarMpr();
    conjunto->moverCortesParaPonto(CPonto3d(11, 22, 33));
    EXPECT_EQ(cursor(conjunto), (std::array<double, 3>{11, 22, 33}));

    // In the oblique mode only the active view may move the slices: without one nothing moves.
    estudo->tipoAngulacao_ = 2;
    conjunto->corteAtivo = nullptr;
    conjunto->moverCortes(5, 6, 7);
    EXPECT_EQ(cursor(conjunto), (std::array<double, 3>{11, 22, 33}));
}

// The move runs in whole steps and leaves the slices before the target, so the expected values are
// the last stops and not the requested points.
TEST_F(NavegacaoCortes, AnimatedMoveStopsUpToOneStepShort)
{
    criarMpr();
    // Distance along x from the cursor (40, 32, 24), and where the move stops.
    struct Caso { double distancia; double parada; };
    for (const Caso& caso : {Caso{7, 6}, Caso{-21, -20}})
    {
        conjunto->moverCortes(10, 32, 24);
        // Each distance counts from this start, not from the position the set opens with: 10 to 17
        // stops at 16, and 60 to 39 stops at 40.
        const double inicio = caso.distancia > 0 ? 10 : 60;
        conjunto->moverCortes(inicio, 32, 24);
        conjunto->animarCortesAte(inicio + caso.distancia, 32, 24);
        const auto c = cursor(conjunto);
        EXPECT_NEAR(c[0], inicio + caso.parada, 1e-9) << caso.distancia;
        EXPECT_DOUBLE_EQ(c[1], 32);
        EXPECT_DOUBLE_EQ(c[2], 24);
    }
    // Over 60 mm along z the step is 5: the last stop is 55/60 of the way, y and x follow.
    conjunto->moverCortes(0, 0, 0);
    // The longest distance, 60 along z, governs the steps. Twelve steps of 5 would land on the
    // target, yet the move ends after eleven, leaving x at 27.5 and y at 11.
    conjunto->animarCortesAte(30, 12, 60);
    const auto c = cursor(conjunto);
    EXPECT_NEAR(c[2], 55, 1e-9);
    EXPECT_NEAR(c[0], 30 * 55.0 / 60, 1e-9);
    EXPECT_NEAR(c[1], 12 * 55.0 / 60, 1e-9);

    // The moving flag and the edge-mark option are the caller's again afterwards.
    EXPECT_EQ(conjunto->movendo, 0);
    EXPECT_FALSE(estudo->perfil.mprPequena);
    // The runs above began with the option false and the flag 0, which a plain reset would give
    // too. Starting from true and 3 tells restoring from resetting. The flag comes back as 1, so
    // it keeps zero or nonzero, not the number.
    estudo->perfil.mprPequena = true;
    conjunto->movendo = 3;
    conjunto->animarCortesAte(40, 32, 24);
    EXPECT_EQ(conjunto->movendo, 1);
    EXPECT_TRUE(estudo->perfil.mprPequena);
}

TEST_F(NavegacaoCortes, AnimatedMoveToTheCursorDoesNothing)
{
    criarMpr();
    conjunto->corteAtivo = conjunto->getCorteAxial();
    // The cursor alone cannot tell an early return from a move of length zero, so this value is
    // compared as well.
    const int sbr = estudo->sbr;
    conjunto->animarCortesAte(40, 32, 24);
    EXPECT_EQ(estudo->sbr, sbr);
    EXPECT_EQ(cursor(conjunto), (std::array<double, 3>{40, 32, 24}));
}

TEST_F(NavegacaoCortes, MoveButtonsTranslateAlongTheViewAxes)
{
    criarMpr();
    // The step is in hundredths: 50 gives the shifts of 0.5 in the table.
    conjunto->passoMover = 50;
    struct Caso { const char* botao; int vista; std::array<double, 3> t; };
    // Left and right act on x in views 1 and 3 and on y in view 2. Up lowers z in views 1 and 2
    // but raises y in view 3. View 4 has no shift of its own and must give no movement.
    const Caso casos[] = {
        {"btnEsquerda", 1, {-0.5, 0, 0}}, {"btnEsquerda", 2, {0, -0.5, 0}}, {"btnEsquerda", 3, {-0.5, 0, 0}},
        {"btnDireita", 1, {0.5, 0, 0}},   {"btnDireita", 2, {0, 0.5, 0}},   {"btnDireita", 3, {0.5, 0, 0}},
        {"btnSobe", 1, {0, 0, -0.5}},     {"btnSobe", 2, {0, 0, -0.5}},     {"btnSobe", 3, {0, 0.5, 0}},
        {"btnDesce", 1, {0, 0, 0.5}},     {"btnDesce", 2, {0, 0, 0.5}},     {"btnDesce", 3, {0, -0.5, 0}},
        {"btnSobe", 4, {0, 0, 0}},
    };
    for (const Caso& c : casos)
    {
        vtkSmartPointer<vtkTransform> t;
        // The method returns a reference that the caller owns. TakeReference adopts it without
        // counting it again; a plain assignment would leak the transform.
        t.TakeReference(conjunto->transformacaoBotao(c.botao, c.vista, nullptr));
        double p[3];
        t->TransformPoint(std::array<double, 3>{1, 2, 3}.data(), p);
        // The test point is (1, 2, 3), so k + 1 is its coordinate before the move and the
        // difference is the pure shift.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k] - (k + 1), c.t[k], 1e-12) << c.botao << " " << c.vista << " axis " << k;
    }
}

TEST_F(NavegacaoCortes, TurnButtonsTurnAboutTheSliceCursorAfterTheElementsPose)
{
    criarMpr();
    conjunto->passoGiro = 200; // 2 degrees per press
    const double c[3] = {40, 32, 24};
    // Sagittal view: "btnGirarE" turns by -t about x, "btnGirarD" by +t, through the cursor.
    for (const auto& caso : {std::make_pair("btnGirarE", -2.0), std::make_pair("btnGirarD", 2.0)})
    {
        vtkSmartPointer<vtkTransform> t;
        t.TakeReference(conjunto->transformacaoBotao(caso.first, 2, nullptr));
        double p[3];
        // A turn through the cursor leaves the cursor where it is. That holds for any angle, so
        // the matrix comparison below settles angle and axis.
        t->TransformPoint(c, p);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], c[k], 1e-9);
        vtkNew<vtkTransform> esperado;
        // With PostMultiply the calls apply in reading order: cursor to the origin, turn, and
        // back. The default order would reverse them and turn about another point.
        esperado->PostMultiply();
        esperado->Translate(-40, -32, -24);
        esperado->RotateX(caso.second);
        esperado->Translate(40, 32, 24);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(t->GetMatrix()->GetElement(i, j), esperado->GetMatrix()->GetElement(i, j), 1e-9)
                    << caso.first;
    }
    // A press builds on the element's present pose.
    vtkNew<vtkTransform> inicial;
    // The pose takes the origin to x = 5 and the press adds 0.5, hence 5.5.
    inicial->Translate(5, 0, 0);
    vtkSmartPointer<vtkTransform> t;
    t.TakeReference(conjunto->transformacaoBotao("btnDireita", 1, inicial));
    double p[3];
    t->TransformPoint(std::array<double, 3>{0, 0, 0}.data(), p);
    EXPECT_NEAR(p[0], 5.5, 1e-12);
}

TEST_F(NavegacaoCortes, SecondVolumeMovesWithItsSlices)
{
    criarMpr();
    estudo->volume2_ = vtkSmartPointer<vtkVolume>::New();
    for (CCorte2d* v : {conjunto->getCorteAxial(), conjunto->getCorteCoronal(), conjunto->getCorteSagital()})
        v->setSegundaImagem(estudo->imagem());
    // This element shares its volume with the study's second volume, unlike the mesh further down,
    // which has just an actor.
    CAtor segundo;
    segundo.volume = estudo->volume2_;
    const int renders = estudo->renders3d;
    conjunto->moverPorBotao("btnDireita", "3", &segundo);
    // The second press has to add to the first, 0.5 + 0.5 = 1.0; starting afresh would leave 0.5.
    conjunto->moverPorBotao("btnDireita", "3", &segundo);
    ASSERT_NE(estudo->volume2_->GetUserTransform(), nullptr);
    double p[3];
    estudo->volume2_->GetUserTransform()->TransformPoint(std::array<double, 3>{0, 0, 0}.data(), p);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    // The pointers are compared, not the matrices: slices and volume must hold the same transform
    // object.
    for (CCorte2d* v : {conjunto->getCorteAxial(), conjunto->getCorteCoronal(), conjunto->getCorteSagital()})
        EXPECT_EQ(v->getImagemSlice2()->GetUserTransform(), estudo->volume2_->GetUserTransform());
    EXPECT_EQ(estudo->renders3d, renders + 2);

    // A mesh element moves its own actor and nothing else.
    CAtor malha;
    malha.ator = vtkSmartPointer<vtkActor>::New();
    conjunto->moverPorBotao("btnSobe", "1", &malha);
    malha.ator->GetUserTransform()->TransformPoint(std::array<double, 3>{0, 0, 0}.data(), p);
    EXPECT_NEAR(p[2], -0.5, 1e-12);
    estudo->volume2_->GetUserTransform()->TransformPoint(std::array<double, 3>{0, 0, 0}.data(), p);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
}

TEST_F(NavegacaoCortes, OrientationResetRestoresStandardCamerasAndNormals)
{
    criarMpr();
    CCorte2d* sagital = conjunto->getCorteSagital();
    CCorte2d* axial = conjunto->getCorteAxial();
    // Mirroring, camera roll, plane normal and the changed flag are each disturbed here, and each
    // has its own check after the reset.
    sagital->setEspelhado(true);
    axial->getRenderizador()->GetActiveCamera()->Roll(30);
    axial->getPlano()->SetNormal(0, 0.6, 0.8);
    conjunto->angulacaoAlterada = true;

    conjunto->reiniciarOrientacao(true, true);
    EXPECT_FALSE(sagital->isEspelhado());
    EXPECT_FALSE(conjunto->angulacaoAlterada);
    double n[3];
    axial->getPlano()->GetNormal(n);
    EXPECT_NEAR(n[2], 1.0, 1e-12);
    EXPECT_NEAR(axial->getRenderizador()->GetActiveCamera()->GetRoll(), 0.0, 1e-6);
    // The reference lines meet at the slice cursor again.
    const double* r = axial->getDesenhos()->getPontoReferencia(2);
    EXPECT_DOUBLE_EQ(r[0], 40);
    EXPECT_DOUBLE_EQ(r[1], 32);

    // Without the camera reset the sagittal camera keeps its place but rolls to -90.
    sagital->getRenderizador()->GetActiveCamera()->Roll(15);
    conjunto->reiniciarOrientacao(false, false);
    EXPECT_NEAR(sagital->getRenderizador()->GetActiveCamera()->GetRoll(), -90.0, 1e-6);
}

} // namespace

namespace {

// Gives the study three records, Obq0 to Obq2, and an element list that tests fill through
// curva(). The study holds just pointers to these members, so TearDown has to detach them.
class ObliquosCortes : public EstudoVistas
{
protected:
    void SetUp() override
    {
        EstudoVistas::SetUp();
        criarMpr();
        estudo->listaAtores_ = &lista;
        for (int i = 0; i < 3; ++i)
        {
            registros[i].setNome(QStringLiteral("Obq%1").arg(i));
            estudo->obliquos_.append(&registros[i]);
        }
    }
    void TearDown() override
    {
        // The study lets go of the list and the records before the elements are deleted, so the
        // base teardown cannot reach them through it.
        estudo->listaAtores_ = nullptr;
        estudo->obliquos_.clear();
        // Deletes what is still in the list. An element that a test takes out and keeps is that
        // test's to delete.
        for (CAtor* e : lista)
            delete e;
        lista.clear();
        EstudoVistas::TearDown();
    }
    // Appends a curve whose points lie at (i, i, i). The list then owns the element, and its index
    // is the order of the calls. A tube makes it a canal.
    CAtor* curva(const QString& nome, int pontos, bool comTubo = false)
    {
        auto* e = new CAtor;
        *e->nome = nome;
        e->ator = vtkSmartPointer<vtkActor>::New();
        e->curva = new CTemplate;
        for (int i = 0; i < pontos; ++i)
            e->curva->adicionarItem(0, i, i, i);
        if (comTubo)
            e->tubo = vtkSmartPointer<vtkTubeFilter>::New();
        lista.append(e);
        return e;
    }
    CListaAtores lista;
    CObliquo registros[3];
};

TEST_F(ObliquosCortes, CurveLookupAndTheCurrentRecordsElement)
{
    curva("Obq0 curta", 1);
    CAtor* caminho = curva("Caminho Obq0", 3);
    curva("Obq0 longa", 2);
    // The lookup matches the start of the name: "Caminho Obq0" at index 1 has enough points but is
    // passed over for "Obq0 longa" at 2.
    EXPECT_EQ(conjunto->indiceCurvaPorNome("Obq0"), 2);   // a one-point curve does not count
    EXPECT_EQ(conjunto->indiceCurvaPorNome("obq0"), -1);  // case-sensitive
    EXPECT_EQ(conjunto->indiceCurvaPorNome("Caminho"), 1);

    lista.removeAt(0);
    // The record's own element is found by a wider rule than the lookup above: caminho is hidden
    // although its name merely ends with the record's name. Status 1 means hidden, 0 shown.
    conjunto->ocultarElementoObliquo();
    EXPECT_EQ(caminho->status, 1);
    EXPECT_FALSE(caminho->ator->GetVisibility());
    conjunto->mostrarElementoObliquo();
    EXPECT_EQ(caminho->status, 0);

    // Curves without a tube are hidden, canals stay.
    CAtor* canal = curva("Canal", 4, true);
    conjunto->ocultarCurvasSemTubo();
    EXPECT_EQ(caminho->status, 1);
    EXPECT_EQ(canal->status, 0);
}

TEST_F(ObliquosCortes, SelectingARecordCarriesHeightAndAnglesOver)
{
    // Index 0 is already current, and -1 and 3 lie outside the three records. All must return
    // before the old height is stored, so it stays 0.
    for (int indice : {0, -1, 3})
    {
        conjunto->selecionarObliquo(indice);
        EXPECT_EQ(conjunto->indiceObliquoAtual, 0) << indice;
        EXPECT_EQ(registros[0].alturaCorte, 0) << indice;
    }

    registros[0].angx = 4;
    conjunto->getCorteAxial()->setPosicao(20);
    conjunto->selecionarObliquo(1);
    EXPECT_EQ(conjunto->indiceObliquoAtual, 1);
    EXPECT_EQ(conjunto->grupoVisivel, 1);
    EXPECT_EQ(conjunto->getObliquoAtual(), &registros[1]);
    // A record without a height takes the present axial position and the old angles.
    EXPECT_DOUBLE_EQ(registros[1].alturaCorte, 20);
    EXPECT_DOUBLE_EQ(registros[1].angx, 4);
    EXPECT_TRUE(conjunto->travado);

    // A record with its own height moves the axial view there.
    registros[2].alturaCorte = 30;
    // Having its own height, this record keeps its own angles too: angx stays 0 instead of taking
    // the 4 from record 1.
    conjunto->selecionarObliquo(2);
    EXPECT_DOUBLE_EQ(conjunto->getCorteAxial()->getPosicao(), 30);
    EXPECT_DOUBLE_EQ(registros[2].angx, 0);
}

TEST_F(ObliquosCortes, RecordWithoutAnglesDropsTheVolumeAngulation)
{
    registros[1].angx = 10;
    registros[1].alturaCorte = 20;
    // The height is needed here. A record with height 0 would inherit the 10 degrees of record 1,
    // and the angulation would stay.
    registros[2].alturaCorte = 25;
    conjunto->selecionarObliquo(1);
    ASSERT_NE(estudo->volume3d()->transformacaoAngulacao, nullptr);
    conjunto->selecionarObliquo(2);
    EXPECT_EQ(estudo->volume3d()->transformacaoAngulacao, nullptr);
}

TEST_F(ObliquosCortes, PanoramicCurveLookupOrder)
{
    // Step 1: named after the record ("Caminho " + name counts), a usable curve only.
    curva("Obq0", 1);
    CAtor* caminho = curva("Caminho Obq0 arco", 2);
    EXPECT_TRUE(conjunto->buscarCurvaPanoramica());
    EXPECT_EQ(registros[0].elementoCurva, caminho);
    *caminho->nome = "Livre";

    // Step 2: the selected curve of the current phase takes the record's name.
    CAtor* tubo = curva("Canal", 3, true);
    CAtor* outro = curva("Obq1 desenho", 3);
    CAtor* livre = curva("Arco", 3);
    livre->fase = 7;
    estudo->faseAtual = 7;
    // The selection holds list indices, not pointers. The earlier, now free curve "Livre" would
    // suit step 3, so finding livre shows that the selection goes first.
    lista.selecao->append(lista.indexOf(livre));
    EXPECT_TRUE(conjunto->buscarCurvaPanoramica());
    EXPECT_EQ(registros[0].elementoCurva, livre);
    EXPECT_EQ(*livre->nome, "Obq0");
    EXPECT_FALSE(livre->respeitaAngular);

    // Step 3: the first untubed curve not named after any record.
    lista.selecao->clear();
    *livre->nome = "Arco";
    // Reordering waits until the selection is cleared, since its indices would point at other
    // elements. With livre in front it is the first free curve.
    lista.removeOne(livre);
    lista.prepend(livre);
    lista.removeOne(caminho);
    EXPECT_TRUE(conjunto->buscarCurvaPanoramica());
    EXPECT_EQ(registros[0].elementoCurva, livre);
    // The unchanged names show that neither the canal nor the curve of record 1 was taken and
    // renamed.
    EXPECT_EQ(tubo->nome->compare("Canal"), 0);
    EXPECT_EQ(*outro->nome, "Obq1 desenho");
    delete caminho;

    // Without records there is nothing to attach a curve to, so the search fails although a free
    // curve is in the list.
    estudo->obliquos_.clear();
    EXPECT_FALSE(conjunto->buscarCurvaPanoramica());
}

} // namespace
