// The render view of the path-tracer window: every 40 ms it copies the published frame
// (gFrameBuffer) and shows it as a flat 8-bit RGB image in a VTK render window.
#pragma once

#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkRenderer.h>
#include <vtkImageData.h>
#include <vtkImageActor.h>
#include <vtkSmartPointer.h>

class vtkImageActor;
class vtkImageData;
class vtkRenderer;

class CVtkWidget : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit CVtkWidget(QWidget* pParent = nullptr);
    ~CVtkWidget() override;
    // The image shown: the last copied frame, rows bottom-up as VTK keeps them.
    vtkImageData* GetImage() const { return ImageData; }
    vtkRenderer* GetRenderer() const { return Renderer; }
    // The number of frames copied from the frame buffer so far.
    int FramesShown() const { return NoFramesShown; }

public slots:
    void OnRenderBegin();
    void OnRenderEnd();
    // Copies gFrameBuffer into the shown image and renders it.
    void OnRenderLoopTimer();

private:
    QTimer RenderLoopTimer;
    vtkSmartPointer<vtkRenderer> Renderer;
    vtkSmartPointer<vtkImageData> ImageData;
    vtkSmartPointer<vtkImageActor> ImageActor;
    int NoFramesShown = 0;
};
