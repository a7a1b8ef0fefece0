// A light of the scene: a rectangular area light on a sphere around the volume facing its
// centre (T 0), or the background (T 1), a huge sphere whose radiance is a vertical
// gradient of three colours. Radiance is returned in CIE XYZ. The same inline formulas run
// on the host and inside the kernels.
#pragma once

#include "CBoundingBox.h"
#include "CColorRgbHdr.h"
#include "CColorXyz.h"
#include "CLightingSample.h"
#include "CRay.h"
#include "FloatMath.h"
#include "Vec2f.h"
#include "Vec3f.h"

#include <cmath>

class CLight
{
public:
    // Values of T.
    enum EType
    {
        AreaLight = 0,
        BackgroundLight = 1
    };

    CLight()
        : Theta(0.0f), Phi(0.0f), Width(1.0f), HalfWidth(0.5f), Height(1.0f), HalfHeight(0.5f), Distance(1.0f),
          SkyRadius(100.0f), P(1.0f, 1.0f, 1.0f), Target(0.0f, 0.0f, 0.0f), N(1.0f, 0.0f, 0.0f), U(1.0f, 0.0f, 0.0f),
          V(1.0f, 0.0f, 0.0f), Area(1.0f), Color(10.0f), ColorTop(10.0f), ColorMiddle(10.0f), ColorBottom(10.0f), T(0) {}
    CLight(const CLight& Other) = default;
    CLight& operator=(const CLight& Other) = default;

    // Places the light around the box and derives its frame.
    void Update(const CBoundingBox& BoundingBox);

    // Radiance of the background gradient at v in [-1, 1] (1 up, 0 horizon, -1 down).
    CColorXyz Gradient(const float& v) const
    {
        CColorXyz c;
        GradientOf(v, c.X, c.Y, c.Z);
        return c;
    }

    // The same for a float or lane by lane, as its X, Y and Z.
    template <class F> void GradientOf(const F& v, F& X, F& Y, F& Z) const
    {
        const F a = FloatMath::Abs(v);
        const auto up = v > 0.0f;
        const F r = FloatMath::Select(up, FloatMath::Splat<F>(ColorTop.r), FloatMath::Splat<F>(ColorBottom.r));
        const F g = FloatMath::Select(up, FloatMath::Splat<F>(ColorTop.g), FloatMath::Splat<F>(ColorBottom.g));
        const F b = FloatMath::Select(up, FloatMath::Splat<F>(ColorTop.b), FloatMath::Splat<F>(ColorBottom.b));
        RgbToXyz(a * r + (1.0f - a) * ColorMiddle.r, a * g + (1.0f - a) * ColorMiddle.g,
                 a * b + (1.0f - a) * ColorMiddle.b, X, Y, Z);
    }

    // Gradient coordinate of a unit direction.
    static float GradientV(const Vec3f& D) { return GradientVOf(D.y); }

    // The same from the direction's y (a float, or lane by lane).
    template <class F> static F GradientVOf(const F& Dy) { return 1.0f - 2.0f * FloatMath::AcosFloat(Dy) / 3.14159265f; }

    // For an area light: whether the line O + t D (a float per axis, or lane by lane) meets
    // the light's rectangle from its front at a distance t in [0, Limit]; t is set either
    // way.
    template <class F>
    auto MeetsRectangle(const F& Ox, const F& Oy, const F& Oz, const F& Dx, const F& Dy, const F& Dz, const F& Limit,
                        F& t) const
    {
        const F c = Dx * N.x + Dy * N.y + Dz * N.z;
        t = (-Distance - (Ox * N.x + Oy * N.y + Oz * N.z)) / c;
        const F rx = Ox + Dx * t - P.x, ry = Oy + Dy * t - P.y, rz = Oz + Dz * t - P.z;
        return (c < 0.0f) & (t >= 0.0f) & (t <= Limit) & (FloatMath::Abs(rx * U.x + ry * U.y + rz * U.z) <= HalfWidth) &
               (FloatMath::Abs(rx * V.x + ry * V.y + rz * V.z) <= HalfHeight);
    }

    CColorXyz Le(const Vec2f& UV) const
    {
        if (T == AreaLight)
            return Color.ToXYZ() / Area;
        if (T == BackgroundLight)
            return Gradient(UV.y);
        return CColorXyz();
    }

    bool Intersect(CRay& R, float& OutT, CColorXyz& L, Vec2f* pUV = nullptr, float* pPdf = nullptr) const
    {
        if (T == AreaLight) {
            const float c = R.Direction.Dot(N);
            if (c >= 0.0f)
                return false;
            OutT = (-Distance - R.Origin.Dot(N)) / c;
            if (OutT < R.MinT || OutT > R.MaxT)
                return false;
            const Vec3f q = R.Origin + Normalize(R.Direction) * OutT;
            const Vec3f rel = q - P;
            const float s = rel.Dot(U), r = rel.Dot(V);
            if (fabsf(s) > HalfWidth || fabsf(r) > HalfHeight)
                return false;
            R.MaxT = OutT;
            if (pUV)
                *pUV = Vec2f(s, r);
            L = Le(Vec2f(s, r));
            if (pPdf)
                *pPdf = (R.Origin - q).LengthSquared() / (fabsf(c) * Area);
            return true;
        }
        if (T == BackgroundLight) {
            OutT = SkyRadius;
            if (OutT < R.MinT || OutT > R.MaxT)
                return false;
            R.MaxT = OutT;
            const Vec3f D = Normalize(R.Direction);
            float phi = atan2f(D.z, D.x);
            if (phi < 0.0f)
                phi += 6.2831853f;
            const Vec2f uv(1.0f - phi / 3.14159265f, GradientV(D));
            if (pUV)
                *pUV = uv;
            L = Le(uv);
            if (pPdf)
                *pPdf = SkyRadius * SkyRadius / Area;
            return true;
        }
        return false;
    }

    float Pdf(const Vec3f& Pt, const Vec3f& Wi) const
    {
        if (T == AreaLight) {
            CRay ray(Pt, Wi, 0.0f, 3.4028235e38f);
            float t = 0.0f;
            CColorXyz l;
            if (!Intersect(ray, t, l))
                return 0.0f;
            return t * t / (fabsf(Wi.Dot(N)) * Area);
        }
        if (T == BackgroundLight)
            return SkyRadius * SkyRadius / Area;
        return 0.0f;
    }

    CColorXyz SampleL(const Vec3f& Pt, CRay& Rl, float& OutPdf, const CLightingSample& LS) const
    {
        if (T == AreaLight) {
            const Vec3f q = P + U * ((LS.Pos.x - 0.5f) * Width) + V * ((LS.Pos.y - 0.5f) * Height);
            const Vec3f w = Normalize(Pt - q);
            const float c = w.Dot(N);
            Rl = CRay(q, w, 0.0f, (Pt - q).Length());
            OutPdf = fabsf(c) > 0.0f ? (Pt - q).LengthSquared() / (fabsf(c) * Area) : 0.0f;
            return c > 0.0f ? Le(Vec2f(0.0f, 0.0f)) : CColorXyz();
        }
        if (T == BackgroundLight) {
            const float z = 1.0f - 2.0f * LS.Pos.x;
            const float r = sqrtf(fmaxf(0.0f, 1.0f - z * z));
            const float phi = 6.2831853f * LS.Pos.y;
            const Vec3f q = P + Vec3f(r * cosf(phi), r * sinf(phi), z) * SkyRadius;
            Rl = CRay(q, Normalize(Pt - q), 0.0f, (Pt - q).Length());
            OutPdf = SkyRadius * SkyRadius / Area;
            // The second number picks the colour, not the direction of the point.
            return Gradient(1.0f - 2.0f * LS.Pos.y);
        }
        return CColorXyz();
    }

    float Theta;
    float Phi;
    float Width;
    float HalfWidth;
    float Height;
    float HalfHeight;
    float Distance;
    float SkyRadius;
    Vec3f P;
    Vec3f Target;
    Vec3f N;
    Vec3f U;
    Vec3f V;
    float Area;
    CColorRgbHdr Color;
    CColorRgbHdr ColorTop;
    CColorRgbHdr ColorMiddle;
    CColorRgbHdr ColorBottom;
    int T;
};
