// Texture fetches of the CPU device. They follow the GPU's rules so that kernels see the
// same values: a normalised coordinate is first scaled by the size; clamped addressing
// keeps every index inside the texture; point filtering takes the texel whose cell holds
// the coordinate (texel i covers [i, i + 1), its centre at i + 0.5); linear filtering
// blends the two texels around x - 0.5 per axis with a weight kept in fixed point with 8
// fractional bits, as the texture hardware holds it. Signed 16-bit texels read as
// normalised floats give v / 32767 (at least -1), 8-bit unsigned ones v / 255.
#pragma once

#include "CColorRgbaLdr.h"
#include "CpuTexture.h"
#include "Vec4f.h"

#include <cmath>

namespace CpuSampler
{

// Value of one stored texel as the kernels read it.
inline float Texel(const short v) { const float f = float(v) * (1.0f / 32767.0f); return f < -1.0f ? -1.0f : f; }
inline float Texel(const float v) { return v; }
inline Vec4f Texel(const Vec4f& v) { return v; }
inline Vec4f Texel(const CColorRgbaLdr& v)
{
    const float s = 1.0f / 255.0f;
    return Vec4f(v.r * s, v.g * s, v.b * s, v.a * s);
}

template <class T> inline T Lerp(const T& a, const T& b, const float w) { return a * (1.0f - w) + b * w; }
template <> inline Vec4f Lerp(const Vec4f& a, const Vec4f& b, const float w)
{
    const float v = 1.0f - w;
    return Vec4f(a.x * v + b.x * w, a.y * v + b.y * w, a.z * v + b.z * w, a.w * v + b.w * w);
}

// The fractional weight as the hardware keeps it: 8 fractional bits.
inline float QuantiseWeight(const float f) { return floorf(f * 256.0f + 0.5f) * (1.0f / 256.0f); }

inline int ClampIndex(const int i, const int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// Floor of a coordinate as an int that stays valid for huge or NaN inputs.
inline int FloorToInt(const float x)
{
    if (!(x > -1.0e9f))
        return -1000000000;
    if (x > 1.0e9f)
        return 1000000000;
    return int(floorf(x));
}

// Two indices and the weight of the second for linear filtering along one axis.
inline void LinearAxis(const float x, const int n, int& i0, int& i1, float& w)
{
    const float xb = x - 0.5f;
    const float f = floorf(xb);
    const int i = FloorToInt(xb);
    w = (xb == xb && f > -1.0e9f && f < 1.0e9f) ? QuantiseWeight(xb - f) : 0.0f;
    i0 = ClampIndex(i, n);
    i1 = ClampIndex(i + 1, n);
}

template <class T> inline const T& At(const CpuTexture& t, const int x, const int y = 0, const int z = 0)
{
    return *reinterpret_cast<const T*>(t.Data + size_t(z) * t.SlicePitch + size_t(y) * t.RowPitch + size_t(x) * sizeof(T));
}

// 1-D fetch; the result type is float for one channel, Vec4f for four.
template <class T> inline auto Tex1D(const CpuTexture& t, float x) -> decltype(Texel(T()))
{
    // An unbound texture reads as zero.
    if (!t.Data)
        return decltype(Texel(T()))();
    if (t.normalized)
        x *= float(t.Width);
    if (t.filterMode == cudaFilterModePoint)
        return Texel(At<T>(t, ClampIndex(FloorToInt(x), t.Width)));
    int i0, i1;
    float w;
    LinearAxis(x, t.Width, i0, i1, w);
    return Lerp(Texel(At<T>(t, i0)), Texel(At<T>(t, i1)), w);
}

template <class T> inline auto Tex2D(const CpuTexture& t, float x, float y) -> decltype(Texel(T()))
{
    // An unbound texture reads as zero.
    if (!t.Data)
        return decltype(Texel(T()))();
    if (t.normalized) {
        x *= float(t.Width);
        y *= float(t.Height);
    }
    if (t.filterMode == cudaFilterModePoint)
        return Texel(At<T>(t, ClampIndex(FloorToInt(x), t.Width), ClampIndex(FloorToInt(y), t.Height)));
    int x0, x1, y0, y1;
    float wx, wy;
    LinearAxis(x, t.Width, x0, x1, wx);
    LinearAxis(y, t.Height, y0, y1, wy);
    return Lerp(Lerp(Texel(At<T>(t, x0, y0)), Texel(At<T>(t, x1, y0)), wx),
                Lerp(Texel(At<T>(t, x0, y1)), Texel(At<T>(t, x1, y1)), wx), wy);
}

template <class T> inline auto Tex3D(const CpuTexture& t, float x, float y, float z) -> decltype(Texel(T()))
{
    // An unbound texture reads as zero.
    if (!t.Data)
        return decltype(Texel(T()))();
    if (t.normalized) {
        x *= float(t.Width);
        y *= float(t.Height);
        z *= float(t.Depth);
    }
    if (t.filterMode == cudaFilterModePoint)
        return Texel(At<T>(t, ClampIndex(FloorToInt(x), t.Width), ClampIndex(FloorToInt(y), t.Height),
                           ClampIndex(FloorToInt(z), t.Depth)));
    int x0, x1, y0, y1, z0, z1;
    float wx, wy, wz;
    LinearAxis(x, t.Width, x0, x1, wx);
    LinearAxis(y, t.Height, y0, y1, wy);
    LinearAxis(z, t.Depth, z0, z1, wz);
    const auto c00 = Lerp(Texel(At<T>(t, x0, y0, z0)), Texel(At<T>(t, x1, y0, z0)), wx);
    const auto c10 = Lerp(Texel(At<T>(t, x0, y1, z0)), Texel(At<T>(t, x1, y1, z0)), wx);
    const auto c01 = Lerp(Texel(At<T>(t, x0, y0, z1)), Texel(At<T>(t, x1, y0, z1)), wx);
    const auto c11 = Lerp(Texel(At<T>(t, x0, y1, z1)), Texel(At<T>(t, x1, y1, z1)), wx);
    return Lerp(Lerp(c00, c10, wy), Lerp(c01, c11, wy), wz);
}

} // namespace CpuSampler
