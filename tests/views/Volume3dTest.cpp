// The 3-D view controller: angulation of the volume, rebuilding the mapper input, camera.
#include "EstudoVistas.h"
#include "app/CParametros.h"

#include <vtkCamera.h>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>
#include <vtkVolumeCollection.h>

#include <algorithm>

using Volume3d = EstudoVistas;

namespace
{
vtkImageData* entradaMapper(FakeControleVistas& e)
{
    e.mapper_->Update();
    return vtkImageData::SafeDownCast(e.mapper_->GetInputDataObject(0, 0));
}

short voxel(vtkImageData* img, int x, int y, int z)
{
    return *static_cast<short*>(img->GetScalarPointer(x, y, z));
}

ItemFake item(int tipo, double x, double y, double z)
{
    ItemFake i;
    i.tipo = tipo;
    i.p1[0] = i.p2[0] = x;
    i.p1[1] = i.p2[1] = y;
    i.p1[2] = i.p2[2] = z;
    i.p2[0] += 10; // a second point apart from the first
    return i;
}
}

TEST_F(Volume3d, ConstructionLeavesNoWindow)
{
    CVolume3d* v = estudo->volume3d();
    EXPECT_EQ(v->janela, nullptr);
    EXPECT_EQ(v->controle, estudo.get());
    EXPECT_TRUE(v->renderer->GetUseDepthPeeling());
    EXPECT_EQ(v->renderer->GetMaximumNumberOfPeels(), 17);
    EXPECT_DOUBLE_EQ(v->alturaFiltro, 1.0);
    v->renderizar(); // nothing to render into: no effect
}

TEST_F(Volume3d, BackgroundMakesTheRendererTheOnlyOne)
{
    CVolume3d* v = estudo->volume3d();
    auto janela = janelaForaDaTela();
    vtkNew<vtkRenderer> outro;
    janela->AddRenderer(outro);
    v->janela = janela;
    v->configurarFundo();
    ASSERT_EQ(janela->GetRenderers()->GetNumberOfItems(), 1);
    EXPECT_EQ(janela->GetRenderers()->GetFirstRenderer(), v->renderer.GetPointer());
    EXPECT_TRUE(v->renderer->GetGradientBackground());
    v->setCorFundo(255, 51, 0);
    double f[3];
    v->renderer->GetBackground(f);
    EXPECT_DOUBLE_EQ(f[0], 1.0);
    EXPECT_DOUBLE_EQ(f[1], 0.2);
}

TEST_F(Volume3d, AngulationRoundTrip)
{
    criarMpr();
    CVolume3d* v = estudo->volume3d();
    estudo->itens.push_back(item(6, 50, 20, 30)); // a landmark
    estudo->itens.push_back(item(1, 30, 40, 10)); // a two-point measurement
    const auto original = estudo->itens;
    vtkImageData* unturned = entradaMapper(*estudo);
    const short centro = voxel(unturned, 40, 32, 24);

    v->aplicarAngulacao(10, 0, 0, true, true);
    ASSERT_NE(v->transformacaoAngulacao, nullptr);
    ASSERT_NE(estudo->filtroAtual_, nullptr);
    EXPECT_TRUE(estudo->volumeAngulado_);
    EXPECT_DOUBLE_EQ(estudo->angulos_[0], 10);
    // The mapper reads the resliced stage, and the slice views got it too.
    vtkImageData* turned = entradaMapper(*estudo);
    EXPECT_NE(turned, unturned);
    EXPECT_EQ(turned, estudo->filtroAtual_->GetOutputDataObject(0));
    EXPECT_EQ(conjunto->getCorteAxial()->getMapper()->GetInput(), turned);
    // Empty corners of the turned volume take the empty-voxel value.
    EXPECT_EQ(voxel(turned, 0, 0, 0), -1500);
    // The landmark moved, both its points together; the measurement only its first point.
    EXPECT_GT(std::fabs(estudo->itens[0].p1[0] - 50) + std::fabs(estudo->itens[0].p1[2] - 30), 1.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(estudo->itens[0].p1[k], estudo->itens[0].p2[k]);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(estudo->itens[1].p2[k], original[1].p2[k]);
    // Turning about y keeps y.
    EXPECT_NEAR(estudo->itens[0].p1[1], 20, 1e-9);

    // The same angulation again turns back first: the points land where they were.
    const auto depoisPrimeira = estudo->itens;
    v->aplicarAngulacao(10, 0, 0, false, true);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(estudo->itens[0].p1[k], depoisPrimeira[0].p1[k], 1e-9);

    // Zero angles turn the points back and store zeros, but leave the volume turned.
    v->aplicarAngulacao(0, 0, 0, false, true);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(estudo->itens[0].p1[k], original[0].p1[k], 1e-9);
    EXPECT_EQ(v->transformacaoAngulacao, nullptr);
    EXPECT_DOUBLE_EQ(estudo->angulos_[0], 0);
    EXPECT_NE(entradaMapper(*estudo), unturned);

    // Undo brings the unturned voxels back into the mapper and the views.
    v->desfazerAngulacao();
    vtkImageData* restored = entradaMapper(*estudo);
    EXPECT_EQ(voxel(restored, 40, 32, 24), centro);
    EXPECT_EQ(voxel(restored, 0, 0, 0), voxel(unturned, 0, 0, 0));
    EXPECT_EQ(conjunto->getCorteAxial()->getMapper()->GetInput(), restored);
}

TEST_F(Volume3d, AngulationCentreSetting)
{
    criarMpr();
    CVolume3d* v = estudo->volume3d();
    conjunto->getCorteSagital()->setPosicao(10);
    CParametros::getInstancia()->gravarValor("angularNoCentro", "", false);
    v->aplicarAngulacao(0, 0, 30, false, false);
    double p[3] = {39.5, 31.5, 23.5}, q[3];
    v->transformacaoAngulacao->TransformPoint(p, q); // the volume centre stays put
    EXPECT_NEAR(q[0], p[0], 1e-9);
    EXPECT_NEAR(q[1], p[1], 1e-9);

    CParametros::getInstancia()->gravarValor("angularNoCentro", "N", false);
    v->aplicarAngulacao(0, 0, 30, false, false);
    double cursor[3], r[3];
    conjunto->getPosicaoCortes(cursor);
    v->transformacaoAngulacao->TransformPoint(cursor, r); // now the slice cursor does
    EXPECT_NEAR(r[0], cursor[0], 1e-9);
    EXPECT_NEAR(r[1], cursor[1], 1e-9);
    CParametros::getInstancia()->gravarValor("angularNoCentro", "", false);
}

TEST_F(Volume3d, RebuildingTheMapperInput)
{
    CVolume3d* v = estudo->volume3d();
    v->reconstruirVolume(50, 0);
    int dims[3];
    entradaMapper(*estudo)->GetDimensions(dims);
    EXPECT_EQ(dims[0], 40);
    EXPECT_EQ(dims[1], 32);
    EXPECT_EQ(dims[2], 24);
    EXPECT_EQ(v->imagemExibida, nullptr);

    v->reconstruirVolume(0, 1.5);
    ASSERT_NE(v->imagemExibida, nullptr);
    ASSERT_NE(v->imagemProcessada, nullptr);
    entradaMapper(*estudo)->GetDimensions(dims);
    EXPECT_EQ(dims[0], 80);
    // Smoothing softens the sharp step at the bone shell.
    EXPECT_NE(voxel(v->imagemExibida, 40, 32, 3), voxel(estudo->imagem_, 40, 32, 3));

    v->reconstruirVolume(0, 0);
    EXPECT_EQ(entradaMapper(*estudo), estudo->informacao_->GetOutput());
    EXPECT_EQ(estudo->volume_->GetMapper(), estudo->mapper_.GetPointer());
}

TEST_F(Volume3d, StandardCameraPositions)
{
    CVolume3d* v = estudo->volume3d();
    v->renderer->AddViewProp(estudo->volume_);
    estudo->limites_[5] = 47;
    struct Caso
    {
        char letra;
        double direcao[3];
        double acima[3];
    } casos[] = {{'A', {0, -1, 0}, {0, 0, -1}}, {'P', {0, 1, 0}, {0, 0, -1}}, {'L', {-1, 0, 0}, {0, 0, -1}},
                 {'R', {1, 0, 0}, {0, 0, -1}},  {'S', {0, 0, 1}, {0, -1, 0}}, {'I', {0, 0, -1}, {0, 1, 0}}};
    for (const Caso& c : casos)
    {
        v->posicionarCamera(c.letra, false);
        vtkCamera* cam = v->renderer->GetActiveCamera();
        double d[3], up[3];
        cam->GetDirectionOfProjection(d);
        cam->GetViewUp(up);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(d[k], c.direcao[k], 1e-9) << c.letra;
            EXPECT_NEAR(up[k], c.acima[k], 1e-9) << c.letra;
        }
        EXPECT_TRUE(cam->GetParallelProjection());
        EXPECT_DOUBLE_EQ(cam->GetParallelScale(), 23.5);
    }
    // A volume one slice thick at the origin (its top at 0) is seen whole: never a scale of
    // 0, through which the volume cannot be drawn, nor one that shows the slice as a speck.
    // The parallel scale is half the height of what a pane shows, so in a square pane the
    // slice's 63.5 mm fit from a scale of 31.75 and fill at least half the width up to 63.5.
    // (Not caught here: a scale that fits a square pane but is cut by a narrow one.)
    const double plano[6] = {0, 63.5, 0, 31.5, 0, 0};
    std::copy(plano, plano + 6, estudo->limites_);
    v->posicionarCamera('A', false);
    const double escalaPlano = v->renderer->GetActiveCamera()->GetParallelScale();
    EXPECT_GE(escalaPlano, 63.5 / 2) << "the slice does not fit the pane";
    EXPECT_LE(escalaPlano, 63.5) << "the slice fills less than half the pane";
    // A model study keeps its parallel scale.
    estudo->modoAbertura_ = 1;
    v->renderer->GetActiveCamera()->SetParallelScale(7);
    v->posicionarCamera('A', false);
    EXPECT_NE(v->renderer->GetActiveCamera()->GetParallelScale(), 23.5);
}

TEST_F(Volume3d, FirstDisplayAngulatesUnlessTheFileIsAlreadyTurned)
{
    CVolume3d* v = estudo->volume3d();
    estudo->angulos_[0] = 12;
    estudo->volumeJaAngulado_ = true;
    v->montarCena(0, 0);
    EXPECT_EQ(estudo->filtroAtual_, nullptr);
    EXPECT_DOUBLE_EQ(estudo->angulos_[0], 0);
    EXPECT_DOUBLE_EQ(estudo->limites_[1], 79); // the volume prop's bounds
    EXPECT_EQ(v->renderer->GetVolumes()->GetNumberOfItems(), 1);
    // No filter file anywhere: the bone filter built into the program.
    EXPECT_EQ(*v->nomeFiltro, "FLT020.flt");

    {
        FakeControleVistas outro(criarVolumeCT(40, 40, 30));
        outro.tornarAtual();
        outro.angulos_[0] = 12;
        outro.volume3d()->montarCena(0, 0);
        EXPECT_NE(outro.filtroAtual_, nullptr);
        EXPECT_DOUBLE_EQ(outro.angulos_[0], 12);
    }
    estudo->tornarAtual(); // the fixture's study is current again
}
