/*
 * Runs the path tracer without a window, times it, and reads or copies the pictures around such a
 * run. Render works on the program's globals: it replaces gRenderThread and the preset objects,
 * aims the camera in gScene, then blocks until the thread ends, so two renders must not overlap.
 * Progress comes back through gStatus signals handled on the render thread itself, and the frame
 * handler also ends the run. The last frame stays in gFrameBuffer, from where CopyFrame and
 * SaveFrame take it under its mutex.
 */
#include "RenderSession.h"

#include "CScene.h"
#include "CStatus.h"
#include "CpuDevice.h"
#include "QCamera.h"
#include "QFrameBuffer.h"
#include "QLighting.h"
#include "QRenderThread.h"
#include "QTransferFunction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <vtkImageData.h>

#include <gdcmDirectory.h>
#include <gdcmIPPSorter.h>
#include <gdcmImageReader.h>
#include <gdcmScanner.h>
#include <gdcmTrace.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <ctime>

namespace
{
using Clock = std::chrono::steady_clock;

// Processor time used by the process so far, in milliseconds.
double ProcessCpuMs()
{
    // The clock adds up all threads, so eight busy cores advance it by about 8 ms per millisecond
    // of wall-clock time. A reading of 2 s and 500000000 ns gives 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

// Built-in presets, as the panels apply them before anything is rendered.
void ApplyDefaultPresets(int Width, int Height)
{
    gTransferFunction = QTransferFunction::Default();
    gLighting = QLighting::Default();
    gCamera = QCamera::Default();
    // The film size has to follow the assignment above, which replaces the whole camera, film
    // included.
    gCamera.GetFilm().SetWidth(Width);
    gCamera.GetFilm().SetHeight(Height);
}

// A front view of the whole volume: looking along +y at the box centre, z up, far enough
// for the bounding sphere to fill the field of view.
void AimSceneCamera()
{
    QMutexLocker lock(&gSceneMutex);
    CCamera& camera = gScene.Camera;
    const Vec3f centre = gScene.BoundingBox.GetCenter();
    const float radius = gScene.BoundingBox.GetEquivalentRadius();
    // Dividing by 57.29578 turns degrees into radians.
    const float halfAngle = 0.5f * camera.FieldOfView / 57.29578f;
    // At the depth of the centre the view reaches distance * tan(halfAngle) up and down, which is
    // 1.05 times the radius. With a field of view of 90 degrees and a radius of 100, the distance
    // is 105.
    const float distance = 1.05f * radius / std::tan(halfAngle);
    camera.Target = centre;
    camera.From = centre + Vec3f(0.0f, -distance, 0.0f);
    camera.Up = Vec3f(0.0f, 0.0f, 1.0f);
    camera.Focus.Type = 1;
    camera.Focus.FocalDistance = distance;
    camera.Update();
    // Set under the same lock as the camera fields, so whoever takes the mutex next sees the flag
    // and the new view together.
    gScene.DirtyFlags.SetFlag(CameraChanged);
}
}

// Any failure returns null, even when earlier slices were already decoded, so a caller never gets
// a partly filled volume. Error may be null and is written only on failure.
vtkSmartPointer<vtkImageData> RenderSession::ReadDicomFolder(const QString& Folder, QString* Error)
{
    // Slices sorted along the slice normal by their positions, which also give the slice
    // spacing; stored values are turned into Hounsfield units with the rescale of each file.
    const auto fail = [&](const QString& Text) {
        if (Error)
            *Error = Text;
        return vtkSmartPointer<vtkImageData>();
    };
    gdcm::Trace::WarningOff();
    gdcm::Directory directory;
    // The false keeps the search out of subfolders.
    directory.Load(QFile::encodeName(Folder).constData(), false);
    if (directory.GetFilenames().empty())
        return fail("no files in " + Folder);
    std::vector<std::string> files;
    double zSpacing = 0.0;
    gdcm::IPPSorter sorter;
    // Both settings must be made before Sort, which works out the spacing as it orders the files.
    sorter.SetComputeZSpacing(true);
    sorter.SetZSpacingTolerance(1e-3);
    if (sorter.Sort(directory.GetFilenames()) && !sorter.GetFilenames().empty()) {
        files = sorter.GetFilenames();
        zSpacing = sorter.GetZSpacing();
    } else {
        // Positions that do not tell the slices apart: instance numbers give the order,
        // slice locations (or the slice thickness) the spacing.
        const gdcm::Tag instance(0x0020, 0x0013), location(0x0020, 0x1041), thickness(0x0018, 0x0050);
        gdcm::Scanner scanner;
        scanner.AddTag(instance);
        scanner.AddTag(location);
        scanner.AddTag(thickness);
        if (!scanner.Scan(directory.GetFilenames()))
            return fail("no readable DICOM series in " + Folder);
        // A missing tag or unreadable text counts as 0. Files without an instance number therefore
        // sort ahead of those with positive ones, and missing locations lead to a spacing of 0,
        // which the thickness then replaces.
        const auto number = [&](const std::string& File, const gdcm::Tag& Tag) {
            const char* value = scanner.GetValue(File.c_str(), Tag);
            return value ? QString::fromLatin1(value).trimmed().toDouble() : 0.0;
        };
        // Files the scanner did not accept as DICOM have no key and are left out here, so stray
        // files in the folder do no harm on this path.
        for (const std::string& file : directory.GetFilenames())
            if (scanner.IsKey(file.c_str()))
                files.push_back(file);
        if (files.empty())
            return fail("no DICOM files in " + Folder);
        // A stable sort keeps files with equal instance numbers in directory order.
        std::stable_sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
            return number(a, instance) < number(b, instance);
        });
        // Only the first two slices are measured, and the order may run either way: locations of
        // -10 and -12.5 give 2.5.
        if (files.size() > 1)
            zSpacing = std::fabs(number(files[1], location) - number(files[0], location));
        if (zSpacing <= 0.0)
            zSpacing = number(files[0], thickness);
    }

    vtkSmartPointer<vtkImageData> volume;
    int columns = 0, rows = 0;
    for (size_t z = 0; z < files.size(); ++z) {
        gdcm::ImageReader reader;
        reader.SetFileName(files[z].c_str());
        if (!reader.Read())
            return fail(QString("cannot read ") + QString::fromStdString(files[z]));
        const gdcm::Image& slice = reader.GetImage();
        const gdcm::PixelFormat format = slice.GetPixelFormat();
        // The copy loop below reads exactly two bytes per pixel, so every other layout is refused
        // here.
        if (slice.GetNumberOfDimensions() < 2 || format.GetSamplesPerPixel() != 1 || format.GetBitsAllocated() != 16)
            return fail("only 16-bit grey DICOM slices are read: " + QString::fromStdString(files[z]));
        // The first slice fixes the size and the in-plane spacing and allocates the full depth;
        // later slices are written straight into their own layer and must match its size.
        if (!volume) {
            columns = int(slice.GetDimension(0));
            rows = int(slice.GetDimension(1));
            volume = vtkSmartPointer<vtkImageData>::New();
            volume->SetDimensions(columns, rows, int(files.size()));
            const double* spacing = slice.GetSpacing();
            // A spacing that is still unknown becomes 1, since 0 would flatten the volume.
            volume->SetSpacing(spacing[0], spacing[1], zSpacing > 0.0 ? zSpacing : 1.0);
            volume->AllocateScalars(VTK_SHORT, 1);
        } else if (int(slice.GetDimension(0)) != columns || int(slice.GetDimension(1)) != rows) {
            return fail("slices of different sizes in " + Folder);
        }
        std::vector<char> buffer(slice.GetBufferLength());
        // The size is checked before decoding because the loop reads columns * rows * 2 bytes,
        // 524288 for 512 x 512. A longer buffer passes, and only its beginning is used.
        if (buffer.size() < size_t(columns) * rows * 2 || !slice.GetBuffer(buffer.data()))
            return fail("cannot decode " + QString::fromStdString(files[z]));
        const double slope = slice.GetSlope(), intercept = slice.GetIntercept();
        const bool isSigned = format.GetPixelRepresentation() == 1;
        short* target = static_cast<short*>(volume->GetScalarPointer(0, 0, int(z)));
        for (int i = 0; i < columns * rows; ++i) {
            quint16 raw;
            // Copied bytewise because a char buffer promises no alignment for 16-bit reads.
            std::memcpy(&raw, buffer.data() + 2 * i, 2);
            const double value = (isSigned ? double(qint16(raw)) : double(raw)) * slope + intercept;
            // Clamped before the cast, as converting an out-of-range double to short is undefined.
            // An unsigned 65535 with slope 1 and intercept -1024 gives 64511 and is stored as
            // 32767; fractions are cut off towards zero.
            target[i] = short(std::max(-32768.0, std::min(32767.0, value)));
        }
    }
    return volume;
}

RenderSession::Result RenderSession::Render(const QString& Volume, vtkImageData* Image, int Iterations, int Width,
                                            int Height, int Threads, QString* Error, const FrameHook& OnFrame)
{
    Result result;
    CpuDevice::Instance().SetThreadCount(Threads);
    StopRenderThread();

    // A passed image takes precedence over the path, and the smart pointer holds a reference to it
    // for the whole run.
    vtkSmartPointer<vtkImageData> image = Image;
    const bool folder = QFileInfo(Volume).isDir();
    if (!image && folder) {
        image = ReadDicomFolder(Volume, Error);
        if (!image)
            return result;
    }

    // The thread is set up and given its presets before it starts, so every iteration
    // counted belongs to one accumulation.
    QRenderThread* thread = new QRenderThread(image ? QString("FileName") : Volume);
    // From here on, each way out of the method goes through StopRenderThread.
    gRenderThread = thread;
    thread->IterationBudget = 0;   // the caller counts the iterations
    const bool loaded = image ? thread->SetVolumeData(image) : thread->LoadVolumeFile(Volume);
    if (!loaded) {
        if (Error)
            *Error = "the volume could not be set up: " + Volume;
        StopRenderThread();
        return result;
    }
    ApplyDefaultPresets(Width, Height);
    thread->OnUpdateTransferFunction();
    thread->OnUpdateLighting();
    thread->OnUpdateCamera();
    // Comes last because it needs the volume's bounding box and the field of view in the scene. It
    // changes only gScene.Camera; gCamera keeps the preset view.
    AimSceneCamera();

    std::atomic<int> frames{0};
    std::atomic<bool> ended{false};
    // These plain variables are written on the render thread and read here only after wait() has
    // returned, so they need no lock.
    Clock::time_point begin, first, last;
    double cpuFirst = 0.0, cpuLast = 0.0;
    // The connections must be direct: this thread sits in wait() and runs no event loop, so queued
    // handlers would neither take the times nor set Abort.
    const QMetaObject::Connection onBegin =
        QObject::connect(&gStatus, &CStatus::RenderBegin, &gStatus, [&] { begin = Clock::now(); }, Qt::DirectConnection);
    const QMetaObject::Connection onFrame = QObject::connect(
        &gStatus, &CStatus::PostRenderFrame, &gStatus,
        [&] {
            const int n = ++frames;
            // The times are taken before OnFrame runs, so a slow hook lengthens the interval to
            // the next frame and raises the average, except after the last frame.
            last = Clock::now();
            cpuLast = ProcessCpuMs();
            if (n == 1) {
                first = last;
                cpuFirst = cpuLast;
            }
            if (OnFrame)
                OnFrame(n);
            // With Iterations at 0 or below, the run still stops only after its first frame.
            if (n >= Iterations)
                thread->Abort = true;
        },
        Qt::DirectConnection);
    const QMetaObject::Connection onEnd =
        QObject::connect(&gStatus, &CStatus::RenderEnd, &gStatus, [&] { ended = true; }, Qt::DirectConnection);
    std::atomic<double> kernelMs{0.0}, imageMs{0.0}, denoiseMs{0.0};
    const QMetaObject::Connection onStatistic = QObject::connect(
        &gStatus, &CStatus::StatisticChanged, &gStatus,
        [&](const QString& Group, const QString& Name, const QString& Value) {
            // Each new value overwrites the one before, which leaves the figures reported last.
            if (Group != "Timings")
                return;
            if (Name == "Render Image")
                kernelMs = Value.toDouble();
            else if (Name == "Blur Estimate")
                imageMs = Value.toDouble();
            else if (Name == "De-noise Image")
                denoiseMs = Value.toDouble();
        },
        Qt::DirectConnection);

    thread->start();
    thread->wait();
    // The handlers refer to local variables, so they are removed before the method can return.
    QObject::disconnect(onBegin);
    QObject::disconnect(onFrame);
    QObject::disconnect(onEnd);
    QObject::disconnect(onStatistic);
    QCoreApplication::processEvents();

    result.Iterations = frames;
    if (frames < Iterations) {
        if (Error)
            *Error = QString("rendering ended after %1 of %2 iterations").arg(int(frames)).arg(Iterations);
        StopRenderThread();
        return result;
    }
    // N frames span N - 1 intervals, which keeps the start-up before the first frame out of the
    // average: 11 frames with 1000 ms between first and last give 100 ms. A single frame is timed
    // from RenderBegin instead, and its processor time is reported as 0.
    const double ms = frames > 1 ? std::chrono::duration<double, std::milli>(last - first).count() / (frames - 1)
                                 : std::chrono::duration<double, std::milli>(last - begin).count();
    result.Ok = true;
    result.MsPerIteration = ms;
    result.IterationsPerSecond = ms > 0.0 ? 1000.0 / ms : 0.0;
    result.CpuMsPerIteration = frames > 1 ? (cpuLast - cpuFirst) / (frames - 1) : 0.0;
    result.SingleScatteringMs = kernelMs;
    result.ImagePassMs = imageMs;
    result.DenoiseMs = denoiseMs;
    StopRenderThread();
    return result;
}

double RenderSession::CameraFieldOfView()
{
    // Read from the default preset, so it needs no earlier Render and ignores changes made to
    // gCamera.
    return QCamera::Default().GetProjection().GetFieldOfView();
}

std::vector<unsigned char> RenderSession::CopyFrame()
{
    // The lock covers both the test and the copy, so the buffer cannot be replaced in between.
    // Without a frame the result is empty.
    QMutexLocker lock(&gFrameBuffer.Mutex);
    if (!gFrameBuffer.Pixels || gFrameBuffer.NoPixels <= 0)
        return {};
    return std::vector<unsigned char>(gFrameBuffer.Pixels, gFrameBuffer.Pixels + size_t(gFrameBuffer.NoPixels) * 3);
}

bool RenderSession::SaveFrame(const QString& Path)
{
    QMutexLocker lock(&gFrameBuffer.Mutex);
    if (!gFrameBuffer.Pixels || gFrameBuffer.NoPixels <= 0)
        return false;
    // QImage only wraps the buffer here. The row length is given because QImage otherwise expects
    // rows padded to 4 bytes: 101 pixels take 303 bytes, not 304.
    QImage image(gFrameBuffer.Pixels, gFrameBuffer.Width, gFrameBuffer.Height, gFrameBuffer.Width * 3,
                 QImage::Format_RGB888);
    return image.copy().save(Path, "PNG");
}

QString RenderSession::SampleFolder()
{
    QString base = qEnvironmentVariable("TAVUKO_BASE");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tavuko";
    const QString folder = base + "/samples/Cranium";
    // The presence of one known slice stands for the whole sample; without it callers get an empty
    // text to test for.
    return QFileInfo::exists(folder + "/IM0108.dcm") ? folder : QString();
}
