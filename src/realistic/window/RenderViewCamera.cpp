#include "RenderViewCamera.h"

#include "QRenderThread.h"

#include <vtkCamera.h>

#include <cmath>

void MarkSceneCamera(unsigned int Flags)
{
    QMutexLocker lock(&gSceneMutex);
    gScene.DirtyFlags.SetFlag(Flags);
}

void AimSceneCameraAlongAxis(char Axis)
{
    QMutexLocker lock(&gSceneMutex);
    CCamera& camera = gScene.Camera;
    const Vec3f c = gScene.BoundingBox.GetCenter();
    camera.Target = c;
    const float d = 6.0f;
    switch (Axis) {
    case 'R': camera.From = c - Vec3f(d, 0.0f, 0.0f); camera.Up = Vec3f(0.0f, 0.0f, -1.0f); break;
    case 'L': camera.From = c + Vec3f(d, 0.0f, 0.0f); camera.Up = Vec3f(0.0f, 0.0f, -1.0f); break;
    case 'A': camera.From = c + Vec3f(0.0f, d, 0.0f); camera.Up = Vec3f(0.0f, 0.0f, -1.0f); break;
    case 'P': camera.From = c - Vec3f(0.0f, d, 0.0f); camera.Up = Vec3f(0.0f, 0.0f, -1.0f); break;
    case 'S': camera.From = c - Vec3f(0.0f, 0.0f, d); camera.Up = Vec3f(0.0f, -1.0f, 0.0f); break;
    case 'I': camera.From = c + Vec3f(0.0f, 0.0f, d); camera.Up = Vec3f(0.0f, -1.0f, 0.0f); break;
    default: break;
    }
    gScene.DirtyFlags.SetFlag(CameraChanged | FilmResized);
    camera.Update();
}

bool ImportViewCamera(vtkCamera* Camera, const double UpperBounds[3])
{
    if (!Camera)
        return false;
    const double scale = Camera->GetParallelScale();
    const auto usable = [](double v) { return std::isfinite(v) && v > 0.0; };
    if (!usable(scale) || !usable(UpperBounds[0]) || !usable(UpperBounds[1]) || !usable(UpperBounds[2]))
        return false;
    double position[3], focal[3], up[3];
    Camera->GetPosition(position);
    Camera->GetFocalPoint(focal);
    Camera->GetViewUp(up);
    const double s = 100.0 / scale;
    Vec3f from, target;
    for (int i = 0; i < 3; ++i) {
        target[i] = float(focal[i] / UpperBounds[i]);
        from[i] = float(2.0 * position[i] / UpperBounds[i] / s);
    }
    QMutexLocker lock(&gSceneMutex);
    gScene.Camera.Target = target;
    gScene.Camera.From = from;
    gScene.Camera.Up = Vec3f(float(up[0]), float(up[1]), float(up[2]));
    gScene.DirtyFlags.SetFlag(CameraChanged | FilmResized);
    gScene.Camera.Update();
    return true;
}
