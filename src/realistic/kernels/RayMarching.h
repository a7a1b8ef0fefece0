// Volume look-ups and the stochastic ray marches of the single-scattering kernel: the
// normalised intensity, opacity and gradient at a scene point, the slab test against the
// volume box, the primary free-flight march (SampleDistanceRM) and the shadow test
// (FreePathRM). Marches step through bricks that the empty-space map marks empty with the
// same additions a sampling march makes, so they end at the very same positions.
//
// The volume and the opacity table are read through the fetchers below, the fast path of
// the texture fetch for the state the host gives these textures (normalised coordinates,
// linear filtering, clamped addressing): the position and the clamped indices are worked
// out once per axis and the blending weights are kept as floats. Any other state, or a
// position too far away or not a number, goes through the general fetch of CpuSampler.h.
#pragma once

#include "CConstantBank.h"
#include "CEmptySpaceMap.h"
#include "CRNG.h"
#include "CpuSampler.h"
#include "DeviceTextures.h"
#include "Vec3f.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace RayMarching
{

// Linear fetch from a 3-D texture of signed 16-bit voxels, in stored units (the normalised
// value times 32767).
class CVolumeFetch
{
public:
    CVolumeFetch(const CpuTexture& t, const Vec3f& InvBox) : T(t)
    {
        Fast = t.Data && t.normalized && t.filterMode == cudaFilterModeLinear && t.Width > 0 && t.Height > 0 &&
               t.Depth > 0 && t.Element.x == 16 && t.Element.f == cudaChannelFormatKindSigned &&
               t.RowPitch % sizeof(short) == 0 && t.SlicePitch % sizeof(short) == 0;
        Data = reinterpret_cast<const short*>(t.Data);
        Size[0] = t.Width;
        Size[1] = t.Height;
        Size[2] = t.Depth;
        Pitch[0] = 1;
        Pitch[1] = ptrdiff_t(t.RowPitch / sizeof(short));
        Pitch[2] = ptrdiff_t(t.SlicePitch / sizeof(short));
        Inv[0] = InvBox.x;
        Inv[1] = InvBox.y;
        Inv[2] = InvBox.z;
    }

    // The voxels a linear fetch at p blends: lower corner Corner (before clamping) and the
    // texel position less one half Xb per axis; Blend works out the clamped offsets and the
    // weights from them. False when the fast path does not apply (Slow then answers).
    struct CCell
    {
        int Corner[3];
        float Xb[3];
    };
    bool Locate(const Vec3f& p, CCell& Cell) const
    {
        if (!Fast)
            return false;
        for (int i = 0; i < 3; ++i) {
            const float xb = p[i] * Inv[i] * float(Size[i]) - 0.5f;
            if (!(xb > -1.0e9f && xb < 1.0e9f))
                return false;
            const int k = int(xb);
            Cell.Corner[i] = float(k) > xb ? k - 1 : k;
            Cell.Xb[i] = xb;
        }
        return true;
    }

    // The value of a located fetch.
    float Blend(const CCell& Cell) const
    {
        ptrdiff_t o0[3], o1[3];
        float w[3];
        for (int i = 0; i < 3; ++i) {
            const int f = Cell.Corner[i];
            w[i] = Cell.Xb[i] - float(f);
            const int n = Size[i] - 1;
            o0[i] = ptrdiff_t(f < 0 ? 0 : (f > n ? n : f)) * Pitch[i];
            o1[i] = ptrdiff_t(f + 1 < 0 ? 0 : (f + 1 > n ? n : f + 1)) * Pitch[i];
        }
        const short* z0 = Data + o0[2];
        const short* z1 = Data + o1[2];
        const float c00 = Lerp(V(z0[o0[1] + o0[0]]), V(z0[o0[1] + o1[0]]), w[0]);
        const float c10 = Lerp(V(z0[o1[1] + o0[0]]), V(z0[o1[1] + o1[0]]), w[0]);
        const float c01 = Lerp(V(z1[o0[1] + o0[0]]), V(z1[o0[1] + o1[0]]), w[0]);
        const float c11 = Lerp(V(z1[o1[1] + o0[0]]), V(z1[o1[1] + o1[0]]), w[0]);
        return Lerp(Lerp(c00, c10, w[1]), Lerp(c01, c11, w[1]), w[2]);
    }

    float operator()(const Vec3f& p) const
    {
        CCell cell;
        return Locate(p, cell) ? Blend(cell) : Slow(p);
    }

    float Slow(const Vec3f& p) const
    {
        return CpuSampler::Tex3D<short>(T, p.x * Inv[0], p.y * Inv[1], p.z * Inv[2]) * 32767.0f;
    }

private:
    // A texel in stored units; a normalised read never goes below -1.
    static float V(const short s) { return s < -32767 ? -32767.0f : float(s); }
    static float Lerp(const float a, const float b, const float w) { return a + (b - a) * w; }

    const CpuTexture& T;
    bool Fast;
    const short* Data;
    int Size[3];
    ptrdiff_t Pitch[3];
    float Inv[3];
};

// Linear fetch of the first channel of a 1-D table of floats over normalised coordinates.
class CTableFetch
{
public:
    explicit CTableFetch(const CpuTexture& t) : T(t)
    {
        Fast = t.Data && t.normalized && t.filterMode == cudaFilterModeLinear && t.Width > 0 && t.Element.x == 32 &&
               t.Element.y == 0 && t.Element.f == cudaChannelFormatKindFloat;
        Data = reinterpret_cast<const float*>(t.Data);
        Last = t.Width - 1;
        Width = float(t.Width);
    }

    float operator()(const float x) const
    {
        const float xb = x * Width - 0.5f;
        if (!Fast || !(xb > -1.0e9f && xb < 1.0e9f))
            return CpuSampler::Tex1D<float>(T, x);
        const int k = int(xb);
        const int f = float(k) > xb ? k - 1 : k;
        const float w = xb - float(f);
        const float a = Data[f < 0 ? 0 : (f > Last ? Last : f)];
        const float b = Data[f + 1 < 0 ? 0 : (f + 1 > Last ? Last : f + 1)];
        return a + (b - a) * w;
    }

private:
    const CpuTexture& T;
    bool Fast;
    const float* Data;
    int Last;
    float Width;
};

// Stored voxel value at p (texture coordinates are p scaled by 1 / the box's maximum).
inline float Density(const CConstantBank& c, const Vec3f& p)
{
    return CVolumeFetch(gTexDensity, c.gInvAaBbMax)(p);
}

inline float Intensity(const CConstantBank& c, const Vec3f& p)
{
    return (Density(c, p) - c.gIntensityMin) * c.gIntensityInvRange;
}

inline float Opacity(const CConstantBank& c, const Vec3f& p)
{
    return CTableFetch(gTexOpacity)(Intensity(c, p));
}

inline float GradientMagnitude(const CConstantBank& c, const Vec3f& p)
{
    return CVolumeFetch(gTexGradientMagnitude, c.gInvAaBbMax)(p);
}

// fminf and fmaxf without a library call: a NaN argument gives the other one.
inline float MinOf(const float a, const float b) { return (a < b || b != b) ? a : b; }
inline float MaxOf(const float a, const float b) { return (a > b || b != b) ? a : b; }

// Central differences of the normalised intensity, one GradientDelta either side.
inline Vec3f Gradient(const CConstantBank& c, const Vec3f& p)
{
    const CVolumeFetch density(gTexDensity, c.gInvAaBbMax);
    const auto intensity = [&](const Vec3f& q) { return (density(q) - c.gIntensityMin) * c.gIntensityInvRange; };
    return Vec3f(c.gInvGradientDelta * (intensity(p + c.gGradientDeltaX) - intensity(p - c.gGradientDeltaX)),
                 c.gInvGradientDelta * (intensity(p + c.gGradientDeltaY) - intensity(p - c.gGradientDeltaY)),
                 c.gInvGradientDelta * (intensity(p + c.gGradientDeltaZ) - intensity(p - c.gGradientDeltaZ)));
}

// Slab test of the line O + t D against the volume box; false when it misses (or a
// distance is not a number).
inline bool IntersectBox(const CConstantBank& c, const Vec3f& O, const Vec3f& D, float& Near, float& Far)
{
    const Vec3f inv(1.0f / D.x, 1.0f / D.y, 1.0f / D.z);
    const float bx = (c.gAaBbMin.x - O.x) * inv.x, tx = (c.gAaBbMax.x - O.x) * inv.x;
    const float by = (c.gAaBbMin.y - O.y) * inv.y, ty = (c.gAaBbMax.y - O.y) * inv.y;
    const float bz = (c.gAaBbMin.z - O.z) * inv.z, tz = (c.gAaBbMax.z - O.z) * inv.z;
    Near = MaxOf(MaxOf(MinOf(bx, tx), MinOf(by, ty)), MinOf(bz, tz));
    Far = MinOf(MinOf(MaxOf(bx, tx), MaxOf(by, ty)), MaxOf(bz, tz));
    return Far > Near;
}

// The positions a march passes through an empty stretch, as the sampling march reaches
// them: t = t + Step (in float) at least once and again while t < ExitT and t <= End.
// False when a step cannot move t (the march then counts as leaving the volume).
//
// Inside one binade [2^e, 2^(e + 1)) every such addition adds the same amount, Step rounded
// to a multiple of the binade's unit in the last place (unless Step lies exactly half-way
// between two multiples, when the rounding depends on t), so many steps are taken at once
// with exactly the floats the additions one by one would give.
inline bool StepThrough(float& t, const float Step, const float ExitT, const float End, const int SingleSteps = 24)
{
    const auto single = [&]() {
        const float next = t + Step;
        if (!(next > t))
            return false;
        t = next;
        return true;
    };
    // Floor of a double well inside the range of a 64-bit integer, without a library call.
    const auto floorOf = [](const double x) {
        const double i = double(static_cast<long long>(x));
        return i > x ? i - 1.0 : i;
    };
    // 2 to the power n, for n well inside the range of a double's exponent.
    const auto power2 = [](const int n) {
        const unsigned long long bits = static_cast<unsigned long long>(n + 1023) << 52;
        double d;
        std::memcpy(&d, &bits, sizeof(d));
        return d;
    };
    if (!single())
        return false;
    // Short stretches (most of a march's) cost less one step at a time.
    for (int n = 1; n < SingleSteps && t < ExitT && t <= End; ++n)
        if (!single())
            return false;
    while (t < ExitT && t <= End) {
        unsigned bits;
        std::memcpy(&bits, &t, sizeof(bits));
        const int field = int(bits >> 23); // sign and exponent
        // Only positive normal t of a moderate size; anything else one step at a time.
        if (field < 20 || field > 230) {
            if (!single())
                return false;
            continue;
        }
        // The binade [2^p, 2^(p + 1)) of t, p = field - 127, and its unit 2^(p - 23).
        const double ulp = power2(field - 150), top = power2(field - 126);
        const double q = double(Step) * power2(150 - field);
        // A step below one unit or far above the binade, or half-way between two units:
        // one at a time.
        if (!(q >= 1.0 && q < 1.0e15) || q - floorOf(q) == 0.5) {
            if (!single())
                return false;
            continue;
        }
        const double whole = floorOf(q);
        const double r = (q - whole < 0.5 ? whole : whole + 1.0) * ulp;
        const double t0 = double(t), invR = 1.0 / r;
        // Steps that stay inside the binade: t0 + k r < top (fewer than 2^24 of them).
        double kMax = floorOf((top - t0) * invR);
        while (kMax > 0.0 && t0 + kMax * r >= top)
            kMax -= 1.0;
        // The first step that ends the stretch (t >= ExitT or t > End), found near its
        // estimate and settled by exact comparisons; beyond the binade it does not matter.
        const auto firstEnding = [&](double k) {
            while (k > 1.0 && (t0 + (k - 1.0) * r >= double(ExitT) || t0 + (k - 1.0) * r > double(End)))
                k -= 1.0;
            while (k <= kMax && t0 + k * r < double(ExitT) && t0 + k * r <= double(End))
                k += 1.0;
            return k;
        };
        const double exitK = (double(ExitT) - t0) * invR, endK = (double(End) - t0) * invR;
        double k = std::min(exitK, endK + 1.0);
        k = !(k < kMax + 1.0) ? kMax + 1.0 : (k < 1.0 ? 1.0 : floorOf(k) + 1.0);
        k = firstEnding(k);
        if (k <= kMax) {
            t = float(t0 + k * r);
            return true;
        }
        // To the binade's last position, then one step across its boundary.
        if (kMax >= 1.0)
            t = float(t0 + kMax * r);
        if (!single())
            return false;
    }
    return true;
}

// The common march: from t with the given step, accumulate Step * DensityScale * opacity
// until it reaches S (returns true, P the last sample) or t passes End (false).
inline bool March(const CConstantBank& c, const Vec3f& O, const Vec3f& D, float t, const float End, const float S,
                  const float Step, Vec3f& P)
{
    const float stepDensity = Step * c.gDensityScale;
    // Skipping relies on a sample of opacity 0 adding exactly nothing to sigma and on sigma
    // below S going on: true for a positive target and a finite step density.
    const bool skip = S > 0.0f && std::isfinite(stepDensity) && gEmptySpaceMap.Usable(gTexDensity);
    const CEmptySpaceMap::CRayWalker walker(gEmptySpaceMap, c, O, D);
    const CVolumeFetch density(gTexDensity, c.gInvAaBbMax);
    const CTableFetch opacity(gTexOpacity);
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
                if (!StepThrough(t, Step, exitT, End))
                    return false;
                continue;
            }
            fullUntil = exitT;
        }
        CVolumeFetch::CCell cell;
        if (density.Locate(p, cell)) {
            // A sample in an empty cell has opacity 0: it leaves sigma as it is.
            if (!skip || !gEmptySpaceMap.CellEmpty(cell.Corner[0], cell.Corner[1], cell.Corner[2]))
                sigma += stepDensity * opacity((density.Blend(cell) - c.gIntensityMin) * c.gIntensityInvRange);
        } else {
            sigma += stepDensity * opacity((density.Slow(p) - c.gIntensityMin) * c.gIntensityInvRange);
        }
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
    float t = MaxOf(Near, 0.0f);
    const float end = MinOf(Far, 1500000.0f);
    const float S = -logf(Rng.Get1()) / c.gDensityScale;
    t += c.gStepSize * Rng.Get1();
    return March(c, O, D, t, end, S, c.gStepSize, Ps);
}

// Whether the march from t to End (as March runs it) would surely end occluded because of
// the samples within three steps of End alone: taken at the very positions the march
// reaches (StepThrough), they add up to more than S with a margin for the rounding of
// either order of summation. Every sample adds a non-negative amount, so the march's sum
// then passes S at the latest there. False whenever that is not certain; the march decides.
// A shadow ray ends at the scattering point, which lies in material: rays that reach it
// through that material are occluded in their last few samples.
inline bool SurelyOccludedNearEnd(const CConstantBank& c, const Vec3f& O, const Vec3f& D, float t, const float End,
                                  const float S, const float Step)
{
    const float stepDensity = Step * c.gDensityScale;
    if (!(S > 0.0f) || !(Step > 0.0f) || !(stepDensity > 0.0f) || !std::isfinite(stepDensity) ||
        !gEmptySpaceMap.Usable(gTexDensity) || !gEmptySpaceMap.NonNegativeTable)
        return false;
    // Short marches gain nothing; very long ones would need a wider margin.
    const float steps = (End - t) / Step;
    if (!(steps > 6.0f && steps < 4000.0f))
        return false;
    if (!StepThrough(t, Step, End - 3.0f * Step, 3.4028235e38f, 1))
        return false;
    const CVolumeFetch density(gTexDensity, c.gInvAaBbMax);
    const CTableFetch opacity(gTexOpacity);
    float sigma = 0.0f;
    while (t <= End) {
        const Vec3f p = O + D * t;
        CVolumeFetch::CCell cell;
        if (density.Locate(p, cell)) {
            if (!gEmptySpaceMap.CellEmpty(cell.Corner[0], cell.Corner[1], cell.Corner[2]))
                sigma += stepDensity * opacity((density.Blend(cell) - c.gIntensityMin) * c.gIntensityInvRange);
        } else {
            sigma += stepDensity * opacity((density.Slow(p) - c.gIntensityMin) * c.gIntensityInvRange);
        }
        const float next = t + Step;
        if (!(next > t))
            break;
        t = next;
    }
    // Each addition of either sum rounds at most twice by 2^-24: 2^-22 per sample covers both.
    const float margin = (steps + 16.0f) * 2.4e-7f;
    return sigma >= S * (1.0f + margin);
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
    float t = MaxOf(nearT, 0.0f);
    const float end = MinOf(farT, length);
    const float S = -logf(Rng.Get1()) / c.gDensityScale;
    t += c.gStepSizeShadow * Rng.Get1();
    if (SurelyOccludedNearEnd(c, Q, D, t, end, S, c.gStepSizeShadow))
        return true;
    Vec3f hit;
    return March(c, Q, D, t, end, S, c.gStepSizeShadow, hit);
}

} // namespace RayMarching
