// The path-tracer window as a user first meets it: tool buttons that show their icons, the
// preset download offered at most once and never offline, a first picture that frames the
// whole volume in the middle of the film, and a render that stops once the picture has
// converged or no one can see it, and starts again on a change or when shown.
#include "CMainWindow.h"
#include "support/LimiteTravamento.h"
#include "QFrameBuffer.h"
#include "QLighting.h"
#include "RenderViewCamera.h"
#include "WindowTestSupport.h"
#include "support/EsperaTela.h"
#include "support/FakePerguntador.h"

#include "CStatus.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <ctime>

namespace
{
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Processor time the process used over Ms milliseconds of wall clock, as a share of one core.
double CpuShareOver(int Ms)
{
    QElapsedTimer wall;
    wall.start();
    const double before = ProcessCpuMs();
    WaitFor([&] { return wall.elapsed() >= Ms; });
    return (ProcessCpuMs() - before) / double(wall.elapsed());
}

int CountQuestions(const FakePerguntador& Asker, const QString& Text)
{
    int n = 0;
    for (const FakePerguntador::Pergunta& p : Asker.perguntas)
        n += p.texto == Text ? 1 : 0;
    return n;
}

class WindowUseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CParametros* p = CParametros::getInstancia();
        p->pastaDados = dir.path() + "/dados/";
        p->arquivoIni = dir.path() + "/Tavuko.ini";
        p->idioma = "en-US";
        p->gravarValor("hostWeb", QString(), false);
        QDir().mkpath(dir.path() + "/dados/realistic");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/settings"));
        KeepThePathTracerWindowInFront();
        CountRenderFrames();
        // These tests put other windows in front on purpose, and run alone on the display.
        KeepInFrontWatch() = false;
    }
    void TearDown() override
    {
        StopRenderThread();
        delete gMainWindow;
        QCoreApplication::processEvents();
        CParametros::getInstancia()->gravarValor("hostWeb", QString(), false);
        KeepInFrontWatch() = true;
    }

    QTemporaryDir dir;
    FakePerguntador asker;
};

namespace {
// True once the iteration under way when the window went to rest has ended and the window
// has handled what that last frame queued for it (showing it), on a loaded machine too.
// False when it never ends.
bool IterationsStopped()
{
    return FrameUnderWayEnded() && esvaziarFila();
}

// The render loop's rest gives no event of its own (it looks at its state every few
// milliseconds and renders nothing): that it renders nothing is seen over a hold of many of
// its rounds.
void HoldWhileResting()
{
    QTest::qWait(300);
}
} // namespace

TEST_F(WindowUseTest, EveryToolButtonShowsAnIcon)
{
    // The advanced mode shows every button of the panels (presets files, log, statistics).
    CParametros::getInstancia()->avancado = true;
    WritePresetFiles();
    auto* window = new CMainWindow;
    window->show();
    int buttons = 0;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (button->objectName() == "qt_toolbar_ext_button")
                continue;
            ++buttons;
            const QImage image = button->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            EXPECT_GT(opaque, 20) << qPrintable(button->objectName());
            EXPECT_FALSE(button->toolTip().isEmpty()) << qPrintable(button->objectName());
        }
    EXPECT_EQ(buttons, 8);
    // The panels' buttons without a text (light, preset and node buttons) and the menu
    // entries given a picture show one too.
    auto opacos = [](const QIcon& icone) {
        const QImage image = icone.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        return n;
    };
    int semTexto = 0;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // A colour button shows its colour, not a picture.
        if (!button->text().isEmpty() || button->inherits("QColorPushButton"))
            continue;
        ++semTexto;
        EXPECT_GT(opacos(button->icon()), 10) << qPrintable(button->objectName() + " " + button->toolTip());
    }
    EXPECT_GE(semTexto, 8);
    for (QMenu* menu : window->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu() && action->text() != QLatin1String("Clear")
                && action->text() != QLatin1String("Clear All"))
                EXPECT_GT(opacos(action->icon()), 10) << qPrintable(action->text());
    window->grab().save(QDir::tempPath() + "/tavuko-realistic-toolbar.png");
    CParametros::getInstancia()->avancado = false;
}

TEST_F(WindowUseTest, PresetDownloadIsOfferedOnceAndNeverOffline)
{
    // No stored presets. Offline: no question, each panel has the built-in preset, and a
    // render starts on it without a warning.
    {
        CMainWindow window;
        window.show();
        EXPECT_EQ(CountQuestions(asker, "Download presets?"), 0);
        EXPECT_EQ(window.CameraDock.Presets().Presets().size(), 1);
        EXPECT_EQ(window.CameraDock.Presets().Presets().first()->GetName(), "Default");
        EXPECT_EQ(window.LightingDock.Presets().Presets().size(), 1);
        EXPECT_EQ(window.AppearanceDock.Presets().Presets().size(), 1);
        QSignalSpy presetsChosen(&gStatus, &CStatus::LoadPreset);
        window.Open(MakeStudyFolder(dir.path() + "/study"));
        ASSERT_TRUE(WaitFor([&] { return window.CameraDock.isEnabled() && !presetsChosen.isEmpty(); }));
        // The preset choice reaches the window through its queue: handled before the look.
        ASSERT_TRUE(esvaziarFila());
        for (const FakePerguntador::Pergunta& p : asker.perguntas)
            ADD_FAILURE() << qPrintable(p.titulo) << ": " << qPrintable(p.texto);
        StopRenderThread();
        gMainWindow = nullptr;
    }
    // With a web server set (here one that is not there), one question for all three
    // panels; the answer No keeps the built-in presets.
    CParametros::getInstancia()->gravarValor("hostWeb", "http://127.0.0.1:9", false);
    asker.responder(int(QMessageBox::No));
    {
        CMainWindow window;
        EXPECT_EQ(CountQuestions(asker, "Download presets?"), 1);
        EXPECT_EQ(asker.perguntas.size(), 1);
        EXPECT_EQ(window.CameraDock.Presets().Presets().size(), 1);
        gMainWindow = nullptr;
    }
    // A second window in the same session asks no more.
    {
        CMainWindow window;
        EXPECT_EQ(CountQuestions(asker, "Download presets?"), 1);
        gMainWindow = nullptr;
    }
}

// A bright box filling the volume, not a cube: the picture's lit part is the box.
vtkSmartPointer<vtkImageData> BoxVolume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetExtent(0, 39, 0, 23, 0, 13);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(image->GetScalarPointer());
    for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
        v[i] = 3000;
    return image;
}

TEST_F(WindowUseTest, TheFirstPictureFramesTheWholeVolumeCentred)
{
    // Whether it renders depends on being the window in front, which is the display's to
    // say: tests running beside this one take the focus and the processors. It runs alone
    // through its own serial entry.
    if (qEnvironmentVariableIsEmpty("TAVUKO_FOCO_SOZINHO"))
        GTEST_SKIP() << "runs alone on the display (WindowUseTest.InFrontAlone)";
    WritePresetFiles();
    QWidget main;
    QSignalSpy presetsChosen(&gStatus, &CStatus::LoadPreset);
    CMainWindow* window = AbrirRealistic(&main, BoxVolume(), dir.path() + "/study");
    window->showNormal();
    window->resize(1000, 700);
    ASSERT_TRUE(WaitFor([&] { return window->CameraDock.isEnabled() && !presetsChosen.isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return window->FirstActivationFramed(); }, LIMITE_TRAVAMENTO_MS));
    // Without the background light the box is the only lit part of the picture.
    gLighting.GetBackground().SetEnable(false);
    // The film keeps the window's 16:9 shape, smaller so that frames come quickly.
    gCamera.GetFilm().SetWidth(192);
    gCamera.GetFilm().SetHeight(108);
    // Iterations of the new film: a frame of its size was published.
    ASSERT_TRUE(WaitFor([] {
        {
            QMutexLocker lock(&gFrameBuffer.Mutex);
            if (gFrameBuffer.Width != 192 || gFrameBuffer.Height != 108)
                return false;
        }
        return SceneIterations() >= 16;
    }));
    gRenderThread->Pause = true;
    ASSERT_TRUE(FrameUnderWayEnded());
    // What the view shows on the display (its pixels read from the X server) is the picture the
    // window drew, not only what its buffers hold.
    auto* vista = window->findChild<QVTKOpenGLNativeWidget*>();
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(aguardarPainelNaTela(vista));

    int top = -1, bottom = -1, left = 1 << 30, right = -1;
    {
        QMutexLocker lock(&gFrameBuffer.Mutex);
        ASSERT_EQ(gFrameBuffer.Width, 192);
        ASSERT_EQ(gFrameBuffer.Height, 108);
        for (int y = 0; y < 108; ++y)
            for (int x = 0; x < 192; ++x) {
                const unsigned char* p = gFrameBuffer.Pixels + 3 * (y * 192 + x);
                if (int(p[0]) + p[1] + p[2] > 60) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
    }
    gRenderThread->Pause = false;
    window->grab().save(QDir::tempPath() + "/tavuko-realistic-framing.png");
    ASSERT_GE(top, 0) << "nothing lit";
    // Nothing cut off: a dark margin on every side, and the box in the middle.
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, 107);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, 191);
    EXPECT_NEAR(top, 107 - bottom, 3);
    EXPECT_NEAR(left, 191 - right, 3);
    // And it fills the film: no more than a fifth of either side is margin.
    EXPECT_TRUE(top < 108 / 5 || left < 192 / 5) << top << " " << left;
    StopRenderThread();
    gMainWindow = nullptr;   // owned by `main`
}

TEST_F(WindowUseTest, RenderingStopsWhenConvergedOrHiddenAndResumes)
{
    // Whether it renders depends on being the window in front, which is the display's to
    // say: tests running beside this one take the focus and the processors. It runs alone
    // through its own serial entry.
    if (qEnvironmentVariableIsEmpty("TAVUKO_FOCO_SOZINHO"))
        GTEST_SKIP() << "runs alone on the display (WindowUseTest.InFrontAlone)";
    WritePresetFiles();
    auto* window = new CMainWindow;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Open(MakeStudyFolder(dir.path() + "/study"));
    ASSERT_TRUE(WaitFor([&] { return window->CameraDock.isEnabled(); }));
    gCamera.GetFilm().SetWidth(96);
    gCamera.GetFilm().SetHeight(64);
    ASSERT_TRUE(WaitFor([] { return SceneIterations() >= 8; }));
    ASSERT_LT(SceneIterations(), QRenderThread::DefaultIterationBudget);

    // Hidden: nothing renders, and the processor rests.
    window->hide();
    ASSERT_TRUE(WaitFor([] { return gRenderThread->Hidden.load(); }, LIMITE_TRAVAMENTO_MS));
    ASSERT_TRUE(IterationsStopped());
    int held = SceneIterations();
    EXPECT_LT(CpuShareOver(600), 0.15);
    EXPECT_EQ(SceneIterations(), held);
    // Shown again: it comes to the front and goes on.
    window->show();
    EXPECT_TRUE(WaitFor([&] { return window->isActiveWindow() && SceneIterations() > held; }, LIMITE_TRAVAMENTO_MS));

    // Minimised: the same.
    window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(WaitFor([] { return gRenderThread->Hidden.load(); }, LIMITE_TRAVAMENTO_MS));
    ASSERT_TRUE(IterationsStopped());
    held = SceneIterations();
    HoldWhileResting();
    EXPECT_EQ(SceneIterations(), held);
    window->setWindowState(Qt::WindowNoState);
    window->show();
    EXPECT_TRUE(WaitFor([&] { return window->isActiveWindow() && SceneIterations() > held; }, LIMITE_TRAVAMENTO_MS));

    // In the background (another window is active): the same; active again, it goes on.
    // (Qt's own activation: the X server is shared with other tests' windows.)
    QWidget outra;
    outra.show();
    QApplication::setActiveWindow(&outra);
    ASSERT_EQ(QApplication::activeWindow(), &outra);
    ASSERT_TRUE(WaitFor([] { return gRenderThread->Hidden.load(); }, LIMITE_TRAVAMENTO_MS));
    ASSERT_TRUE(IterationsStopped());   // the iteration under way ends, however slow
    held = SceneIterations();
    HoldWhileResting();
    EXPECT_EQ(SceneIterations(), held);
    outra.hide();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(WaitFor([&] { return SceneIterations() > held; }, LIMITE_TRAVAMENTO_MS));

    // Behind another application (the user clicked into another program: no window of this
    // one is active, which is what Qt makes of the focus leaving it): the same, and the
    // processor rests; in front again, it goes on.
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(WaitFor([] { return gRenderThread->Hidden.load(); }, LIMITE_TRAVAMENTO_MS));
    ASSERT_TRUE(IterationsStopped());
    held = SceneIterations();
    EXPECT_LT(CpuShareOver(600), 0.15);
    EXPECT_EQ(SceneIterations(), held);
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(WaitFor([&] { return SceneIterations() > held; }, LIMITE_TRAVAMENTO_MS));

    // Converged (its noise under the target, at the latest after the budget): it waits, the
    // processor rests.
    ASSERT_TRUE(WaitFor([] { return SceneIterations() >= QRenderThread::DefaultIterationBudget || gRenderThread->Converged; },
                        120000));
    ASSERT_TRUE(IterationsStopped());
    const int rest = SceneIterations();
    EXPECT_LE(rest, QRenderThread::DefaultIterationBudget);
    EXPECT_LT(CpuShareOver(600), 0.15);
    EXPECT_EQ(SceneIterations(), rest);

    // A change starts a new accumulation.
    QSignalSpy frames(&gStatus, &CStatus::PostRenderFrame);
    MarkSceneCamera(CameraChanged);
    EXPECT_TRUE(WaitFor([&] { return frames.size() >= 3 && SceneIterations() < QRenderThread::DefaultIterationBudget; },
                        LIMITE_TRAVAMENTO_MS));
}
} // namespace
