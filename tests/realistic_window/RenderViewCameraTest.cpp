// The render view's camera: mouse drags, wheel turns and keys in the view move the path
// tracer's scene camera (not the view's VTK camera) and raise the bits that restart the
// render; the window's view buttons aim it along the volume axes; the main 3-D view's
// camera is imported into the scene.
#include "CControleExame.h"
#include "CFrmRealistic.h"
#include "CMainWindow.h"
#include "CVolume3d.h"
#include "RenderViewCamera.h"
#include "support/FakePerguntador.h"
#include "WindowTestSupport.h"

#include "CStatus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace
{
constexpr float Tolerance = 1e-4f;

void ExpectNear(const Vec3f& Actual, const Vec3f& Expected, const char* What)
{
    EXPECT_NEAR(Actual.x, Expected.x, Tolerance) << What;
    EXPECT_NEAR(Actual.y, Expected.y, Tolerance) << What;
    EXPECT_NEAR(Actual.z, Expected.z, Tolerance) << What;
}

CCamera SceneCamera()
{
    QMutexLocker lock(&gSceneMutex);
    return gScene.Camera;
}

unsigned int TakeDirtyFlags()
{
    QMutexLocker lock(&gSceneMutex);
    const unsigned int bits = gScene.DirtyFlags.Get();
    gScene.DirtyFlags.ClearAllFlags();
    return bits;
}

class RenderViewCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CParametros::getInstancia()->pastaDados = dir.path() + "/dados/";
        CParametros::getInstancia()->idioma = "en-US";
        QDir().mkpath(dir.path() + "/dados/realistic");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/settings"));
        WritePresetFiles();
        KeepThePathTracerWindowInFront();
        CountRenderFrames();
        gButtonState = 0;
        window = new CMainWindow;
        window->showNormal();
        window->resize(900, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        view = &window->VtkWidget;
        interactor = view->renderWindow()->GetInteractor();
        // The first activation's framing has run (it would move the camera placed here).
        ASSERT_TRUE(WaitFor([&] { return window->FirstActivationFramed(); }, LIMITE_TRAVAMENTO_MS));
        PlaceCamera(Vec3f(5.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f));
    }
    void TearDown() override
    {
        StopRenderThread();
        delete gMainWindow;
        QCoreApplication::processEvents();
    }

    // Eye at From looking at the origin on a 640 x 480 film.
    static void PlaceCamera(const Vec3f& From, const Vec3f& Up)
    {
        QMutexLocker lock(&gSceneMutex);
        CCamera& camera = gScene.Camera;
        camera.From = From;
        camera.Target = Vec3f(0.0f, 0.0f, 0.0f);
        camera.Up = Up;
        camera.Film.Resolution.Set(Vec2i(640, 480));
        camera.FieldOfView = 30.0f;
        camera.Aperture.Size = 0.05f;
        camera.Focus.FocalDistance = 1.0f;
        gScene.BoundingBox = CBoundingBox(Vec3f(0.0f, 0.0f, 0.0f), Vec3f(1.0f, 0.5f, 0.8f));
        gScene.DirtyFlags.ClearAllFlags();
    }

    // VTK events straight into the view's interactor (display coordinates, y upwards).
    void Vtk(unsigned long Event, int X, int Y, bool Ctrl = false, bool Shift = false)
    {
        interactor->SetEventInformation(X, Y, Ctrl ? 1 : 0, Shift ? 1 : 0);
        interactor->InvokeEvent(Event);
    }
    void VtkDrag(unsigned long Press, unsigned long Release, int Dx, int Dy, bool Ctrl = false, bool Shift = false)
    {
        Vtk(Press, 200, 200, Ctrl, Shift);
        Vtk(vtkCommand::MouseMoveEvent, 200 + Dx, 200 + Dy, Ctrl, Shift);
        Vtk(Release, 200 + Dx, 200 + Dy, Ctrl, Shift);
    }

    // Qt events as the window system delivers them (widget coordinates, y downwards).
    void QtMouse(QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held)
    {
        QMouseEvent event(Type, At, view->mapToGlobal(At), Button, Held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    void QtKey(QEvent::Type Type, int Key, const QString& Text, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
               bool AutoRepeat = false)
    {
        QKeyEvent event(Type, Key, Modifiers, Text, AutoRepeat);
        QCoreApplication::sendEvent(view, &event);
    }

    QTemporaryDir dir;
    FakePerguntador asker;
    CMainWindow* window = nullptr;
    CVtkWidget* view = nullptr;
    vtkRenderWindowInteractor* interactor = nullptr;
};

TEST_F(RenderViewCameraTest, LeftDragOrbitsAndTheWheelDolliesThroughQtEvents)
{
    // Thirty pixels to the right: 30 degrees about the world z axis.
    const QPoint start(300, 300);
    QtMouse(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    QtMouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(gButtonState, 1);
    QtMouse(QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    const float c30 = std::cos(30.0f / 57.29578f), s30 = std::sin(30.0f / 57.29578f);
    ExpectNear(SceneCamera().From, Vec3f(5.0f * c30, 5.0f * s30, 0.0f), "eye after a horizontal drag");
    ExpectNear(SceneCamera().Up, Vec3f(0.0f, 0.0f, 1.0f), "up after a horizontal drag");
    ExpectNear(SceneCamera().Target, Vec3f(0.0f, 0.0f, 0.0f), "target");
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));
    QtMouse(QEvent::MouseButtonRelease, start + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(gButtonState, 0);

    // Twenty pixels up on the screen (dy = +20 in VTK): 12 degrees about Up x (eye - target).
    PlaceCamera(Vec3f(5.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f));
    QtMouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QtMouse(QEvent::MouseMove, start - QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    QtMouse(QEvent::MouseButtonRelease, start - QPoint(0, 20), Qt::LeftButton, Qt::NoButton);
    const float c12 = std::cos(12.0f / 57.29578f), s12 = std::sin(12.0f / 57.29578f);
    ExpectNear(SceneCamera().From, Vec3f(5.0f * c12, 0.0f, -5.0f * s12), "eye after a vertical drag");
    ExpectNear(SceneCamera().Up, Vec3f(s12, 0.0f, c12), "up after a vertical drag");

    // Moving without a button held changes nothing.
    TakeDirtyFlags();
    const CCamera before = SceneCamera();
    QtMouse(QEvent::MouseMove, start + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    ExpectNear(SceneCamera().From, before.From, "eye after a free move");
    EXPECT_EQ(TakeDirtyFlags(), 0u);

    // The wheel: a notch forward brings the eye 10 % closer, backward 10 % further.
    PlaceCamera(Vec3f(5.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f));
    QWheelEvent forward(QPointF(start), view->mapToGlobal(start), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &forward);
    ExpectNear(SceneCamera().From, Vec3f(4.5f, 0.0f, 0.0f), "eye after the wheel forward");
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));
    QWheelEvent backward(QPointF(start), view->mapToGlobal(start), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &backward);
    ExpectNear(SceneCamera().From, Vec3f(4.95f, 0.0f, 0.0f), "eye after the wheel backward");
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));
}

TEST_F(RenderViewCameraTest, ModifiedLeftDragsSetLensAndProjectionThroughTheCameraPreset)
{
    // Scene values: field of view 30, aperture 0.05, focal distance 1.
    const struct
    {
        bool Ctrl, Shift;
        int Dy;
        float FieldOfView, Aperture, FocalDistance;   // the preset's values after the drag (-1: untouched)
    } cases[] = {
        {true, false, 10, 25.0f, -1.0f, -1.0f},     // upwards narrows the field of view
        {true, false, -10, 35.0f, -1.0f, -1.0f},
        {true, false, 100, 0.0f, -1.0f, -1.0f},     // never below 0
        {false, true, 20, -1.0f, 0.07f, -1.0f},
        {false, true, -100, -1.0f, 0.0f, -1.0f},
        {true, true, 30, -1.0f, -1.0f, 1.03f},
        {true, true, -2000, -1.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ctrl " << c.Ctrl << " shift " << c.Shift << " dy " << c.Dy);
        gCamera.GetProjection().SetFieldOfView(-1.0f);
        gCamera.GetAperture().SetSize(-1.0f);
        gCamera.GetFocus().SetFocalDistance(-1.0f);
        const CCamera before = SceneCamera();
        VtkDrag(vtkCommand::LeftButtonPressEvent, vtkCommand::LeftButtonReleaseEvent, 7, c.Dy, c.Ctrl, c.Shift);
        EXPECT_NEAR(gCamera.GetProjection().GetFieldOfView(), c.FieldOfView, Tolerance);
        EXPECT_NEAR(gCamera.GetAperture().GetSize(), c.Aperture, Tolerance);
        EXPECT_NEAR(gCamera.GetFocus().GetFocalDistance(), c.FocalDistance, Tolerance);
        // The eye does not orbit while a modifier is held.
        ExpectNear(SceneCamera().From, before.From, "eye");
        EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));
    }
}

TEST_F(RenderViewCameraTest, MiddleDragPansAndRightDragDollies)
{
    // Eye 4 units before the target along -z, film 640 pixels wide: 64 pixels are 0.4 units.
    PlaceCamera(Vec3f(0.0f, 0.0f, -4.0f), Vec3f(0.0f, 1.0f, 0.0f));
    VtkDrag(vtkCommand::MiddleButtonPressEvent, vtkCommand::MiddleButtonReleaseEvent, 64, 0);
    ExpectNear(SceneCamera().From, Vec3f(0.4f, 0.0f, -4.0f), "eye after a pan across");
    ExpectNear(SceneCamera().Target, Vec3f(0.4f, 0.0f, 0.0f), "target after a pan across");
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));
    VtkDrag(vtkCommand::MiddleButtonPressEvent, vtkCommand::MiddleButtonReleaseEvent, 0, 64);
    ExpectNear(SceneCamera().From, Vec3f(0.4f, -0.4f, -4.0f), "eye after a pan upwards");
    ExpectNear(SceneCamera().Target, Vec3f(0.4f, -0.4f, 0.0f), "target after a pan upwards");

    // Right drag: each move upwards brings the eye closer by 0.98, downwards away by 1.02,
    // across not at all.
    PlaceCamera(Vec3f(0.0f, 0.0f, -4.0f), Vec3f(0.0f, 1.0f, 0.0f));
    Vtk(vtkCommand::RightButtonPressEvent, 100, 100);
    Vtk(vtkCommand::MouseMoveEvent, 100, 105);
    EXPECT_NEAR(SceneCamera().From.z, -3.92f, Tolerance);
    Vtk(vtkCommand::MouseMoveEvent, 100, 103);
    EXPECT_NEAR(SceneCamera().From.z, -3.92f * 1.02f, Tolerance);
    TakeDirtyFlags();
    Vtk(vtkCommand::MouseMoveEvent, 140, 103);
    EXPECT_NEAR(SceneCamera().From.z, -3.92f * 1.02f, Tolerance);
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));
    Vtk(vtkCommand::RightButtonReleaseEvent, 140, 103);

    // The middle button pressed during a left drag takes over; releasing the left button
    // keeps panning until the middle one is released.
    PlaceCamera(Vec3f(0.0f, 0.0f, -4.0f), Vec3f(0.0f, 1.0f, 0.0f));
    Vtk(vtkCommand::LeftButtonPressEvent, 100, 100);
    Vtk(vtkCommand::MiddleButtonPressEvent, 100, 100);
    EXPECT_EQ(gButtonState, 2);
    Vtk(vtkCommand::LeftButtonReleaseEvent, 100, 100);
    Vtk(vtkCommand::MouseMoveEvent, 164, 100);
    ExpectNear(SceneCamera().Target, Vec3f(0.4f, 0.0f, 0.0f), "target panned after the left release");
    Vtk(vtkCommand::MiddleButtonReleaseEvent, 164, 100);
    Vtk(vtkCommand::MouseMoveEvent, 300, 300);
    ExpectNear(SceneCamera().Target, Vec3f(0.4f, 0.0f, 0.0f), "target after both releases");
    EXPECT_EQ(gButtonState, 0);
}

TEST_F(RenderViewCameraTest, KeysAimTheCameraAndEveryKeyRestartsTheRender)
{
    // The box (0,0,0)-(1,0.5,0.8) has its centre at (0.5, 0.25, 0.4).
    const Vec3f c(0.5f, 0.25f, 0.4f);
    const struct
    {
        int Key;
        const char* Text;
        Vec3f From, Up;
    } letters[] = {
        {Qt::Key_A, "a", c + Vec3f(0, 6, 0), Vec3f(0, 0, -1)}, {Qt::Key_P, "p", c - Vec3f(0, 6, 0), Vec3f(0, 0, -1)},
        {Qt::Key_R, "r", c - Vec3f(6, 0, 0), Vec3f(0, 0, -1)}, {Qt::Key_L, "l", c + Vec3f(6, 0, 0), Vec3f(0, 0, -1)},
        {Qt::Key_S, "s", c - Vec3f(0, 0, 6), Vec3f(0, -1, 0)}, {Qt::Key_I, "i", c + Vec3f(0, 0, 6), Vec3f(0, -1, 0)},
    };
    for (const auto& letter : letters) {
        SCOPED_TRACE(letter.Text);
        PlaceCamera(Vec3f(5.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f));
        QtKey(QEvent::KeyPress, letter.Key, letter.Text);
        QtKey(QEvent::KeyRelease, letter.Key, letter.Text);
        const CCamera camera = SceneCamera();
        ExpectNear(camera.From, letter.From, "eye");
        ExpectNear(camera.Target, c, "target");
        ExpectNear(camera.Up, letter.Up, "up");
        // The view frame is rebuilt: the camera looks at the centre.
        ExpectNear(camera.N, Normalize(c - letter.From), "viewing direction");
        EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged | FilmResized));
    }

    // Shift+A and keys without a function leave the camera where it is but still restart.
    for (const auto& key : {std::make_pair(int(Qt::Key_A), QString("A")), std::make_pair(int(Qt::Key_X), QString("x")),
                            std::make_pair(int(Qt::Key_F5), QString())}) {
        SCOPED_TRACE(key.first);
        PlaceCamera(Vec3f(5.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f));
        QtKey(QEvent::KeyPress, key.first, key.second,
              key.second == "A" ? Qt::ShiftModifier : Qt::NoModifier);
        ExpectNear(SceneCamera().From, Vec3f(5.0f, 0.0f, 0.0f), "eye");
        EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));
    }

    // "r" and "3" have VTK meanings of their own (reset the view camera, stereo): the view
    // keeps showing the picture as it was.
    vtkCamera* viewCamera = view->GetRenderer()->GetActiveCamera();
    viewCamera->SetParallelScale(123.0);
    QtKey(QEvent::KeyPress, Qt::Key_R, "r");
    QtKey(QEvent::KeyPress, Qt::Key_3, "3");
    EXPECT_DOUBLE_EQ(viewCamera->GetParallelScale(), 123.0);
    EXPECT_FALSE(view->renderWindow()->GetStereoRender());
}

TEST_F(RenderViewCameraTest, TheSpaceBarHandsTheMouseToThePictureWhileHeld)
{
    EXPECT_EQ(interactor->GetInteractorStyle(), view->GetCameraStyle());
    QtKey(QEvent::KeyPress, Qt::Key_Space, " ");
    EXPECT_EQ(interactor->GetInteractorStyle(), view->GetImageStyle());
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged));

    // The key's auto-repeat (release and press pairs) neither drops the picture mode nor
    // restarts the render again.
    QtKey(QEvent::KeyRelease, Qt::Key_Space, " ", Qt::NoModifier, true);
    QtKey(QEvent::KeyPress, Qt::Key_Space, " ", Qt::NoModifier, true);
    EXPECT_EQ(interactor->GetInteractorStyle(), view->GetImageStyle());
    EXPECT_EQ(TakeDirtyFlags(), 0u);

    // A drag now moves the picture, not the scene camera.
    const CCamera before = SceneCamera();
    VtkDrag(vtkCommand::MiddleButtonPressEvent, vtkCommand::MiddleButtonReleaseEvent, 40, 30);
    ExpectNear(SceneCamera().From, before.From, "eye during a picture drag");
    EXPECT_EQ(TakeDirtyFlags(), 0u);

    QtKey(QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_EQ(interactor->GetInteractorStyle(), view->GetCameraStyle());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    // A camera drag whose button is released while the space bar is held does not go on
    // once the bar is released.
    Vtk(vtkCommand::LeftButtonPressEvent, 100, 100);
    QtKey(QEvent::KeyPress, Qt::Key_Space, " ");
    Vtk(vtkCommand::LeftButtonReleaseEvent, 100, 100);
    QtKey(QEvent::KeyRelease, Qt::Key_Space, " ");
    TakeDirtyFlags();
    Vtk(vtkCommand::MouseMoveEvent, 150, 150);
    ExpectNear(SceneCamera().From, before.From, "eye after the space bar");
    EXPECT_EQ(TakeDirtyFlags(), 0u);
}

TEST_F(RenderViewCameraTest, ViewButtonsExpandTheFilmAndAimAlongTheirAxis)
{
    gCamera.GetFilm().SetWidth(96);
    gCamera.GetFilm().SetHeight(64);
    auto* top = window->findChild<QToolButton*>("tbCima");
    ASSERT_NE(top, nullptr);
    emit top->pressed();
    EXPECT_EQ(gCamera.GetFilm().GetWidth(), 1920);
    EXPECT_EQ(gCamera.GetFilm().GetHeight(), 1080);
    ExpectNear(SceneCamera().From, Vec3f(0.5f, 0.25f, 0.4f - 6.0f), "eye from above");
    ExpectNear(SceneCamera().Up, Vec3f(0.0f, -1.0f, 0.0f), "up from above");
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged | FilmResized));

    // Called without a view button, only the film changes.
    PlaceCamera(Vec3f(5.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f));
    window->Posicionar();
    ExpectNear(SceneCamera().From, Vec3f(5.0f, 0.0f, 0.0f), "eye");
}

TEST_F(RenderViewCameraTest, TheMainViewsCameraIsImportedIntoTheScene)
{
    // No study: nothing.
    ExameAberto::definir(nullptr);
    window->atualizarCams();
    ExpectNear(SceneCamera().From, Vec3f(5.0f, 0.0f, 0.0f), "eye without a study");
    EXPECT_EQ(TakeDirtyFlags(), 0u);

    auto exame = std::make_unique<CControleExame>();
    exame->volume3d = new CVolume3d();
    const double limites[6] = {0, 100, 0, 200, 0, 50};
    std::copy(limites, limites + 6, exame->limites);
    vtkCamera* camera = exame->volume3d->renderer->GetActiveCamera();
    camera->SetPosition(100, 200, 50);
    camera->SetFocalPoint(50, 100, 25);
    camera->SetViewUp(0, 0, -1);
    camera->SetParallelScale(50);
    ExameAberto::definir(exame.get());

    // A position on the bounds at a parallel scale of 50 is the eye (1, 1, 1).
    window->atualizarCams();
    CCamera imported = SceneCamera();
    ExpectNear(imported.From, Vec3f(1.0f, 1.0f, 1.0f), "eye");
    ExpectNear(imported.Target, Vec3f(0.5f, 0.5f, 0.5f), "target");
    ExpectNear(imported.Up, Vec3f(0.0f, 0.0f, -1.0f), "up");
    ExpectNear(imported.N, Normalize(Vec3f(-0.5f, -0.5f, -0.5f)), "viewing direction");
    EXPECT_EQ(TakeDirtyFlags(), unsigned(CameraChanged | FilmResized));

    // The eye scales with the parallel scale (zooming the main view moves the eye).
    camera->SetParallelScale(25);
    window->atualizarCams();
    ExpectNear(SceneCamera().From, Vec3f(0.5f, 0.5f, 0.5f), "eye at half the scale");

    // A study whose volume failed (upper z bound 0) or a zero scale would divide by zero:
    // the scene keeps its camera.
    PlaceCamera(Vec3f(5.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f));
    exame->limites[5] = 0;
    window->atualizarCams();
    exame->limites[5] = 50;
    camera->SetParallelScale(0);
    window->atualizarCams();
    ExpectNear(SceneCamera().From, Vec3f(5.0f, 0.0f, 0.0f), "eye after degenerate imports");
    EXPECT_EQ(TakeDirtyFlags(), 0u);

    ExameAberto::definir(nullptr);
}

TEST_F(RenderViewCameraTest, ADragRestartsTheRunningRender)
{
    const QString volume = MakeStudyFolder(dir.path() + "/study");
    window->Open(volume);
    ASSERT_TRUE(WaitFor([&] { return window->CameraDock.isEnabled(); }));
    QCoreApplication::processEvents();
    gCamera.GetFilm().SetWidth(96);
    gCamera.GetFilm().SetHeight(64);
    LookAtTheVolume();
    ASSERT_TRUE(WaitFor([] { return SceneIterations() >= 8; }));

    // Held still, the drag's bits wait in the scene for the next pass.
    gRenderThread->Pause = true;
    ASSERT_TRUE(FrameUnderWayEnded());
    TakeDirtyFlags();
    const CCamera start = SceneCamera();
    VtkDrag(vtkCommand::LeftButtonPressEvent, vtkCommand::LeftButtonReleaseEvent, 0, 25);
    EXPECT_GT((SceneCamera().From - start.From).Length(), 0.1f);
    // A Ctrl drag reaches the scene through the camera preset and the render thread.
    VtkDrag(vtkCommand::LeftButtonPressEvent, vtkCommand::LeftButtonReleaseEvent, 0, 10, true);
    EXPECT_NEAR(SceneCamera().FieldOfView, start.FieldOfView - 5.0f, Tolerance);
    {
        QMutexLocker lock(&gSceneMutex);
        EXPECT_TRUE(gScene.DirtyFlags.HasFlag(CameraChanged));
    }
    EXPECT_GE(SceneIterations(), 8);

    // A view button gives the scene a 1920 x 1080 film and the front view.
    TakeDirtyFlags();
    emit window->findChild<QToolButton*>("tbAnterior")->pressed();
    {
        QMutexLocker lock(&gSceneMutex);
        EXPECT_EQ(gScene.Camera.Film.GetWidth(), 1920);
        EXPECT_EQ(gScene.Camera.Film.GetHeight(), 1080);
        EXPECT_EQ(gScene.DirtyFlags.Get(), unsigned(CameraChanged | FilmResized));
        ExpectNear(gScene.Camera.From, gScene.BoundingBox.GetCenter() + Vec3f(0.0f, 6.0f, 0.0f), "front view");
    }
    gCamera.GetFilm().SetWidth(96);
    gCamera.GetFilm().SetHeight(64);

    // The next frame starts the accumulation again.
    QObject receiver;
    bool restarted = false;
    QObject::connect(&gStatus, &CStatus::StatisticChanged, &receiver,
                     [&](const QString&, const QString& Name, const QString& Value, const QString&, const QString&) {
                         if (Name == "No. Iterations" && Value == "0")
                             restarted = true;
                     });
    gRenderThread->Pause = false;
    EXPECT_TRUE(WaitFor([&] { return restarted; }));
}
} // namespace
