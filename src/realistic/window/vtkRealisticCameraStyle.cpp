/*
 * Turns mouse events of the VTK window into changes of the path tracer's scene camera. Press and
 * Release keep the active button and a reference position; OnMouseMove applies the distance since
 * that position and then moves it along, so a drag is a sum of small steps. Orbit, pan and zoom
 * write gScene.Camera under gSceneMutex, while the lens values go through gCamera. Each change
 * raises CameraChanged.
 */
#include "vtkRealisticCameraStyle.h"

#include "QCamera.h"
#include "QRenderThread.h"
#include "RenderViewCamera.h"

#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>

// Bits of the button being dragged: 1 left, 2 middle, 4 right, 0 none. It is a global, so all
// instances of the style share it.
int gButtonState = 0;

vtkStandardNewMacro(vtkRealisticCameraStyle);

void vtkRealisticCameraStyle::CurrentPosition(int Pos[2]) const
{
    // Without an interactor the position is 0, 0.
    const int* p = Interactor ? Interactor->GetEventPosition() : nullptr;
    Pos[0] = p ? p[0] : 0;
    Pos[1] = p ? p[1] : 0;
}

void vtkRealisticCameraStyle::Press(int Button)
{
    // Assigned, not combined: the button pressed last takes over the drag. Pressing right while
    // left is held gives 4.
    gButtonState = Button;
    CurrentPosition(OldPos);
}

void vtkRealisticCameraStyle::Release(int Button)
{
    // Clears only its own bit. After left then right were pressed the state is 4, and releasing
    // left leaves the right drag running.
    gButtonState &= ~Button;
    CurrentPosition(OldPos);
}

void vtkRealisticCameraStyle::OnLeftButtonDown()
{
    vtkInteractorStyleUser::OnLeftButtonDown();
    Press(1);
}

void vtkRealisticCameraStyle::OnMiddleButtonDown()
{
    vtkInteractorStyleUser::OnMiddleButtonDown();
    Press(2);
}

void vtkRealisticCameraStyle::OnRightButtonDown()
{
    vtkInteractorStyleUser::OnRightButtonDown();
    Press(4);
}

void vtkRealisticCameraStyle::OnLeftButtonUp()
{
    vtkInteractorStyleUser::OnLeftButtonUp();
    Release(1);
}

void vtkRealisticCameraStyle::OnMiddleButtonUp()
{
    vtkInteractorStyleUser::OnMiddleButtonUp();
    Release(2);
}

void vtkRealisticCameraStyle::OnRightButtonUp()
{
    vtkInteractorStyleUser::OnRightButtonUp();
    Release(4);
}

namespace
{
// A lens or projection value moved by a drag: never below 0.
float NotNegative(float Value)
{
    // A NaN also ends up as 0, because its comparison is false.
    return Value > 0.0f ? Value : 0.0f;
}
}

void vtkRealisticCameraStyle::OnMouseMove()
{
    vtkInteractorStyleUser::OnMouseMove();
    CurrentPosition(NewPos);
    // VTK counts y from the bottom of the window, so dy is positive for an upward drag.
    const float dx = float(NewPos[0] - OldPos[0]);
    const float dy = float(NewPos[1] - OldPos[1]);

    if (gButtonState & 1) {
        // Shift and Ctrl together move the focal distance, Shift alone the aperture and Ctrl alone
        // the field of view, which takes dy with the opposite sign.
        const bool shift = GetShiftKey() != 0, ctrl = GetCtrlKey() != 0;
        if (shift || ctrl) {
            // The preset setters are called without the scene lock: their change signal
            // makes the render thread's update slot take it.
            float focalDistance, apertureSize, fieldOfView;
            {
                // The inner block releases the lock before the setters run. Starting from the
                // scene's current values makes each step add to the last one applied there.
                QMutexLocker lock(&gSceneMutex);
                focalDistance = gScene.Camera.Focus.FocalDistance;
                apertureSize = gScene.Camera.Aperture.Size;
                fieldOfView = gScene.Camera.FieldOfView;
            }
            if (shift && ctrl)
                gCamera.GetFocus().SetFocalDistance(NotNegative(focalDistance + FocalDistanceStep * dy));
            else if (shift)
                gCamera.GetAperture().SetSize(NotNegative(apertureSize + ApertureStep * dy));
            else
                gCamera.GetProjection().SetFieldOfView(NotNegative(fieldOfView - FieldOfViewStep * dy));
        } else {
            QMutexLocker lock(&gSceneMutex);
            gScene.Camera.Azimute(0.6f * OrbitSpeed * dy, OrbitSpeed * dx);
        }
        // Makes this position the start of the next step; otherwise the whole distance since the
        // press would be applied again on every move.
        CurrentPosition(OldPos);
        MarkSceneCamera(CameraChanged);
    } else if (gButtonState & 2) {
        {
            QMutexLocker lock(&gSceneMutex);
            gScene.Camera.Pan(PanSpeed * dy, -PanSpeed * dx);
        }
        // The locked block above has to end before MarkSceneCamera, which locks gSceneMutex
        // itself.
        CurrentPosition(OldPos);
        MarkSceneCamera(CameraChanged);
    } else if (gButtonState & 4) {
        {
            QMutexLocker lock(&gSceneMutex);
            // The zoom depends on vertical movement alone; dx is ignored.
            gScene.Camera.Zoom(-dy / RightDragDivisor, DragZoomAmount);
        }
        CurrentPosition(OldPos);
        MarkSceneCamera(CameraChanged);
    }
}

void vtkRealisticCameraStyle::OnMouseWheelBackward()
{
    vtkInteractorStyleUser::OnMouseWheelBackward();
    QMutexLocker lock(&gSceneMutex);
    gScene.Camera.Zoom(WheelZoomDirection, WheelZoomAmount);
    // Set directly, not through MarkSceneCamera, because the lock is already held here.
    gScene.DirtyFlags.SetFlag(CameraChanged);
}

void vtkRealisticCameraStyle::OnMouseWheelForward()
{
    vtkInteractorStyleUser::OnMouseWheelForward();
    QMutexLocker lock(&gSceneMutex);
    // The opposite sign to OnMouseWheelBackward with the same amount. No button state is involved,
    // so the wheel also works during a drag.
    gScene.Camera.Zoom(-WheelZoomDirection, WheelZoomAmount);
    gScene.DirtyFlags.SetFlag(CameraChanged);
}
