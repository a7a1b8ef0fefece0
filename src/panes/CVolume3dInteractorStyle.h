#pragma once
// CVolume3dInteractorStyle: the everyday style of the 3-D pane. Trackball camera navigation;
// hot keys of the 3-D view (picture, endoscopy steps, projection, centring, parallel scale);
// Alt+left click picks the volume surface and moves the slice cursor there, or starts a
// measurement, arrow or text there, or marks the current landmark, by the current tool; a
// right click (not a drag) selects the scene element under the mouse and opens the 3-D
// context menu. Acts on the current exam controller and reports to its listener.
#include <vtkInteractorStyleTrackballCamera.h>

class CVolume3dInteractorStyle : public vtkInteractorStyleTrackballCamera
{
public:
    static CVolume3dInteractorStyle* New();
    vtkTypeMacro(CVolume3dInteractorStyle, vtkInteractorStyleTrackballCamera);

    void OnChar() override;
    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnKeyPress() override;
    // Picks the volume at the event position and acts there by the current tool.
    virtual void marcarPontoVolume();

    bool botaoPressionado = false;
    bool moveuMouse = false;

protected:
    CVolume3dInteractorStyle() = default;
    ~CVolume3dInteractorStyle() override = default;

private:
    CVolume3dInteractorStyle(const CVolume3dInteractorStyle&) = delete;
    void operator=(const CVolume3dInteractorStyle&) = delete;
};
