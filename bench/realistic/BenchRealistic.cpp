// Speed of the path tracer on the CPU device, on the sample CT: iterations per second at
// 640 x 480 and at 1920 x 1080, the speed-up from one thread to all cores, and the time of
// one iteration against one frame of VTK's GPU ray-cast volume mapper (offscreen window)
// on the same volume and image size. Prints a note and succeeds when there is no sample.
//
//   bench_realistic [VOLUME] [--iterations N]
#include "CpuDevice.h"
#include "RenderSession.h"

#include <QCoreApplication>
#include <QStringList>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <chrono>
#include <cstdio>

namespace
{
using Clock = std::chrono::steady_clock;

// Mean milliseconds of one frame of the GPU ray-cast mapper at Width x Height, after one
// warm-up frame that uploads the volume; the camera turns a little between frames so each
// one is really drawn.
double GpuRayCastFrameMs(vtkImageData* Image, int Width, int Height, int Frames)
{
    vtkSmartPointer<vtkGPUVolumeRayCastMapper> mapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
    mapper->SetInputData(Image);
    vtkSmartPointer<vtkPiecewiseFunction> opacity = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacity->AddPoint(-1500.0, 0.0);
    opacity->AddPoint(300.0, 0.0);
    opacity->AddPoint(4800.0, 1.0);
    vtkSmartPointer<vtkColorTransferFunction> color = vtkSmartPointer<vtkColorTransferFunction>::New();
    color->AddRGBPoint(-1500.0, 0.63, 0.63, 0.64);
    color->AddRGBPoint(7500.0, 0.63, 0.63, 0.64);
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
    renderer->ResetCamera();
    window->Render();

    const Clock::time_point start = Clock::now();
    for (int i = 0; i < Frames; ++i) {
        renderer->GetActiveCamera()->Azimuth(1.0);
        window->Render();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / Frames;
}

bool Measure(const QString& Volume, vtkImageData* Image, int Iterations, int Width, int Height, int Threads,
             RenderSession::Result& Result)
{
    QString error;
    Result = RenderSession::Render(Volume, Image, Iterations, Width, Height, Threads, &error);
    if (!Result.Ok)
        std::printf("note: %dx%d on %d thread(s) failed: %s\n", Width, Height, Threads, qPrintable(error));
    return Result.Ok;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString volume;
    int iterations = 8;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--iterations" && i + 1 < args.size())
            iterations = qMax(2, args[++i].toInt());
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
    const int cores = CpuDevice::Instance().GetThreadCount();
    std::printf("volume=%s (%d x %d x %d voxels)\n", qPrintable(volume), dims[0], dims[1], dims[2]);
    std::printf("cores=%d iterations_per_run=%d\n", cores, iterations);

    struct Size
    {
        int Width, Height;
    };
    const Size sizes[] = {{640, 480}, {1920, 1080}};
    double pathTracerMs[2] = {0.0, 0.0};
    for (int s = 0; s < 2; ++s) {
        RenderSession::Result result;
        if (!Measure(volume, image, iterations, sizes[s].Width, sizes[s].Height, 0, result))
            return 1;
        pathTracerMs[s] = result.MsPerIteration;
        std::printf("path_tracer_%dx%d: iterations_per_second=%.3f ms_per_iteration=%.2f\n", sizes[s].Width,
                    sizes[s].Height, result.IterationsPerSecond, result.MsPerIteration);
    }

    RenderSession::Result single;
    if (!Measure(volume, image, qMax(2, iterations / 2), 640, 480, 1, single))
        return 1;
    std::printf("path_tracer_640x480_1_thread: iterations_per_second=%.3f\n", single.IterationsPerSecond);
    std::printf("speedup_1_to_%d_threads=%.2f\n", cores, single.MsPerIteration / pathTracerMs[0]);

    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("note: no X display (run under xvfb-run): GPU ray-cast comparison skipped\n");
        return 0;
    }
    for (int s = 0; s < 2; ++s) {
        const double gpuMs = GpuRayCastFrameMs(image, sizes[s].Width, sizes[s].Height, 10);
        std::printf("vtk_gpu_raycast_%dx%d: ms_per_frame=%.2f path_tracer_ms_per_iteration=%.2f ratio=%.2f\n",
                    sizes[s].Width, sizes[s].Height, gpuMs, pathTracerMs[s], pathTracerMs[s] / gpuMs);
    }
    return 0;
}
