// A slice view: codes, camera, position, display settings, oblique planes, box clipping.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "EstudoVistas.h"
#include "app/CParametros.h"
#include "views/CVUXDesenhos.h"
#include "views/EstiloCurvaBase.h"
#include "views/EstiloMouseBase.h"

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkImageResliceMapper.h>
#include <vtkLookupTable.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkDataArray.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>

using Corte2d = EstudoVistas;

namespace
{
void esperarVetor(const double* v, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(v[0], x, tol);
    EXPECT_NEAR(v[1], y, tol);
    EXPECT_NEAR(v[2], z, tol);
}
}

TEST(Corte2dCodigos, BaseCodesAndNames)
{
    struct Caso
    {
        int codigo, base;
        const char* nome;
    } casos[] = {{1, 1, "Coronal"}, {2, 2, "Sagital"}, {3, 3, "Axial"}, {8, 8, ""},
                 {101, 1, "Coronal 2"}, {103, 3, "Axial 2"}, {203, 3, "Axial 3"}, {500, 500, ""}};
    for (const Caso& c : casos)
    {
        EXPECT_EQ(CCorte2d::calcularTipoBase(c.codigo), c.base) << c.codigo;
        EXPECT_EQ(CCorte2d::nomeVista(c.codigo), QString(c.nome)) << c.codigo;
    }
}

TEST_F(Corte2d, CameraZoomAndSecondAxialView)
{
    criarMpr();
    // Axial: (xmax + 2) / 2; other views: (zmax + 2) / 2, or more where the pane would cut the
    // volume's width: the coronal view of this 79 x 63 x 47 volume in a square pane shows all
    // 79 mm of its width.
    EXPECT_DOUBLE_EQ(conjunto->getCorteAxial()->getRenderizador()->GetActiveCamera()->GetParallelScale(), 40.5);
    const int* tamanho = conjunto->getCorteCoronal()->getRenderizador()->GetSize();
    ASSERT_GT(tamanho[0], 0);
    EXPECT_DOUBLE_EQ(conjunto->getCorteCoronal()->getRenderizador()->GetActiveCamera()->GetParallelScale(),
                     std::max(24.5, 40.5 * tamanho[1] / tamanho[0]));
    EXPECT_TRUE(conjunto->getCorteCoronal()->getRenderizador()->GetActiveCamera()->GetParallelProjection());

    auto j = janelaForaDaTela();
    CCorte2d* axial2 = conjunto->criarCorte(j, 103);
    vtkCamera* cam = axial2->getRenderizador()->GetActiveCamera();
    double dir[3], up[3];
    cam->GetDirectionOfProjection(dir);
    cam->GetViewUp(up);
    esperarVetor(dir, 0, 0, 1);       // looks from below
    esperarVetor(up, 0, -1, 0, 1e-6); // rolled by 180 degrees
}

TEST_F(Corte2d, MirroringASagittalView)
{
    criarMpr();
    CCorte2d* sagital = conjunto->getCorteSagital();
    vtkCamera* cam = sagital->getRenderizador()->GetActiveCamera();
    cam->SetFocalPoint(0, 0, 0);
    cam->SetPosition(300, 12, 40);
    sagital->espelhar(false);
    EXPECT_TRUE(sagital->isEspelhado());
    double dir[3];
    cam->GetDirectionOfProjection(dir);
    esperarVetor(dir, 1, 0, 0, 1e-9); // camera moved to (-300, 0, 0), looking along +x
    sagital->espelhar(false);
    cam->GetDirectionOfProjection(dir);
    esperarVetor(dir, -1, 0, 0, 1e-9);
    EXPECT_FALSE(sagital->isEspelhado());
}

TEST_F(Corte2d, PositionAlongTheAxis)
{
    criarMpr();
    CCorte2d* coronal = conjunto->getCorteCoronal();
    // Tilt the plane, then set a position: the plane is standard again.
    vtkNew<vtkPlane> obliquo;
    obliquo->SetOrigin(3, 4, 5);
    obliquo->SetNormal(0.6, 0.8, 0);
    coronal->setPlano(obliquo);
    const int antes = estudo->sbr;
    coronal->setPosicao(17.5);
    esperarVetor(coronal->getPlano()->GetOrigin(), 0, 17.5, 0);
    esperarVetor(coronal->getPlano()->GetNormal(), 0, 1, 0);
    EXPECT_DOUBLE_EQ(coronal->getPosicao(), 17.5);
    EXPECT_GT(estudo->sbr, antes);

    coronal->moverCorte(2.5);
    EXPECT_DOUBLE_EQ(coronal->getPosicao(), 20);
    EXPECT_DOUBLE_EQ(coronal->getTamanhoEixo(), 79);
    EXPECT_DOUBLE_EQ(conjunto->getCorteSagital()->getTamanhoEixo(), 63);
    EXPECT_DOUBLE_EQ(conjunto->getCorteAxial()->getTamanhoEixo(), 47);
}

TEST_F(Corte2d, ViewWithoutVolumeDoesNothing)
{
    estudo->modoAbertura_ = 1; // model study
    auto j = janelaForaDaTela();
    CCorte2d* c = conjunto->criarCorte(j, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getMapper(), nullptr);
    const int antes = estudo->sbr;
    c->setPosicao(12);
    EXPECT_EQ(c->getPosicao(), 0.0);
    EXPECT_EQ(estudo->sbr, antes);
    EXPECT_TRUE(estudo->nomes.isEmpty());
}

TEST_F(Corte2d, SharpeningSwitch)
{
    criarMpr();
    CCorte2d* c = conjunto->getCorteAxial();
    c->setNitidezLigada(1);
    c->setNitidez(1, 0.5);
    EXPECT_FALSE(c->isNitidezAtiva());
    c->setNitidezLigada(1);
    c->setNitidez(3, 1.0); // switch left on, but radius not above 1
    EXPECT_FALSE(c->isNitidezAtiva());
    c->setNitidez(3, 1.5);
    EXPECT_TRUE(c->isNitidezAtiva());
}

TEST_F(Corte2d, LegacyFilterFileRoundTrip)
{
    criarMpr();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("filtro.txt");
    CCorte2d* c = conjunto->getCorteAxial();
    vtkImageProperty* p = c->getPropriedade();
    p->SetColorWindow(4000);
    p->SetColorLevel(1000);
    p->SetAmbient(0.5);
    p->SetDiffuse(1);
    p->SetOpacity(1);
    c->setNitidez(2, 1.5);
    c->salvarFiltroTexto(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("4000.000000\n1000.000000\n0.500000\n1.000000\n1.000000\n2\n1.500000\n"));
    f.close();

    p->SetColorWindow(1);
    p->SetColorLevel(2);
    p->SetAmbient(3);
    c->setNitidez(9, 9);
    c->carregarFiltro2d(arquivo, false);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 4000);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 1000);
    EXPECT_DOUBLE_EQ(p->GetAmbient(), 0.5);
    EXPECT_DOUBLE_EQ(conjunto->propriedade2->GetColorWindow(), 4000);
    EXPECT_EQ(c->getNitidez(), 9); // the sharpening lines are not read

    // A short file applies 0 for what is missing.
    QFile curto(dir.filePath("curto.txt"));
    ASSERT_TRUE(curto.open(QIODevice::WriteOnly));
    curto.write("300\r\nabc\r\n");
    curto.close();
    c->carregarFiltro2d(curto.fileName(), false);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 300);
    EXPECT_DOUBLE_EQ(p->GetColorLevel(), 0);
    EXPECT_DOUBLE_EQ(p->GetOpacity(), 0);

    // A missing file: a message, nothing changes.
    c->carregarFiltro2d(dir.filePath("nada.txt"), false);
    ASSERT_EQ(estudo->mensagens.size(), 1);
    EXPECT_TRUE(estudo->mensagens[0].startsWith("msg.no-filter|"));
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 300);
}

TEST_F(Corte2d, ColourMapAndSlabType)
{
    criarMpr();
    CCorte2d* c = conjunto->getCorteAxial();
    c->aplicarMapaCores(1);
    EXPECT_EQ(c->getMapaCores(), 1);
    auto* tabela = vtkLookupTable::SafeDownCast(c->getPropriedade()->GetLookupTable());
    ASSERT_NE(tabela, nullptr);
    double rgba[4];
    tabela->GetTableValue(0, rgba);
    esperarVetor(rgba, 0, 0, 0);
    EXPECT_DOUBLE_EQ(rgba[3], 1);
    tabela->GetTableValue(tabela->GetNumberOfTableValues() - 1, rgba);
    EXPECT_NEAR(rgba[0], 1, 1e-6); // red at the top
    c->aplicarMapaCores(7);
    EXPECT_EQ(c->getMapaCores(), 1);
    c->aplicarMapaCores(0);
    EXPECT_EQ(c->getPropriedade()->GetLookupTable(), nullptr);

    c->setTipoSlab(1);
    EXPECT_EQ(c->getMapper()->GetSlabType(), VTK_IMAGE_SLAB_MAX);
    c->setTipoSlab(4);
    EXPECT_EQ(c->getMapper()->GetSlabType(), VTK_IMAGE_SLAB_MAX);
    c->setTipoSlab(2);
    EXPECT_EQ(c->getMapper()->GetSlabType(), VTK_IMAGE_SLAB_SUM);
}

TEST_F(Corte2d, SecondVolume)
{
    criarMpr();
    CCorte2d* c = conjunto->getCorteAxial();
    auto segunda = criarVolumeCT(40, 32, 24);
    c->setSegundaImagem(segunda);
    ASSERT_NE(c->getMapper2(), nullptr);
    EXPECT_DOUBLE_EQ(conjunto->propriedade1->GetOpacity(), 0);
    EXPECT_DOUBLE_EQ(conjunto->propriedade2->GetOpacity(), 1);
    conjunto->propriedade1->SetOpacity(0.5);
    c->setSegundaImagem(criarVolumeCT(20, 20, 20));
    EXPECT_DOUBLE_EQ(conjunto->propriedade1->GetOpacity(), 0.5);
    // The second slice follows the main plane.
    c->setPosicao(7);
    EXPECT_DOUBLE_EQ(c->getMapper2()->GetSlicePlane()->GetOrigin()[2], 7);
}

// The second volume's slice is drawn over the main one in the same plane: a uniform second
// volume at full opacity covers the main slice (grey inside the head, away from the cursor
// lines) with white.
TEST_F(Corte2d, SecondVolumeSliceIsDrawnOverTheMainSlice)
{
    criarMpr();
    CCorte2d* c = conjunto->getCorteAxial();
    vtkRenderWindow* janela = janelas[2];
    auto centro = [&] {
        janela->Render();
        vtkSmartPointer<vtkImageData> img = capturarJanelaRgb(janela);
        int d[3];
        img->GetDimensions(d);
        return static_cast<int>(*static_cast<unsigned char*>(img->GetScalarPointer(d[0] * 2 / 5, d[1] * 3 / 5, 0)));
    };
    const int soPrincipal = centro();
    EXPECT_LT(soPrincipal, 200);
    EXPECT_GT(soPrincipal, 20);
    auto segunda = vtkSmartPointer<vtkImageData>::New();
    segunda->DeepCopy(estudo->getImagemAtual());
    segunda->GetPointData()->GetScalars()->Fill(4000);
    c->setSegundaImagem(segunda);
    conjunto->propriedade2->SetColorWindow(conjunto->propriedade1->GetColorWindow());
    conjunto->propriedade2->SetColorLevel(conjunto->propriedade1->GetColorLevel());
    EXPECT_GE(centro(), 250);
    // Back to the main volume only.
    conjunto->propriedade1->SetOpacity(1.0);
    conjunto->propriedade2->SetOpacity(0.0);
    EXPECT_NEAR(centro(), soPrincipal, 2);
}

TEST_F(Corte2d, BoxClippingPlaneCounts)
{
    criarMpr();
    struct Caso
    {
        CCorte2d* vista;
        int planos;
    } casos[] = {{conjunto->getCorteAxial(), 4}, {conjunto->getCorteCoronal(), 4}, {conjunto->getCorteSagital(), 4}};
    for (const Caso& c : casos)
    {
        c.vista->recortarPorCaixa(5, 60, 6, 50, 7, 40);
        EXPECT_EQ(c.vista->getMapper()->GetClippingPlanes()->GetNumberOfItems(), c.planos);
        EXPECT_EQ(estudo->mapper_->GetClippingPlanes()->GetNumberOfItems(), 6);
    }
    // The axial view keeps the planes across x and y, never the ones across its own axis.
    vtkPlaneCollection* planos = conjunto->getCorteAxial()->getMapper()->GetClippingPlanes();
    for (int i = 0; i < planos->GetNumberOfItems(); ++i)
        EXPECT_DOUBLE_EQ(planos->GetItem(i)->GetNormal()[2], 0);
    conjunto->getCorteAxial()->removerRecortes();
    EXPECT_EQ(conjunto->getCorteAxial()->getMapper()->GetClippingPlanes()->GetNumberOfItems(), 0);
}

TEST_F(Corte2d, PlaneThroughThreePointsAndMirroring)
{
    criarMpr();
    CCorte2d* alvo = conjunto->getCorteSagital();
    const double o[3] = {10, 20, 30}, a[3] = {10, 25, 30}, b[3] = {10, 20, 38};
    alvo->definirPlanoPorPontos(o, a, b, alvo);
    esperarVetor(alvo->getPlano()->GetOrigin(), 10, 20, 30);
    esperarVetor(alvo->getPlano()->GetNormal(), 1, 0, 0);
    alvo->setEspelhado(true);
    alvo->definirPlanoPorPontos(o, a, b, alvo);
    esperarVetor(alvo->getPlano()->GetNormal(), -1, 0, 0);

    vtkNew<vtkPlane> copia;
    alvo->copiarPlano(copia, true);
    esperarVetor(copia->GetNormal(), 1, 0, 0);
    alvo->reiniciarNormal();
    esperarVetor(alvo->getPlano()->GetNormal(), 1, 0, 0);
    esperarVetor(alvo->getPlano()->GetOrigin(), 10, 20, 30);
}

TEST_F(Corte2d, ObliquePlanesFromTheReferenceLines)
{
    criarMpr();
    conjunto->reiniciarLinhasReferencia();
    CCorte2d* coronal = conjunto->getCorteCoronal();
    CCorte2d* sagital = conjunto->getCorteSagital();
    CCorte2d* axial = conjunto->getCorteAxial();
    // Centre (40, 32, 24); bounds 79, 63, 47: offsets trunc(0.85 * max / 2).
    esperarVetor(coronal->getDesenhos()->getPontoReferencia(1), 40 - 33, 32, 24);
    esperarVetor(coronal->getDesenhos()->getPontoReferencia(3), 40, 32, 24 - 19);
    esperarVetor(sagital->getDesenhos()->getPontoReferencia(1), 40, 32 - 26, 24);
    esperarVetor(axial->getDesenhos()->getPontoReferencia(3), 40, 32 + 26, 24);

    // Second reference point of the coronal view: centre + u x v.
    coronal->atualizarTerceiroPonto(coronal);
    // u = (-33, 0, 0), v = sagittal first point - centre = (0, -26, 0): u x v = (0, 0, 858).
    esperarVetor(coronal->getDesenhos()->getPontoReferencia(3), 40, 32, 24 + 858);

    // Turning the axial view's first reference line about the cursor tilts the coronal
    // plane about z; with the lines untouched the planes come out standard.
    axial->atualizarPlanosObliquos();
    double n[3];
    coronal->getPlano()->GetNormal(n);
    EXPECT_NEAR(std::fabs(n[1]), 1, 1e-9);
    sagital->getPlano()->GetNormal(n);
    EXPECT_NEAR(std::fabs(n[0]), 1, 1e-9);
    esperarVetor(coronal->getPlano()->GetOrigin(), 40, 32, 24);

    double* r1 = axial->getDesenhos()->getPontoReferencia(1);
    r1[0] = 40 - 30;
    r1[1] = 32 - 30; // 45 degrees in the axial plane
    axial->atualizarPlanosObliquos();
    coronal->getPlano()->GetNormal(n);
    EXPECT_NEAR(std::fabs(n[0]), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(std::fabs(n[1]), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(n[2], 0, 1e-9);
}

TEST_F(Corte2d, ReferenceAngle)
{
    criarMpr();
    CVUXDesenhos* d = conjunto->getCorteSagital()->getDesenhos();
    double* r0 = d->getPontoReferencia(2);
    double* r1 = d->getPontoReferencia(1);
    r0[0] = 1; r0[1] = 2; r0[2] = 3;
    r1[0] = 1; r1[1] = 2; r1[2] = 13; // straight along +z from the centre
    EXPECT_NEAR(conjunto->getCorteSagital()->getAnguloReferencia(), -90, 1e-9);
}

TEST_F(Corte2d, PlaneDisplayOnlyWithTheOptionAndWithoutMovingTheSlice)
{
    criarMpr();
    CCorte2d* axial = conjunto->getCorteAxial();
    const double n[3] = {0, 0.6, 0.8}, c[3] = {1, 2, 3};
    CParametros::getInstancia()->mostrarPlanos = false;
    axial->mostrarPlanoNo3d(n, c);
    EXPECT_EQ(axial->getAtorPlano(), nullptr);
    CParametros::getInstancia()->mostrarPlanos = true;
    axial->mostrarPlanoNo3d(n, c);
    CParametros::getInstancia()->mostrarPlanos = false;
    ASSERT_NE(axial->getAtorPlano(), nullptr);
    double cor[3];
    axial->getAtorPlano()->GetProperty()->GetColor(cor);
    esperarVetor(cor, 1, 0, 0);
    esperarVetor(axial->getPlano()->GetNormal(), 0, 0, 1);
    esperarVetor(n, 0, 0.6, 0.8);
}

TEST_F(Corte2d, CameraRealignmentSkipsCrossSections)
{
    criarMpr();
    auto j = janelaForaDaTela();
    CCorte2d* cortes = conjunto->criarCorte(j, 8);
    vtkCamera* cam = conjunto->getCorteAxial()->getRenderizador()->GetActiveCamera();
    double antes[3];
    cam->GetPosition(antes);
    cortes->alinharCameras(false);
    double depois[3];
    cam->GetPosition(depois);
    esperarVetor(depois, antes[0], antes[1], antes[2]);

    // From the coronal view, the axial camera goes onto its plane normal.
    conjunto->getCorteCoronal()->alinharCameras(false);
    double f[3], p[3];
    cam->GetFocalPoint(f);
    cam->GetPosition(p);
    EXPECT_NEAR(p[0], f[0], 1e-9);
    EXPECT_NEAR(p[1], f[1], 1e-9);
    EXPECT_GT(p[2], f[2]);
}

TEST_F(Corte2d, AngulationThroughTheSliceViews)
{
    criarMpr();
    CCorte2d* axial = conjunto->getCorteAxial();
    // Only in angulation mode 1.
    axial->setAngulacao(10, -10, 0, false);
    EXPECT_TRUE(axial->getDesenhos()->textoAngulo.isEmpty());
    EXPECT_EQ(estudo->rotacoes, 0);

    estudo->tipoAngulacao_ = 1;
    axial->setAngulacao(10, -10, 0, false);
    EXPECT_EQ(axial->getDesenhos()->textoAngulo, "10 -10 0");
    esperarVetor(estudo->angulos_, 10, -10, -0.0);
    esperarVetor(estudo->centro_, 40, 32, 24);
    esperarVetor(estudo->anguloObliquo, 10, -10, 0);
    // Angles that sum to zero are still a turn.
    EXPECT_EQ(estudo->rotacoes, 1);
    axial->setAngulacao(0, 0, 0, true);
    EXPECT_EQ(estudo->rotacoes, 2);
}

TEST_F(Corte2d, ToolSwitchingAndStyles)
{
    criarMpr();
    CCorte2d* c = conjunto->getCorteAxial();
    c->setFerramenta(0);
    EXPECT_TRUE(c->getImagemSlice()->GetPickable());
    c->setFerramenta(4);
    EXPECT_FALSE(c->getImagemSlice()->GetPickable());
    EXPECT_EQ(c->getFerramenta(), 4);
    EXPECT_EQ(c->getJanela()->GetInteractor()->GetInteractorStyle(), static_cast<vtkInteractorObserver*>(c->getEstiloCurva()));
    c->prepararNovoImplante();
    c->setFerramenta(8);
    EXPECT_EQ(c->getJanela()->GetInteractor()->GetInteractorStyle(), static_cast<vtkInteractorObserver*>(c->getEstiloMouse()));
}
