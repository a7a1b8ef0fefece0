// Renders a volume with the path tracer outside the program, for the developer's command
// tavuko-render and the speed benchmark: loads a MetaImage file (through the render
// thread's own volume set-up) or a DICOM folder, applies the built-in presets, points the
// camera at the volume and runs a render thread for a number of progressive iterations,
// timing them.
#pragma once

#include <QString>

#include <vtkSmartPointer.h>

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
    };

    // A DICOM folder read into memory; null (with Error set) when the folder holds no
    // readable series. Files are not read here: Render sets them up itself.
    static vtkSmartPointer<vtkImageData> ReadDicomFolder(const QString& Folder, QString* Error);

    // Renders Iterations frames of Width x Height pixels on Threads cores (0: all) and
    // leaves the last display frame in gFrameBuffer. Volume is a MetaImage file or a DICOM
    // folder; a loaded image may be passed instead to skip reading it again.
    static Result Render(const QString& Volume, vtkImageData* Image, int Iterations, int Width, int Height,
                         int Threads, QString* Error);

    // Writes gFrameBuffer as a PNG file.
    static bool SaveFrame(const QString& Path);

    // The sample CT's folder (made by tools/make-sample.sh), or an empty text.
    static QString SampleFolder();
};
