// Speed of the path tracer on the CPU device, on the sample CT, in one run:
//  - iterations per second at 640 x 480 and 1280 x 720 on 1, 2, 4 and all cores, and the
//    parallel efficiency (time on one core / (cores x time on those cores)); then the
//    efficiency on all cores in rounds of a one-core run right next to an all-cores run;
//    and the machine's capacity: as many one-core renders as there are cores, run at once
//    as separate processes, with the fastest and slowest of them; and in rounds of such a
//    measurement right next to an all-cores run, the time an iteration takes at their
//    summed rate over the all-cores time (cores may differ in speed, and a lone core may
//    run faster than a busy machine's; this efficiency is what the program's parallel work
//    loses);
//  - with one core kept busy by a spinning thread, the all-cores iteration over the quiet
//    one, in rounds of the two side by side (the ideal is cores / (cores - 1)); the same
//    with half the cores busy (four on eight: the fair share is 1.5), next to the same
//    ratio of VTK's CPU ray caster (below) as its yardstick, and the one over the other;
//  - the frame time of VTK's CPU ray caster (vtkFixedPointVolumeRayCastMapper, all cores)
//    on the same volume, image size, camera and opacity ramp, and the ratio of one
//    path-tracer iteration to it; then the same ratio in rounds of a path-tracer run right
//    next to VTK frames, as a median that a shared machine's changing load moves less;
//  - the noise of the display frame after 64 iterations: its RMSE (8-bit units) against the
//    frame after a long reference run (2048 iterations) of the same accumulation.
// The machine may be shared: every time is the median of several runs.
// Prints a note and succeeds when there is no sample.
//
//   bench_realistic [VOLUME] [--iterations N] [--repeats R] [--reference N] [--no-noise] [--quick]
//                   [--cores N] [--load-only [ROUNDS]]
// --quick measures 640 x 480 only, without VTK and noise (for comparing builds).
// --cores N takes N as all cores (by default the processors the process may run on).
// --load-only measures only the half-busy ratios of the path tracer and of VTK at 640 x 480,
// in ROUNDS rounds (default 6).
#include "CpuDevice.h"
#include "CpuThreadPool.h"
#include "RenderSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QStringList>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <memory>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0.0;
    std::sort(Values.begin(), Values.end());
    const size_t n = Values.size();
    return n % 2 ? Values[n / 2] : 0.5 * (Values[n / 2 - 1] + Values[n / 2]);
}

// Median milliseconds of one frame of VTK's CPU ray caster at Width x Height on Threads
// threads. The volume, opacity ramp and colour are those of the path tracer's default
// appearance (opacity 0 up to 300, rising to 1 at 4800, grey 160/160/164, shaded, linear
// interpolation); the camera is the one RenderSession gives the path tracer: looking along
// +y at the centre of the volume, z up, the same vertical field of view and distance.
// After one warm-up frame the camera turns by a tiny angle between frames, so every frame
// is really cast.
double VtkFixedPointFrameMs(vtkImageData* Image, int Width, int Height, int Threads, int Frames)
{
    vtkSmartPointer<vtkFixedPointVolumeRayCastMapper> mapper = vtkSmartPointer<vtkFixedPointVolumeRayCastMapper>::New();
    mapper->SetInputData(Image);
    mapper->SetNumberOfThreads(Threads);
    // Full-resolution frames (no interactive sample-distance or image-size adjustment).
    mapper->AutoAdjustSampleDistancesOff();
    mapper->LockSampleDistanceToInputSpacingOff();
    mapper->SetImageSampleDistance(1.0);
    vtkSmartPointer<vtkPiecewiseFunction> opacity = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacity->AddPoint(-1500.0, 0.0);
    opacity->AddPoint(300.0, 0.0);
    opacity->AddPoint(4800.0, 1.0);
    opacity->AddPoint(7500.0, 1.0);
    vtkSmartPointer<vtkColorTransferFunction> color = vtkSmartPointer<vtkColorTransferFunction>::New();
    color->AddRGBPoint(-1500.0, 160 / 255.0, 160 / 255.0, 164 / 255.0);
    color->AddRGBPoint(7500.0, 160 / 255.0, 160 / 255.0, 164 / 255.0);
    vtkSmartPointer<vtkVolumeProperty> property = vtkSmartPointer<vtkVolumeProperty>::New();
    property->SetScalarOpacity(opacity);
    property->SetColor(color);
    property->ShadeOn();
    property->SetInterpolationTypeToLinear();
    vtkSmartPointer<vtkVolume> volume = vtkSmartPointer<vtkVolume>::New();
    volume->SetMapper(mapper);
    volume->SetProperty(property);

    vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    renderer->AddVolume(volume);
    vtkSmartPointer<vtkRenderWindow> window = vtkSmartPointer<vtkRenderWindow>::New();
    window->SetOffScreenRendering(1);
    window->SetSize(Width, Height);
    window->AddRenderer(renderer);

    // The path tracer's camera, in the volume's physical coordinates.
    double bounds[6];
    Image->GetBounds(bounds);
    const double centre[3] = { 0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
                               0.5 * (bounds[4] + bounds[5]) };
    const double size[3] = { bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4] };
    const double radius = 0.5 * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
    const double fieldOfView = RenderSession::CameraFieldOfView();
    const double distance = 1.05 * radius / std::tan(0.5 * fieldOfView * M_PI / 180.0);
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(centre);
    camera->SetPosition(centre[0], centre[1] - distance, centre[2]);
    camera->SetViewUp(0.0, 0.0, 1.0);
    camera->SetViewAngle(fieldOfView);
    renderer->ResetCameraClippingRange();
    window->Render();

    std::vector<double> times;
    for (int i = 0; i < Frames; ++i) {
        camera->Azimuth(i % 2 ? -0.1 : 0.1);
        renderer->ResetCameraClippingRange();
        const Clock::time_point start = Clock::now();
        window->Render();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(times);
}

// Median milliseconds per iteration over Repeats runs (wall clock, and processor time in
// CpuMs); 0 when a run failed.
double PathTracerMs(const QString& Volume, vtkImageData* Image, int Iterations, int Width, int Height, int Threads,
                    int Repeats, double& CpuMs)
{
    std::vector<double> times, cpu;
    for (int r = 0; r < Repeats; ++r) {
        QString error;
        const RenderSession::Result result =
            RenderSession::Render(Volume, Image, Iterations, Width, Height, Threads, &error);
        if (!result.Ok) {
            std::printf("note: %dx%d on %d thread(s) failed: %s\n", Width, Height, Threads, qPrintable(error));
            return 0.0;
        }
        times.push_back(result.MsPerIteration);
        cpu.push_back(result.CpuMsPerIteration);
    }
    CpuMs = Median(cpu);
    return Median(times);
}

// Ratios A / B measured in Rounds rounds of the two measurements right next to each other
// (which of the two goes first alternates, so neither always runs on a machine the other
// has just worked hard), sorted; rounds where either failed (0) are left out. A shared
// machine's load changes from one minute to the next, and moves such pairs less than it
// moves measurements made apart.
template <class A, class B> std::vector<double> PairedRatios(const int Rounds, A&& MeasureA, B&& MeasureB)
{
    std::vector<double> ratios;
    for (int r = 0; r < Rounds; ++r) {
        double a = 0.0, b = 0.0;
        if (r % 2 == 0) {
            a = MeasureA();
            b = MeasureB();
        } else {
            b = MeasureB();
            a = MeasureA();
        }
        if (a > 0.0 && b > 0.0)
            ratios.push_back(a / b);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios;
}

void PrintPaired(const char* Name, const int Width, const int Height, const int Cores,
                 const std::vector<double>& Ratios)
{
    std::printf("%s_%dx%d_threads_%d: median=%.2f min=%.2f max=%.2f rounds=%d\n", Name, Width, Height, Cores,
                Median(Ratios), Ratios.empty() ? 0.0 : Ratios.front(), Ratios.empty() ? 0.0 : Ratios.back(),
                int(Ratios.size()));
    std::fflush(stdout);
}

// A thread that keeps one core busy while it lives, as another program's work would.
class BusyCore
{
public:
    BusyCore()
        : Thread([this] {
              volatile unsigned long long n = 0;
              while (!Stop.load(std::memory_order_relaxed))
                  n = n + 1;
          })
    {
    }
    ~BusyCore()
    {
        Stop = true;
        Thread.join();
    }

private:
    std::atomic<bool> Stop{ false };
    std::thread Thread;
};

// Frames of each render in the busy-core measurement: enough for several of the system's
// time slices.
const int BusyCoreFrames = 40;

// Frames of VTK's ray caster in each run of the busy-core measurement.
const int BusyCoreVtkFrames = 15;

// Measure() with Busy cores kept busy by spinning threads.
template <class F> double WithBusyCores(const int Busy, F&& Measure)
{
    std::vector<std::unique_ptr<BusyCore>> spinners;
    for (int i = 0; i < Busy; ++i)
        spinners.push_back(std::make_unique<BusyCore>());
    return Measure();
}

// Frames of each render in the capacity measurement.
const int CapacityFrames = 60;

// Child mode of the capacity measurement: a one-core render of Iterations frames at
// Width x Height, printing the wall-clock time (ms since the epoch) of each frame.
int OneCoreChild(const QString& Volume, const int Width, const int Height, const int Iterations)
{
    std::vector<qint64> stamps;
    QString error;
    const RenderSession::Result result = RenderSession::Render(
        Volume, nullptr, Iterations, Width, Height, 1, &error,
        [&](int) { stamps.push_back(QDateTime::currentMSecsSinceEpoch()); });
    if (!result.Ok) {
        std::printf("note: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("frames=");
    for (size_t i = 0; i < stamps.size(); ++i)
        std::printf(i ? ",%lld" : "%lld", (long long)stamps[i]);
    std::printf("\n");
    return 0;
}

// Milliseconds per iteration at the summed rate of Cores one-core renders run at once as
// child processes, counted over the time all of them were rendering; 0 when that failed.
// Fastest and Slowest get the milliseconds per iteration of the fastest and slowest child
// over that time (the cores of a virtual machine need not be equally fast).
double CapacityMs(const QString& Volume, const int Width, const int Height, const int Cores, double* Fastest = nullptr,
                  double* Slowest = nullptr)
{
    std::vector<QProcess*> children;
    for (int i = 0; i < Cores; ++i) {
        QProcess* child = new QProcess;
        child->start(QCoreApplication::applicationFilePath(),
                     { "--one-core-child", QString("%1x%2").arg(Width).arg(Height), Volume });
        children.push_back(child);
    }
    std::vector<std::vector<double>> stamps;
    for (QProcess* child : children) {
        child->waitForFinished(600000);
        for (const QString& line : QString::fromUtf8(child->readAllStandardOutput()).split('\n')) {
            if (!line.startsWith("frames="))
                continue;
            std::vector<double> frames;
            for (const QString& value : line.mid(7).split(',', Qt::SkipEmptyParts))
                frames.push_back(value.toDouble());
            if (frames.size() >= 2)
                stamps.push_back(frames);
        }
        delete child;
    }
    if (int(stamps.size()) != Cores)
        return 0.0;
    double from = 0.0, to = 1e300;
    for (const std::vector<double>& frames : stamps) {
        from = std::max(from, frames.front());
        to = std::min(to, frames.back());
    }
    double rate = 0.0, fastest = 1e300, slowest = 0.0;
    for (const std::vector<double>& frames : stamps) {
        std::vector<double> inside;
        for (const double t : frames)
            if (t >= from && t <= to)
                inside.push_back(t);
        if (inside.size() < 3)
            return 0.0; // the renders hardly overlapped
        const double ms = (inside.back() - inside.front()) / double(inside.size() - 1);
        rate += 1.0 / ms;
        fastest = std::min(fastest, ms);
        slowest = std::max(slowest, ms);
    }
    if (Fastest)
        *Fastest = fastest;
    if (Slowest)
        *Slowest = slowest;
    return rate > 0.0 ? 1.0 / rate : 0.0;
}

// RMSE of two frames of equal size, in 8-bit units over all channels.
double Rmse(const std::vector<unsigned char>& A, const std::vector<unsigned char>& B)
{
    if (A.empty() || A.size() != B.size())
        return -1.0;
    double sum = 0.0;
    for (size_t i = 0; i < A.size(); ++i) {
        const double d = double(A[i]) - double(B[i]);
        sum += d * d;
    }
    return std::sqrt(sum / double(A.size()));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString volume;
    int iterations = 8, repeats = 3, reference = 2048;
    bool noise = true, quick = false, loadOnly = false;
    int cores = CpuThreadPool::HardwareThreads(), loadRounds = 6;
    if (args.size() == 4 && args[1] == "--one-core-child") {
        const QStringList size = args[2].split('x');
        return size.size() == 2 ? OneCoreChild(args[3], size[0].toInt(), size[1].toInt(), CapacityFrames) : 1;
    }
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--iterations" && i + 1 < args.size())
            iterations = qMax(2, args[++i].toInt());
        else if (args[i] == "--repeats" && i + 1 < args.size())
            repeats = qMax(1, args[++i].toInt());
        else if (args[i] == "--reference" && i + 1 < args.size())
            reference = qMax(65, args[++i].toInt());
        else if (args[i] == "--no-noise")
            noise = false;
        else if (args[i] == "--quick")
            quick = true;
        else if (args[i] == "--cores" && i + 1 < args.size())
            cores = qMax(1, args[++i].toInt());
        else if (args[i] == "--load-only") {
            loadOnly = true;
            if (i + 1 < args.size() && args[i + 1].toInt() > 0)
                loadRounds = args[++i].toInt();
        }
        else
            volume = args[i];
    }
    if (volume.isEmpty())
        volume = RenderSession::SampleFolder();
    if (volume.isEmpty()) {
        std::printf("note: no sample CT; make it with tools/make-sample.sh <build>/tools/tavuko-make-sample "
                    "or pass a volume file or DICOM folder\n");
        return 0;
    }

    QString error;
    vtkSmartPointer<vtkImageData> image = RenderSession::ReadDicomFolder(volume, &error);
    if (!image) {
        std::printf("note: %s\n", qPrintable(error));
        return 0;
    }
    int dims[3];
    image->GetDimensions(dims);
    std::printf("volume=%s (%d x %d x %d voxels)\n", qPrintable(volume), dims[0], dims[1], dims[2]);
    std::printf("cores=%d iterations_per_run=%d runs_per_figure=%d (times are medians over the runs)\n", cores,
                iterations, repeats);

    // Half of the cores busy with another program's work (spinning threads started here):
    // an all-cores iteration with them over one without, in Rounds rounds of the two side by
    // side. The scheduler shares the cores out by thread, so the fair share is
    // (cores + busy) / cores of the quiet time (1.5). Next to it, with a display, the same
    // ratio of VTK's ray caster frames on all cores, the yardstick, and the one over the other.
    const auto halfBusy = [&](const int Width, const int Height, const int Rounds, const bool Yardstick) {
        const int busy = cores / 2;
        const auto pathTracer = [&] {
            double cpuMs = 0.0;
            return PathTracerMs(volume, image, BusyCoreFrames, Width, Height, cores, 1, cpuMs);
        };
        std::printf("load: %d of %d cores busy (spinning threads), fair_share=%.2f, rounds=%d, sides alternating\n",
                    busy, cores, double(cores + busy) / double(cores), Rounds);
        const std::vector<double> tracer =
            PairedRatios(Rounds, [&] { return WithBusyCores(busy, pathTracer); }, pathTracer);
        PrintPaired("half_busy_cores_over_quiet_iteration", Width, Height, cores, tracer);
        if (!Yardstick)
            return;
        const auto vtk = [&] { return VtkFixedPointFrameMs(image, Width, Height, cores, BusyCoreVtkFrames); };
        const std::vector<double> yardstick =
            PairedRatios(Rounds, [&] { return WithBusyCores(busy, vtk); }, vtk);
        PrintPaired("vtk_fixed_point_raycast_half_busy_cores_over_quiet_frame", Width, Height, cores, yardstick);
        if (!tracer.empty() && !yardstick.empty())
            std::printf("half_busy_cores_path_tracer_over_yardstick_%dx%d: %.2f (medians)\n", Width, Height,
                        Median(tracer) / Median(yardstick));
        std::fflush(stdout);
    };
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (loadOnly) {
        if (!display)
            std::printf("note: no X display (run under xvfb-run): VTK's yardstick skipped\n");
        halfBusy(640, 480, loadRounds, display);
        return 0;
    }

    std::vector<int> threadCounts = { 1, 2, 4 };
    threadCounts.erase(std::remove_if(threadCounts.begin(), threadCounts.end(), [&](int n) { return n >= cores; }),
                       threadCounts.end());
    threadCounts.push_back(cores);

    struct Size
    {
        int Width, Height;
    };
    const Size sizes[] = { { 640, 480 }, { 1280, 720 } };
    double allCoresMs[2] = { 0.0, 0.0 };
    const int noSizes = quick ? 1 : 2;
    for (int s = 0; s < noSizes; ++s) {
        const Size& size = sizes[s];
        double oneMs = 0.0;
        for (const int threads : threadCounts) {
            double cpuMs = 0.0;
            const double ms =
                PathTracerMs(volume, image, iterations, size.Width, size.Height, threads, repeats, cpuMs);
            if (ms <= 0.0)
                return 1;
            if (threads == 1)
                oneMs = ms;
            if (threads == cores)
                allCoresMs[s] = ms;
            std::printf("path_tracer_%dx%d_threads_%d: iterations_per_second=%.2f ms_per_iteration=%.2f "
                        "parallel_efficiency=%.2f cpu_ms_per_iteration=%.2f\n",
                        size.Width, size.Height, threads, 1000.0 / ms, ms, oneMs / (threads * ms), cpuMs);
            std::fflush(stdout);
        }
    }
    // Rounds of a one-core run next to an all-cores run: one core's time over cores times
    // the all-cores time.
    for (int s = 0; s < noSizes && cores > 1; ++s) {
        const auto run = [&](const int Threads, const int Frames) {
            double cpuMs = 0.0;
            return PathTracerMs(volume, image, Frames, sizes[s].Width, sizes[s].Height, Threads, 1, cpuMs);
        };
        PrintPaired("paired_parallel_efficiency", sizes[s].Width, sizes[s].Height, cores,
                    PairedRatios(6, [&] { return run(1, iterations); },
                                 [&] { return double(cores) * run(cores, iterations); }));
        // One core busy with another program's work (a spinning thread started here): an
        // all-cores iteration with it, over one without it, in rounds. With the cores equal
        // the ideal is cores / (cores - 1); a launch that waited for its slowest thread would
        // pay the other program's time slices.
        PrintPaired("one_busy_core_over_quiet_iteration", sizes[s].Width, sizes[s].Height, cores,
                    PairedRatios(6, [&] {
                        BusyCore spinner;
                        return run(cores, BusyCoreFrames);
                    },
                                 [&] { return run(cores, BusyCoreFrames); }));
        std::printf("one_busy_core_ideal=%.2f\n", double(cores) / double(cores - 1));
        // Half of the cores busy (four on eight).
        if (cores >= 4)
            halfBusy(sizes[s].Width, sizes[s].Height, 6, !quick && display);
        // Rounds of the machine's capacity next to an all-cores run: what the program's
        // parallel work loses, whichever cores a lone run lands on.
        std::vector<double> capacities, fastest, slowest;
        const auto capacity = [&] {
            double fast = 0.0, slow = 0.0;
            const double ms = CapacityMs(volume, sizes[s].Width, sizes[s].Height, cores, &fast, &slow);
            if (ms > 0.0) {
                capacities.push_back(ms);
                fastest.push_back(fast);
                slowest.push_back(slow);
            }
            return ms;
        };
        // The all-cores run renders as many frames as each one-core child.
        const std::vector<double> efficiencies =
            PairedRatios(3, capacity, [&] { return run(cores, CapacityFrames); });
        std::printf("machine_capacity_%dx%d_processes_%d: ms_per_iteration=%.2f one_core_fastest_ms=%.2f "
                    "one_core_slowest_ms=%.2f (medians over the rounds)\n",
                    sizes[s].Width, sizes[s].Height, cores, Median(capacities), Median(fastest), Median(slowest));
        PrintPaired("paired_efficiency_against_capacity", sizes[s].Width, sizes[s].Height, cores, efficiencies);
    }
    CpuDevice::Instance().SetThreadCount(0);
    if (quick)
        return 0;

    if (!display) {
        std::printf("note: no X display (run under xvfb-run): VTK ray-cast comparison skipped\n");
    } else {
        for (int s = 0; s < 2; ++s) {
            const double vtkMs = VtkFixedPointFrameMs(image, sizes[s].Width, sizes[s].Height, cores, 9);
            std::printf("vtk_fixed_point_raycast_%dx%d_threads_%d: ms_per_frame=%.2f "
                        "path_tracer_ms_per_iteration=%.2f iteration_over_frame=%.2f\n",
                        sizes[s].Width, sizes[s].Height, cores, vtkMs, allCoresMs[s], allCoresMs[s] / vtkMs);
            std::fflush(stdout);
        }
        // The same ratio in rounds, each a path-tracer run right next to VTK frames.
        for (int s = 0; s < 2; ++s) {
            const auto pathTracer = [&] {
                double cpuMs = 0.0;
                return PathTracerMs(volume, image, iterations, sizes[s].Width, sizes[s].Height, cores, 1, cpuMs);
            };
            const auto vtk = [&] { return VtkFixedPointFrameMs(image, sizes[s].Width, sizes[s].Height, cores, 9); };
            PrintPaired("paired_iteration_over_frame", sizes[s].Width, sizes[s].Height, cores,
                        PairedRatios(6, pathTracer, vtk));
        }
        CpuDevice::Instance().SetThreadCount(0);
    }

    if (noise) {
        // One accumulation: the frame after 64 iterations against the frame after the
        // reference run.
        const int early = 64;
        std::vector<unsigned char> earlyFrame;
        const RenderSession::Result result = RenderSession::Render(
            volume, image, reference, 640, 480, cores, &error, [&](int Frame) {
                if (Frame == early)
                    earlyFrame = RenderSession::CopyFrame();
            });
        if (!result.Ok) {
            std::printf("note: reference run failed: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("noise_640x480: rmse_after_%d_iterations=%.3f (8-bit units, against %d iterations)\n", early,
                    Rmse(earlyFrame, RenderSession::CopyFrame()), reference);
    }
    return 0;
}
