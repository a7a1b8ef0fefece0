// What the path-tracer window costs when it is opened on the sample CT and left alone: the
// processor time of the whole process (all threads, so core-seconds) and the wall-clock time
// from the hand-over of the volume to the picture it rests on, and the iterations it took;
// the core-seconds also as a ratio to the yardstick of 170 (what the window may cost) and
// per iteration.
// The window is the program's own (built by the main window's hand-over, maximised, the
// presets of a fresh data folder, the volume framed as the window frames it).
//
// Then the accumulation goes on to 1024 iterations, as the render thread's test does, and the
// picture it rested on is compared with that one: the mean difference on the bytes that differ
// (the test's figure, goal under 2 levels), the RMSE, the share of bytes that differ and the
// largest difference. Both pictures are written as PNG files when a folder is given.
//
//   bench_realistic_rest [--rounds R] [--volume DICOM-FOLDER] [--pictures FOLDER] [--no-reference]
//                        [--size WxH] [--trace]
// --size renders another film size than the window's own (for a quicker look); --trace
// prints each noise estimate of the accumulation with its iteration. --calibrate renders
// 1024 iterations without resting and prints, for every look at the noise, the core-seconds
// spent so far, the noise estimate and the same figure against the 1024-iteration picture:
// what a noise target would cost and what picture it would rest on (with --pictures, each
// look is written as look-NNNN.png).
//
// Needs an X server (run under xvfb-run -s "-screen 0 1920x1080x24"). Prints a note and
// succeeds when there is no sample.
#include "CMainWindow.h"
#include "CStatus.h"
#include "CParametros.h"
#include "CScene.h"
#include "CpuDevice.h"
#include "QCamera.h"
#include "QFrameBuffer.h"
#include "QRenderThread.h"
#include "RenderSession.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QThread>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkImageData.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace
{
// What the window left alone on the sample may cost before it rests: core-seconds.
const double RestYardstick = 170.0;

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1.0e9;
}

double LoadAverage()
{
    QFile f("/proc/loadavg");
    if (!f.open(QIODevice::ReadOnly))
        return -1.0;
    return QString::fromLatin1(f.readAll()).section(' ', 0, 0).toDouble();
}

bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!Condition()) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

int SceneIterations()
{
    QMutexLocker lock(&gSceneMutex);
    return gScene.NoIterations;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

bool SavePicture(const std::vector<unsigned char>& Rgb, const QString& Path)
{
    int w = 0, h = 0;
    {
        QMutexLocker lock(&gFrameBuffer.Mutex);
        w = gFrameBuffer.Width;
        h = gFrameBuffer.Height;
    }
    if (size_t(w) * size_t(h) * 3 != Rgb.size())
        return false;
    return QImage(Rgb.data(), w, h, w * 3, QImage::Format_RGB888).copy().save(Path, "PNG");
}
// Renders 1024 iterations in the window opened on Volume and prints the table described
// above.
int Calibrate(vtkImageData* Volume, const QString& Base, int Width, int Height, const QString& Pictures)
{
    struct CLook
    {
        double CoreSeconds = 0.0;
        std::vector<unsigned char> Picture;
    };
    std::map<int, CLook> looks;
    std::mutex mutex;
    const double cpu0 = ProcessCpuSeconds();
    CMainWindow* window = AbrirRealistic(nullptr, Volume, Base + "/study");
    if (!gRenderThread)
        return 1;
    gRenderThread->NoiseTarget = 0.0f;
    gRenderThread->IterationBudget = 1024;
    if (Width > 0 && Height > 0) {
        gCamera.GetFilm().SetWidth(Width);
        gCamera.GetFilm().SetHeight(Height);
    }
    // On the render thread, right after each frame is published.
    const QMetaObject::Connection hook = QObject::connect(
        &gStatus, &CStatus::PostRenderFrame, &gStatus,
        [&] {
            const int n = SceneIterations();
            if (!QRenderThread::IsNoiseLook(n) && n != 1024)
                return;
            CLook look;
            look.CoreSeconds = ProcessCpuSeconds() - cpu0;
            look.Picture = RenderSession::CopyFrame();
            std::lock_guard<std::mutex> lock(mutex);
            looks[n] = std::move(look);
        },
        Qt::DirectConnection);
    if (!WaitFor([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return looks.count(1024) > 0;
        }, 3600000)) {
        std::fprintf(stderr, "no 1024 iterations within an hour\n");
        return 1;
    }
    QObject::disconnect(hook);
    StopRenderThread();
    delete window;
    std::lock_guard<std::mutex> lock(mutex);
    const std::vector<unsigned char>& last = looks[1024].Picture;
    {
        QMutexLocker frameLock(&gFrameBuffer.Mutex);
        std::printf("film %d x %d\n", gFrameBuffer.Width, gFrameBuffer.Height);
    }
    std::printf("iterations  core-seconds  estimate  against-1024 (levels on the bytes that differ)\n");
    for (const auto& look : looks) {
        const auto half = looks.find(look.first / 2);
        const float estimate = half == looks.end() || half->second.Picture.size() != look.second.Picture.size()
                                   ? -1.0f
                                   : QRenderThread::EstimateNoise(half->second.Picture.data(),
                                                                  look.second.Picture.data(), look.second.Picture.size());
        const float truth = last.size() == look.second.Picture.size()
                                ? QRenderThread::EstimateNoise(last.data(), look.second.Picture.data(), last.size())
                                : -1.0f;
        std::printf("%10d  %12.1f  %8.2f  %8.2f\n", look.first, look.second.CoreSeconds, double(estimate),
                    double(truth));
        if (!Pictures.isEmpty())
            SavePicture(look.second.Picture, QString("%1/look-%2.png").arg(Pictures).arg(look.first, 4, 10, QChar('0')));
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = 1;
    QString volumeFolder, pictures;
    bool reference = true, trace = false, calibrate = false;
    int width = 0, height = 0;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == "--volume" && i + 1 < args.size())
            volumeFolder = args[++i];
        else if (args[i] == "--pictures" && i + 1 < args.size())
            pictures = args[++i];
        else if (args[i] == "--no-reference")
            reference = false;
        else if (args[i] == "--trace")
            trace = true;
        else if (args[i] == "--calibrate")
            calibrate = true;
        else if (args[i] == "--size" && i + 1 < args.size()) {
            width = args[++i].section('x', 0, 0).toInt();
            height = args[i].section('x', 1, 1).toInt();
        }
        else {
            std::fprintf(stderr, "usage: bench_realistic_rest [--rounds R] [--volume DICOM-FOLDER] [--pictures FOLDER] "
                                 "[--no-reference] [--size WxH] [--trace] [--calibrate]\n");
            return 2;
        }
    }
    if (volumeFolder.isEmpty())
        volumeFolder = RenderSession::SampleFolder();
    if (volumeFolder.isEmpty()) {
        std::printf("no sample CT (make sample): nothing measured\n");
        return 0;
    }
    QString error;
    vtkSmartPointer<vtkImageData> volume = RenderSession::ReadDicomFolder(volumeFolder, &error);
    if (!volume) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!pictures.isEmpty())
        QDir().mkpath(pictures);

    // A fresh data folder, offline, as a first use of the program.
    QTemporaryDir base;
    CParametros* parameters = CParametros::getInstancia();
    parameters->pastaDados = base.path() + "/dados/";
    parameters->arquivoIni = base.path() + "/Tavuko.ini";
    parameters->gravarValor("hostWeb", QString(), false);
    QDir().mkpath(base.path() + "/dados/realistic");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, base.path() + "/settings");

    int dims[3];
    volume->GetDimensions(dims);
    std::printf("volume %s: %d x %d x %d; %d threads; load %.2f\n", qPrintable(volumeFolder), dims[0], dims[1],
                dims[2], CpuDevice::Instance().GetThreadCount(), LoadAverage());
    if (calibrate)
        return Calibrate(volume, base.path(), width, height, pictures);
    std::vector<double> coreSeconds, wallSeconds, restIterations, levels;
    for (int r = 0; r < rounds; ++r) {
        const double loadBefore = LoadAverage();
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = ProcessCpuSeconds();
        CMainWindow* window = AbrirRealistic(nullptr, volume, base.path() + "/study");
        if (width > 0 && height > 0) {
            gCamera.GetFilm().SetWidth(width);
            gCamera.GetFilm().SetHeight(height);
        }
        // The iteration of the last frame published: the count goes up before its frame is
        // copied out, so the picture is taken once that frame is there.
        std::atomic<int> published{ -1 };
        const QMetaObject::Connection hook =
            QObject::connect(&gStatus, &CStatus::PostRenderFrame, &gStatus, [&] { published = SceneIterations(); },
                             Qt::DirectConnection);
        const auto framed = [&] { return published.load() >= SceneIterations(); };
        QString looks;
        float lastNoise = -1.0f;
        if (!WaitFor(
                [&] {
                    if (!gRenderThread)
                        return false;
                    const float noise = gRenderThread->NoiseEstimate;
                    if (trace && noise != lastNoise && noise >= 0.0f)
                        looks += QString(" %1:%2").arg(SceneIterations()).arg(double(noise), 0, 'f', 2);
                    lastNoise = noise;
                    return (gRenderThread->Converged || SceneIterations() >= gRenderThread->IterationBudget) &&
                           framed();
                },
                1800000)) {
            std::fprintf(stderr, "round %d: no rest within 30 minutes\n", r + 1);
            return 1;
        }
        const double cpu = ProcessCpuSeconds() - cpu0;
        const double seconds = wall.elapsed() / 1000.0;
        const int rest = SceneIterations();
        const float noise = gRenderThread->NoiseEstimate;
        const std::vector<unsigned char> rested = RenderSession::CopyFrame();
        coreSeconds.push_back(cpu);
        wallSeconds.push_back(seconds);
        restIterations.push_back(rest);
        std::printf("round %d: rest after %d iterations, %.1f core-seconds (%.2f x the yardstick, %.3f per iteration), "
                    "%.1f s (%.2f cores), noise estimate %.2f, load %.2f..%.2f\n",
                    r + 1, rest, cpu, cpu / RestYardstick, cpu / std::max(rest, 1), seconds,
                    cpu / std::max(seconds, 1e-3), double(noise), loadBefore, LoadAverage());
        if (trace)
            std::printf("         noise at each look (iteration:levels):%s\n", qPrintable(looks));
        std::fflush(stdout);
        if (!pictures.isEmpty())
            SavePicture(rested, QString("%1/rest-%2.png").arg(pictures).arg(r + 1));
        if (reference) {
            gRenderThread->NoiseTarget = 0.0f;
            gRenderThread->IterationBudget = 1024;
            gRenderThread->Converged = false;
            if (!WaitFor([&] { return SceneIterations() >= 1024 && framed(); }, 3600000)) {
                std::fprintf(stderr, "round %d: no 1024 iterations within an hour\n", r + 1);
                return 1;
            }
            const std::vector<unsigned char> long1024 = RenderSession::CopyFrame();
            double sum = 0.0, squares = 0.0;
            size_t differing = 0;
            int largest = 0;
            for (size_t i = 0; i < std::min(rested.size(), long1024.size()); ++i) {
                const int d = std::abs(int(rested[i]) - int(long1024[i]));
                sum += d;
                squares += double(d) * d;
                differing += d > 0;
                largest = std::max(largest, d);
            }
            const double mean = differing ? sum / double(differing) : 0.0;
            levels.push_back(mean);
            std::printf("         against 1024 iterations: %.2f levels on the %.1f %% of bytes that differ (goal < 2), "
                        "RMSE %.2f, largest %d\n",
                        mean, 100.0 * double(differing) / double(std::max<size_t>(1, rested.size())),
                        std::sqrt(squares / double(std::max<size_t>(1, rested.size()))), largest);
            std::fflush(stdout);
            if (!pictures.isEmpty())
                SavePicture(long1024, QString("%1/long-%2.png").arg(pictures).arg(r + 1));
            gRenderThread->NoiseTarget = QRenderThread::DefaultNoiseTarget;
            gRenderThread->IterationBudget = QRenderThread::DefaultIterationBudget;
        }
        QObject::disconnect(hook);
        StopRenderThread();
        delete window;
        QCoreApplication::processEvents();
    }
    std::printf("over %d rounds, median: %.1f core-seconds = %.2f x the yardstick of %.0f core-seconds (goal <= 1), "
                "%.1f s, %.0f iterations",
                rounds, Median(coreSeconds), Median(coreSeconds) / RestYardstick, RestYardstick, Median(wallSeconds),
                Median(restIterations));
    if (!levels.empty())
        std::printf(", %.2f levels against 1024 iterations", Median(levels));
    std::printf("\n");
    return 0;
}
