// Renders a volume with the path tracer outside the program, for the developer's command
// tavuko-render and the speed benchmark: loads a MetaImage file (through the render
// thread's own volume set-up) or a DICOM folder, applies the built-in presets, points the
// camera at the volume and runs a render thread for a number of progressive iterations,
// timing them.
#pragma once

#include <QString>

#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

class vtkImageData;

class RenderSession
{
public:
    struct Result
    {
        bool Ok = false;
        int Iterations = 0;
        double MsPerIteration = 0.0;
        double IterationsPerSecond = 0.0;
        // Processor time of the whole process per iteration (all threads; on a busy
        // machine it stays what the work costs while the wall-clock time grows).
        double CpuMsPerIteration = 0.0;
        // The render thread's own running means at the last frame: the single-scattering
        // kernel, the image pass (blur, estimate, tone map) and the noise reduction.
        double SingleScatteringMs = 0.0;
        double ImagePassMs = 0.0;
        double DenoiseMs = 0.0;
    };

    // A DICOM folder read into memory; null (with Error set) when the folder holds no
    // readable series. Files are not read here: Render sets them up itself.
    static vtkSmartPointer<vtkImageData> ReadDicomFolder(const QString& Folder, QString* Error);

    // Called on the render thread after each frame has been published in gFrameBuffer,
    // with the number of frames rendered so far (1 for the first).
    using FrameHook = std::function<void(int Frame)>;

    // Renders Iterations frames of Width x Height pixels on Threads cores (0: all) and
    // leaves the last display frame in gFrameBuffer. Volume is a MetaImage file or a DICOM
    // folder; a loaded image may be passed instead to skip reading it again.
    static Result Render(const QString& Volume, vtkImageData* Image, int Iterations, int Width, int Height,
                         int Threads, QString* Error, const FrameHook& OnFrame = FrameHook());

    // Vertical field of view (degrees) of the camera Render aims at the volume.
    static double CameraFieldOfView();

    // A copy of the display frame in gFrameBuffer (3 bytes a pixel, rows packed).
    static std::vector<unsigned char> CopyFrame();

    // Writes gFrameBuffer as a PNG file.
    static bool SaveFrame(const QString& Path);

    // The sample CT's folder (made by tools/make-sample.sh), or an empty text.
    static QString SampleFolder();
};
