/*
 * Shows the path tracer's frames as a flat picture. The RenderBegin and RenderEnd signals of
 * gStatus start and stop a timer; a tick copies gFrameBuffer under its mutex, turns the rows over
 * into ImageData and draws it through ImageActor. The VTK camera here only frames that picture,
 * while the axis keys act on the scene camera through AimSceneCameraAlongAxis. Key events pass the
 * Qt filter in event() first, then reach the two static VTK callbacks. The publish count and the
 * fitted view size decide whether a tick has work to do.
 */
#include "CVtkWidget.h"

#include "CMainWindow.h"
#include "CStatus.h"
#include "QFrameBuffer.h"
#include "RenderViewCamera.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkInteractorStyleImage.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <QKeyEvent>

#include <cstring>
#include <vector>

CVtkWidget::CVtkWidget(QWidget* pParent) : QVTKOpenGLNativeWidget(pParent)
{
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    // Must come before GetInteractor() below: the widget gives the window its interactor when it
    // takes the window over.
    setRenderWindow(window);
    Renderer = vtkSmartPointer<vtkRenderer>::New();
    Renderer->SetBackground(0, 0, 0);
    window->AddRenderer(Renderer);
    ImageData = vtkSmartPointer<vtkImageData>::New();
    ImageActor = vtkSmartPointer<vtkImageActor>::New();
    ImageActor->GetMapper()->SetInputData(ImageData);
    ImageActor->InterpolateOff();
    Renderer->AddActor(ImageActor);
    // Hidden until the first frame is copied, because ImageData has no pixels yet.
    ImageActor->VisibilityOff();

    RenderLoopTimer.setInterval(40);
    connect(&RenderLoopTimer, &QTimer::timeout, this, &CVtkWidget::OnRenderLoopTimer);
    connect(&gStatus, &CStatus::RenderBegin, this, &CVtkWidget::OnRenderBegin);
    connect(&gStatus, &CStatus::RenderEnd, this, &CVtkWidget::OnRenderEnd);

    KeyPressCallback = vtkSmartPointer<vtkCallbackCommand>::New();
    KeyPressCallback->SetCallback(&CVtkWidget::OnKeyPress);
    // The callbacks are static and get the widget back from this bare pointer, so the destructor
    // has to remove both observers.
    KeyPressCallback->SetClientData(this);
    KeyReleaseCallback = vtkSmartPointer<vtkCallbackCommand>::New();
    KeyReleaseCallback->SetCallback(&CVtkWidget::OnKeyRelease);
    KeyReleaseCallback->SetClientData(this);
    CameraStyle = vtkSmartPointer<vtkRealisticCameraStyle>::New();
    ImageStyle = vtkSmartPointer<vtkInteractorStyleImage>::New();
    vtkRenderWindowInteractor* interactor = window->GetInteractor();
    interactor->SetInteractorStyle(CameraStyle);
    interactor->AddObserver(vtkCommand::KeyPressEvent, KeyPressCallback);
    interactor->AddObserver(vtkCommand::KeyReleaseEvent, KeyReleaseCallback);
}

CVtkWidget::~CVtkWidget()
{
    if (vtkRenderWindowInteractor* interactor = renderWindow()->GetInteractor()) {
        interactor->RemoveObserver(KeyPressCallback);
        interactor->RemoveObserver(KeyReleaseCallback);
    }
}

bool CVtkWidget::event(QEvent* e)
{
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
        // Accepting and returning true ends the event here: neither the VTK base class nor the
        // parent widget gets it.
        e->accept();
        return true;
    }
    return QVTKOpenGLNativeWidget::event(e);
}

void CVtkWidget::OnKeyPress(vtkObject* Caller, unsigned long, void* ClientData, void*)
{
    auto* view = static_cast<CVtkWidget*>(ClientData);
    auto* interactor = vtkRenderWindowInteractor::SafeDownCast(Caller);
    const char* sym = interactor ? interactor->GetKeySym() : nullptr;
    // A null interactor leaves the key empty, so the space branch can use the interactor without
    // another check.
    const QByteArray key(sym ? sym : "");
    if (key == "space") {
        // A drag of the camera style does not outlive the switch: its button release goes
        // to the image style.
        gButtonState = 0;
        interactor->SetInteractorStyle(view->ImageStyle);
        if (gMainWindow)
            gMainWindow->setCursor(Qt::PointingHandCursor);
    } else if (key.size() == 1 && QByteArray("aprlsi").contains(key[0])) {
        // Shifts the letter to upper case for SetAxisView: 'p' is 112, and 112 - 97 + 65 = 80,
        // which is 'P'.
        view->SetAxisView(char(key[0] - 'a' + 'A'));
    }
    MarkSceneCamera(CameraChanged);
}

void CVtkWidget::OnKeyRelease(vtkObject* Caller, unsigned long, void* ClientData, void*)
{
    auto* view = static_cast<CVtkWidget*>(ClientData);
    auto* interactor = vtkRenderWindowInteractor::SafeDownCast(Caller);
    const char* sym = interactor ? interactor->GetKeySym() : nullptr;
    // Releasing some other key while the space bar is down keeps the image style. A non-null sym
    // also implies a non-null interactor.
    if (!sym || QByteArray(sym) != "space")
        return;
    interactor->SetInteractorStyle(view->CameraStyle);
    if (gMainWindow)
        gMainWindow->setCursor(Qt::ArrowCursor);
}

void CVtkWidget::SetAxisView(char Axis)
{
    AimSceneCameraAlongAxis(Axis);
}

void CVtkWidget::OnRenderBegin()
{
    RenderLoopTimer.start();
}

void CVtkWidget::OnRenderEnd()
{
    // ImageData and the counters are left alone, so the last picture stays in view.
    RenderLoopTimer.stop();
}

void CVtkWidget::OnRenderLoopTimer()
{
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    {
        // The lock covers only the checks and the copy; flipping and drawing work on the local
        // pixels, so the publisher never waits for VTK.
        QMutexLocker lock(&gFrameBuffer.Mutex);
        if (!gFrameBuffer.Pixels || gFrameBuffer.Width <= 0 || gFrameBuffer.Height <= 0)
            return;
        // Nothing new (the render has converged, is paused or hidden) and the view as it
        // was: the picture shown stays, and the processor rests.
        if (gFrameBuffer.NoFramesPublished == LastFrameShown && FittedViewSize == size() && NoFramesShown > 0)
            return;
        // Read under the same lock as the pixels, so the number belongs to the picture copied.
        LastFrameShown = gFrameBuffer.NoFramesPublished;
        width = gFrameBuffer.Width;
        height = gFrameBuffer.Height;
        // Three bytes a pixel, multiplied as size_t so that a large frame does not overflow int:
        // 800 x 600 gives 1,440,000 bytes.
        pixels.assign(gFrameBuffer.Pixels, gFrameBuffer.Pixels + size_t(width) * height * 3);
    }
    int* dims = ImageData->GetDimensions();
    const bool resized = dims[0] != width || dims[1] != height || !ImageData->GetScalarPointer();
    if (resized) {
        ImageData->SetDimensions(width, height, 1);
        ImageData->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    }
    // The frame's first row is the top of the picture; VTK's first row is the bottom.
    auto* target = static_cast<unsigned char*>(ImageData->GetScalarPointer());
    const size_t row = size_t(width) * 3;
    // With a height of 600, source row 0 lands in row 599 and source row 599 in row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(target + size_t(height - 1 - y) * row, pixels.data() + size_t(y) * row, row);
    // The memcpy goes past VTK's change tracking; without this call the mapper would go on showing
    // the old pixels.
    ImageData->Modified();
    ImageActor->VisibilityOn();
    if (resized) {
        // Looking straight at the image's centre.
        vtkCamera* camera = Renderer->GetActiveCamera();
        // Pixel centres lie at 0 to width - 1, so a picture 640 wide is centred at 319.5, not 320.
        const double cx = 0.5 * (width - 1), cy = 0.5 * (height - 1);
        camera->ParallelProjectionOn();
        camera->SetFocalPoint(cx, cy, 0);
        camera->SetPosition(cx, cy, 1000);
        camera->SetViewUp(0, 1, 0);
        Renderer->ResetCameraClippingRange();
    }
    if (resized || FittedViewSize != size())
        FitPicture(width, height);
    // Above zero it allows the early return; before the first copy, LastFrameShown's initial 0
    // could equal a publish count of 0.
    ++NoFramesShown;
    renderWindow()->Render();
    update();
}

void CVtkWidget::FitPicture(int Width, int Height)
{
    FittedViewSize = size();
    // At least 1, so that a view without width cannot cause a division by zero.
    const double viewWidth = qMax(1, this->width()), viewHeight = qMax(1, this->height());
    // The parallel scale is half the visible height in picture units, and the larger candidate
    // shows the whole picture. For 800 x 600 in a 400 x 400 view they are 300 and 400; 400 makes
    // 800 units visible each way, so the width just fits.
    Renderer->GetActiveCamera()->SetParallelScale(qMax(0.5 * Height, 0.5 * Width * viewHeight / viewWidth));
}
