#pragma once
// One element's surface shown in several render windows (the 3-D view and the slice views).
//
// A VTK mapper keeps its drawing buffers in the OpenGL context of the window it drew in last:
// drawn in another window it frees them first, making the old window's context current in the
// middle of the new window's frame, and the rest of that frame (the slice picture included)
// goes to the wrong window, so the pane shows black. Each further window therefore gets an
// actor of its own, with a mapper of its own, that follows the element's actor: the same
// property (colour, opacity), visibility, pose, mesh and clipping planes, and a texture of its
// own on the same picture. Moving that actor in its window (the actor-moving style) moves the
// element's actor, and so its other windows. A picture (image actor) gets an image actor of its
// own in the same way, reading the same picture.
#include <vtkSmartPointer.h>

class vtkActor;
class vtkImageActor;

vtkSmartPointer<vtkActor> atorParaOutraJanela(vtkActor* original);
vtkSmartPointer<vtkImageActor> atorParaOutraJanela(vtkImageActor* original);
