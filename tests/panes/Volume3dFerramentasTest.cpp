// The 3-D view's tools through a real exam controller: the crop (cut, history, undo, the
// padded re-save), the two 3-D styles (double click on the click clock, keys, context menu),
// the camera, light and orientation cube, the multi-volume levels with their cache and
// background preparation, and the second volume.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "EstudoPaineis.h"

#include "CAtor.h"
#include "CListaAtores.h"
#include "CTemplate.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "GravacaoVolume.h"
#include "panes/CVolume3dInteractorStyle.h"
#include "panes/RecorteInteractorStyle.h"
#include "panes/RelogioCliques.h"
#include "support/CapturaJanela.h"
#include "support/FakePerguntador.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CVolume3d.h"
#include "views/FuncoesTransferenciaPadrao.h"
#include "views/NiveisMultiVolume.h"
#include "views/ModoAbertura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkAnnotatedCubeActor.h>
#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageProperty.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>
#include <csignal>

#include <sys/resource.h>

namespace
{
// A 40 x 40 x 40 volume of shorts, every voxel 1000, spacing 1, origin 0.
vtkSmartPointer<vtkImageData> cuboCheio(int tipo = VTK_SHORT)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(40, 40, 40);
    v->AllocateScalars(tipo, 1);
    v->GetPointData()->GetScalars()->Fill(1000);
    return v;
}

double voxel(vtkImageData* v, int x, int y, int z)
{
    return v->GetScalarComponentAsDouble(x, y, z, 0);
}

int qtdCortados(vtkImageData* v)
{
    int n = 0;
    vtkDataArray* a = v->GetPointData()->GetScalars();
    for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i)
        n += a->GetTuple1(i) == -1500;
    return n;
}

// A square outline in the plane y = yPlano, from (x0, z0) to (x1, z1).
void contornoQuadrado(CVolume3d* v, double x0, double x1, double z0, double z1, double yPlano)
{
    v->pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    v->pontosRecorte->InsertNextPoint(x0, yPlano, z0);
    v->pontosRecorte->InsertNextPoint(x1, yPlano, z0);
    v->pontosRecorte->InsertNextPoint(x1, yPlano, z1);
    v->pontosRecorte->InsertNextPoint(x0, yPlano, z1);
}
} // namespace

class Volume3dFerramentas : public EstudoPaineis
{
protected:
    // Opens the volume and attaches a 120 x 120 off-screen 3-D window with an interactor.
    void abrir3d(vtkImageData* volume)
    {
        abrir(volume);
        janela3d = janelaTeste(120, 120);
        interator = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
        interator->SetRenderWindow(janela3d);
        v = controle->volume3d;
        ASSERT_NE(v, nullptr);
        v->janela = janela3d;
        v->configurarFundo();
        v->ativarEstiloVolume();
        v->posicionarCamera('A', false);
        janela3d->Render();
    }
    vtkSmartPointer<vtkRenderWindow> janela3d;
    vtkSmartPointer<vtkGenericRenderWindowInteractor> interator;
    CVolume3d* v = nullptr;
};

// ---- 3-D crop ----

TEST_F(Volume3dFerramentas, RecorteDeUmCuboComCameraFixaCortaOContornoAtravesDaProfundidade)
{
    abrir3d(cuboCheio());
    // Camera 'A' looks along -y: the outline is extruded along y through the whole volume,
    // both sides of the outline's plane.
    contornoQuadrado(v, 12, 28, 12, 28, 20);
    v->recortar3d();
    vtkImageData* img = v->imagemExibida;
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(v->historicoRecortes.size(), 1);
    for (int y : {0, 2, 20, 39})
        for (int x : {13, 20, 27})
            EXPECT_EQ(voxel(img, x, y, 20), -1500) << x << " " << y;
    EXPECT_EQ(voxel(img, 8, 20, 20), 1000);   // outside the outline
    EXPECT_EQ(voxel(img, 20, 20, 31), 1000);
    const int n = qtdCortados(img);
    EXPECT_GE(n, 15 * 15 * 40);
    EXPECT_LE(n, 17 * 17 * 40);
    // The working volume is not touched; the mapper shows the cut copy.
    EXPECT_EQ(voxel(controle->imagem, 20, 20, 20), 1000);
    EXPECT_EQ(controle->mapperVolume->GetInput(), img);
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 0);
}

TEST_F(Volume3dFerramentas, RecorteDeVolumeForaDaOrigemCortaOndeOContornoEsta)
{
    // As a scanner places it: centred on the origin, slices thicker than the pixels. The
    // crop box and the outline are in world millimetres, the cut in voxels.
    vtkSmartPointer<vtkImageData> volume = cuboCheio();
    volume->SetSpacing(1.0, 1.0, 1.5);
    volume->SetOrigin(-19.5, -19.5, -29.25);
    abrir3d(volume);
    contornoQuadrado(v, -8, 8, -12, 12, 0);
    v->recortar3d();
    vtkImageData* img = v->imagemExibida;
    ASSERT_NE(img, nullptr);
    int dentro = 0, cortados = 0, fora = 0, intactos = 0;
    for (int z = 0; z < 40; ++z)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const double px = -19.5 + x, pz = -29.25 + 1.5 * z;
                const bool cortado = voxel(img, x, y, z) == -1500;
                if (std::fabs(px) < 7 && std::fabs(pz) < 10.5) {
                    ++dentro;
                    cortados += cortado;
                } else if (std::fabs(px) > 9 || std::fabs(pz) > 13.5) {
                    ++fora;
                    intactos += !cortado;
                }
            }
    EXPECT_EQ(cortados, dentro);
    EXPECT_EQ(intactos, fora);
    EXPECT_GE(dentro, 14 * 40 * 14);
}

TEST_F(Volume3dFerramentas, NoveCortesGuardamOitoEstadosENoveDesfazeresRestauramOito)
{
    abrir3d(cuboCheio());
    std::vector<int> cortados;
    for (int k = 0; k < 9; ++k) {
        contornoQuadrado(v, 2 + 4 * k, 4 + 4 * k, 10, 30, 20);
        v->recortar3d();
        cortados.push_back(qtdCortados(v->imagemExibida));
    }
    EXPECT_EQ(v->historicoRecortes.size(), 8);
    for (int k = 1; k < 9; ++k)
        EXPECT_GT(cortados[k], cortados[k - 1]);
    for (int k = 7; k >= 0; --k) {
        v->desfazerUltimoRecorte();
        EXPECT_EQ(qtdCortados(v->imagemExibida), cortados[k]);
    }
    EXPECT_TRUE(v->historicoRecortes.isEmpty());
    v->desfazerUltimoRecorte();   // the state before the first cut was dropped
    EXPECT_EQ(qtdCortados(v->imagemExibida), cortados[0]);
    v->desfazerRecortes(true);
    EXPECT_EQ(qtdCortados(v->imagemExibida), 0);
    EXPECT_FALSE(v->modoRecorte);
}

TEST_F(Volume3dFerramentas, RecorteNaoAlteraImagemSemSinalEParaNaCaixaDeRecorte)
{
    abrir3d(cuboCheio());
    FakePerguntador perguntador;
    // The crop box limits the cut: x from 6 only.
    controle->conjuntoCortes->caixaRecorte->x1 = 6;
    contornoQuadrado(v, 2, 30, 10, 30, 20);
    v->recortar3d();
    EXPECT_EQ(voxel(v->imagemExibida, 8, 20, 20), -1500);
    EXPECT_EQ(voxel(v->imagemExibida, 5, 20, 20), 1000);

    v->imagemExibida = cuboCheio(VTK_UNSIGNED_SHORT);
    contornoQuadrado(v, 10, 30, 10, 30, 20);
    v->recortar3d();
    EXPECT_EQ(voxel(v->imagemExibida, 12, 20, 20), 1000);
}

TEST_F(Volume3dFerramentas, RecorteLongoDemaisEAbandonadoComAviso)
{
    abrir3d(cuboCheio());
    FakePerguntador perguntador;
    v->ativarRecorte3d();
    v->segundosMaximosRecorte = 0;
    contornoQuadrado(v, 10, 30, 10, 30, 20);
    v->recortar3d();
    EXPECT_EQ(qtdCortados(v->imagemExibida), 0);
    EXPECT_EQ(v->historicoRecortes.size(), 1);
    EXPECT_FALSE(v->modoRecorte);
    EXPECT_TRUE(CVolume3dInteractorStyle::SafeDownCast(interator->GetInteractorStyle()));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains("Area too large") ||
                perguntador.perguntas[0].texto.contains("Area muito extensa"));
}

TEST_F(Volume3dFerramentas, VolumeReacolchoadoSubstituiODvuxSoQuandoGravado)
{
    abrir3d(cuboCheio());
    controle->pastaProjeto = pasta.path() + "/projeto";
    QDir().mkpath(controle->pastaProjeto);
    const QString dvux = controle->pastaProjeto + "/Volume.dvux";
    QFile antigo(dvux);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("old volume");
    antigo.close();

    const int antes = ouvinte.mensagens.size();
    ASSERT_TRUE(v->salvarComoMha());
    ASSERT_EQ(ouvinte.mensagens.size(), antes + 1);
    EXPECT_TRUE(ouvinte.mensagens.last().contains("Open the exam again to update!") ||
                ouvinte.mensagens.last().contains("Abra o exame novamente"));
    int dim[3];
    ASSERT_EQ(tamanhoEsperadoMetaImage(dvux, dim) > 0, true);
    EXPECT_EQ(dim[0], 140);
    EXPECT_EQ(dim[1], 140);
    EXPECT_EQ(dim[2], 140);
    EXPECT_FALSE(QFileInfo::exists(controle->pastaProjeto + "/Volume.mha"));

    // The temporary file cannot be written whole (a file-size limit far below the volume):
    // an error, no "open again", and the volume file written before stays as it was.
    const qint64 tamanho = QFileInfo(dvux).size();
    struct rlimit antes_limite;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes_limite), 0);
    void (*antes_sinal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit pequeno = antes_limite;
    pequeno.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    const bool gravou = v->salvarComoMha();
    setrlimit(RLIMIT_FSIZE, &antes_limite);
    std::signal(SIGXFSZ, antes_sinal);
    EXPECT_FALSE(gravou);
    EXPECT_EQ(QFileInfo(dvux).size(), tamanho);
    EXPECT_GT(tamanhoEsperadoMetaImage(dvux, dim), 0);
    ASSERT_EQ(ouvinte.mensagens.size(), antes + 2);
    EXPECT_FALSE(ouvinte.mensagens.last().contains("Open the exam again"));
    EXPECT_FALSE(ouvinte.mensagens.last().contains("Abra o exame"));
}

// ---- crop style ----

TEST_F(Volume3dFerramentas, EstiloDeRecorteDuploCliqueEm02sCortaEm03sNao)
{
    abrir3d(cuboCheio());
    double agora = 100.0;
    RelogioCliques::definir([&] { return agora; });
    v->ativarRecorte3d();
    auto* estilo = RecorteInteractorStyle::SafeDownCast(interator->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    janela3d->Render();
    v->pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    interator->SetEventPosition(60, 60);

    estilo->OnLeftButtonDown();
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 1);
    agora += 0.3;
    estilo->OnLeftButtonDown();   // too late: no cut, no second point
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 1);
    EXPECT_TRUE(v->historicoRecortes.isEmpty());

    estilo->OnLeftButtonDown();
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 2);
    agora += 0.2;
    estilo->OnLeftButtonDown();   // a double click: the cut runs and the outline starts anew
    EXPECT_EQ(v->historicoRecortes.size(), 1);
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 0);

    // A double click as the window system reports it cuts, however long the first press
    // took to handle, also right after a point clicked at the same place (the press of the
    // double click then closes a slow pair).
    estilo->OnLeftButtonDown();
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 1);
    agora += 0.6;
    estilo->OnLeftButtonDown();
    agora += 0.6;
    interator->SetRepeatCount(1);
    estilo->OnLeftButtonDoubleClick();
    interator->SetRepeatCount(0);
    EXPECT_EQ(v->historicoRecortes.size(), 2);
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 0);

    // Moving between clicks makes every click a point.
    for (int i = 0; i < 3; ++i) {
        estilo->OnLeftButtonDown();
        estilo->OnMouseMove();
        agora += 0.05;
    }
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 3);

    // Ctrl+Z and Delete undo the last cut only; nothing without one.
    interator->SetKeySym("z");
    interator->SetControlKey(1);
    estilo->OnKeyPress();
    interator->SetControlKey(0);
    EXPECT_EQ(v->historicoRecortes.size(), 1);
    interator->SetKeySym("Delete");
    estilo->OnKeyPress();
    EXPECT_TRUE(v->historicoRecortes.isEmpty());
    estilo->OnKeyPress();
    EXPECT_TRUE(v->historicoRecortes.isEmpty());
}

TEST_F(Volume3dFerramentas, EstiloDeRecortePontoForaDaJanelaEIgnorado)
{
    abrir3d(cuboCheio());
    v->ativarRecorte3d();
    auto* estilo = RecorteInteractorStyle::SafeDownCast(interator->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    janela3d->Render();
    v->pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    interator->SetEventPosition(121, 10);
    estilo->adicionarPontoRecorte();
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 0);
    interator->SetEventPosition(120, 10);
    estilo->adicionarPontoRecorte();
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 1);
    // A right-button drag draws the outline; its release cuts.
    interator->SetEventPosition(40, 40);
    estilo->OnRightButtonDown();
    interator->SetEventPosition(50, 45);
    estilo->OnMouseMove();
    EXPECT_EQ(v->pontosRecorte->GetNumberOfPoints(), 3);
    estilo->OnRightButtonUp();
    EXPECT_FALSE(estilo->desenhando);
    EXPECT_EQ(v->historicoRecortes.size(), 1);
}

// ---- volume style ----

TEST_F(Volume3dFerramentas, EstiloVolumeSubstituiOTrackballETemAsTeclasDaVista)
{
    abrir3d(cuboCheio());
    auto* estilo = CVolume3dInteractorStyle::SafeDownCast(interator->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    vtkCamera* camera = v->renderer->GetActiveCamera();

    v->posicaoEndoscopia = 1;
    interator->SetKeySym("Up");
    estilo->OnKeyPress();
    EXPECT_DOUBLE_EQ(v->posicaoEndoscopia, 1.2);

    const int paralela = camera->GetParallelProjection();
    interator->SetKeySym("p");
    estilo->OnKeyPress();
    EXPECT_NE(camera->GetParallelProjection(), paralela);

    camera->SetParallelScale(7);
    interator->SetKeySym("z");
    estilo->OnKeyPress();
    camera->SetParallelScale(3);
    interator->SetKeySym("X");
    estilo->OnKeyPress();
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), 7);

    interator->SetKeyCode('r');
    estilo->OnChar();
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), controle->limites[5] * 0.5);

    interator->SetKeySym("c");
    estilo->OnKeyPress();
    EXPECT_EQ(ouvinte.capturas, QList<int>{0});
}

TEST_F(Volume3dFerramentas, EstiloVolumeCliqueDireitoAbreMenuArrastoNao)
{
    abrir3d(cuboCheio());
    // The picks need the cube opaque: the plain ramp, not the study's bone filter.
    aplicarFuncoesTransferenciaPadrao(controle->volume);
    auto* estilo = CVolume3dInteractorStyle::SafeDownCast(interator->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    janela3d->Render();
    interator->SetEventPosition(2, 2);   // background
    estilo->OnRightButtonDown();
    interator->SetEventPosition(2, 30);
    estilo->OnMouseMove();
    estilo->OnRightButtonUp();
    EXPECT_TRUE(ouvinte.menus.isEmpty());
    interator->SetEventPosition(2, 2);
    estilo->OnRightButtonDown();
    estilo->OnRightButtonUp();
    EXPECT_EQ(ouvinte.menus, QList<int>{0});
}

TEST_F(Volume3dFerramentas, AltCliqueComFerramentaNavegacaoMoveOsCortesAoPontoDoVolume)
{
    abrir3d(cuboCheio());
    // The picks need the cube opaque: the plain ramp, not the study's bone filter.
    aplicarFuncoesTransferenciaPadrao(controle->volume);
    auto* estilo = CVolume3dInteractorStyle::SafeDownCast(interator->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    controle->conjuntoCortes->setFerramenta(0, false);
    janela3d->Render();
    double antes[3];
    controle->conjuntoCortes->getPosicaoCortes(antes);
    interator->SetEventPosition(60, 60);
    interator->SetAltKey(1);
    estilo->OnLeftButtonDown();
    interator->SetAltKey(0);
    estilo->OnLeftButtonUp();
    double depois[3];
    controle->conjuntoCortes->getPosicaoCortes(depois);
    // Camera 'A' sees the cube's face y = 39 at the window's centre.
    EXPECT_NEAR(depois[1], 39, 1.5);
    EXPECT_NEAR(depois[0], 19.5, 2.0);
}

// ---- camera, light, cube, endoscopy ----

TEST_F(Volume3dFerramentas, CamerasPadraoLuzECubo)
{
    abrir3d(cuboCheio());
    vtkCamera* camera = v->renderer->GetActiveCamera();
    double d[3];
    v->posicionarCamera('A', false);
    camera->GetDirectionOfProjection(d);
    EXPECT_NEAR(d[1], -1, 1e-9);
    EXPECT_NEAR(camera->GetViewUp()[2], -1, 1e-9);
    EXPECT_TRUE(camera->GetParallelProjection());
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), controle->limites[5] * 0.5);
    v->posicionarCamera('I', false);
    camera->GetDirectionOfProjection(d);
    EXPECT_NEAR(d[2], -1, 1e-9);
    EXPECT_NEAR(camera->GetViewUp()[1], 1, 1e-9);   // (0, -1, 0) rolled by 180 degrees
    controle->modoAbertura = ModoAbertura::Modelo;
    camera->SetParallelScale(1234);
    v->posicionarCamera('L', false);
    EXPECT_NE(camera->GetParallelScale(), controle->limites[5] * 0.5);
    controle->modoAbertura = ModoAbertura::Volume;

    v->setLuz(0, 0, 0);
    EXPECT_EQ(v->renderer->GetLights()->GetNumberOfItems(), 0);
    EXPECT_EQ(v->luz, nullptr);
    v->setLuz(10, 20, 30);
    ASSERT_NE(v->luz, nullptr);
    EXPECT_EQ(v->renderer->GetLights()->GetNumberOfItems(), 1);
    EXPECT_TRUE(v->luz->LightTypeIsCameraLight());
    EXPECT_DOUBLE_EQ(v->luz->GetPosition()[2], 30);
    v->configurarLuz(true);
    EXPECT_TRUE(v->luz->LightTypeIsHeadlight());

    CParametros::getInstancia()->idioma = "pt-BR";
    v->alternarCuboOrientacao();
    ASSERT_NE(v->marcadorOrientacao, nullptr);
    vtkOrientationMarkerWidget* cubo = v->marcadorOrientacao;
    auto* ator = vtkAnnotatedCubeActor::SafeDownCast(cubo->GetOrientationMarker());
    ASSERT_NE(ator, nullptr);
    EXPECT_STREQ(ator->GetXPlusFaceText(), "R");
    EXPECT_STREQ(ator->GetYPlusFaceText(), "A");
    EXPECT_STREQ(ator->GetZPlusFaceText(), "B");
    EXPECT_TRUE(cubo->GetEnabled());
    v->alternarCuboOrientacao();
    EXPECT_FALSE(cubo->GetEnabled());
    v->alternarCuboOrientacao();
    EXPECT_TRUE(cubo->GetEnabled());
    EXPECT_EQ(v->marcadorOrientacao.Get(), cubo);

    v->marcadorOrientacao->SetEnabled(0);
    v->marcadorOrientacao = nullptr;
    CParametros::getInstancia()->idioma = "pt-br";
    v->alternarCuboOrientacao();
    ator = vtkAnnotatedCubeActor::SafeDownCast(v->marcadorOrientacao->GetOrientationMarker());
    EXPECT_STREQ(ator->GetXPlusFaceText(), "D");
    EXPECT_STREQ(ator->GetZPlusFaceText(), "I");
    EXPECT_STREQ(ator->GetZMinusFaceText(), "S");
    CParametros::getInstancia()->idioma = "en";
}

TEST_F(Volume3dFerramentas, EndoscopiaSemSelecaoOlhaDoCursorParaMenosUmMenosUm)
{
    abrir3d(cuboCheio());
    v->posicionarEndoscopia(1);
    vtkCamera* camera = v->renderer->GetActiveCamera();
    double cursor[3];
    controle->conjuntoCortes->getPosicaoCortes(cursor);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(camera->GetPosition()[i], cursor[i]);
    double d[3];
    camera->GetDirectionOfProjection(d);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d[i], -1 / std::sqrt(3.0), 1e-9);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(controle->pontoFerramentaA[i], cursor[i]);
}

// A picture of the 3-D pane with the orientation cube, for a look by the developer.
TEST_F(Volume3dFerramentas, QuadroDoPainel3dComCubo)
{
    abrir(criarVolumeArco());
    janela3d = janelaTeste(400, 400);
    interator = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
    interator->SetRenderWindow(janela3d);
    v = controle->volume3d;
    v->janela = janela3d;
    v->configurarFundo();
    v->ativarEstiloVolume();
    v->posicionarCamera('A', false);
    v->alternarCuboOrientacao();
    janela3d->Render();
    // The cube sits in the lower-left fifth of the pane, blue against the dark bottom of
    // the background gradient.
    vtkSmartPointer<vtkImageData> quadro = capturarJanelaRgb(janela3d);
    int azuis = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            auto* px = static_cast<unsigned char*>(quadro->GetScalarPointer(x, y, 0));
            azuis += px[2] > px[0] + 40 && px[2] > px[1] + 40;
        }
    EXPECT_GT(azuis, 200);
    if (const char* destino = std::getenv("TAVUKO_CAPTURA")) {
        vtkNew<vtkWindowToImageFilter> w;
        w->SetInput(janela3d);
        vtkNew<vtkPNGWriter> png;
        png->SetInputConnection(w->GetOutputPort());
        png->SetFileName(destino);
        png->Write();
    }
}

// ---- multi-volume levels ----

TEST_F(Volume3dFerramentas, NivelMedianoCalculadoGravadoNoCacheELidoDeVolta)
{
    abrir3d(criarVolumeArco(1, 1, 1));
    CParametros::getInstancia()->caminhoDicom2 = pasta.path() + "/DICOM2";
    controle->projeto->seqAtend = 1234;
    const QString cache = controle->arquivoNivelMultiVolume(3);
    EXPECT_EQ(cache, pasta.path() + "/DICOM2/001/1234-mvux3.dvux");

    v->gerarNivelMultiVolume(3, false);
    vtkSmartPointer<vtkImageData> nivel = controle->niveisMultiVolume.obter(3);
    ASSERT_NE(nivel, nullptr);
    EXPECT_EQ(controle->nivelMultiVolume, 3);
    vtkSmartPointer<vtkImageData> esperado = NiveisMultiVolume::filtrarNivel(controle->getImagemAtual(), 3);
    vtkDataArray* a = nivel->GetPointData()->GetScalars();
    vtkDataArray* b = esperado->GetPointData()->GetScalars();
    ASSERT_EQ(a->GetNumberOfTuples(), b->GetNumberOfTuples());
    int diferentes = 0;
    for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i)
        diferentes += a->GetTuple1(i) != b->GetTuple1(i);
    EXPECT_EQ(diferentes, 0);
    ASSERT_TRUE(QFileInfo::exists(cache));

    // A later opening reads the cache instead of filtering: a cache of 777 gives 777.
    controle->niveisMultiVolume.limpar();
    vtkNew<vtkImageData> marcado;
    marcado->DeepCopy(nivel);
    marcado->GetPointData()->GetScalars()->Fill(777);
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(cache).constData(), marcado, 0));
    v->gerarNivelMultiVolume(3, true);
    nivel = controle->niveisMultiVolume.obter(3);
    ASSERT_NE(nivel, nullptr);
    EXPECT_EQ(nivel->GetPointData()->GetScalars()->GetRange()[0], 777);
    EXPECT_EQ(nivel->GetPointData()->GetScalars()->GetRange()[1], 777);
    EXPECT_EQ(controle->mudancaInformacao->GetInput(), nivel.Get());

    // A cache of another size is not taken.
    controle->niveisMultiVolume.limpar();
    vtkNew<vtkImageData> pequeno;
    pequeno->SetDimensions(4, 4, 4);
    pequeno->AllocateScalars(VTK_SHORT, 1);
    pequeno->GetPointData()->GetScalars()->Fill(777);
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(cache).constData(), pequeno, 0));
    v->gerarNivelMultiVolume(3, false);
    EXPECT_NE(controle->niveisMultiVolume.obter(3)->GetPointData()->GetScalars()->GetRange()[1], 777);
}

TEST_F(Volume3dFerramentas, PreparacaoEmSegundoPlanoNaoTrocaONivelEmUso)
{
    abrir3d(criarVolumeArco(1, 1, 1));
    v->aplicarNivelMultiVolume(2, false, 0, 0, 0, false);
    EXPECT_EQ(controle->nivelMultiVolume, 2);
    controle->calcularNivelMultiVolume(2, true);
    // Asking for level 6 while the worker runs: waits for it or computes it, once.
    v->aplicarNivelMultiVolume(6, false, 0, 0, 0, false);
    EXPECT_EQ(controle->nivelMultiVolume, 6);
    vtkSmartPointer<vtkImageData> seis = controle->niveisMultiVolume.obter(6);
    ASSERT_NE(seis, nullptr);
    controle->niveisMultiVolume.aguardarPreparacao();
    EXPECT_EQ(controle->nivelMultiVolume, 6);   // the worker's progress never changed it
    EXPECT_EQ(controle->niveisMultiVolume.nivelEmPreparo(), 0);
    for (int n : {5, 6, 7})
        EXPECT_TRUE(controle->niveisMultiVolume.existe(n)) << n;
    EXPECT_EQ(controle->niveisMultiVolume.obter(6), seis);   // not computed a second time
    int dims[3];
    v->imagemExibida->GetDimensions(dims);
    EXPECT_EQ(dims[0], 60);

    // Level 0 shows the plain volume again.
    v->aplicarNivelMultiVolume(0, false, 0, 0, 0, false);
    EXPECT_EQ(controle->nivelMultiVolume, 0);
    EXPECT_EQ(voxel(v->imagemExibida, 10, 15, 12), 2000);
}

// ---- second volume ----

TEST_F(Volume3dFerramentas, SegundoVolumeComMetadeDoEspacamentoPerguntaEAlterna)
{
    abrir3d(cuboCheio());
    FakePerguntador perguntador;
    perguntador.responder(QMessageBox::Yes);
    vtkSmartPointer<vtkImageData> segunda = cuboCheio();
    segunda->SetSpacing(0.5, 0.5, 0.5);
    const QString arquivo = pasta.path() + "/segundo.DVUX";
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), segunda, 0));
    ASSERT_TRUE(v->abrirSegundoVolume(arquivo));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.endsWith("Pct 0.5"));
    ASSERT_NE(controle->volume2, nullptr);
    int dims[3];
    vtkImageData::SafeDownCast(controle->mapperVolume2->GetInput())->GetDimensions(dims);
    EXPECT_EQ(dims[0], 20);
    EXPECT_GE(controle->listaAtores->procurarElemento("Volume2"), 0);

    // The cycle of mode 1: second alone, both at half opacity, first alone.
    vtkImageProperty* p1 = controle->conjuntoCortes->propriedade1;
    p1->SetOpacity(1);
    v->alternarVolume(1);
    EXPECT_EQ(p1->GetOpacity(), 0);
    EXPECT_FALSE(controle->volume->GetVisibility());
    EXPECT_TRUE(controle->volume2->GetVisibility());
    v->alternarVolume(1);
    EXPECT_EQ(p1->GetOpacity(), 0.5);
    EXPECT_TRUE(controle->volume->GetVisibility());
    EXPECT_TRUE(controle->volume2->GetVisibility());
    v->alternarVolume(1);
    EXPECT_EQ(p1->GetOpacity(), 1);
    EXPECT_FALSE(controle->volume2->GetVisibility());
}

// ---- 3-D panoramic ----

TEST_F(Volume3dFerramentas, Panoramica3dEndireitaOVolumePelaUltimaCurva)
{
    abrir3d(criarVolumeArco());
    vtkImageData* antes = vtkImageData::SafeDownCast(controle->mapperVolume->GetInput());
    // Without a curve element only the filter is loaded: the volume stays.
    v->gerarPanoramica3d(1);
    EXPECT_EQ(controle->mapperVolume->GetInput(), antes);

    // A curve along the arch at height 13 (no "Maxila" element: the last curve is used).
    auto* e = new CAtor;
    *e->nome = "Arco";
    e->lado = 3;
    e->curva = new CTemplate;
    for (int i = 0; i <= 12; ++i) {
        const double a = M_PI * i / 12.0;
        e->curva->adicionarItem(0, 30 - 20 * std::cos(a), 15 + 20 * std::sin(a), 13);
    }
    e->ator = vtkSmartPointer<vtkActor>::New();
    controle->listaAtores->adicionar(e);
    v->gerarPanoramica3d(1);
    auto* n = vtkImageData::SafeDownCast(controle->mapperVolume->GetInput());
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n, antes);
    int ext[6];
    n->GetExtent(ext);
    EXPECT_EQ(ext[2], 0);
    EXPECT_EQ(ext[3], 121);
    EXPECT_EQ(ext[4], static_cast<int>((13 - 20) / 0.5));
    EXPECT_EQ(ext[5], static_cast<int>((13 + 20) / 0.5));
    EXPECT_GT(ext[1], static_cast<int>(M_PI * 20 / 0.5) - 5);   // the arch's length in columns
    // The arch's bone runs along the centre row at its heights; the rows no sample reaches
    // are empty.
    const int meio = ext[1] / 2;
    EXPECT_EQ(voxel(n, meio, 60, 26), 2000);
    EXPECT_EQ(voxel(n, meio, 60, 10), 0);
    EXPECT_EQ(voxel(n, meio, 0, 26), -1500);
    EXPECT_EQ(voxel(n, meio, 121, 26), -1500);
    v->gerarPanoramica3d(0);
    EXPECT_NE(controle->mapperVolume->GetInput(), n);
}
