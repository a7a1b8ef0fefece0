// The hand-over from the program's main window: its realistic-mode button takes the volume
// the open study shows to the path-tracer window, which renders it; a second press renders
// again in the same window; without a volume study nothing happens.
#include "CFrmRealistic.h"
#include "CMainWindow.h"
#include "CControleExame.h"
#include "CVolume3d.h"
#include "support/FakePerguntador.h"
#include "WindowTestSupport.h"

#include "CStatus.h"
#include "views/ModoAbertura.h"

#include <QAbstractButton>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkImageChangeInformation.h>
#include <vtkRenderer.h>

namespace
{
TEST(HandOver, TheRealisticButtonRendersTheDisplayedVolumeInOneWindow)
{
    QTemporaryDir dir;
    FakePerguntador asker;
    CParametros* p = CParametros::getInstancia();
    p->pastaDados = dir.path() + "/dados/";
    p->pastaBase = dir.path();
    p->arquivoIni = dir.path() + "/Tavuko.ini";
    p->gravarValor("tryDownload", "N", false);
    QDir().mkpath(dir.path() + "/dados/realistic");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/settings"));
    WritePresetFiles();
    KeepThePathTracerWindowInFront();
    VUXQuilm::abrirEndereco() = [](const QUrl&) {};

    auto janela = std::make_unique<CFrmRealistic>();
    ASSERT_NE(janela->botaoRealistic, nullptr);

    // No study: the button does nothing.
    janela->btnRealistic_Click();
    EXPECT_EQ(janela->RealisticWindow, nullptr);

    auto controle = std::make_unique<CControleExame>();
    controle->pastaProjeto = dir.path() + "/estudo";
    QDir().mkpath(controle->pastaProjeto);
    controle->mudancaInformacao->SetInputData(SphereVolume(16));
    controle->mudancaInformacao->Update();
    ExameAberto::definir(controle.get());
    janela->definirControleExame(controle.get());
    EXPECT_FALSE(CFrmRealistic::entregaRecorte(controle.get()));

    // A model study is not handed over.
    controle->modoAbertura = ModoAbertura::Modelo;
    janela->btnRealistic_Click();
    EXPECT_EQ(janela->RealisticWindow, nullptr);
    controle->modoAbertura = ModoAbertura::Volume;

    QSignalSpy frames(&gStatus, &CStatus::PostRenderFrame);
    static_cast<QAbstractButton*>(janela->botaoRealistic)->pressed();
    ASSERT_NE(janela->RealisticWindow, nullptr);
    EXPECT_EQ(janela->RealisticWindow, gMainWindow);
    EXPECT_TRUE(janela->RealisticWindow->isVisible());
    ASSERT_NE(gRenderThread, nullptr);
    gCamera.GetFilm().SetWidth(96);
    gCamera.GetFilm().SetHeight(64);
    EXPECT_TRUE(WaitFor([&] { return frames.size() >= 1; }));

    // A second press restarts the render in the same window.
    CMainWindow* primeira = janela->RealisticWindow;
    frames.clear();
    static_cast<QAbstractButton*>(janela->botaoRealistic2)->pressed();
    EXPECT_EQ(janela->RealisticWindow, primeira);
    ASSERT_NE(gRenderThread, nullptr);
    EXPECT_TRUE(WaitFor([&] { return frames.size() >= 1; }));

    // A study of one slice (a single DICOM file: a volume one voxel thick at the origin) is
    // rendered too.
    auto fatia = vtkSmartPointer<vtkImageData>::New();
    fatia->SetExtent(0, 31, 0, 23, 0, 0);
    fatia->SetSpacing(0.5, 0.5, 1);
    fatia->AllocateScalars(VTK_SHORT, 1);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            *static_cast<short*>(fatia->GetScalarPointer(x, y, 0)) = short(x < 16 ? 40 : 1200);
    controle->mudancaInformacao->SetInputData(fatia);
    controle->mudancaInformacao->Update();
    controle->arquivoUnico = true;
    frames.clear();
    static_cast<QAbstractButton*>(janela->botaoRealistic)->pressed();
    ASSERT_NE(gRenderThread, nullptr);
    EXPECT_TRUE(WaitFor([&] { return frames.size() >= 2; }));
    controle->arquivoUnico = false;

    // Dragging the main 3-D view brings its camera into the path tracer's scene.
    controle->volume3d = new CVolume3d();
    vtkCamera* camera = controle->volume3d->renderer->GetActiveCamera();
    camera->SetParallelScale(50);
    camera->SetFocalPoint(160, 160, 160);
    camera->SetPosition(320, 320, 320);
    janela->atualizaCameraRealistic();
    {
        QMutexLocker lock(&gSceneMutex);
        EXPECT_FLOAT_EQ(gScene.Camera.From.x, 1.0f);
        EXPECT_FLOAT_EQ(gScene.Camera.Target.z, 0.5f);
    }

    // A 3-D slab hands over the crop-box part instead of the whole volume.
    controle->eixoFatia = 3;
    EXPECT_TRUE(CFrmRealistic::entregaRecorte(controle.get()));
    controle->eixoFatia = 0;

    StopRenderThread();
    janela->definirControleExame(nullptr);
    ExameAberto::definir(nullptr);
    janela.reset();
    gMainWindow = nullptr;
    controle.reset();
}
} // namespace
