// Changes of the path tracer's scene camera made from the window rather than the panels:
// the axis views of the render view and the window's view buttons, and the import of the
// main 3-D view's VTK camera. Each one writes gScene under gSceneMutex and raises the dirty
// bits that restart the progressive render.
#pragma once

#include "CScene.h"

class vtkCamera;

// Sets Flags (bits of CScene::DirtyFlags) under the scene lock.
void MarkSceneCamera(unsigned int Flags);

// Aims the scene camera at the centre of the volume box from 6 box lengths along an axis:
// 'R' from -x, 'L' from +x, 'A' from +y, 'P' from -y (up vector -z for these four), 'S' from
// -z, 'I' from +z (up vector -y). Another letter only re-centres the target. Sets
// CameraChanged and FilmResized and rebuilds the camera frame.
void AimSceneCameraAlongAxis(char Axis);

// Frames the whole volume box, centred: the eye looks at the box's centre along Direction
// (scene units), Up giving the film's up side, from the nearest distance at which every
// corner of the box lies inside the film (field of view and film shape of the scene
// camera), plus 8 %. Sets CameraChanged. False, leaving the scene alone, for a null
// direction or an empty box.
bool FrameSceneVolume(const Vec3f& Direction, const Vec3f& Up);

// FrameSceneVolume seen from the side the main 3-D view of the open study shows (its
// direction of projection and view-up), from the front (-y, up -z) without a study.
bool FrameSceneVolumeFromMainView();

// Copies a VTK camera of the main 3-D view into the scene camera. Scene units are the
// volume's upper bounds (Bx, By, Bz): target = focal point / B, eye = position / B x parallel
// scale / 50, up vector unchanged. Returns false and leaves the scene alone when a bound or
// the parallel scale is not positive (no volume set up yet), which would divide by zero.
bool ImportViewCamera(vtkCamera* Camera, const double UpperBounds[3]);
