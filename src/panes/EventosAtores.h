#pragma once
// EventosAtores: the style of the views while scene elements are moved with the mouse. It
// remaps VTK's actor-manipulation style: a plain left drag moves the picked element, Ctrl
// with the left button rotates it and Alt with the right button scales it; after each
// manipulation every view renders, and after a middle-button move the elements' outlines in
// the slice views are recomputed.
#include <vtkInteractorStyleTrackballActor.h>

class EventosAtores : public vtkInteractorStyleTrackballActor
{
public:
    static EventosAtores* New();
    vtkTypeMacro(EventosAtores, vtkInteractorStyleTrackballActor);

    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;

protected:
    EventosAtores() = default;
    ~EventosAtores() override = default;

private:
    EventosAtores(const EventosAtores&) = delete;
    void operator=(const EventosAtores&) = delete;
};

// Makes the slice views and the 3-D view create the panes' styles (EventosMouse,
// EventosBezier, EventosAtores) and lets the view windows find the study's panoramic views
// manager. Called once at start-up.
void registrarEstilosPaineis();
