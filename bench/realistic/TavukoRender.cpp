// tavuko-render: renders a volume file or DICOM folder with the path tracer from the
// built-in presets and writes the display image.
//
//   tavuko-render VOLUME OUT.png [--iterations N] [--size WxH] [--threads T] [--orbit DEG]
//
// Prints ms_per_iteration= and iterations_per_second= lines. With --orbit the camera turns
// by DEG degrees about the volume after every frame, as a drag turns it, so that every
// frame starts a new view.
#include "CScene.h"
#include "QRenderThread.h"
#include "RenderSession.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace
{
int Usage()
{
    std::fprintf(stderr,
                 "usage: tavuko-render VOLUME OUT.png [--iterations N] [--size WxH] [--threads T] [--orbit DEG]\n");
    return 2;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QStringList positional;
    int iterations = 64, width = 800, height = 600, threads = 0;
    float orbit = 0.0f;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == "--iterations" && hasValue) {
            iterations = args[++i].toInt(&ok);
            ok = ok && iterations > 0;
        } else if (a == "--size" && hasValue) {
            const QStringList parts = args[++i].split('x');
            bool okW = false, okH = false;
            if (parts.size() == 2) {
                width = parts[0].toInt(&okW);
                height = parts[1].toInt(&okH);
            }
            ok = okW && okH && width > 0 && height > 0 && width <= 16384 && height <= 16384;
        } else if (a == "--threads" && hasValue) {
            threads = args[++i].toInt(&ok);
            ok = ok && threads >= 0;
        } else if (a == "--orbit" && hasValue) {
            orbit = args[++i].toFloat(&ok);
        } else if (a.startsWith("--")) {
            ok = false;
        } else {
            positional.append(a);
        }
        if (!ok)
            return Usage();
    }
    if (positional.size() != 2)
        return Usage();

    QString error;
    const auto turn = [orbit](int) {
        if (orbit == 0.0f)
            return;
        QMutexLocker lock(&gSceneMutex);
        gScene.Camera.Azimute(0.0f, orbit);
        gScene.DirtyFlags.SetFlag(CameraChanged);
    };
    const RenderSession::Result result =
        RenderSession::Render(positional[0], nullptr, iterations, width, height, threads, &error, turn);
    if (!result.Ok) {
        std::fprintf(stderr, "tavuko-render: %s\n", qPrintable(error));
        return 1;
    }
    if (!RenderSession::SaveFrame(positional[1])) {
        std::fprintf(stderr, "tavuko-render: cannot write %s\n", qPrintable(positional[1]));
        return 1;
    }
    std::printf("iterations=%d\n", result.Iterations);
    std::printf("ms_per_iteration=%.3f\n", result.MsPerIteration);
    std::printf("iterations_per_second=%.3f\n", result.IterationsPerSecond);
    std::printf("cpu_ms_per_iteration=%.3f\n", result.CpuMsPerIteration);
    std::printf("single_scattering_ms=%.3f image_pass_ms=%.3f denoise_ms=%.3f\n", result.SingleScatteringMs,
                result.ImagePassMs, result.DenoiseMs);
    return 0;
}
