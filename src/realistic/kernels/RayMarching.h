// Volume look-ups and the stochastic ray marches of the single-scattering kernel: the
// normalised intensity, opacity and gradient at a scene point, the slab test against the
// volume box, the primary free-flight march (SampleDistanceRM) and the shadow test
// (FreePathRM). Marches pass the samples that lie in cells the empty-space map marks empty
// without reading the volume; they take every other sample at the very position a march
// that reads every sample would, so the result is the same.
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
#include "FloatMath.h"
#include "Vec3f.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace RayMarching
{

// Small vectors of the compiler's vector extension: the three axes of a position go
// through the same arithmetic in one vector (the fourth lane is padding); each lane follows
// the rules of the scalar operations, so the results are those of one axis at a time.
typedef float V4f __attribute__((vector_size(16)));
typedef int V4i __attribute__((vector_size(16)));
typedef short V8s __attribute__((vector_size(16)));
using FloatMath::V8f;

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
        Size = V4f{ float(t.Width), float(t.Height), float(t.Depth), 1.0f };
        Last = V4i{ t.Width - 1, t.Height - 1, t.Depth - 1, 0 };
        RowPitch = ptrdiff_t(t.RowPitch / sizeof(short));
        SlicePitch = ptrdiff_t(t.SlicePitch / sizeof(short));
        Inv = V4f{ InvBox.x, InvBox.y, InvBox.z, 0.0f };
    }

    // The voxels a linear fetch at p blends: lower corner Corner (before clamping) and the
    // texel position less one half Xb per axis (lanes 0 to 2); Blend works out the clamped
    // offsets and the weights from them. False when the fast path does not apply (Slow then
    // answers).
    struct CCell
    {
        V4i Corner;
        V4f Xb;
    };
    bool Locate(const Vec3f& p, CCell& Cell) const
    {
        if (!Fast)
            return false;
        const V4f xb = V4f{ p.x, p.y, p.z, 0.0f } * Inv * Size - 0.5f;
        const V4i inside = (xb > -1.0e9f) & (xb < 1.0e9f);
        if (!(inside[0] & inside[1] & inside[2]))
            return false;
        // Floor: truncation, one less where that went up.
        const V4i k = __builtin_convertvector(xb, V4i);
        Cell.Corner = k + (__builtin_convertvector(k, V4f) > xb);
        Cell.Xb = xb;
        return true;
    }

    // The value of a located fetch.
    float Blend(const CCell& Cell) const
    {
        const V4i f = Cell.Corner;
        const V4f w = Cell.Xb - __builtin_convertvector(f, V4f);
        V4i lo, hi;
        Voxels(f, lo, hi);
        const short* z0 = Data + ptrdiff_t(lo[2]) * SlicePitch;
        const short* z1 = Data + ptrdiff_t(hi[2]) * SlicePitch;
        const ptrdiff_t y0 = ptrdiff_t(lo[1]) * RowPitch, y1 = ptrdiff_t(hi[1]) * RowPitch;
        const ptrdiff_t x0 = lo[0], x1 = hi[0];
        // The lower x voxels of the four rows, then the upper ones; a normalised read never
        // goes below -1 (-32767 stored). Where the two x voxels are neighbours (all but the
        // volume's last column) each row gives both in one 32-bit load.
        V8s s;
        if (x1 == x0 + 1) {
            const V4i pairs = { Pair(z0 + y0 + x0), Pair(z0 + y1 + x0), Pair(z1 + y0 + x0), Pair(z1 + y1 + x0) };
            s = __builtin_shufflevector((V8s)pairs, (V8s)pairs, 0, 2, 4, 6, 1, 3, 5, 7);
        } else {
            s = V8s{ z0[y0 + x0], z0[y1 + x0], z1[y0 + x0], z1[y1 + x0],
                     z0[y0 + x1], z0[y1 + x1], z1[y0 + x1], z1[y1 + x1] };
        }
        const V8s floor = V8s{ -32767, -32767, -32767, -32767, -32767, -32767, -32767, -32767 };
        s = s < floor ? floor : s;
        const V8f v = __builtin_convertvector(s, V8f);
        const V4f a = { v[0], v[1], v[2], v[3] }, b = { v[4], v[5], v[6], v[7] };
        // c00, c10, c01, c11: blended along x.
        const V4f c = a + (b - a) * w[0];
        return Lerp(Lerp(c[0], c[1], w[1]), Lerp(c[2], c[3], w[1]), w[2]);
    }

    float operator()(const Vec3f& p) const
    {
        CCell cell;
        return Locate(p, cell) ? Blend(cell) : Slow(p);
    }

    // Asks the memory for the voxels a fetch at p blends, ahead of the fetch.
    void Prefetch(const Vec3f& p) const
    {
        CCell cell;
        if (!Locate(p, cell))
            return;
        V4i lo, hi;
        Voxels(cell.Corner, lo, hi);
        for (const int z : { lo[2], hi[2] })
            for (const int y : { lo[1], hi[1] })
                __builtin_prefetch(Data + ptrdiff_t(z) * SlicePitch + ptrdiff_t(y) * RowPitch + lo[0]);
    }

    float Slow(const Vec3f& p) const
    {
        return CpuSampler::Tex3D<short>(T, p.x * Inv[0], p.y * Inv[1], p.z * Inv[2]) * 32767.0f;
    }

private:
    static float Lerp(const float a, const float b, const float w) { return a + (b - a) * w; }

    // Two neighbouring voxels of a row as one 32-bit word (the first in the low half on
    // this little-endian machine).
    static int Pair(const short* p)
    {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "voxel pairs are read little-endian");
        int v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    // The lower and upper voxel of each axis that a fetch with lower corner Corner blends,
    // clamped to the volume.
    void Voxels(const V4i& Corner, V4i& Lo, V4i& Hi) const
    {
        const V4i zero = V4i{ 0, 0, 0, 0 };
        Lo = Corner < zero ? zero : Corner;
        Lo = Lo > Last ? Last : Lo;
        Hi = Corner + 1;
        Hi = Hi < zero ? zero : Hi;
        Hi = Hi > Last ? Last : Hi;
    }

    const CpuTexture& T;
    bool Fast;
    const short* Data;
    V4f Size, Inv;
    V4i Last;
    ptrdiff_t RowPitch, SlicePitch;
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

// The fetches a march reads through, set up once for all the primary marches of a block
// (the textures and the empty-space map stay as they are during a launch): working out
// the fetches' fast path for every march costs as much as a few samples.
struct CFetches
{
    explicit CFetches(const CConstantBank& c)
        : Density(gTexDensity, c.gInvAaBbMax), Opacity(gTexOpacity), MapUsable(gEmptySpaceMap.Usable(gTexDensity))
    {
    }
    CVolumeFetch Density;
    CTableFetch Opacity;
    // Whether the empty-space map describes the volume (CEmptySpaceMap::Usable).
    bool MapUsable;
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
    // The three slabs in one vector each (lane 3 is padding that takes no part).
    const V4f one = V4f{ 1.0f, 1.0f, 1.0f, 1.0f };
    const V4f inv = one / V4f{ D.x, D.y, D.z, 1.0f };
    const V4f o = V4f{ O.x, O.y, O.z, 0.0f };
    const V4f b = (V4f{ c.gAaBbMin.x, c.gAaBbMin.y, c.gAaBbMin.z, 0.0f } - o) * inv;
    const V4f t = (V4f{ c.gAaBbMax.x, c.gAaBbMax.y, c.gAaBbMax.z, 0.0f } - o) * inv;
    // MinOf and MaxOf lane by lane: a NaN argument gives the other one.
    const V4f lo = (b < t) | (t != t) ? b : t;
    const V4f hi = (b > t) | (t != t) ? b : t;
    Near = MaxOf(MaxOf(lo[0], lo[1]), lo[2]);
    Far = MinOf(MinOf(hi[0], hi[1]), hi[2]);
    return Far > Near;
}

// A march takes its samples at t0 + k Step (k = 0, 1, ...), each position worked out from
// the start rather than by adding steps one by one, so a march can pass a stretch of
// samples and still land where it would have sampled. Positions past this many samples are
// never taken (the march counts as leaving the volume).
const int MaxSamples = 1 << 24;

inline float SampleT(const float t0, const int k, const float Step) { return t0 + float(k) * Step; }

// Texel positions per scene unit along each axis of the map's volume.
inline Vec3f TexelScale(const CEmptySpaceMap& Map, const CConstantBank& c)
{
    return Vec3f(c.gInvAaBbMax.x * float(Map.Width), c.gInvAaBbMax.y * float(Map.Height),
                 c.gInvAaBbMax.z * float(Map.Depth));
}

// Distance in texels kept from an empty cube's faces, for rays from O that end by End: a
// hundredth of a texel, plus what rounding in a sample's position (far-away origins, long
// rays) can move it.
inline float FaceMargin(const Vec3f& O, const float End, const Vec3f& Scale)
{
    float reach = 0.0f, scale = 0.0f;
    for (int i = 0; i < 3; ++i) {
        reach = std::max(reach, std::fabs(O[i]));
        scale = std::max(scale, std::fabs(Scale[i]));
    }
    return 0.01f + (reach + std::fabs(End)) * scale * 1.0e-6f;
}

// Per-ray part of the empty-space skipping: how far along the ray the samples stay in the
// cube of empty cells that a cell's distance vouches for. A march that takes its samples
// backwards (from the far end to the start) asks a stretch made with the reversed
// direction.
class CEmptyStretch
{
public:
    CEmptyStretch(const CEmptySpaceMap& Map, const CConstantBank& c, const Vec3f& O, const Vec3f& D, const float End,
                  const float Step)
        : M(Map)
    {
        const Vec3f s = TexelScale(Map, c);
        for (int i = 0; i < 3; ++i) {
            // Texel positions change by D[i] s[i] per unit of t.
            const float b = D[i] * s[i];
            Positive[i] = b > 0.0f ? -1 : 0;
            Negative[i] = b < 0.0f ? -1 : 0;
            InvB[i] = b != 0.0f ? 1.0f / (b > 0.0f ? b : -b) : 0.0f;
            LastCell[i] = Map.Cells[i] - 1;
        }
        Octant = CEmptySpaceMap::OctantOf(Negative[0] != 0, Negative[1] != 0, Negative[2] != 0);
        Margin = FaceMargin(O, End, s);
        InvStep = 1.0f / Step;
    }

    // The map's cells of a fetch's lower corner (as CEmptySpaceMap::CellOf gives them, the
    // three axes at once).
    V4i Cells(const CVolumeFetch::CCell& Cell) const
    {
        const V4i zero = V4i{ 0, 0, 0, 0 };
        V4i k = Cell.Corner >> 1; // a corner below 0 gives a negative cell, taken as 0
        k = k < zero ? zero : k;
        return k > LastCell ? LastCell : k;
    }

    // For a sample in an empty cell as above: j such that the samples j steps and more
    // along the stretch's direction may lie outside the cube (at least 1), or MaxSamples
    // when none of them can.
    int Reach(const CVolumeFetch::CCell& Cell, const int Distance) const
    {
        const V4i k = Cells(Cell);
        const V4i r = V4i{ 0, 0, 0, 0 } + (Distance - 1);
        return ReachInside(Cell, k - r, k + r);
    }

    // 0 when the sample, whose fetch corner and texel position Cell gives, may see
    // material; otherwise its reach as above, through the empty blocks from its own on in
    // the ray's octant where its block is empty (one look-up in a small table), else
    // through the cube of empty cells around its cell.
    int Skip(const CVolumeFetch::CCell& Cell) const
    {
        const V4i k = Cells(Cell);
        const V4i block = k >> 2;
        const int blockDistance = M.OctantDistanceOfBlock(Octant, block[0], block[1], block[2]);
        if (blockDistance > 0) {
            // The empty blocks reach blockDistance - 1 blocks on in the ray's direction.
            const V4i r = V4i{ 0, 0, 0, 0 } + (blockDistance - 1);
            return ReachInside(Cell, (block - (r & Negative)) * 4, (block + (r & ~Negative)) * 4 + 3);
        }
        const int distance = M.DistanceOfCell(k[0], k[1], k[2]);
        if (distance == 0)
            return 0;
        const V4i r = V4i{ 0, 0, 0, 0 } + (distance - 1);
        return ReachInside(Cell, k - r, k + r);
    }

private:
    // The reach as above for a sample inside the cube of empty cells Lo to Hi (inclusive,
    // per axis).
    int ReachInside(const CVolumeFetch::CCell& Cell, const V4i& Lo, const V4i& Hi) const
    {
        static_assert(CEmptySpaceMap::CellSize == 2, "cells are found by halving corners");
        // The room to the cube's face ahead on each axis, where that face lies inside the
        // volume (a cube that reaches the volume's face, or an axis along which the ray
        // keeps its position, bounds nothing).
        const V4i ahead = (Positive & (Hi < LastCell)) | (Negative & (Lo > 0));
        const V4f up = __builtin_convertvector((Hi + 1) * CEmptySpaceMap::CellSize, V4f) - Cell.Xb;
        const V4f down = Cell.Xb - __builtin_convertvector(Lo * CEmptySpaceMap::CellSize, V4f);
        const V4f t = ((Positive != 0 ? up : down) - Margin) * InvB;
        float dt = 3.4028235e38f;
        for (int i = 0; i < 3; ++i)
            dt = ahead[i] && t[i] < dt ? t[i] : dt;
        if (!(ahead[0] | ahead[1] | ahead[2]))
            return MaxSamples; // every later sample stays in empty cells
        const float n = dt * InvStep;
        if (!(n < float(MaxSamples)))
            return MaxSamples;
        if (!(n > 1.0f))
            return 1;
        // Samples j steps on with j < n lie inside: the first that may not is ceil(n) on.
        const int whole = int(n);
        return float(whole) < n ? whole + 1 : whole;
    }

    const CEmptySpaceMap& M;
    // Per axis: all bits set where the texel position grows (Positive) or shrinks along
    // the ray, the inverse of its speed, and the last cell (lane 3 takes no part).
    V4i Positive = V4i{ 0, 0, 0, 0 }, Negative = V4i{ 0, 0, 0, 0 };
    V4f InvB = V4f{ 0.0f, 0.0f, 0.0f, 0.0f };
    V4i LastCell = V4i{ 0, 0, 0, 0 };
    float Margin, InvStep;
    int Octant = 0;
};

// The common march: samples at t0 + k Step, accumulating Step * DensityScale * opacity,
// until the sum reaches S (returns true, P the last sample, and with pIntensity its
// normalised intensity, as Intensity(c, P) gives it) or a sample passes End (false).
// Samples before EmptyUntil and after EmptyFrom are known to lie in empty cells (see
// PixelSafeStart and PixelSafeEnd): where skipping applies the march takes only the
// samples between.
inline bool March(const CConstantBank& c, const CFetches& F, const Vec3f& O, const Vec3f& D, const float t0,
                  float End, const float S, const float Step, Vec3f& P, const float EmptyUntil = -3.4028235e38f,
                  const float EmptyFrom = 3.4028235e38f, float* pIntensity = nullptr)
{
    // A step too small to move t (a zero step, or a ray that starts very far away) would
    // never end: the ray counts as leaving the volume.
    if (!(SampleT(t0, 1, Step) > t0))
        return false;
    const float stepDensity = Step * c.gDensityScale;
    // Skipping relies on a sample of opacity 0 adding exactly nothing to sigma and on sigma
    // below S going on: true for a positive target and a finite step density.
    const bool skip = S > 0.0f && std::isfinite(stepDensity) && F.MapUsable;
    const CEmptyStretch stretch(gEmptySpaceMap, c, O, D, End, Step);
    const CVolumeFetch density = F.Density;
    const CTableFetch opacity = F.Opacity;
    float sigma = 0.0f;
    int k = 0;
    if (skip && EmptyFrom < End)
        End = EmptyFrom;
    if (skip && EmptyUntil > t0) {
        // The first sample not before EmptyUntil.
        const float n = (EmptyUntil - t0) / Step;
        k = n < float(MaxSamples) ? int(n) : MaxSamples;
        while (k > 0 && !(SampleT(t0, k - 1, Step) < EmptyUntil))
            --k;
    }
    while (k < MaxSamples) {
        const float t = SampleT(t0, k, Step);
        if (!(t <= End))
            return false;
        const Vec3f p = O + D * t;
        CVolumeFetch::CCell cell;
        float intensity;
        if (density.Locate(p, cell)) {
            if (skip) {
                // A sample in an empty cell has opacity 0: it and the samples after it in
                // the cube of empty cells leave sigma as it is.
                const int reach = stretch.Skip(cell);
                if (reach > 0) {
                    k = reach < MaxSamples - k ? k + reach : MaxSamples;
                    continue;
                }
            }
            intensity = (density.Blend(cell) - c.gIntensityMin) * c.gIntensityInvRange;
        } else {
            intensity = (density.Slow(p) - c.gIntensityMin) * c.gIntensityInvRange;
        }
        sigma += stepDensity * opacity(intensity);
        if (!(sigma < S)) {
            P = p;
            if (pIntensity)
                *pIntensity = intensity;
            return true;
        }
        ++k;
    }
    return false;
}

// The march with fetches of its own.
inline bool March(const CConstantBank& c, const Vec3f& O, const Vec3f& D, const float t0, float End,
                  const float S, const float Step, Vec3f& P, const float EmptyUntil = -3.4028235e38f,
                  const float EmptyFrom = 3.4028235e38f, float* pIntensity = nullptr)
{
    return March(c, CFetches(c), O, D, t0, End, S, Step, P, EmptyUntil, EmptyFrom, pIntensity);
}

// Primary free-flight march along the camera ray: true with the scattering point Ps (and
// with pIntensity its normalised intensity).
inline bool SampleDistanceRM(const CConstantBank& c, const CFetches& F, const Vec3f& O, const Vec3f& D, CRNG& Rng,
                             const float Near, const float Far, Vec3f& Ps, const float EmptyUntil = -3.4028235e38f,
                             const float EmptyFrom = 3.4028235e38f, float* pIntensity = nullptr)
{
    float t = MaxOf(Near, 0.0f);
    const float end = MinOf(Far, 1500000.0f);
    const float S = -FloatMath::LogFloat(Rng.Get1()) / c.gDensityScale;
    t += c.gStepSize * Rng.Get1();
    return March(c, F, O, D, t, end, S, c.gStepSize, Ps, EmptyUntil, EmptyFrom, pIntensity);
}

// The pyramid of the primary rays through the square of film positions [X, X + Size) x
// [Y, Y + Size) (for a camera without aperture): its apex O, centre direction D and Chord,
// the largest distance between D and a corner's direction (times a safety factor). False
// when the camera has a lens, the square is wide or a direction is not a number.
template <class Camera>
inline bool SquarePyramid(const Camera& Cam, const int X, const int Y, const int Size, Vec3f& O, Vec3f& D,
                          float& Chord)
{
    if (Cam.Aperture.Size != 0.0f)
        return false;
    Cam.GenerateRay(Vec2f(float(X) + 0.5f * float(Size), float(Y) + 0.5f * float(Size)), Vec2f(0.0f, 0.0f), O, D);
    float chord = 0.0f;
    for (int corner = 0; corner < 4; ++corner) {
        Vec3f o, d;
        Cam.GenerateRay(Vec2f(float(X + (corner & 1) * Size), float(Y + (corner >> 1) * Size)), Vec2f(0.0f, 0.0f), o,
                        d);
        chord = std::max(chord, (d - D).Length());
    }
    if (!(chord < 0.05f))
        return false;
    Chord = chord * 1.01f + 1.0e-6f;
    return true;
}

// Distance from O to the volume box's farthest corner, with a little to spare: no sample of
// a ray from O lies beyond it.
inline float FarthestBoxCorner(const CConstantBank& c, const Vec3f& O)
{
    float far = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3f q((corner & 1) ? c.gAaBbMax.x : c.gAaBbMin.x, (corner & 2) ? c.gAaBbMax.y : c.gAaBbMin.y,
                      (corner & 4) ? c.gAaBbMax.z : c.gAaBbMin.z);
        far = std::max(far, (q - O).Length());
    }
    return far * 1.01f + 1.0e-3f;
}

// Whether no primary ray through the square (see SquarePyramid) meets the volume box: the
// centre ray misses the box grown on every side by how far the pyramid spreads up to the
// box's farthest corner (and a little more for rounding). False when that is not certain.
template <class Camera>
inline bool SquareMissesBox(const Camera& Cam, const CConstantBank& c, const int X, const int Y, const int Size)
{
    Vec3f O, D;
    float chord;
    if (!SquarePyramid(Cam, X, Y, Size, O, D, chord))
        return false;
    const float tEnd = FarthestBoxCorner(c, O);
    const Vec3f extent = c.gAaBbMax - c.gAaBbMin;
    const float grow = chord * tEnd * 1.01f + 1.0e-4f * (std::fabs(extent.x) + std::fabs(extent.y) + std::fabs(extent.z)) +
                       1.0e-5f * (std::fabs(O.x) + std::fabs(O.y) + std::fabs(O.z));
    if (!std::isfinite(tEnd) || !std::isfinite(grow))
        return false;
    double nearT = 0.0, farT = double(tEnd);
    for (int i = 0; i < 3; ++i) {
        const double lo = double(c.gAaBbMin[i]) - grow, hi = double(c.gAaBbMax[i]) + grow;
        const double o = O[i], d = D[i];
        if (d == 0.0) {
            if (o < lo || o > hi)
                return true;
            continue;
        }
        double a = (lo - o) / d, b = (hi - o) / d;
        if (a > b)
            std::swap(a, b);
        nearT = std::max(nearT, a);
        farT = std::min(farT, b);
    }
    return farT < nearT;
}

// The square of film positions [X, X + Size) x [Y, Y + Size) (for a camera without
// aperture) and the cubes of empty cells: its rays form a thin pyramid around its centre
// ray, and at distance t a ray lies within Chord t of the centre ray's point (Chord the
// largest distance between the centre direction and a corner's). The centre ray is marched
// through the cubes, from the camera forwards (Forward) or from beyond the volume's box
// backwards, passing a stretch while the whole pyramid stays inside the cube of empty cells
// around the centre ray's sample; the march stops at the first cell where that is not
// certain. Every look-up is exact, so the answer holds for the very samples the marches
// take. Returns the distance where it stopped (every sample of every ray of the square on
// the passed side of it lies in an empty cell), or None when nothing is known.
template <class Camera>
inline float PyramidEmptyMarch(const Camera& Cam, const CConstantBank& c, const int X, const int Y, const int Size,
                               const bool Forward, const float None)
{
    Vec3f O, D;
    float chord;
    if (!gEmptySpaceMap.Usable(gTexDensity) || !SquarePyramid(Cam, X, Y, Size, O, D, chord))
        return None;
    const CEmptySpaceMap& map = gEmptySpaceMap;
    const Vec3f s = TexelScale(map, c);
    const float tEnd = FarthestBoxCorner(c, O);
    // Forwards the pyramid widens as the march goes on, backwards it narrows: its faces
    // move at the centre's speed plus or minus that rate.
    const float direction = Forward ? 1.0f : -1.0f;
    float speed = 0.0f;
    float b[3], spread[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = D[i] * s[i] * direction;
        spread[i] = chord * std::fabs(s[i]);
        speed = std::max(speed, std::fabs(b[i]));
    }
    if (!std::isfinite(tEnd) || !(speed > 0.0f))
        return None;
    const float margin = FaceMargin(O, tEnd, s);
    const CVolumeFetch density(gTexDensity, c.gInvAaBbMax);
    float t = Forward ? 0.0f : tEnd;
    for (int n = 0; n < 100000 && (Forward ? t < tEnd : t > 0.0f); ++n) {
        CVolumeFetch::CCell cell;
        if (!density.Locate(O + D * t, cell))
            return t;
        const int distance = map.DistanceAt(cell.Corner[0], cell.Corner[1], cell.Corner[2]);
        if (distance == 0)
            return t;
        const int r = distance - 1;
        float dt = 3.4028235e38f;
        for (int i = 0; i < 3; ++i) {
            const int k = map.CellOf(cell.Corner[i], i);
            // The pyramid's reach on this axis, now and further along.
            const float half = spread[i] * t + margin;
            const float grow = Forward ? spread[i] : -spread[i];
            if (k - r > 0) {
                const float room = cell.Xb[i] - float((k - r) * CEmptySpaceMap::CellSize) - half;
                if (!(room >= 0.0f))
                    return t;
                const float rate = grow - b[i];
                if (rate > 0.0f)
                    dt = std::min(dt, room / rate);
            }
            if (k + r < map.Cells[i] - 1) {
                const float room = float((k + r + 1) * CEmptySpaceMap::CellSize) - cell.Xb[i] - half;
                if (!(room >= 0.0f))
                    return t;
                const float rate = grow + b[i];
                if (rate > 0.0f)
                    dt = std::min(dt, room / rate);
            }
        }
        // Stretches shorter than a quarter of a texel are not worth the look-ups.
        if (!(dt * speed >= 0.25f))
            return t;
        if (!Forward && !(dt < t))
            return 0.0f; // the stretch reaches back to the camera
        t += Forward ? dt : -dt;
    }
    return t;
}

// The distance from the camera before which every sample of every primary ray through the
// square lies in an empty cell; -3.4e38 when nothing is known.
template <class Camera>
inline float PixelSafeStart(const Camera& Cam, const CConstantBank& c, const int X, const int Y, const int Size = 1)
{
    return PyramidEmptyMarch(Cam, c, X, Y, Size, true, -3.4028235e38f);
}

// The distance from the camera after which every sample of every primary ray through the
// square lies in an empty cell; 3.4e38 when nothing is known.
template <class Camera>
inline float PixelSafeEnd(const Camera& Cam, const CConstantBank& c, const int X, const int Y, const int Size = 1)
{
    return PyramidEmptyMarch(Cam, c, X, Y, Size, false, 3.4028235e38f);
}

// What the march from t0 to End (as March runs it) would say, worked out by taking the same
// samples backwards, from the last one to the first: 1 when it would end occluded, 0 when
// it would reach End, -1 when that is not certain (the march then decides). Every sample
// adds a non-negative amount, so the march ends occluded exactly when the sum of all its
// samples, added in its order, reaches S; the backward sum differs from it only by
// rounding, for which both comparisons keep a margin. A shadow ray ends at the scattering
// point, which lies in material: rays that reach it through that material are occluded in
// their last few samples, and the backward march stops there.
inline int BackwardShadowVerdict(const CConstantBank& c, const Vec3f& O, const Vec3f& D, const float t0,
                                 const float End, const float S, const float Step)
{
    const int unsure = -1;
    const float stepDensity = Step * c.gDensityScale;
    if (!(S > 0.0f) || !(Step > 0.0f) || !(stepDensity > 0.0f) || !std::isfinite(stepDensity) ||
        !gEmptySpaceMap.Usable(gTexDensity) || !gEmptySpaceMap.NonNegativeTable || !(SampleT(t0, 1, Step) > t0))
        return unsure;
    if (!(t0 <= End))
        return 0; // not even the first sample is taken
    // Very long marches would need a wider margin.
    const float steps = (End - t0) / Step;
    if (!(steps < 4000.0f))
        return unsure;
    // The march's last sample: the largest k with a position not past End.
    int last = int(steps);
    while (last > 0 && !(SampleT(t0, last, Step) <= End))
        --last;
    while (SampleT(t0, last + 1, Step) <= End)
        ++last;
    // Each addition of either sum rounds at most twice by 2^-24: 2^-22 per sample covers both.
    const float margin = (steps + 16.0f) * 2.4e-7f;
    const float occluded = S * (1.0f + margin);
    const CVolumeFetch density(gTexDensity, c.gInvAaBbMax);
    const CTableFetch opacity(gTexOpacity);
    // The last three samples first, read one after another without waiting for each other's
    // look-ups: most occluded rays are settled by them.
    const auto value = [&](const Vec3f& p, const CVolumeFetch::CCell& cell, const bool located) {
        return stepDensity *
               opacity(((located ? density.Blend(cell) : density.Slow(p)) - c.gIntensityMin) * c.gIntensityInvRange);
    };
    float sigma = 0.0f;
    const int first = last > 2 ? last - 2 : 0;
    for (int k = last; k >= first; --k) {
        const Vec3f p = O + D * SampleT(t0, k, Step);
        CVolumeFetch::CCell cell;
        const bool located = density.Locate(p, cell);
        if (!located || !gEmptySpaceMap.CellEmpty(cell.Corner[0], cell.Corner[1], cell.Corner[2]))
            sigma += value(p, cell, located);
    }
    if (sigma >= occluded)
        return 1;
    // The stretches of the samples before them (worked out only for the rays that the last
    // three samples leave open).
    const CEmptyStretch stretch(gEmptySpaceMap, c, O, -D, End, Step);
    for (int k = first - 1; k >= 0;) {
        const Vec3f p = O + D * SampleT(t0, k, Step);
        CVolumeFetch::CCell cell;
        if (density.Locate(p, cell)) {
            const int reach = stretch.Skip(cell);
            if (reach > 0) {
                k -= reach;
                continue;
            }
            sigma += value(p, cell, true);
        } else {
            sigma += value(p, cell, false);
        }
        if (sigma >= occluded)
            return 1;
        --k;
    }
    return sigma * (1.0f + margin) < S ? 0 : unsure;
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
    const float S = -FloatMath::LogFloat(Rng.Get1()) / c.gDensityScale;
    t += c.gStepSizeShadow * Rng.Get1();
    const int verdict = BackwardShadowVerdict(c, Q, D, t, end, S, c.gStepSizeShadow);
    if (verdict >= 0)
        return verdict == 1;
    Vec3f hit;
    return March(c, Q, D, t, end, S, c.gStepSizeShadow, hit);
}

} // namespace RayMarching
