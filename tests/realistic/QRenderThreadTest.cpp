// The render thread: volume set-up (extents that do not start at 0, measures, histogram,
// file checks), the update slots (limits of the scene record, film sizes), and the thread
// itself restarting its accumulation on a scene change, pausing and stopping on abort.
#include "CScene.h"
#include "support/LimiteTravamento.h"
#include "CStatus.h"
#include "QCamera.h"
#include "QFrameBuffer.h"
#include "QHistogram.h"
#include "QLighting.h"
#include "QLogger.h"
#include "QRenderThread.h"
#include "QTransferFunction.h"
#include "RenderWaiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace
{
// A short volume over the given extent whose voxel (x, y, z) holds Value(x, y, z).
vtkSmartPointer<vtkImageData> MakeVolume(const int Extent[6], const double Spacing[3],
                                         const std::function<short(int, int, int)>& Value)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetExtent(const_cast<int*>(Extent));
    image->SetSpacing(const_cast<double*>(Spacing));
    image->AllocateScalars(VTK_SHORT, 1);
    for (int z = Extent[4]; z <= Extent[5]; ++z)
        for (int y = Extent[2]; y <= Extent[3]; ++y)
            for (int x = Extent[0]; x <= Extent[1]; ++x)
                *static_cast<short*>(image->GetScalarPointer(x, y, z)) = Value(x, y, z);
    return image;
}

vtkSmartPointer<vtkImageData> SphereVolume(int Size)
{
    const int extent[6] = {0, Size - 1, 0, Size - 1, 0, Size - 1};
    const double spacing[3] = {1.0, 1.0, 1.0};
    const float c = 0.5f * float(Size - 1);
    return MakeVolume(extent, spacing, [&](int x, int y, int z) {
        const float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
        return short(r < 0.35f * Size ? 3000 : -1000);
    });
}

class RenderThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StopRenderThread();
        gTransferFunction = QTransferFunction::Default();
        gLighting = QLighting::Default();
        gCamera = QCamera::Default();
    }
    void TearDown() override { StopRenderThread(); }
};
}

TEST_F(RenderThreadTest, CroppedVolumeIsCopiedWithoutReadingPastItsVoxels)
{
    // The extent starts at (10, 20, 5): a region cut out of a larger volume.
    const int extent[6] = {10, 13, 20, 22, 5, 6};
    const double spacing[3] = {0.5, 0.5, 1.0};
    auto image = MakeVolume(extent, spacing, [](int x, int y, int z) { return short(x + 10 * y + 100 * z); });

    QRenderThread thread("FileName");
    ASSERT_TRUE(thread.SetVolumeData(image));
    EXPECT_EQ(thread.GetNoVoxels(), 4 * 3 * 2);
    {
        QMutexLocker lock(&gSceneMutex);
        EXPECT_EQ(gScene.Resolution.GetResX(), 4);
        EXPECT_EQ(gScene.Resolution.GetResY(), 3);
        EXPECT_EQ(gScene.Resolution.GetResZ(), 2);
    }
    int i = 0;
    for (int z = 5; z <= 6; ++z)
        for (int y = 20; y <= 22; ++y)
            for (int x = 10; x <= 13; ++x, ++i)
                ASSERT_EQ(thread.DensityBuffer[i], short(x + 10 * y + 100 * z)) << i;
}

TEST_F(RenderThreadTest, VolumeSetUpMeasuresTheVolume)
{
    const int extent[6] = {0, 63, 0, 63, 0, 29};
    const double spacing[3] = {0.2, 0.2, 0.3};
    auto image = MakeVolume(extent, spacing, [](int x, int, int) { return short(x < 32 ? 0 : -1500); });

    QSignalSpy statistics(&gStatus, &CStatus::StatisticChanged);
    QRenderThread thread("FileName");
    ASSERT_TRUE(thread.SetVolumeData(image));
    {
        QMutexLocker lock(&gSceneMutex);
        EXPECT_FLOAT_EQ(gScene.BoundingBox.GetMaxP().x, 1.0f);
        EXPECT_FLOAT_EQ(gScene.BoundingBox.GetMaxP().y, 1.0f);
        EXPECT_NEAR(gScene.BoundingBox.GetMaxP().z, 9.0f / 12.8f, 1e-6);
        EXPECT_FLOAT_EQ(gScene.GradientDelta, 1.0f / 64.0f);
        EXPECT_FLOAT_EQ(gScene.IntensityRange.GetMin(), -1500.0f);
        EXPECT_FLOAT_EQ(gScene.IntensityRange.GetMax(), 7500.0f);
        EXPECT_FLOAT_EQ(gScene.IntensityRange.GetRange(), 9000.0f);
        EXPECT_FLOAT_EQ(gScene.Spacing.z, 0.3f);
    }
    // Voxels of value 0 are not counted; -1500 falls in the first bin.
    ASSERT_TRUE(gHistogram.GetEnabled());
    ASSERT_EQ(gHistogram.GetBins().size(), 256);
    EXPECT_EQ(gHistogram.GetBins()[0], 32 * 64 * 30);
    EXPECT_EQ(gHistogram.GetBins()[42], 0);   // the bin of value 0
    EXPECT_EQ(gCamera.GetFilm().GetWidth(), 1920);
    EXPECT_EQ(gCamera.GetFilm().GetHeight(), 1080);
    EXPECT_TRUE(gCamera.GetFilm().IsResized());

    QStringList names;
    for (const QList<QVariant>& s : statistics)
        names << s[0].toString() + "/" + s[1].toString();
    EXPECT_EQ(names, QStringList({"Volume/File", "Volume/Bounding Box", "Bounding Box/Min", "Bounding Box/Max",
                                  "Volume/Physical Size", "Volume/Resolution", "Volume/Spacing", "Volume/No. Voxels",
                                  "Volume/Density Range"}));
    EXPECT_EQ(statistics[4][2].toString(), "12.80 x 12.80 x 9.00");

    // The same volume again: the resolution has not changed.
    ASSERT_TRUE(thread.SetVolumeData(image));
    QMutexLocker lock(&gSceneMutex);
    EXPECT_FALSE(gScene.Resolution.Dirty);
}

TEST_F(RenderThreadTest, VolumeFilesAreCheckedBeforeReading)
{
    QTemporaryDir dir;
    QSignalSpy typed(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));

    QRenderThread missing;
    EXPECT_FALSE(missing.LoadVolumeFile(dir.path() + "//none.mhd"));
    ASSERT_FALSE(typed.isEmpty());
    EXPECT_EQ(typed.last()[0].toString(), dir.path() + "/none.mhd  does not exist!");
    EXPECT_EQ(typed.last()[1].toInt(), 2);

    QFile raw(dir.path() + "/volume.raw");
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write(QByteArray(64, '\1'));
    raw.close();
    QRenderThread unreadable;
    EXPECT_FALSE(unreadable.LoadVolumeFile(raw.fileName()));
    EXPECT_EQ(typed.last()[0].toString(), "Meta image reader can't read file volume.raw");

    const int extent[6] = {0, 7, 0, 7, 0, 7};
    const double spacing[3] = {1.0, 1.0, 1.0};
    auto image = MakeVolume(extent, spacing, [](int x, int y, int z) { return short(x * y * z); });
    vtkNew<vtkMetaImageWriter> writer;
    writer->SetInputData(image);
    writer->SetCompression(false);
    const QString mha = dir.path() + "/head.mha";
    writer->SetFileName(QFile::encodeName(mha).constData());
    writer->Write();

    QRenderThread metaImage;
    EXPECT_TRUE(metaImage.LoadVolumeFile(mha));
    EXPECT_EQ(metaImage.DensityBuffer[7 + 8 * 7 + 64 * 7], short(343));

    // The system's own extension is a MetaImage file the reader does not recognise by name.
    const QString dvux = dir.path() + "/head.dvux";
    ASSERT_TRUE(QFile::copy(mha, dvux));
    QRenderThread own;
    EXPECT_TRUE(own.LoadVolumeFile(dvux));
    EXPECT_EQ(own.GetNoVoxels(), 512);
}

TEST_F(RenderThreadTest, UpdateSlotsKeepWithinTheSceneRecord)
{
    QRenderThread thread("FileName");
    ASSERT_TRUE(thread.SetVolumeData(SphereVolume(8)));
    QSignalSpy typed(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));

    // 40 lights and the background: 32 reach the scene, one log line for the rest.
    QLighting many;
    for (int i = 0; i < 40; ++i) {
        QLight light;
        light.SetName(QString::number(i));
        light.SetTheta(180.0f);
        many.AddLight(light);
    }
    gLighting = many;
    thread.OnUpdateLighting();
    {
        QMutexLocker lock(&gSceneMutex);
        EXPECT_EQ(gScene.Lighting.NoLights, 32);
        EXPECT_EQ(gScene.Lighting.Lights[0].T, 1);
        EXPECT_NEAR(gScene.Lighting.Lights[1].Theta, 3.14159f, 1e-4);
        EXPECT_TRUE(gScene.DirtyFlags.HasFlag(LightingChanged));
    }
    EXPECT_EQ(typed.size(), 1);

    // 25 nodes: 20 reach the scene.
    QTransferFunction nodes;
    for (int i = 0; i < 25; ++i)
        nodes.AddNode(QNode(nullptr, i / 24.0f, 0.5f, QColor(255, 0, 0), Qt::black, QColor(0, 0, 255), 0.0f));
    gTransferFunction = nodes;
    thread.OnUpdateTransferFunction();
    {
        QMutexLocker lock(&gSceneMutex);
        EXPECT_EQ(gScene.TransferFunctions.Opacity.NoNodes, 20);
        EXPECT_EQ(gScene.TransferFunctions.Roughness.NoNodes, 20);
        EXPECT_FLOAT_EQ(gScene.TransferFunctions.Diffuse.Color[3].r, 1.0f);
        EXPECT_FLOAT_EQ(gScene.TransferFunctions.Emission.Color[3].b, 500.0f);
        EXPECT_FLOAT_EQ(gScene.TransferFunctions.Roughness.Color[3].r, 0.0f);
        EXPECT_FLOAT_EQ(gScene.TransferFunctions.Opacity.Color[3].g, 0.5f);
    }
    EXPECT_EQ(typed.size(), 2);

    // A film of 0 x 0 (a camera preset without a film) keeps the previous size.
    gCamera.GetFilm().SetWidth(320);
    gCamera.GetFilm().SetHeight(200);
    thread.OnUpdateCamera();
    gCamera.GetFilm().SetWidth(0);
    gCamera.GetFilm().SetHeight(0);
    {
        QMutexLocker lock(&gSceneMutex);
        gScene.DirtyFlags.ClearAllFlags();
    }
    thread.OnUpdateCamera();
    QMutexLocker lock(&gSceneMutex);
    EXPECT_EQ(gScene.Camera.Film.GetWidth(), 320);
    EXPECT_EQ(gScene.Camera.Film.GetHeight(), 200);
    EXPECT_FALSE(gScene.DirtyFlags.HasFlag(FilmResized));
    EXPECT_TRUE(gScene.DirtyFlags.HasFlag(CameraChanged));
    EXPECT_FALSE(gCamera.GetFilm().IsResized());
    EXPECT_NEAR(gScene.Camera.Film.Exposure, 0.25f, 1e-6);
}

TEST_F(RenderThreadTest, StopWithoutThreadAndMissingVolume)
{
    StopRenderThread();
    StopRenderThread();
    EXPECT_EQ(gRenderThread, nullptr);
    EXPECT_FALSE(StartRenderThread(QString("/nonexistent/volume.mhd")));
    ASSERT_NE(gRenderThread, nullptr);
    EXPECT_FALSE(gRenderThread->isRunning());
    StopRenderThread();
    EXPECT_EQ(gRenderThread, nullptr);
}

TEST_F(RenderThreadTest, RestartsOnASceneChangeAndStopsOnAbort)
{
    std::mutex mutex;
    QList<int> iterationsShown;
    std::atomic<int> preFrames{0};
    std::atomic<int> postFrames{0};
    std::atomic<int> ends{0};
    const auto onStatistic = QObject::connect(
        &gStatus, &CStatus::StatisticChanged, &gStatus,
        [&](const QString& Group, const QString& Name, const QString& Value) {
            if (Group == "Performance" && Name == "No. Iterations") {
                std::lock_guard<std::mutex> lock(mutex);
                iterationsShown.append(Value.toInt());
            }
        },
        Qt::DirectConnection);
    const auto onPre = QObject::connect(&gStatus, &CStatus::PreRenderFrame, &gStatus, [&] { ++preFrames; },
                                        Qt::DirectConnection);
    const auto onPost = QObject::connect(&gStatus, &CStatus::PostRenderFrame, &gStatus, [&] { ++postFrames; },
                                         Qt::DirectConnection);
    const auto onEnd = QObject::connect(&gStatus, &CStatus::RenderEnd, &gStatus, [&] { ++ends; },
                                        Qt::DirectConnection);
    QSignalSpy icons(&gLogger, QOverload<const QString&, const QString&>::of(&QLogger::Log));
    QSignalSpy presets(&gStatus, &CStatus::LoadPreset);

    ASSERT_TRUE(StartRenderThread(SphereVolume(16).GetPointer()));
    // The volume set-up asked for a 1920 x 1080 film; render small instead.
    gCamera.GetFilm().SetWidth(48);
    gCamera.GetFilm().SetHeight(32);
    gRenderThread->OnUpdateCamera();   // what the camera panel's connections do
    ASSERT_TRUE(WaitFor([] { return SceneIterations() >= 4; }));
    {
        QMutexLocker lock(&gFrameBuffer.Mutex);
        EXPECT_EQ(gFrameBuffer.Width, 48);
        EXPECT_EQ(gFrameBuffer.Height, 32);
        EXPECT_NE(gFrameBuffer.Pixels, nullptr);
    }

    // A change of the appearance restarts the accumulation.
    int zerosBefore = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        zerosBefore = iterationsShown.count(0);
    }
    gTransferFunction.SetDensityScale(50.0f);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return iterationsShown.count(0) > zerosBefore && iterationsShown.last() >= 2;
    }));

    // Paused, no frame starts; abort still ends the thread.
    emit gStatus.RenderPause(true);
    // The frame under way when it was paused ends...
    ASSERT_TRUE(WaitFor([&] { return postFrames.load() >= preFrames.load(); }));
    const int pausedAt = preFrames;
    // ...and none starts: the paused loop gives no event of its own (it looks at its state
    // every few milliseconds), so this is seen over a hold of many of its rounds.
    QThread::msleep(100);
    EXPECT_EQ(preFrames, pausedAt);
    StopRenderThread();
    emit gStatus.RenderPause(false);
    EXPECT_EQ(ends, 1);

    QObject::disconnect(onStatistic);
    QObject::disconnect(onPre);
    QObject::disconnect(onPost);
    QObject::disconnect(onEnd);
    QCoreApplication::processEvents();
    ASSERT_FALSE(presets.isEmpty());
    EXPECT_EQ(presets[0][0].toString(), "FileName");
    bool resized = false;
    for (const QList<QVariant>& line : icons)
        resized = resized || line[0].toString() == "Render canvas resized to: 48 x 32 pixels";
    EXPECT_TRUE(resized);
    EXPECT_FALSE(gHistogram.GetEnabled());   // reset when rendering ended
}

// Left alone, the accumulation stops once its picture is no longer noisy, before the
// iteration budget, and stays stopped until the scene changes; without a noise target it
// goes on to the budget.
TEST_F(RenderThreadTest, RestsOnceThePictureIsNoLongerNoisy)
{
    const int budget = QRenderThread::DefaultIterationBudget;
    std::atomic<int> preFrames{0}, postFrames{0};
    // The counting ends with the test (the connections go with `counting`).
    QObject counting;
    QObject::connect(&gStatus, &CStatus::PreRenderFrame, &counting, [&] { ++preFrames; }, Qt::DirectConnection);
    QObject::connect(&gStatus, &CStatus::PostRenderFrame, &counting, [&] { ++postFrames; }, Qt::DirectConnection);
    ASSERT_TRUE(StartRenderThread(SphereVolume(16).GetPointer()));
    gCamera.GetFilm().SetWidth(48);
    gCamera.GetFilm().SetHeight(32);
    gRenderThread->OnUpdateTransferFunction();
    gRenderThread->OnUpdateLighting();
    gRenderThread->OnUpdateCamera();
    {
        // Looking at the sphere from the front, so that the picture has something noisy in it.
        QMutexLocker lock(&gSceneMutex);
        CCamera& camera = gScene.Camera;
        const Vec3f centre = gScene.BoundingBox.GetCenter();
        const float distance = 1.05f * gScene.BoundingBox.GetEquivalentRadius()
                               / std::tan(0.5f * camera.FieldOfView / 57.29578f);
        camera.Target = centre;
        camera.From = centre + Vec3f(0.0f, -distance, 0.0f);
        camera.Up = Vec3f(0.0f, 0.0f, 1.0f);
        camera.Focus.FocalDistance = distance;
        camera.Update();
        gScene.DirtyFlags.SetFlag(CameraChanged);
    }
    ASSERT_TRUE(WaitFor([&] { return gRenderThread->Converged || SceneIterations() >= budget; }, 120000));
    // The frame that converged ends.
    ASSERT_TRUE(WaitFor([&] { return postFrames.load() >= preFrames.load(); }));
    const int rest = SceneIterations();
    EXPECT_TRUE(gRenderThread->Converged);
    EXPECT_LT(rest, budget);
    std::vector<unsigned char> converged;
    {
        QMutexLocker lock(&gFrameBuffer.Mutex);
        converged.assign(gFrameBuffer.Pixels, gFrameBuffer.Pixels + gFrameBuffer.NoPixels * 3);
    }
    EXPECT_GE(rest, QRenderThread::MinRestIterations);
    EXPECT_LT(gRenderThread->NoiseEstimate, QRenderThread::DefaultNoiseTarget);
    // Resting gives no event of its own: that it renders nothing is seen over a hold of many
    // of the loop's rounds.
    QThread::msleep(200);
    EXPECT_EQ(SceneIterations(), rest);
    // The picture it rests on is close to what a long accumulation gives: on the pixels that
    // differ from it at all, less than two levels on average.
    gRenderThread->NoiseTarget = 0.0f;
    gRenderThread->IterationBudget = 1024;
    gRenderThread->Converged = false;
    ASSERT_TRUE(WaitFor([&] { return SceneIterations() >= 1024; }, 120000));
    {
        QMutexLocker lock(&gFrameBuffer.Mutex);
        ASSERT_EQ(size_t(gFrameBuffer.NoPixels * 3), converged.size());
        double sum = 0.0;
        int differing = 0;
        for (size_t i = 0; i < converged.size(); ++i) {
            const int d = std::abs(int(converged[i]) - int(gFrameBuffer.Pixels[i]));
            sum += d;
            differing += d > 0;
        }
        EXPECT_LT(differing ? sum / differing : 0.0, 2.0);
    }
    gRenderThread->NoiseTarget = QRenderThread::DefaultNoiseTarget;

    // A change starts a new accumulation, which converges again.
    gTransferFunction.SetDensityScale(50.0f);
    ASSERT_TRUE(WaitFor([&] { return !gRenderThread->Converged; }, LIMITE_TRAVAMENTO_MS));
    ASSERT_TRUE(WaitFor([&] { return gRenderThread->Converged.load(); }, 120000));

    // Without a noise target only the budget ends it.
    gRenderThread->NoiseTarget = 0.0f;
    gRenderThread->IterationBudget = rest + 48;
    gTransferFunction.SetDensityScale(60.0f);
    ASSERT_TRUE(WaitFor([&] { return SceneIterations() >= rest + 48; }, 120000));
    EXPECT_FALSE(gRenderThread->Converged);
}

// The noise of a picture from how far it lies from the picture at half its iterations: the
// mean difference on the bytes that differ, as one would compare it with a long
// accumulation; the looks come four an octave, each with an earlier look as its half.
TEST(RenderThreadNoise, MeasuredAgainstThePictureAtHalfTheIterations)
{
    struct Case
    {
        int step;       // the new picture lies this much above the old one ...
        int everyNth;   // ... on every n-th byte (1: all)
        int largeEvery; // and 10 levels above it on every n-th byte (0: none)
        float expected;
    };
    const Case cases[] = {
        {0, 1, 0, 0.0f},    // no change: converged
        {1, 1, 0, 1.0f},    // one level everywhere
        {1, 4, 0, 1.0f},    // a quarter of the bytes: the still background does not water it down
        {-3, 2, 0, 3.0f},   // darker counts as much as brighter
        {1, 2, 10, 1.9f},   // 18 bytes of 1 level and 2 of 10 levels: the far ones weigh in
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> half(40, 100), now(40, 100);
        for (size_t i = 0; i < now.size(); i += size_t(c.everyNth))
            now[i] = static_cast<unsigned char>(100 + c.step);
        for (size_t i = 0; c.largeEvery && i < now.size(); i += size_t(c.largeEvery) * 2)
            now[i] = 110;
        EXPECT_NEAR(QRenderThread::EstimateNoise(half.data(), now.data(), now.size()), c.expected, 1e-4)
            << c.step << " " << c.everyNth << " " << c.largeEvery;
    }
    EXPECT_LT(QRenderThread::EstimateNoise(nullptr, nullptr, 0), 0.0f);

    std::vector<int> looks;
    for (int n = 0; n <= 260; ++n)
        if (QRenderThread::IsNoiseLook(n))
            looks.push_back(n);
    EXPECT_EQ(looks, (std::vector<int>{16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256}));
    for (int n : looks)
        EXPECT_TRUE(n < 32 || QRenderThread::IsNoiseLook(n / 2)) << n;
}
