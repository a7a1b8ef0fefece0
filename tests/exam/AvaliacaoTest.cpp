// Applying evaluations, registration and angulation by landmarks, on a real study with its
// 3-D view and three slice views in off-screen windows.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "EstudoExameTeste.h"

#include "CExportarSTL.h"

#include <QSet>
#include <vtkActor.h>
#include <vtkMapper.h>

#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkWindowToImageFilter.h>

namespace {

using Avaliacao = EstudoExameTeste;

// ---------------------------------------------------------------------------------------
// Applying an evaluation

TEST_F(Avaliacao, SliceKindCropsToTwoLandmarksOrRemovesTheCropWhenAnIdIs0)
{
    abrirEstudo();
    marcar(1, 48, 48, 48);
    marcar(10, 20, 24, 28);
    marcar(11, 60, 64, 68);
    marcar(12, 40, 44, 52);
    definir(13);   // defined, never marked
    CRelatorios a;
    a.id = 77;
    a.tipoImagem = 2;
    a.superiorEsquerdo = 10;
    a.inferiorDireito = 11;
    a.profInicial = 12;
    controle->aplicarAvaliacao(&a, true);
    EXPECT_EQ(cortesRecortados(), 3);
    EXPECT_EQ(controle->avaliacaoAtual->id, 77);
    EXPECT_TRUE(ouvinte.chamadas.contains("objetoSelecionado(2,77)"));
    // The slices went to landmark 1, then to the depth landmark 12.
    double cursor[3];
    controle->conjuntoCortes->getPosicaoCortes(cursor);
    EXPECT_NEAR(cursor[0], 40, 1e-9);
    EXPECT_NEAR(cursor[1], 44, 1e-9);
    EXPECT_NEAR(cursor[2], 52, 1e-9);
    EXPECT_EQ(controle->conjuntoCortes->indiceDesenhoAtual, 3);

    // A landmark that is not marked changes nothing: the views stay cropped.
    a.inferiorDireito = 13;
    controle->aplicarAvaliacao(&a, false);
    EXPECT_EQ(cortesRecortados(), 3);
    // An id 0 removes the crop planes.
    a.superiorEsquerdo = 0;
    controle->aplicarAvaliacao(&a, false);
    EXPECT_EQ(cortesRecortados(), 0);
}

TEST_F(Avaliacao, JointKindOnlySendsTheSelectionNotice)
{
    abrirEstudo();
    controle->renderizarTudo();
    ContadorRender r3d, rCorte;
    r3d.observar(janela3d);
    rCorte.observar(janelas[2]);
    const double antes[6] = {caixa()->x1, caixa()->x2, caixa()->y1, caixa()->y2, caixa()->z1, caixa()->z2};
    CRelatorios a;
    a.id = 5;
    a.tipoImagem = 5;
    controle->aplicarAvaliacao(&a, true);
    EXPECT_EQ(ouvinte.chamadas.filter("objetoSelecionado").size(), 1);
    EXPECT_EQ(r3d.n, 0);
    EXPECT_EQ(rCorte.n, 0);
    EXPECT_NE(controle->avaliacaoAtual->id, 5);
    EXPECT_EQ(caixa()->x1, antes[0]);
    EXPECT_EQ(caixa()->z2, antes[5]);
}

TEST_F(Avaliacao, CurrentEvaluationKeepsItsOwnItemsAfterTheCallerFreesItsRecord)
{
    abrirEstudo();
    auto* a = new CRelatorios;
    a->id = 12;
    auto* item = new CRelatoriosDetalhe;
    item->tipo = 4;
    item->texto = "guia+superior";
    a->detalhes->append(item);
    controle->desenharAvaliacao(a);
    qDeleteAll(*a->detalhes);
    delete a->detalhes;
    delete a;
    EXPECT_EQ(controle->avaliacaoAtual->id, 12);
    ASSERT_EQ(controle->avaliacaoAtual->detalhes->size(), 1);
    EXPECT_EQ(controle->avaliacaoAtual->detalhes->first()->texto, QByteArray("guia+superior"));
    // The crop still reads the evaluation's items.
    fase(7, "Cirurgia_GuiaSuperior.stl");
    CAtor* e = esfera(7);
    CControleExame::adicionarPlanosCaixa(0, 1, 0, 1, 0, 1, e->ator->GetMapper());
    controle->aplicarRecorte(true);
    EXPECT_EQ(planos(e->ator->GetMapper()), 0);
}

TEST_F(Avaliacao, FilterNameGetsFltUnlessItEndsInF3d)
{
    abrirEstudo();
    struct Caso
    {
        const char* filtro;
        const char* arquivo;
    };
    const Caso casos[] = {{"osso", "filtros/osso.flt"}, {"pele.f3d", "filtros/pele.f3d"}};
    for (const Caso& c : casos) {
        CRelatorios a;
        a.filtro = c.filtro;
        controle->desenharAvaliacao(&a);
        ASSERT_FALSE(controle->volume3d->camadasTexto.empty());
        EXPECT_EQ(QString::fromStdString(controle->volume3d->camadasTexto.front()),
                  CParametros::getInstancia()->caminhoDados(c.arquivo))
            << c.filtro;
    }
    // Without a filter the current one stays.
    const auto antes = controle->volume3d->camadasTexto;
    CRelatorios semFiltro;
    controle->desenharAvaliacao(&semFiltro);
    EXPECT_EQ(controle->volume3d->camadasTexto, antes);
}

TEST_F(Avaliacao, PictureItemsMatchPhaseFilesWithoutThePlusInAnyCase)
{
    abrirEstudo();
    fase(5, "C:/estudo/GuiaMaxilaSuperior.stl");
    fase(6, "C:/estudo/mandibula.stl");
    for (bool desenhar : {false, true}) {
        SCOPED_TRACE(desenhar ? "desenharAvaliacao" : "aplicarAvaliacao");
        CAtor* maxila = esfera(5);
        CAtor* mandibula = esfera(6);
        CRelatorios a;
        itemAvaliacao(a, 4, 0, "maxila+SUPERIOR", 0.4);
        if (desenhar)
            controle->desenharAvaliacao(&a);
        else
            controle->aplicarAvaliacao(&a, false);
        EXPECT_EQ(maxila->status, 0);
        EXPECT_DOUBLE_EQ(maxila->opacidade, 0.4);
        EXPECT_DOUBLE_EQ(maxila->ator->GetProperty()->GetOpacity(), 0.4);
        EXPECT_DOUBLE_EQ(mandibula->opacidade, 1.0);

        CRelatorios esconder;
        itemAvaliacao(esconder, 4, 0, "maxila+superior", 0);
        if (desenhar)
            controle->desenharAvaliacao(&esconder);
        else
            controle->aplicarAvaliacao(&esconder, false);
        EXPECT_EQ(maxila->status, 1);
        EXPECT_FALSE(maxila->ator->GetVisibility());
        EXPECT_EQ(mandibula->status, 0);
    }
}

TEST_F(Avaliacao, FactorsDrawLinesAndPlanesButKind33DrawsNothing)
{
    abrirEstudo();
    marcar(20, 10, 10, 10);
    marcar(21, 70, 70, 70);
    marcar(22, 10, 70, 10);
    fator(300, 33, 2, 20, 21);
    fator(301, 0, 2, 20, 21);   // a line factor
    fator(302, 19, 0, 20, 21, 22);   // a plane through three landmarks
    struct Caso
    {
        int fator;
        int em3d;
        int emCortes;
    };
    // The plane's outline: one actor in each of the three slice views.
    const Caso casos[] = {{300, 0, 0}, {301, 1, 0}, {302, 2, 3}};
    std::map<CCorte2d*, int> propsCorte;
    for (CCorte2d* v : controle->conjuntoCortes->getCortes())
        propsCorte[v] = v->getRenderizador()->GetViewProps()->GetNumberOfItems();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fator);
        controle->removerAtoresTemporarios();
        const int atores = controle->volume3d->renderer->GetViewProps()->GetNumberOfItems();
        CRelatorios a;
        itemAvaliacao(a, 1, c.fator);
        controle->desenharAvaliacao(&a);
        EXPECT_EQ(controle->atoresTemporarios3d->size(), c.em3d);
        EXPECT_EQ(controle->atoresTemporariosCortes->size(), c.emCortes);
        EXPECT_EQ(controle->volume3d->renderer->GetViewProps()->GetNumberOfItems(), atores + c.em3d);
    }
    // Each slice view (a window of its own) draws an outline actor of its own, with a mapper of
    // its own, and the outlines go with the rest.
    QSet<vtkMapper*> mappers;
    for (CCorte2d* v : controle->conjuntoCortes->getCortes()) {
        int contornos = 0;
        for (vtkProp* p : *controle->atoresTemporariosCortes)
            if (v->getRenderizador()->HasViewProp(p)) {
                ++contornos;
                mappers.insert(vtkActor::SafeDownCast(p)->GetMapper());
            }
        EXPECT_EQ(contornos, 1);
    }
    EXPECT_EQ(mappers.size(), 3);
    controle->renderizarTudo();
    controle->removerAtoresTemporarios();
    EXPECT_TRUE(controle->atoresTemporarios3d->isEmpty());
    EXPECT_TRUE(controle->atoresTemporariosCortes->isEmpty());
    for (CCorte2d* v : controle->conjuntoCortes->getCortes())
        EXPECT_EQ(v->getRenderizador()->GetViewProps()->GetNumberOfItems(), propsCorte[v]);
}

// Pixels of a fresh frame of the window that are clearly green (lit lines vary in shade).
int pixelsVerdes(vtkRenderWindow* janela)
{
    janela->Render();
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->ReadFrontBufferOff();
    captura->Update();
    vtkImageData* img = captura->GetOutput();
    int n = 0;
    const int c = img->GetNumberOfScalarComponents();
    auto* p = static_cast<unsigned char*>(img->GetScalarPointer());
    for (vtkIdType i = 0; i < img->GetNumberOfPoints(); ++i)
        if (p[i * c + 1] > 100 && p[i * c] < 60 && p[i * c + 2] < 60)
            ++n;
    return n;
}

TEST_F(Avaliacao, FactorLineIsDrawnInThe3dViewUntilTheNextEvaluation)
{
    abrirEstudo();
    // A line across the view just in front of the volume (0..96 mm).
    marcar(20, -20, 97, 48);
    marcar(21, 116, 97, 48);
    CFatores* linha = fator(301, 0, 2, 20, 21);
    linha->cor = QColor(0, 255, 0);
    linha->espessura = 6;
    controle->volume3d->renderer->SetBackground(0, 0, 0);
    controle->volume3d->renderer->GradientBackgroundOff();
    controle->posicionarCamera('A', false);
    EXPECT_EQ(pixelsVerdes(janela3d), 0);
    CRelatorios a;
    itemAvaliacao(a, 1, 301);
    controle->desenharAvaliacao(&a);
    EXPECT_GT(pixelsVerdes(janela3d), 100);
    controle->removerAtoresTemporarios();
    EXPECT_EQ(pixelsVerdes(janela3d), 0);
}

TEST_F(Avaliacao, LandmarkItemsGoToTheStlCollector)
{
    abrirEstudo();
    marcar(30, 1, 2, 3);
    definir(31);   // not marked
    CRelatorios a;
    itemAvaliacao(a, 2)->ponto = 30;
    itemAvaliacao(a, 2)->ponto = 31;
    controle->desenharAvaliacao(&a);
    EXPECT_EQ(controle->exportarStl()->quantidadePontos(), 1);
    EXPECT_TRUE(controle->pontosFaltantes.contains("Id: 31"));
}

TEST_F(Avaliacao, OrientingWithoutAHorizontalPlaneChangesNothing)
{
    abrirEstudo();
    planosReferencia();
    marcar(10, 20, 24, 28);
    caixa()->x1 = 3;
    caixa()->x2 = 7;
    double posicao[3];
    controle->volume3d->renderer->GetActiveCamera()->GetPosition(posicao);
    CRelatorios a;
    a.id = 9;
    a.lado = "A";
    a.plano = 999;   // undefined factor
    a.planoV = 901;
    a.superiorEsquerdo = 10;
    controle->orientarPorPlanos(&a);
    EXPECT_EQ(caixa()->x1, 3);
    EXPECT_EQ(caixa()->x2, 7);
    EXPECT_EQ(controle->idAvaliacaoAplicada, -1);
    EXPECT_EQ(controle->pontoAvaliacao, nullptr);
    double depois[3];
    controle->volume3d->renderer->GetActiveCamera()->GetPosition(depois);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(depois[i], posicao[i]);
}

TEST_F(Avaliacao, OrientingTurnsTheCameraByTheSideAndCropsToTheLandmarks)
{
    abrirEstudo();
    planosReferencia();
    marcar(10, 20, 24, 28);
    marcar(11, 70, 64, 78);
    marcar(12, 40, 80, 40);
    definir(13);   // not marked
    CRelatorios a;
    a.id = 41;
    a.plano = 900;
    a.planoV = 901;
    a.superiorEsquerdo = 10;
    a.inferiorDireito = 11;
    a.profInicial = 12;
    a.profFinal = 13;

    a.lado = "A";
    controle->orientarPorPlanos(&a);
    EXPECT_EQ(controle->idAvaliacaoAplicada, 41);
    ASSERT_NE(controle->pontoAvaliacao, nullptr);
    // Side 'A': o is the vertical plane's point with the smaller y, projected onto z = 40.
    EXPECT_NEAR(controle->pontoAvaliacao[0], 60, 1e-9);
    EXPECT_NEAR(controle->pontoAvaliacao[1], 10, 1e-9);
    EXPECT_NEAR(controle->pontoAvaliacao[2], 40, 1e-9);
    // Camera at c + (t - o) = c + (0, 70, 0): looking along -y with -z up.
    double d[3], vu[3];
    direcaoCamera(d);
    controle->volume3d->renderer->GetActiveCamera()->GetViewUp(vu);
    EXPECT_NEAR(d[1], -1, 1e-6);
    EXPECT_NEAR(vu[2], -1, 1e-6);

    // Pending angulation with pi taken as 3.14: the vertical plane x = 60 gives
    // atan(zmax / ymax); the horizontal one gives 360.
    const double* lim = controle->limites;
    EXPECT_NEAR(controle->volume3d->angulosPendentes[1], std::atan(lim[5] / lim[3]) * 180.0 / 3.14, 1e-9);
    EXPECT_NEAR(controle->volume3d->angulosPendentes[2], 360.0, 1e-9);

    // Crop box from the four landmarks; the unmarked one is logged and leaves its side.
    EXPECT_EQ(caixa()->x1, 20);
    EXPECT_EQ(caixa()->z1, 28);
    EXPECT_EQ(caixa()->x2, 70);
    EXPECT_EQ(caixa()->z2, 78);
    EXPECT_EQ(caixa()->y2, 80);
    EXPECT_EQ(caixa()->y1, lim[2]);
    EXPECT_TRUE(ouvinte.chamadas.contains("addLog(Ponto nao marcado 13,0)"));
}

TEST_F(Avaliacao, InferiorSideLooksFromTheOppositeSideOfSuperior)
{
    abrirEstudo();
    planosReferencia();
    // A coronal vertical plane y = 50: t - o runs along +x.
    marcar(56, 10, 50, 10);
    marcar(57, 80, 50, 10);
    marcar(58, 10, 50, 80);
    fator(902, 19, 0, 56, 57, 58);
    CRelatorios a;
    a.plano = 900;
    a.planoV = 902;
    a.lado = "S";
    controle->orientarPorPlanos(&a);
    double s[3], i[3];
    direcaoCamera(s);
    EXPECT_NEAR(s[0], -1, 1e-6);
    a.lado = "I";
    controle->orientarPorPlanos(&a);
    direcaoCamera(i);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(i[k], -s[k], 1e-6) << k;
}

TEST_F(Avaliacao, GoingToTheSelectedLandmarkReturnsItsIndexAndDoesNothing)
{
    abrirEstudo();
    marcar(7, 12, 16, 20);
    marcar(8, 40, 44, 48);
    CConjuntoCortes* cc = controle->conjuntoCortes;
    EXPECT_EQ(controle->irParaPonto(99), -1);
    EXPECT_EQ(controle->irParaPonto(8), 1);
    double c[3];
    cc->getPosicaoCortes(c);
    EXPECT_NEAR(c[0], 40, 1e-9);
    EXPECT_NEAR(c[2], 48, 1e-9);
    cc->moverCortes(4, 4, 4);
    EXPECT_EQ(controle->irParaPonto(8), 1);
    cc->getPosicaoCortes(c);
    EXPECT_NEAR(c[0], 4, 1e-9);
    EXPECT_NEAR(c[2], 4, 1e-9);
}

TEST_F(Avaliacao, PanoramicKindLaysTheCurveThroughTwoLandmarks)
{
    abrirEstudo();
    marcar(60, 20, 30, 40);
    marcar(61, 50, 30, 40);
    controle->avaliacaoAtual->superiorEsquerdo = 60;
    controle->avaliacaoAtual->inferiorDireito = 61;
    controle->pontosMarcados->pontosCurva.append(item(60));
    CRelatorios a;
    a.tipoImagem = 4;
    controle->aplicarAvaliacao(&a, true);
    QList<CDesenho*>& curva = controle->pontosMarcados->pontosCurva;
    ASSERT_EQ(curva.size(), 2);
    EXPECT_EQ(curva[0]->x1, 80);   // 2Q - P
    EXPECT_EQ(curva[1]->x1, -10);  // 2P - Q
    EXPECT_EQ(curva[1]->z1, 40);
    EXPECT_EQ(controle->pontosMarcados->desenhos.size(), 2);
}

TEST_F(Avaliacao, ObliqueKindLaysTheFreePlaneViewThroughThreeLandmarks)
{
    abrirEstudo();
    marcar(70, 20, 30, 40);
    marcar(71, 60, 30, 40);
    controle->avaliacaoAtual->profInicial = 70;
    controle->avaliacaoAtual->profFinal = 71;
    controle->avaliacaoAtual->lado = "R";   // third point 10 above the first
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetOffScreenRendering(1);
    janela->SetSize(64, 64);
    auto livre = std::make_unique<CCorte2d>(janela, 9);
    controle->conjuntoCortes->corteLivre = livre.get();
    CRelatorios a;
    a.tipoImagem = 9;
    controle->aplicarAvaliacao(&a, true);
    double n[3], o[3];
    livre->getPlano()->GetNormal(n);
    livre->getPlano()->GetOrigin(o);
    // (Q - P) x (R - P) = (40, 0, 0) x (0, 0, 10), scaled by its largest component.
    EXPECT_NEAR(std::fabs(n[1]), 1, 1e-9);
    EXPECT_NEAR(n[0], 0, 1e-9);
    EXPECT_NEAR(o[0], 20, 1e-9);
    double pos[3];
    livre->getRenderizador()->GetActiveCamera()->GetPosition(pos);
    EXPECT_NEAR(std::fabs(pos[1] - 30), 300, 1e-6);
    EXPECT_TRUE(vtkInteractorStyleMultiTouchCamera::SafeDownCast(janela->GetInteractor()->GetInteractorStyle()));

    // Three points on one line give no plane: the view keeps its plane.
    controle->avaliacaoAtual->lado = "X";
    livre->getPlano()->GetNormal(n);
    controle->aplicarAvaliacao(&a, true);
    double m[3];
    livre->getPlano()->GetNormal(m);
    EXPECT_EQ(m[1], n[1]);
    controle->conjuntoCortes->corteLivre = nullptr;
}

// ---------------------------------------------------------------------------------------
// Registration by landmarks

class Registro : public Avaliacao
{
protected:
    // "Reg Left" 1 to 3 at fixed places, "Reg Right" 1 to 3 at the same places moved by d.
    void marcarPares(double dx, double dy, double dz)
    {
        const double esquerda[3][3] = {{10, 0, 0}, {0, 20, 0}, {0, 0, 30}};
        for (int k = 0; k < 3; ++k) {
            marcar(10000 + 2 * k, esquerda[k][0], esquerda[k][1], esquerda[k][2]);
            marcar(10001 + 2 * k, esquerda[k][0] + dx, esquerda[k][1] + dy, esquerda[k][2] + dz);
        }
    }
    vtkMatrix4x4* matrizAtor(CAtor* e)
    {
        return e->ator->GetUserTransform() ? e->ator->GetUserTransform()->GetMatrix() : nullptr;
    }
};

TEST_F(Registro, LandmarksAlreadyInPlaceLeaveTheMeshWhereItIs)
{
    abrirEstudo();
    marcarPares(0, 0, 0);
    CAtor* malha = esfera(0);
    controle->registrarPorPontos(malha);
    ASSERT_NE(matrizAtor(malha), nullptr);
    EXPECT_TRUE(matrizIdentidade(matrizAtor(malha)));
    EXPECT_TRUE(controle->modificado);
}

TEST_F(Registro, RegisteringAMeshTwiceComposesAndMovesTheLandmarksByTheFit)
{
    abrirEstudo();
    marcarPares(5, 0, 0);
    CAtor* malha = esfera(0);
    controle->registrarPorPontos(malha);
    ASSERT_NE(matrizAtor(malha), nullptr);
    EXPECT_NEAR(matrizAtor(malha)->GetElement(0, 3), -5, 1e-6);
    // Every registration landmark moved by the fit: the right ones onto the left ones.
    EXPECT_NEAR(item(10001)->x1, 10, 1e-6);
    EXPECT_NEAR(item(10000)->x1, 5, 1e-6);
    controle->registrarPorPontos(malha);
    EXPECT_NEAR(matrizAtor(malha)->GetElement(0, 3), -10, 1e-6);
    EXPECT_NEAR(matrizAtor(malha)->GetElement(1, 3), 0, 1e-6);
}

TEST_F(Registro, TheVolumeMovesWithItsWholePlacementAndCarriesTheSliceImages)
{
    abrirEstudo();
    marcarPares(5, 0, 0);
    vtkNew<vtkTransform> antes;
    antes->Translate(0, 0, 3);
    controle->volume->SetUserTransform(antes);
    CAtor* elementoVolume = controle->listaAtores->first();
    ASSERT_TRUE(elementoVolume->volume);
    controle->registrarPorPontos(elementoVolume);
    vtkMatrix4x4* m = controle->volume->GetUserTransform()->GetMatrix();
    EXPECT_NEAR(m->GetElement(0, 3), -5, 1e-6);
    EXPECT_NEAR(m->GetElement(2, 3), 3, 1e-6);
    // Landmarks moved by the whole placement (earlier one, then the fit).
    EXPECT_NEAR(item(10000)->x1, 5, 1e-6);
    EXPECT_NEAR(item(10000)->z1, 3, 1e-6);
    for (CCorte2d* c : controle->conjuntoCortes->getCortes())
        EXPECT_EQ(c->getImagemSlice()->GetUserTransform(), controle->volume->GetUserTransform());
}

TEST_F(Registro, TooFewPairsAreRefused)
{
    abrirEstudo();
    marcar(10000, 1, 2, 3);
    marcar(10001, 4, 5, 6);
    for (int id = 10002; id <= 10005; ++id)
        definir(id);   // defined, not marked
    CAtor* malha = esfera(0);
    controle->registrarPorPontos(malha);
    EXPECT_EQ(malha->ator->GetUserTransform(), nullptr);
    EXPECT_FALSE(controle->modificado);
    EXPECT_EQ(ouvinte.chamadas.filter("addLog").size(), 1);
}

TEST_F(Registro, PhotographAngulationScalesPicturesAndTurnsByTheSegmentAngles)
{
    abrirEstudo();
    // Groups 1 and 2: equal segments at the same angle (no turn, no scaling).
    marcar(2904, 0, 0, 0);
    marcar(2905, 10, 0, 0);
    marcar(2906, 0, 5, 0);
    marcar(2907, 10, 5, 0);
    marcar(2900, 0, 0, 0);
    marcar(2901, 0, 10, 0);
    marcar(2902, 5, 0, 0);
    marcar(2903, 5, 10, 0);
    // Group 3: segment a from (20, 20) to (30, 30); segment b runs level from (20, 20).
    marcar(2908, 20, 20, 0);
    marcar(2909, 30, 30, 0);
    auto* obliquo = new CObliquo;
    controle->obliquos.append(obliquo);
    CAtor* fotos[2];
    const int lados[2] = {3, 4};
    for (int k = 0; k < 2; ++k) {
        auto imagem = vtkSmartPointer<vtkImageActor>::New();
        imagem->SetScale(2, 2, 2);
        fotos[k] = controle->listaAtores->adicionarImagem(imagem, "foto", lados[k], 0);
    }
    controle->angularPelaFotografia();
    const double esperado = calcularAnguloGraus(20, 20, 30, 20) - calcularAnguloGraus(20, 20, 30, 30);
    EXPECT_NEAR(obliquo->angz, esperado, 1e-9);
    // Segment b is level: the turn is minus the direction angle of segment a.
    EXPECT_NEAR(obliquo->angz, -calcularAnguloGraus(20, 20, 30, 30), 1e-9);
    EXPECT_NEAR(obliquo->angx, 0, 1e-9);
    EXPECT_NEAR(obliquo->angy, 0, 1e-9);
    EXPECT_NEAR(fotos[0]->imagem->GetScale()[0], 2 * std::sqrt(200.0) / 10, 1e-9);
    EXPECT_NEAR(fotos[1]->imagem->GetScale()[0], 2, 1e-12);
    EXPECT_EQ(controle->tipoAngulacao, 0);
    EXPECT_FALSE(controle->angulacaoAtiva);
    delete obliquo;
    controle->obliquos.clear();
}

TEST_F(Registro, PhotographAngulationNeedsEveryLandmark)
{
    abrirEstudo();
    marcar(2908, 20, 20, 0);
    marcar(2909, 30, 30, 0);
    auto* obliquo = new CObliquo;
    obliquo->angz = 7;
    controle->obliquos.append(obliquo);
    controle->angularPelaFotografia();
    EXPECT_EQ(obliquo->angz, 7);
    EXPECT_EQ(ouvinte.chamadas.filter("addLog").size(), 1);
    delete obliquo;
    controle->obliquos.clear();
}

} // namespace
