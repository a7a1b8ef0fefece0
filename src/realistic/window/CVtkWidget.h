// The render view of the path-tracer window: every 40 ms it copies the published frame
// (gFrameBuffer) and shows it as a flat 8-bit RGB image in a VTK render window.
//
// Mouse input moves the path tracer's camera, not the view's (vtkRealisticCameraStyle).
// Keys: "a", "p", "r", "l", "s", "i" aim the camera along a volume axis (SetAxisView); any
// key press restarts the accumulation; while the space bar is held VTK's image interaction
// pans and zooms the picture in the view and the window shows a pointing hand.
#pragma once

#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkRenderer.h>
#include <vtkImageData.h>
#include <vtkImageActor.h>
#include <vtkSmartPointer.h>

#include "vtkRealisticCameraStyle.h"

class vtkCallbackCommand;
#include <vtkInteractorStyleImage.h>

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

    // Re-aims the scene camera along a volume axis: 'A', 'P', 'R', 'L', 'S' or 'I'.
    void SetAxisView(char Axis);
    // The interactor's style: CameraStyle, or ImageStyle while the space bar is held.
    vtkRealisticCameraStyle* GetCameraStyle() const { return CameraStyle; }
    vtkInteractorStyleImage* GetImageStyle() const { return ImageStyle; }

public slots:
    void OnRenderBegin();
    void OnRenderEnd();
    // Copies gFrameBuffer into the shown image and renders it.
    void OnRenderLoopTimer();

protected:
    // Auto-repeated key events (a held key) are dropped: a held space bar would otherwise
    // toggle the style on every repeat and restart the render each time.
    bool event(QEvent* e) override;

private:
    static void OnKeyPress(vtkObject* Caller, unsigned long EventId, void* ClientData, void* CallData);
    static void OnKeyRelease(vtkObject* Caller, unsigned long EventId, void* ClientData, void* CallData);
    // Fits the whole picture into the view (its height, or its width in a narrower view).
    void FitPicture(int Width, int Height);

    QTimer RenderLoopTimer;
    vtkSmartPointer<vtkRenderer> Renderer;
    vtkSmartPointer<vtkImageData> ImageData;
    vtkSmartPointer<vtkImageActor> ImageActor;
    vtkSmartPointer<vtkRealisticCameraStyle> CameraStyle;
    vtkSmartPointer<vtkInteractorStyleImage> ImageStyle;
    vtkSmartPointer<vtkCallbackCommand> KeyPressCallback;
    vtkSmartPointer<vtkCallbackCommand> KeyReleaseCallback;
    int NoFramesShown = 0;
    unsigned long long LastFrameShown = 0;   // gFrameBuffer.NoFramesPublished shown last
    // The view size the picture was last fitted to; the picture is fitted again only when
    // the view or the frame changes size, so a zoom made with the space bar held stays.
    QSize FittedViewSize;
};
