/*
 * Moves the camera by changing From, Target and Up, from which Update derives the view frame N, U,
 * V and the film window. Rotations, Pan and Zoom leave the frame stale until the caller runs
 * Update; SetViewMode runs it itself when it accepts the mode.
 */
#include "CCamera.h"

void CCamera::Update()
{
    // Up need not be perpendicular to the view direction, as V is rebuilt from N and U, but it
    // must not be parallel to it, or the cross product has no direction.
    N = Normalize(Target - From);
    U = Normalize(Up.Cross(N));
    V = Normalize(N.Cross(U));
    float unused = 0.0f;
    Film.Update(FieldOfView, unused);
    Aperture.Update(0.0f);
    Film.Update(FieldOfView, unused);
}

void CCamera::Rotate(const float& a, const float& b, const Vec3f& WorldAxis)
{
    Vec3f d = From - Target;
    // Taken once, before anything turns, so that the eye offset and Up rotate about the same axis
    // and keep their angle to each other.
    const Vec3f axis = Up.Cross(d);
    d.RotateAxis(axis, a);
    d.RotateAxis(WorldAxis, b);
    Up.RotateAxis(axis, a);
    Up.RotateAxis(WorldAxis, b);
    From = Target + d;
}

void CCamera::Orbit(const float& a, const float& b)
{
    Rotate(a, b, Vec3f(0.0f, 1.0f, 0.0f));
}

void CCamera::Azimute(const float& a, const float& b)
{
    Rotate(a, b, Vec3f(0.0f, 0.0f, 1.0f));
}

void CCamera::Pan(const float& First, const float& Second)
{
    const Vec3f toTarget = Target - From;
    const float dist = toTarget.Length();
    const Vec3f r = Normalize(toTarget.Cross(Up));
    // Both offsets are scaled by the film width in pixels.
    const float resX = float(Film.Resolution.GetResX());
    // With a film 1920 wide and a distance of 2, First = 192 gives 0.1 * 2 = 0.2, a move against
    // Up; Second moves along r.
    const float s1 = First / resX * dist;
    const float s2 = Second / resX * dist;
    const Vec3f offset = r * s2 - Up * s1;
    From += offset;
    Target += offset;
}

void CCamera::Zoom(const float& Direction, const float& Amount)
{
    Vec3f d = From - Target;
    if (Direction > 0.0f) {
        d *= 1.0f + Amount;
    } else if (Direction < 0.0f) {
        // Zooming in stops at this distance, so repeated steps do not bring the eye onto the
        // target, where N would be undefined.
        if (d.Length() > 0.0005f)
            d *= 1.0f - Amount;
    }
    From = Target + d;
}

void CCamera::SetViewMode(const int& ViewMode)
{
    // Mode 1 keeps the camera; a value outside the table would put the eye on the target.
    if (ViewMode <= ViewModeUser || ViewMode > ViewModeCorner15)
        return;
    Target = BoundingBox.GetCenter();
    Up = Vec3f(0.0f, 1.0f, 0.0f);
    const float e = 1.5f * BoundingBox.GetMaxLength();
    From = Target;
    const Vec3f c = Target;
    switch (ViewMode) {
    case 2: From = Vec3f(c.x, c.y, c.z - e); break;
    case 3: From = Vec3f(c.x, c.y, c.z + e); break;
    case 4:
    case 5: From = Vec3f(c.x + e, c.y, c.z); break;
    // Looking along the y axis, the default Up would be parallel to N, so a z direction replaces
    // it.
    case 6: From = Vec3f(c.x, c.y + e, c.z); Up = Vec3f(0.0f, 0.0f, 1.0f); break;
    case 7: From = Vec3f(c.x, c.y + e, c.z); Up = Vec3f(0.0f, 0.0f, -1.0f); break;
    case 8: From = Vec3f(e, e, -e); break;
    case 9: From = Vec3f(c.x - e, c.y + e, c.z - e); break;
    case 10: From = Vec3f(c.x + e, c.y - e, c.z - e); break;
    case 11: From = Vec3f(c.x - e, c.y - e, c.z - e); break;
    case 12: From = Vec3f(c.x + e, c.y + e, c.z + e); break;
    case 13: From = Vec3f(c.x - e, c.y + e, c.z + e); break;
    case 14: From = Vec3f(c.x + e, c.y - e, c.z + e); break;
    case 15: From = Vec3f(c.x - e, c.y - e, c.z + e); break;
    default: break;
    }
    Update();
}
