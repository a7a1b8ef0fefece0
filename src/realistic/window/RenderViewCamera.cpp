/*
 * Writes eye, target and up vector straight into gScene.Camera, then calls Update on the camera to
 * rebuild what it derives from them. The vectors, the update and the dirty bits belong to one
 * locked section, so another holder of gSceneMutex does not meet a half-changed camera.
 * FrameSceneVolumeFromMainView and ImportViewCamera read the VTK camera before the lock is taken.
 */
#include "RenderViewCamera.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CVolume3d.h"
#include "QCamera.h"
#include "QRenderThread.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

// Takes the lock itself, so the mouse style calls it after its own locked block has closed.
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
    // The up vector must not be parallel to the view: the four side views can use -z, but 'S' and
    // 'I' look along z and take -y instead.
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

// Works in two passes: a provisional eye at unit distance gives the camera's axes, then the box
// corners measured on those axes give the real distance.
bool FrameSceneVolume(const Vec3f& Direction, const Vec3f& Up)
{
    QMutexLocker lock(&gSceneMutex);
    CCamera& camera = gScene.Camera;
    const CBoundingBox& box = gScene.BoundingBox;
    const Vec3f extent = box.GetExtent();
    const auto finite = [](const Vec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // The comparisons are written as negated "greater than" tests so that a NaN is rejected along
    // with zero and negative values.
    if (!finite(Direction) || !finite(Up) || !(Direction.Length() > 0.0f) || !(extent.x > 0.0f) ||
        !(extent.y > 0.0f) || !(extent.z > 0.0f))
        return false;
    const Vec3f c = box.GetCenter();
    const Vec3f n = Normalize(Direction);
    // An up vector along the view has no side: take the axis least along the view.
    Vec3f up = Up;
    // n has unit length, so the ratio tested is the sine of the angle between both vectors. A null
    // up vector fails too, as 0 > 0 is false, and is replaced.
    if (!(up.Cross(n).Length() > 1e-3f * up.Length()))
        up = std::fabs(n.z) < 0.9f ? Vec3f(0.0f, 0.0f, -1.0f) : Vec3f(0.0f, -1.0f, 0.0f);
    camera.Target = c;
    camera.From = c - n;
    camera.Up = up;
    camera.Update();
    // The nearest eye from which every corner of the box lies inside the film's window
    // (half-widths ScreenXMax and ScreenYMax at unit distance), with a margin. The film and
    // the field of view are the camera panel's: the scene takes them at its next update.
    CFilm film = camera.Film;
    // The panel's size and field of view go into a local copy of the film, leaving the scene's own
    // film unchanged. A size of 0 keeps the resolution copied from the scene.
    const int w = gCamera.GetFilm().GetWidth(), h = gCamera.GetFilm().GetHeight();
    if (w > 0 && h > 0)
        film.Resolution.Set(Vec2i(w, h));
    float unused = 0.0f;
    film.Update(gCamera.GetProjection().GetFieldOfView(), unused);
    const float tx = film.ScreenXMax, ty = film.ScreenYMax;
    // Both half-widths are divisors in the loop below.
    if (!(tx > 0.0f) || !(ty > 0.0f))
        return false;
    float distance = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter pick the signs: corner 5, binary 101, is +x, -y, +z. The
        // corners are relative to the box centre.
        const Vec3f q(corner & 1 ? 0.5f * extent.x : -0.5f * extent.x, corner & 2 ? 0.5f * extent.y : -0.5f * extent.y,
                      corner & 4 ? 0.5f * extent.z : -0.5f * extent.z);
        const float along = q.Dot(camera.N);
        // A corner fits when its sideways offset is at most tx * (distance + along), solved here
        // for distance. An offset of 0.5 with tx = 0.5 and along = -0.5 needs 1.5, which the
        // margin below turns into 1.62. Half the box diagonal is the lower limit, keeping the eye
        // outside the box.
        distance = std::max({distance, std::fabs(q.Dot(camera.U)) / tx - along, std::fabs(q.Dot(camera.V)) / ty - along,
                             0.5f * extent.Length()});
    }
    camera.From = c - camera.N * (1.08f * distance);
    camera.Update();
    gScene.DirtyFlags.SetFlag(CameraChanged);
    return true;
}

bool FrameSceneVolumeFromMainView()
{
    // Seen from the side the main 3-D view shows, when a study is open; else from the front.
    Vec3f direction(0.0f, -1.0f, 0.0f), up(0.0f, 0.0f, -1.0f);
    CControleExame* exame = CParametros::getInstancia()->controleExame;
    if (exame && exame->volume3d && exame->volume3d->renderer) {
        // VTK creates a camera when the renderer has none, so the pointer needs no test.
        vtkCamera* camera = exame->volume3d->renderer->GetActiveCamera();
        double d[3], u[3];
        camera->GetDirectionOfProjection(d);
        camera->GetViewUp(u);
        direction = Vec3f(float(d[0]), float(d[1]), float(d[2]));
        up = Vec3f(float(u[0]), float(u[1]), float(u[2]));
    }
    return FrameSceneVolume(direction, up);
}

bool ImportViewCamera(vtkCamera* Camera, const double UpperBounds[3])
{
    if (!Camera)
        return false;
    const double scale = Camera->GetParallelScale();
    // Infinity and NaN are refused as well, since they would spread into every camera vector.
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
        // Dividing by s = 100 / scale brings in the zoom of a parallel projection, which does not
        // depend on the eye's distance. Position 300 with a bound of 200 gives 3.0 at scale 100
        // and 1.5 at scale 50.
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
