// The render view's interactor style: mouse drags and wheel turns move the path tracer's
// own camera (the Camera of gScene), not the VTK camera of the view, and set the
// CameraChanged bit so that the progressive render starts again.
//
//   left drag             orbit about the target (0.6 degree per pixel up/down, 1 across)
//   Shift + left drag     lens aperture size, 0.001 per pixel (never below 0)
//   Ctrl + left drag      field of view, 0.5 degree per pixel, upwards narrows it
//   Shift + Ctrl + left   focal distance, 0.001 per pixel
//   middle drag           pan eye and target together
//   right drag            dolly: upwards closer, downwards away, 2 % per move event
//   wheel                 dolly by 10 % a notch (forward closer, backward away)
//
// Aperture, field of view and focal distance go through the camera preset (gCamera), whose
// change the render thread copies into the scene. Positions are VTK display coordinates
// (origin bottom-left, y upwards).
#pragma once

#include <vtkInteractorStyleUser.h>

// Mouse buttons held in the render view: 1 left, 2 middle, 4 right. A new press replaces
// the state of a button still held, so only one drag is active at a time.
extern int gButtonState;

class vtkRealisticCameraStyle : public vtkInteractorStyleUser
{
public:
    static vtkRealisticCameraStyle* New();
    vtkTypeMacro(vtkRealisticCameraStyle, vtkInteractorStyleUser);

    static constexpr float OrbitSpeed = 1.0f;
    static constexpr float PanSpeed = 1.0f;
    static constexpr float WheelZoomDirection = 200.0f;
    static constexpr float ApertureStep = 0.001f;
    static constexpr float FocalDistanceStep = 0.001f;
    static constexpr float FieldOfViewStep = 0.5f;
    static constexpr float RightDragDivisor = 550.0f;
    static constexpr float DragZoomAmount = 0.02f;
    static constexpr float WheelZoomAmount = 0.1f;

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    // Keys are the render view's (axis views, space for the picture); VTK's own key
    // meanings ('r' resets the view camera, '3' turns stereo on, 'p' picks ...) would act on
    // the picture at the same time, so characters do nothing here.
    void OnChar() override {}

    // The mouse position at the previous button or move event, and at the current one.
    int OldPos[2] = {0, 0};
    int NewPos[2] = {0, 0};

protected:
    vtkRealisticCameraStyle() = default;
    ~vtkRealisticCameraStyle() override = default;

private:
    vtkRealisticCameraStyle(const vtkRealisticCameraStyle&) = delete;
    void operator=(const vtkRealisticCameraStyle&) = delete;

    void Press(int Button);
    void Release(int Button);
    void CurrentPosition(int Pos[2]) const;
};
