// The exam controller's view operations on a real study: slab display, the 3-D cursor,
// pictures kept with their slices, render mode, turning and flipping the volume, camera
// turns and the tool label.
#include "EstudoExameTeste.h"

#include "CItemTemplate.h"
#include "CPerfilExibicao.h"
#include "CRegiao.h"
#include "CTemplate.h"

#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkLineSource.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkVolumePicker.h>

namespace {

// Checks what the controller's view operations leave behind in VTK: crop box, clipping planes,
// cameras, actor positions, transforms and interactor styles. Every test calls abrirEstudo()
// first, because the controller's volume, slice views, actor list and 3-D view are used straight
// after it. A test then sets the state an operation reads, such as a slice position or the slab
// factors, calls it, and reads the result from the same shared controller. Picture tests add an
// actor to the controller's list and address it by its index there.
class OperacoesVistas : public EstudoExameTeste
{
protected:
    // The local smart pointer goes away on return, so the tests that later read the picture
    // through the returned CAtor rely on the list entry keeping its own reference.
    CAtor* imagemNaVista(int lado, double z)
    {
        auto imagem = vtkSmartPointer<vtkImageActor>::New();
        imagem->SetPosition(10, 20, z);
        return controle->listaAtores->adicionarImagem(imagem, "foto", lado, 0);
    }
    void posicao(double p[3])
    {
        controle->volume3d->renderer->GetActiveCamera()->GetPosition(p);
    }
};

TEST_F(OperacoesVistas, SlabAroundTheSliceByThicknessAndCentring)
{
    abrirEstudo();
    controle->conjuntoCortes->getCorteCoronal()->setPosicao(80);
    struct Caso
    {
        double f2;
        double y1, y2;
    };
    // The slice is at 80 and the thickness 10. Both cases fit a lower bound of 80 - 10/f2 and a
    // width of 10: f2 = 1 gives 70 to 80, ending at the slice, and f2 = 2 gives 75 to 85, centred
    // on it.
    for (const Caso& c : {Caso{1, 70, 80}, Caso{2, 75, 85}}) {
        controle->fatorFatia1 = 10;
        controle->fatorFatia2 = c.f2;
        controle->fatiar3d(1);
        EXPECT_TRUE(controle->fatiado);
        EXPECT_EQ(controle->eixoFatia, 1);
        EXPECT_DOUBLE_EQ(caixa()->y1, c.y1) << c.f2;
        EXPECT_DOUBLE_EQ(caixa()->y2, c.y2) << c.f2;
        // The rest of the box is the volume's.
        EXPECT_DOUBLE_EQ(caixa()->x2, controle->limites[1]);
        EXPECT_TRUE(controle->mapperVolume->GetCropping());
    }
}

TEST_F(OperacoesVistas, SlabMovesTheCameraOnlyWhenTheAxisChanges)
{
    abrirEstudo();
    controle->fatiar3d(3);
    double p[3];
    posicao(p);
    const double* c = controle->volume->GetCenter();
    // Looking from +z ('I'); the camera was then fitted to the props.
    EXPECT_GT(p[2], c[2]);
    EXPECT_NEAR(p[0], c[0], 1e-6);
    EXPECT_NEAR(p[1], c[1], 1e-6);
    // An odd position that no axis view would give: if the second call for the same axis placed
    // the camera again, 1 and 3 would be lost.
    controle->volume3d->renderer->GetActiveCamera()->SetPosition(1, 2, 3);
    controle->fatiar3d(3);
    posicao(p);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[2], 3);
}

TEST_F(OperacoesVistas, ObliqueCutSlabIsTwoPlanesAroundTheSlice)
{
    abrirEstudo();
    controle->angulacaoAtiva = true;
    controle->tipoAngulacao = 2;
    // Here the factor is the reach to each side, so 6 keeps 12 in all, whereas in the box test 10
    // was the whole width.
    controle->fatorFatia1 = 6;
    controle->fatiar3d(3);
    ASSERT_EQ(planos(controle->mapperVolume), 2);
    const double z = controle->conjuntoCortes->getCorteAxial()->getPosicao();
    // Points within 6 of the slice are kept by both planes, points beyond by one only.
    vtkPlaneCollection* col = controle->mapperVolume->GetClippingPlanes();
    // Follows the mapper's clipping rule: a point is cut as soon as one plane evaluates negative
    // there. x and y stay at 40, so only the height decides.
    auto mantido = [col](double zz) {
        for (int i = 0; i < col->GetNumberOfItems(); ++i)
            if (col->GetItem(i)->EvaluateFunction(40, 40, zz) < 0)
                return false;
        return true;
    };
    EXPECT_TRUE(mantido(z + 5.9));
    EXPECT_TRUE(mantido(z - 5.9));
    EXPECT_FALSE(mantido(z + 6.1));
    EXPECT_FALSE(mantido(z - 6.1));
    // Axis 0 switches the slab off and must take both planes away again, or the volume would stay
    // cut.
    controle->fatiar3d(0);
    EXPECT_EQ(planos(controle->mapperVolume), 0);
}

TEST_F(OperacoesVistas, CursorIsMadeOnlyForTheLandmarkToolOrTheCursorOption)
{
    abrirEstudo();
    controle->conjuntoCortes->setFerramenta(2, false);
    controle->perfilExibicao->posicaoCirculo = false;
    controle->posicionarCursor3d(10, 20, 30);
    EXPECT_FALSE(controle->esferaCursor);
    controle->mostrarCursor3d(true, true);   // nothing to show yet
    EXPECT_FALSE(controle->atorCursor);

    controle->perfilExibicao->posicaoCirculo = true;
    controle->posicionarCursor3d(10, 20, 30);
    ASSERT_TRUE(controle->esferaCursor);
    EXPECT_EQ(controle->esferaCursor->GetRadius(), 0.3);
    EXPECT_EQ(controle->esferaCursor->GetCenter()[1], 20);
    EXPECT_TRUE(controle->volume3d->renderer->HasViewProp(controle->atorCursor));
    // The first line runs along the axial normal, half the volume width to either side.
    const double h = controle->limites[1] / 2;
    EXPECT_DOUBLE_EQ(controle->linhasCursor[0]->GetPoint1()[2], 30 - h);
    EXPECT_DOUBLE_EQ(controle->linhasCursor[0]->GetPoint2()[2], 30 + h);
    EXPECT_DOUBLE_EQ(controle->linhasCursor[1]->GetPoint2()[0], 10 + h);   // sagittal: x
    EXPECT_DOUBLE_EQ(controle->linhasCursor[2]->GetPoint2()[1], 20 + h);   // coronal: y

    // The two flags act separately: the first keeps the sphere visible while the second hides the
    // lines.
    controle->mostrarCursor3d(true, false);
    EXPECT_TRUE(controle->atorCursor->GetVisibility());
    EXPECT_FALSE(controle->atoresLinhasCursor[0]->GetVisibility());
}

TEST_F(OperacoesVistas, PicturesAndTheirSlicesStayTogether)
{
    abrirEstudo();
    CConjuntoCortes* cc = controle->conjuntoCortes;
    const double zmax = controle->limites[5];
    struct Caso
    {
        double z;
        double esperado;   // axial position afterwards
    };
    // A picture at z 0 or at zmax moves no slice; one inside moves the axial view to z - 1.
    for (const Caso& c : {Caso{0, 33}, Caso{zmax, 33}, Caso{50, 49}}) {
        // Set back before each case, so that 33 afterwards means the slice was not moved by this
        // picture or by the one before.
        cc->getCorteAxial()->setPosicao(33);
        CAtor* foto = imagemNaVista(3, c.z);
        // In the axial view -2 leaves the picture at its height and brings the slice to it, 1
        // below: a picture at 50 gives a slice at 49.
        controle->fixarAlturaElemento(controle->listaAtores->indexOf(foto), -2);
        EXPECT_DOUBLE_EQ(cc->getCorteAxial()->getPosicao(), c.esperado) << c.z;
        EXPECT_EQ(foto->imagem->GetPosition()[2], c.z);
    }
    // -1 takes the view's slice; the picture sits 1 above it.
    cc->getCorteAxial()->setPosicao(40);
    CAtor* foto = imagemNaVista(3, 10);
    controle->fixarAlturaElemento(controle->listaAtores->indexOf(foto), -1);
    EXPECT_EQ(foto->imagem->GetPosition()[2], 41);
    // In a coronal view -2 is a height like any other.
    CAtor* coronal = imagemNaVista(1, 10);
    controle->fixarAlturaElemento(controle->listaAtores->indexOf(coronal), -2);
    // A plain height h puts the picture at h + 1, so -2 gives -1.
    EXPECT_EQ(coronal->imagem->GetPosition()[2], -1);
}

TEST_F(OperacoesVistas, RenderModeTwoChangesNothing)
{
    abrirEstudo();
    vtkSmartVolumeMapper* m = controle->mapperVolume;
    // Starts from a mode that neither 0 nor 1 requests, so a change made by mode 2 would show. The
    // view is still rendered once.
    m->SetRequestedRenderModeToGPU();
    ContadorRender r;
    r.observar(janela3d);
    controle->setModoRenderizacao(2);
    EXPECT_EQ(m->GetRequestedRenderMode(), vtkSmartVolumeMapper::GPURenderMode);
    EXPECT_EQ(r.n, 1);
    controle->setModoRenderizacao(0);
    EXPECT_EQ(m->GetRequestedRenderMode(), vtkSmartVolumeMapper::RayCastRenderMode);
    controle->setModoRenderizacao(1);
    EXPECT_EQ(m->GetRequestedRenderMode(), vtkSmartVolumeMapper::DefaultRenderMode);
}

TEST_F(OperacoesVistas, TurningForwardThenInverseIsTheIdentity)
{
    abrirEstudo();
    controle->rotacionarVolume(10, -20, 35, 40, 50, 60, false);
    vtkNew<vtkMatrix4x4> ida;
    // A copy is needed because the next turn changes the volume's transform, while the product
    // below needs the forward matrix.
    ida->DeepCopy(controle->volume->GetUserTransform()->GetMatrix());
    EXPECT_FALSE(matrizIdentidade(ida));
    // The slice images follow the same turn.
    vtkMatrix4x4* axial = controle->conjuntoCortes->getCorteAxial()->getImagemSlice()->GetUserTransform()->GetMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(axial->GetElement(i, j), ida->GetElement(i, j), 1e-12);
    // The centre stays where it is.
    double centro[4] = {40, 50, 60, 1}, saida[4];
    ida->MultiplyPoint(centro, saida);
    EXPECT_NEAR(saida[0], 40, 1e-9);
    EXPECT_NEAR(saida[2], 60, 1e-9);

    // The inverse takes the same angles and centre, not negated ones. It must replace the forward
    // turn rather than add to it: if it were added, the transform would already be the identity
    // and the product would be the forward turn, not the identity.
    controle->rotacionarVolume(10, -20, 35, 40, 50, 60, true);
    vtkNew<vtkMatrix4x4> produto;
    vtkMatrix4x4::Multiply4x4(controle->volume->GetUserTransform()->GetMatrix(), ida, produto);
    EXPECT_TRUE(matrizIdentidade(produto, 1e-9));
}

TEST_F(OperacoesVistas, FlippingReplacesBothCopiesOfTheVolume)
{
    abrirEstudo();
    const int n = 25;
    const double antes = controle->imagem->GetScalarComponentAsDouble(n - 1, 2, 3, 0);
    // Taken at y = n - 3 = 22, which a flip along y moves to 24 - 22 = 2, where the last check
    // reads it.
    const double antes2 = controle->imagem->GetScalarComponentAsDouble(n - 1, n - 3, 3, 0);
    // Equal axes flip once, not twice: the voxel at x = 24 arrives at x = 0. Two flips would
    // cancel out.
    controle->espelharVolume(0, 0);
    EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(0, 2, 3, 0), antes);
    EXPECT_EQ(controle->imagemOriginal->GetScalarComponentAsDouble(0, 2, 3, 0), antes);
    controle->espelharVolume(0, 1);   // back along x, then along y
    EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(n - 1, 2, 3, 0), antes2);
}

TEST_F(OperacoesVistas, CameraTurnsOnlyByAnglesThatAreNotZero)
{
    abrirEstudo();
    double p[3], q[3];
    posicao(p);
    ContadorRender r;
    r.observar(janela3d);
    controle->girarCamera3d(0, 0, 0);
    posicao(q);
    EXPECT_EQ(r.n, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p[i], q[i]);
    controle->girarCamera3d(90, 0, 0);
    posicao(q);
    // Only asks for a clear move in x and z, not for an exact end position.
    EXPECT_GT(std::fabs(q[0] - p[0]) + std::fabs(q[2] - p[2]), 1.0);
}

TEST_F(OperacoesVistas, InteractionModeSwitchesTheStylesOfAllViews)
{
    abrirEstudo();
    // Attached before the mode changes, since the picker checked at the end is read from this
    // interactor.
    vtkNew<vtkRenderWindowInteractor> interator3d;
    interator3d->SetRenderWindow(janela3d);
    auto estiloDe = [](vtkRenderWindow* j) { return j->GetInteractor()->GetInteractorStyle(); };
    CCorte2d* axial = controle->conjuntoCortes->getCorteAxial();
    vtkInteractorObserver* normal = estiloDe(axial->getJanela());

    controle->setModoMoverAtores(0);
    EXPECT_NE(estiloDe(axial->getJanela()), normal);
    EXPECT_FALSE(controle->volume->GetPickable());
    controle->setModoMoverAtores(-1);
    EXPECT_TRUE(vtkInteractorStyleMultiTouchCamera::SafeDownCast(estiloDe(axial->getJanela())));
    controle->setModoMoverAtores(1);
    // Compares pointers: mode 1 must bring back the very style object the view had at the start,
    // not a new one of the same kind.
    EXPECT_EQ(estiloDe(axial->getJanela()), normal);
    EXPECT_TRUE(controle->volume->GetPickable());
    EXPECT_TRUE(vtkVolumePicker::SafeDownCast(interator3d->GetPicker()));
}

TEST_F(OperacoesVistas, SliceZoomFollowsTheActiveView)
{
    abrirEstudo();
    CConjuntoCortes* cc = controle->conjuntoCortes;
    // The active view is the source of the zoom, so it has to be chosen before the call; the other
    // two take over its parallel scale.
    cc->corteAtivo = cc->getCorteAxial();
    cc->getCorteAxial()->getRenderizador()->GetActiveCamera()->SetParallelScale(33);
    controle->sincronizarZoomCortes();
    for (CCorte2d* v : {cc->getCorteCoronal(), cc->getCorteSagital()})
        EXPECT_EQ(v->getRenderizador()->GetActiveCamera()->GetParallelScale(), 33);
}

TEST_F(OperacoesVistas, ToolLabelCarriesTheRegionName)
{
    abrirEstudo();
    CRegiao regiao;
    regiao.nome = "Maxila";
    controle->setFerramenta("Implante", &regiao);
    EXPECT_EQ(controle->conjuntoCortes->textoDescricao, "Implante Maxila");
    controle->setFerramenta("Canal", nullptr);
    // Without a region the label is the bare tool name, with no trailing space.
    EXPECT_EQ(controle->conjuntoCortes->textoDescricao, "Canal");
}

TEST_F(OperacoesVistas, EndoscopyWithoutSelectionLooksFromTheSliceCursor)
{
    abrirEstudo();
    controle->conjuntoCortes->moverCortes(30, 40, 50);
    controle->ativarEndoscopia();
    vtkCamera* camera = controle->volume3d->renderer->GetActiveCamera();
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), controle->limites[5] / 30);
    double p[3], d[3];
    camera->GetPosition(p);
    camera->GetDirectionOfProjection(d);
    EXPECT_NEAR(p[0], 30, 1e-9);
    EXPECT_NEAR(p[2], 50, 1e-9);
    // A unit vector with three equal negative parts, about -0.577 each: the camera looks
    // diagonally down towards lower x, y and z.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d[i], -1 / std::sqrt(3.0), 1e-9);
    EXPECT_EQ(controle->pontoFerramentaA[1], 40);
}

TEST_F(OperacoesVistas, EndoscopyFollowsTheSelectedCurve)
{
    abrirEstudo();
    CAtor* e = esfera(0);
    CTemplate curva;
    // Three points on a line along x, so distance along the curve equals distance in x: 5 from the
    // start at x = 10 is x = 15.
    for (double x : {10.0, 35.0, 60.0})
        curva.adicionarItem(0, x, 20, 30);
    e->curva = &curva;
    // The endoscopy takes its curve from the selected actor, so the selection must come before the
    // camera is placed.
    controle->listaAtores->selecionar(controle->listaAtores->indexOf(e));
    controle->volume3d->posicionarEndoscopia(5.0);
    vtkCamera* camera = controle->volume3d->renderer->GetActiveCamera();
    double p[3], d[3];
    camera->GetPosition(p);
    camera->GetDirectionOfProjection(d);
    // 5 mm along the straight curve, looking on along it.
    EXPECT_NEAR(p[0], 15, 0.05);
    EXPECT_NEAR(p[1], 20, 1e-6);
    EXPECT_NEAR(d[0], 1, 1e-6);
    EXPECT_NEAR(controle->pontoFerramentaA[0], p[0], 1e-12);
    EXPECT_DOUBLE_EQ(controle->volume3d->posicaoEndoscopia, 5.0);
    // The curve lives on this test's stack while the actor stays in the controller's list, so the
    // pointer is cleared before the curve is destroyed. The checks above are EXPECT so that a
    // failure still reaches this line; an ASSERT would return before it.
    e->curva = nullptr;
}

TEST_F(OperacoesVistas, PicturesLieFlatInTheirViews)
{
    abrirEstudo();
    const double* lim = controle->limites;
    CAtor* coronal = imagemNaVista(1, 5);
    CAtor* sagital = imagemNaVista(2, 5);
    CAtor* axial = imagemNaVista(103, 5);
    // Tilted on purpose so that laying it flat has something to undo; its height of 5 must
    // survive.
    axial->imagem->SetOrientation(10, 20, 30);
    for (CAtor* e : {coronal, sagital, axial})
        controle->deixarPlano(controle->listaAtores->indexOf(e));
    // Adding 360 before the remainder makes -90 and 270 the same answer, as both describe one
    // orientation.
    EXPECT_NEAR(std::fmod(coronal->imagem->GetOrientation()[0] + 360, 360), 270, 1e-9);
    // Each picture lands at its own edge: the coronal one 1 beyond the upper y limit, the sagittal
    // one at x = 0 and 1 below the upper z limit.
    EXPECT_EQ(coronal->imagem->GetPosition()[1], lim[3] + 1);
    EXPECT_EQ(sagital->imagem->GetPosition()[0], 0);
    EXPECT_EQ(sagital->imagem->GetPosition()[2], lim[5] - 1);
    EXPECT_NEAR(axial->imagem->GetOrientation()[2], 0, 1e-9);
    EXPECT_EQ(axial->imagem->GetPosition()[2], 5);
}

} // namespace
