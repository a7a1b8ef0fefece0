// Volume look-ups and the stochastic ray marches of the single-scattering kernel: the
// normalised intensity, opacity and gradient at a scene point, the slab test against the
// volume box, the primary free-flight march (SampleDistanceRM) and the shadow test
// (FreePathRM). Marches step through bricks that the empty-space map marks empty with the
// same additions a sampling march makes, so they end at the very same positions.
#pragma once

#include "CConstantBank.h"
#include "CEmptySpaceMap.h"
#include "CRNG.h"
#include "CpuSampler.h"
#include "DeviceTextures.h"
#include "Vec3f.h"

#include <cmath>

namespace RayMarching
{

// Stored voxel value at p (texture coordinates are p scaled by 1 / the box's maximum).
inline float Density(const CConstantBank& c, const Vec3f& p)
{
    return CpuSampler::Tex3D<short>(gTexDensity, p.x * c.gInvAaBbMax.x, p.y * c.gInvAaBbMax.y,
                                    p.z * c.gInvAaBbMax.z) * 32767.0f;
}

inline float Intensity(const CConstantBank& c, const Vec3f& p)
{
    return (Density(c, p) - c.gIntensityMin) * c.gIntensityInvRange;
}

inline float Opacity(const CConstantBank& c, const Vec3f& p)
{
    return CpuSampler::Tex1D<float>(gTexOpacity, Intensity(c, p));
}

inline float GradientMagnitude(const CConstantBank& c, const Vec3f& p)
{
    return CpuSampler::Tex3D<short>(gTexGradientMagnitude, p.x * c.gInvAaBbMax.x, p.y * c.gInvAaBbMax.y,
                                    p.z * c.gInvAaBbMax.z) * 32767.0f;
}

// Central differences of the normalised intensity, one GradientDelta either side.
inline Vec3f Gradient(const CConstantBank& c, const Vec3f& p)
{
    return Vec3f(c.gInvGradientDelta * (Intensity(c, p + c.gGradientDeltaX) - Intensity(c, p - c.gGradientDeltaX)),
                 c.gInvGradientDelta * (Intensity(c, p + c.gGradientDeltaY) - Intensity(c, p - c.gGradientDeltaY)),
                 c.gInvGradientDelta * (Intensity(c, p + c.gGradientDeltaZ) - Intensity(c, p - c.gGradientDeltaZ)));
}

// Slab test of the line O + t D against the volume box; false when it misses (or a
// distance is not a number).
inline bool IntersectBox(const CConstantBank& c, const Vec3f& O, const Vec3f& D, float& Near, float& Far)
{
    const Vec3f inv(1.0f / D.x, 1.0f / D.y, 1.0f / D.z);
    const float bx = (c.gAaBbMin.x - O.x) * inv.x, tx = (c.gAaBbMax.x - O.x) * inv.x;
    const float by = (c.gAaBbMin.y - O.y) * inv.y, ty = (c.gAaBbMax.y - O.y) * inv.y;
    const float bz = (c.gAaBbMin.z - O.z) * inv.z, tz = (c.gAaBbMax.z - O.z) * inv.z;
    Near = fmaxf(fmaxf(fminf(bx, tx), fminf(by, ty)), fminf(bz, tz));
    Far = fminf(fminf(fmaxf(bx, tx), fmaxf(by, ty)), fmaxf(bz, tz));
    return Far > Near;
}

// The common march: from t with the given step, accumulate Step * DensityScale * opacity
// until it reaches S (returns true, P the last sample) or t passes End (false).
inline bool March(const CConstantBank& c, const Vec3f& O, const Vec3f& D, float t, const float End, const float S,
                  const float Step, Vec3f& P)
{
    const bool skip = S > 0.0f && gEmptySpaceMap.Usable(gTexDensity);
    const CEmptySpaceMap::CRayWalker walker(gEmptySpaceMap, c, O, D);
    float sigma = 0.0f;
    // Samples before this distance lie in a brick already known to hold material.
    float fullUntil = -3.4028235e38f;
    for (;;) {
        if (!(t <= End))
            return false;
        const Vec3f p = O + D * t;
        float exitT;
        if (skip && t >= fullUntil) {
            if (walker.Empty(p, exitT)) {
                // Opacity is exactly 0 up to exitT: step as the sampling march would.
                do {
                    const float next = t + Step;
                    if (!(next > t))
                        return false;
                    t = next;
                } while (t < exitT && t <= End);
                continue;
            }
            fullUntil = exitT;
        }
        sigma += Step * c.gDensityScale * Opacity(c, p);
        // A step too small to move t (a zero step, or a ray that starts very far away)
        // would never end: the ray counts as leaving the volume.
        const float next = t + Step;
        if (!(sigma < S)) {
            P = p;
            return true;
        }
        if (!(next > t))
            return false;
        t = next;
    }
}

// Primary free-flight march along the camera ray: true with the scattering point Ps.
inline bool SampleDistanceRM(const CConstantBank& c, const Vec3f& O, const Vec3f& D, CRNG& Rng, const float Near,
                             const float Far, Vec3f& Ps)
{
    float t = fmaxf(Near, 0.0f);
    const float end = fminf(Far, 1500000.0f);
    const float S = -logf(Rng.Get1()) / c.gDensityScale;
    t += c.gStepSize * Rng.Get1();
    return March(c, O, D, t, end, S, c.gStepSize, Ps);
}

// Shadow test from a point Q on a light to the scattering point P: true when the segment
// is occluded.
inline bool FreePathRM(const CConstantBank& c, const Vec3f& Q, const Vec3f& P, CRNG& Rng)
{
    const Vec3f diff = P - Q;
    const float length = diff.Length();
    const Vec3f D = diff * (1.0f / length);
    float nearT, farT;
    if (!IntersectBox(c, Q, D, nearT, farT))
        return false;
    float t = fmaxf(nearT, 0.0f);
    const float end = fminf(farT, length);
    const float S = -logf(Rng.Get1()) / c.gDensityScale;
    t += c.gStepSizeShadow * Rng.Get1();
    Vec3f hit;
    return March(c, Q, D, t, end, S, c.gStepSizeShadow, hit);
}

} // namespace RayMarching
