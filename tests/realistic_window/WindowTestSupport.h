// Shared pieces of the path-tracer window tests: volumes, a study folder on disk, waiting
// with the event loop running, and a private preset folder for every test.
#pragma once

#include "CMainWindow.h"
#include "CParametros.h"
#include "QRenderThread.h"
#include "RealisticServices.h"
#include "CScene.h"
#include "realistic/RenderWaiting.h"
#include "QCamera.h"
#include "QLighting.h"
#include "QPresetFile.h"
#include "QTransferFunction.h"
#include "CStatus.h"
#include "support/LimiteTravamento.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <functional>
#include <vtkImageData.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

inline vtkSmartPointer<vtkImageData> SphereVolume(int Size)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetExtent(0, Size - 1, 0, Size - 1, 0, Size - 1);
    image->SetSpacing(1, 1, 1);
    image->AllocateScalars(VTK_SHORT, 1);
    const float c = 0.5f * float(Size - 1);
    for (int z = 0; z < Size; ++z)
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                const float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
                *static_cast<short*>(image->GetScalarPointer(x, y, z)) = short(r < 0.35f * Size ? 3000 : -1000);
            }
    return image;
}

// A study project folder: "paciente.cef" and a "Volume.dvux" MetaImage of a sphere.
inline QString MakeStudyFolder(const QString& Folder, bool WithProject = true)
{
    QDir().mkpath(Folder);
    if (WithProject) {
        QFile project(Folder + "/paciente.cef");
        project.open(QIODevice::WriteOnly);
        project.write("cef");
    }
    vtkNew<vtkMetaImageWriter> writer;
    writer->SetInputData(SphereVolume(16));
    writer->SetCompression(false);
    const QString header = Folder + "/Volume.mhd";
    writer->SetFileName(QFile::encodeName(header).constData());
    writer->SetRAWFileName(QFile::encodeName(Folder + "/Volume.raw").constData());
    writer->Write();
    QFile::rename(header, Folder + "/Volume.dvux");
    return Folder + "/Volume.dvux";
}

// One stored preset of each kind, so that the panels do not offer the preset download.
inline void WritePresetFiles()
{
    QDir().mkpath(RealisticServices::PresetFolder());
    QTransferFunction appearance(QTransferFunction::Default());
    appearance.SetName("Stored");
    QPresetFile::Write<QTransferFunction>("Appearance", QPresetFile::DefaultPath("Appearance"), "Filters -",
                                          QList<QTransferFunction*>{&appearance});
    QLighting lighting(QLighting::Default());
    lighting.SetName("Stored");
    QPresetFile::Write<QLighting>("Lighting", QPresetFile::DefaultPath("Lighting"), "Lights - ",
                                  QList<QLighting*>{&lighting});
    QCamera camera(QCamera::Default());
    camera.SetName("Stored");
    QPresetFile::Write<QCamera>("Camera", QPresetFile::DefaultPath("Camera"), "Camera", QList<QCamera*>{&camera});
}

// Moves the scene camera back along -z so the whole unit box is in view.
inline void LookAtTheVolume()
{
    QMutexLocker lock(&gSceneMutex);
    gScene.Camera.From = Vec3f(0.5f, 0.5f, -2.0f);
    gScene.Camera.Target = Vec3f(0.5f, 0.5f, 0.5f);
    gScene.Camera.Up = Vec3f(0.0f, 1.0f, 0.0f);
    gScene.DirtyFlags.SetFlag(CameraChanged);
}

// The X server of a test run is shared with other test programs, whose windows take the
// keyboard focus now and then. The path-tracer window rests while another application is in
// front, so the tests that wait for it to render keep it in front as its user would: a focus
// taken by another program is given back to the shown path-tracer window within this one
// (Qt's own activation, which another program cannot take), when the focus leaves and, since
// a deactivation can follow without a further focus change, on a short watch as well. A test
// about the rest behind other windows turns the watch off (KeepInFrontWatch() = false).
inline bool& KeepInFrontWatch()
{
    static bool on = true;
    return on;
}

inline void KeepThePathTracerWindowInFront()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* Focus) {
        if (!Focus && gMainWindow && gMainWindow->isVisible() && !gMainWindow->isMinimized())
            QApplication::setActiveWindow(gMainWindow);
    });
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, qApp, [] {
        if (KeepInFrontWatch() && gMainWindow && gMainWindow->isVisible() && !gMainWindow->isMinimized()
            && !QApplication::activeModalWidget() && QApplication::activeWindow() != gMainWindow->window())
            QApplication::setActiveWindow(gMainWindow->window());
    });
    watch->start(200);
}

// The render thread's frames begun and ended so far, counted on its own thread from the first
// call on (a fixture's set-up, before anything renders).
struct RenderFrameCounts {
    std::atomic<int> Begun{0};
    std::atomic<int> Ended{0};
};
inline RenderFrameCounts& CountRenderFrames()
{
    static RenderFrameCounts counts;
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(&gStatus, &CStatus::PreRenderFrame, [] { ++counts.Begun; });
        QObject::connect(&gStatus, &CStatus::PostRenderFrame, [] { ++counts.Ended; });
    }
    return counts;
}

// Once the render loop has been told to rest (paused, hidden, converged), waits until the
// frame under way when it was told has ended: no frame runs then, and none starts while the
// loop rests, so the scene's bits and the published frame stay as they are. False when the
// frame never ends.
inline bool FrameUnderWayEnded(int TimeoutMs = LIMITE_TRAVAMENTO_MS)
{
    const RenderFrameCounts& counts = CountRenderFrames();
    return WaitFor([&] { return counts.Ended.load() >= counts.Begun.load(); }, TimeoutMs);
}
