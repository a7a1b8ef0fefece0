// The path-tracer window on study folders: docks enabled when rendering begins, pictures
// saved under numbered names, the recent-files list, folders of other programs refused,
// the hand-over of a volume in memory, the film controls, and the picture the render view
// shows after some iterations.
#include "CMainWindow.h"
#include "ArquivoIni.h"
#include "support/FakePerguntador.h"
#include "QFrameBuffer.h"
#include "QLight.h"
#include "WindowTestSupport.h"

#include "CStatus.h"
#include "QLogger.h"

#include <QAction>
#include <QImage>
#include <cstring>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Gives each test its own data folder, settings location and preset files. The tests create the
// window with new and do not delete it themselves; TearDown does so through gMainWindow, so a test
// whose window has another owner must set that pointer to null before it ends.
class MainWindowTest : public ::testing::Test
{
protected:
    // The order matters: the data folder and XDG_CONFIG_HOME are set before the settings path is
    // asked for, and the "realistic" folder exists before the preset files are written. The recent
    // list is removed so that each test starts with an empty one.
    void SetUp() override
    {
        CParametros::getInstancia()->pastaDados = dir.path() + "/dados/";
        CParametros::getInstancia()->idioma = "en-US";
        QDir().mkpath(dir.path() + "/dados/realistic");
        QCoreApplication::setOrganizationName("TavukoTest");
        QCoreApplication::setApplicationName("realistic-window");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/settings"));
        QSettings(arquivoConfiguracaoUsuario(), QSettings::IniFormat).remove("recentFileList");
        WritePresetFiles();
        KeepThePathTracerWindowInFront();
        CountRenderFrames();
    }
    void TearDown() override
    {
        // The thread is stopped before the window goes, so that it cannot report to a window being
        // deleted. Events it left in the queue are then delivered. The temporary folder is a
        // member and outlives all of this.
        StopRenderThread();
        delete gMainWindow;
        QCoreApplication::processEvents();
    }

    // A small film, so that frames come quickly.
    static void SmallFilm()
    {
        gCamera.GetFilm().SetWidth(96);
        gCamera.GetFilm().SetHeight(64);
    }

    QTemporaryDir dir;
    FakePerguntador asker;
};

TEST_F(MainWindowTest, OpensAStudyAndSavesNumberedPictures)
{
    auto* window = new CMainWindow;
    window->show();
    // The docks stay disabled until a render begins, which is what the wait after Open looks for.
    EXPECT_FALSE(window->AppearanceDock.isEnabled());
    EXPECT_FALSE(window->LightingDock.isEnabled());
    EXPECT_FALSE(window->CameraDock.isEnabled());

    const QString volume = MakeStudyFolder(dir.path() + "/study");
    QSignalSpy frames(&gStatus, &CStatus::PostRenderFrame);
    QSignalSpy logs(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));
    window->Open(volume);
    ASSERT_NE(gRenderThread, nullptr);
    // Rendering begins on another thread, so the test has to wait for it. The lambda after << runs
    // only when the assertion fails, and joins the log lines so that the reason for a failed load
    // appears in the test output.
    ASSERT_TRUE(WaitFor([&] { return window->CameraDock.isEnabled(); })) << [&] {
        QString all;
        for (const auto& line : logs)
            all += line[0].toString() + "\n";
        return all.toStdString();
    }();
    EXPECT_TRUE(window->AppearanceDock.isEnabled());
    EXPECT_TRUE(window->LightingDock.isEnabled());
    EXPECT_EQ(window->windowTitle(), "Tavu Realistic");
    QCoreApplication::processEvents();
    SmallFilm();
    // A finished frame and at least one iteration of the scene are both required, so that there is
    // a picture to save.
    ASSERT_TRUE(WaitFor([&] { return frames.size() >= 1 && SceneIterations() >= 1; }));

    // Each save takes the lowest free number in the study folder: the first gives 0, the second
    // finds 0 taken and gives 1.
    window->SaveImageAction->trigger();
    window->SaveImageAction->trigger();
    const QImage first(dir.path() + "/study/img-real-0.jpg");
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/study/img-real-1.jpg"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/study/img-real-2.jpg"));
    EXPECT_GT(first.width(), 0);
    // A gap is filled first.
    QFile::remove(dir.path() + "/study/img-real-0.jpg");
    // Only picture 1 is left, so the search starts at 0 again and finds it free; number 2 must
    // still not appear.
    window->OnSaveImage();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/study/img-real-0.jpg"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/study/img-real-2.jpg"));

    window->close();
    // Closing stops the render before it returns, so the pointer can be checked at once. The docks
    // may follow later, when events are processed, hence the wait below.
    EXPECT_EQ(gRenderThread, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !window->CameraDock.isEnabled(); }));
}

TEST_F(MainWindowTest, RefusesFoldersWithoutAProjectAndKeepsNineRecentFiles)
{
    auto* window = new CMainWindow;
    const QString foreign = MakeStudyFolder(dir.path() + "/foreign", false);
    window->Open(foreign);
    // The refusal is a single message, given before a render thread starts and before the path can
    // enter the recent list.
    ASSERT_EQ(asker.perguntas.size(), 1);
    EXPECT_EQ(asker.perguntas[0].titulo, "Abrir");
    EXPECT_EQ(asker.perguntas[0].texto, "Somente arquivos gerados pelo Tavuko!");
    EXPECT_EQ(gRenderThread, nullptr);
    EXPECT_TRUE(QSettings(arquivoConfiguracaoUsuario(), QSettings::IniFormat).value("recentFileList").toStringList().isEmpty());

    // Projects whose volume is missing still enter the list (the thread reports the load).
    QStringList opened;
    // Eleven projects are two more than the list holds. Prepending keeps the expected list newest
    // first, as the window does.
    for (int i = 0; i < 11; ++i) {
        const QString folder = dir.path() + QString("/p%1").arg(i);
        QDir().mkpath(folder);
        // An empty paciente.cef is enough for the folder to count as a project; its content plays
        // no part here.
        QFile project(folder + "/paciente.cef");
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.close();
        opened.prepend(folder + "/Volume.dvux");
        window->Open(folder + "/Volume.dvux");
    }
    // Reopening a listed file moves it to the top without a duplicate.
    window->Open(dir.path() + "/p5/Volume.dvux");
    // Mirrors the move in the expected list. It then reads p5, p10, p9, p8, p7, p6, p4, p3, p2 for
    // the nine places, and p1 and p0 fall off the end.
    opened.removeAll(dir.path() + "/p5/Volume.dvux");
    opened.prepend(dir.path() + "/p5/Volume.dvux");
    const QStringList recent = QSettings(arquivoConfiguracaoUsuario(), QSettings::IniFormat).value("recentFileList").toStringList();
    EXPECT_EQ(recent, opened.mid(0, 9));
    // The ampersand makes the digit the entry's keyboard mnemonic in the menu. The text shows only
    // the file name, so the full path needed to open it again travels in the action's data.
    EXPECT_EQ(window->RecentFileActions[0]->text(), "&1 Volume.dvux");
    EXPECT_EQ(window->RecentFileActions[0]->data().toString(), dir.path() + "/p5/Volume.dvux");
    EXPECT_TRUE(window->RecentFileActions[8]->isVisible());
}

// The user's settings file is one the program keeps: a FIFO there (a share, a damaged home)
// neither hangs the window nor is replaced.
TEST_F(MainWindowTest, ASettingsFileThatIsAFifoIsLeftAloneAndNothingHangs)
{
    const QString store = arquivoConfiguracaoUsuario();
    // mkfifo does not create parent folders, so the folder must exist first.
    QDir().mkpath(QFileInfo(store).absolutePath());
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. It is made before the window, so both the constructor and Open meet it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
    auto* window = new CMainWindow;
    const QString folder = dir.path() + "/p";
    QDir().mkpath(folder);
    QFile project(folder + "/paciente.cef");
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    window->Open(folder + "/Volume.dvux");
    // The project is accepted, but with no usable settings file the list has nothing to show.
    EXPECT_FALSE(window->RecentFileActions[0]->isVisible());
    EXPECT_EQ(QFileInfo(store).isFile(), false);
    struct stat st{};
    // lstat looks at the entry itself and follows no link, so this also notices if a save had put
    // a regular file or a link in place of the FIFO.
    ASSERT_EQ(::lstat(QFile::encodeName(store).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::unlink(QFile::encodeName(store).constData());
}

TEST_F(MainWindowTest, FilmTypesRelabelTheButtonsAndSizesStayInRange)
{
    auto* window = new CMainWindow;
    QFilmWidget& film = window->CameraDock.Film();
    EXPECT_EQ(film.Buttons[0].text(), "1920 x 1080");
    // The same four buttons are reused for each film type; only their text and tips change. The
    // PAL sizes all keep a 4:3 shape, for instance 180 x 135.
    film.TypeCombo.setCurrentText("PAL (video)");
    EXPECT_EQ(film.Buttons[0].text(), "768 x 576");
    EXPECT_EQ(film.Buttons[1].text(), "180 x 135");
    EXPECT_EQ(film.Buttons[2].text(), "240 x 180");
    EXPECT_EQ(film.Buttons[3].text(), "480 x 360");
    EXPECT_EQ(film.Buttons[3].statusTip(), "Change render resolution to 480 x 360");

    QSignalSpy changes(&gCamera, &QCamera::Changed);
    // Emitting the signal runs the button's handler without a mouse. Width and height are stored
    // one after the other and each reports a change, which makes two.
    emit film.Buttons[0].pressed();
    EXPECT_EQ(gCamera.GetFilm().GetWidth(), 768);
    EXPECT_EQ(gCamera.GetFilm().GetHeight(), 576);
    EXPECT_EQ(changes.size(), 2);
    // Both sizes already have these values, so nothing is reported. Without that check a repeated
    // press would signal changes where there are none.
    emit film.Buttons[0].pressed();
    EXPECT_EQ(changes.size(), 2);

    // Sizes are held between 32 and 2048: 5000 becomes 2048 and 4 becomes 32. SetWidth below goes
    // past the spinner's own input and has to respect the same lower limit, so 10 becomes 32.
    film.WidthSpinner.setValue(5000);
    film.HeightSpinner.setValue(4);
    EXPECT_EQ(gCamera.GetFilm().GetWidth(), 2048);
    EXPECT_EQ(gCamera.GetFilm().GetHeight(), 32);
    film.SetWidth(10);
    EXPECT_EQ(gCamera.GetFilm().GetWidth(), 32);

    window->Expandir();
    EXPECT_EQ(film.WidthSpinner.value(), 1920);
    EXPECT_EQ(film.HeightSpinner.value(), 1080);
}

TEST_F(MainWindowTest, HandOverRendersTheLitVolume)
{
    // This widget becomes the window's owner. It lives on the stack and is destroyed when the test
    // body ends, before TearDown runs.
    QWidget main;
    auto volume = SphereVolume(24);
    // Created before the hand-over, so that a preset signal sent while the window opens is counted
    // too.
    QSignalSpy presetsChosen(&gStatus, &CStatus::LoadPreset);
    CMainWindow* window = AbrirRealistic(&main, volume, dir.path() + "/handed");
    ASSERT_EQ(window, gMainWindow);
    EXPECT_TRUE(window->isVisible());
    // The volume itself is passed in memory; the folder only supplies the name under which the
    // window knows it.
    EXPECT_EQ(window->NomeArq, dir.path() + "/handed/Volume.dvux");
    window->showNormal();
    window->resize(1000, 700);
    ASSERT_TRUE(WaitFor([&] { return window->CameraDock.isEnabled() && !presetsChosen.isEmpty(); }));
    QCoreApplication::processEvents();   // the presets named after the volume are chosen
    SmallFilm();
    LookAtTheVolume();
    // The picture builds up over iterations, so it gets 32 of them before its brightness is
    // measured.
    ASSERT_TRUE(WaitFor([] { return SceneIterations() >= 32; }));
    gRenderThread->Pause = true;   // hold the frame still while it is compared
    // Setting Pause does not interrupt a frame already being computed. Waiting for its end makes
    // sure the buffer stays the same between the view's copy and the comparison below.
    ASSERT_TRUE(FrameUnderWayEnded());
    // Calls the timer's handler directly, so the view takes over the last frame now instead of at
    // some later tick.
    window->VtkWidget.OnRenderLoopTimer();
    ASSERT_GT(window->VtkWidget.FramesShown(), 0);

    // The view shows the published frame, first row at the top, and the frame is the lit
    // volume, not the black of an empty film.
    vtkImageData* image = window->VtkWidget.GetImage();
    int* dims = image->GetDimensions();
    ASSERT_EQ(dims[0], 96);
    ASSERT_EQ(dims[1], 64);
    {
        // The frame buffer is shared with the render thread, so its size and pixels are read under
        // its mutex. The block lets the lock go before the slower pixel count.
        QMutexLocker lock(&gFrameBuffer.Mutex);
        ASSERT_EQ(gFrameBuffer.Width, 96);
        const unsigned char* top = gFrameBuffer.Pixels;
        // The frame buffer starts with the top row, while VTK counts rows from the bottom, so the
        // top of a 64-row image is y = 63. One row is 96 pixels of 3 bytes.
        auto* shownTop = static_cast<unsigned char*>(image->GetScalarPointer(0, 63, 0));
        EXPECT_EQ(std::memcmp(top, shownTop, 96 * 3), 0);
    }
    double mean = 0;
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            auto* p = static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0));
            // The sum of three 8-bit channels runs from 0 to 765, so 150 means about 50 per
            // channel.
            const int value = int(p[0]) + p[1] + p[2];
            mean += value;
            lit += value > 150 ? 1 : 0;
        }
    mean /= 96 * 64;
    EXPECT_GT(mean, 150);
    // At least three quarters of the film must be lit: more than 4608 of the 6144 pixels.
    EXPECT_GT(lit, 96 * 64 * 3 / 4);

    gRenderThread->Pause = false;
    const QImage shot = window->grab().toImage();
    shot.save(QDir::tempPath() + "/tavuko-realistic-window.png");
    EXPECT_FALSE(shot.isNull());

    // A second hand-over restarts the render on the new volume.
    QSignalSpy begins(&gStatus, &CStatus::RenderBegin);
    // The window is reused, so the pointer is the same; only a new RenderBegin shows that the
    // second volume was taken up.
    CMainWindow* again = AbrirRealistic(&main, SphereVolume(16), dir.path() + "/handed");
    EXPECT_EQ(again, window);
    ASSERT_TRUE(WaitFor([&] { return begins.size() >= 1; }));
    StopRenderThread();
    // Without this TearDown would delete the window a second time, after its owner has already
    // done so.
    gMainWindow = nullptr;   // owned by `main`, which deletes it
}
}

namespace
{
// Runs without the fixture, so it puts the shared lighting back to its default itself before the
// panel reads it.
TEST(LightsPanelTest, AddsSelectsRenamesAndRemovesLights)
{
    gLighting = QLighting::Default();
    QLightsWidget lights;
    // The number of default lights is read rather than assumed. The name of a new light follows
    // from the count: with one light before, the second addition gives "Light 3".
    const int before = gLighting.GetLights().size();
    ASSERT_EQ(lights.List.count(), before);
    lights.OnAddLight();
    lights.OnAddLight();
    ASSERT_EQ(gLighting.GetLights().size(), before + 2);
    const QString third = QString("Light %1").arg(before + 2);
    EXPECT_EQ(gLighting.GetLights().last()->GetName(), third);
    EXPECT_EQ(gLighting.GetSelectedLight(), gLighting.GetLights().last());
    EXPECT_EQ(lights.List.currentItem()->text(), third);

    FakePerguntador asker;
    // The answer is queued first because OnRenameLight asks for the new name while it runs.
    asker.responder(QString("Key"));
    lights.OnRenameLight();
    EXPECT_EQ(gLighting.GetLights().last()->GetName(), "Key");
    EXPECT_EQ(lights.List.item(lights.List.count() - 1)->text(), "Key");

    // Acts on the selected light, which is still the one just renamed, so the panel's list and the
    // lighting both shrink by one.
    lights.OnRemoveLight();
    EXPECT_EQ(gLighting.GetLights().size(), before + 1);
    EXPECT_EQ(lights.List.count(), before + 1);

    // A locked size keeps the height equal to the width.
    QLight* light = gLighting.GetLights().first();
    light->SetLockSize(true);
    light->SetWidth(0.7f);
    EXPECT_FLOAT_EQ(light->GetHeight(), 0.7f);
}
}
