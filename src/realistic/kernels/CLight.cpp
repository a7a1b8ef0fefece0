#include "CLight.h"

void CLight::Update(const CBoundingBox& BoundingBox)
{
    HalfWidth = 0.5f * Width;
    HalfHeight = 0.5f * Height;
    Target = BoundingBox.GetCenter();
    P = Target + Vec3f(cosf(Phi) * sinf(Theta), sinf(Phi), cosf(Phi) * cosf(Theta)) * Distance;
    if (T == AreaLight)
        Area = Width * Height;
    if (T == BackgroundLight) {
        P = BoundingBox.GetCenter();
        SkyRadius = 1000.0f * BoundingBox.GetExtent().Length();
        Area = 12.566371f * SkyRadius * SkyRadius;
    }
    N = Normalize(Target - P);
    // A light straight above or below the box has N parallel to the world y axis, where
    // N x y vanishes; the world z axis gives its rectangle a frame instead.
    Vec3f u = N.Cross(Vec3f(0.0f, 1.0f, 0.0f));
    if (u.LengthSquared() < 1e-12f)
        u = N.Cross(Vec3f(0.0f, 0.0f, 1.0f));
    U = Normalize(u);
    V = Normalize(N.Cross(U));
}
