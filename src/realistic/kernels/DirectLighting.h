// Single-scattered direct light at the scattering point: the surface-like BRDF (diffuse
// plus a glossy microfacet lobe, oriented by the density gradient), the isotropic phase
// function, the nearest-light search shared with unscattered camera rays, and the one-light
// estimate with multiple importance sampling (power heuristic) between sampling the light
// and sampling the material, each with a stochastic shadow test through the volume.
#pragma once

#include "CColorXyz.h"
#include "CConstantBank.h"
#include "CRNG.h"
#include "CScene.h"
#include "ConcentricSampleDisk.h"
#include "RayMarching.h"
#include "Vec3f.h"

#include <cmath>

namespace DirectLighting
{

const float InvPi = 0.31830987f;
const float PhasePdf = 0.78539819f;     // pi / 4, the density taken for phase-function samples
const float PhasePdf2 = 0.61685032f;    // its square
const float TwoPi = 6.2831853f;

// Nearest light hit by the ray O + t D within [0, Limit]: area lights facing the ray whose
// rectangle holds the hit point, and the background sphere at SkyRadius. Later lights win
// ties. Returns the light's index (-1 when none), its radiance and distance.
inline int NearestLight(const CScene& Scene, const Vec3f& O, const Vec3f& D, float Limit, CColorXyz& L, float& T)
{
    int hit = -1;
    const int n = Scene.Lighting.GetNoLights();
    for (int i = 0; i < n; ++i) {
        const CLight& light = Scene.Lighting.Lights[i];
        if (light.T == CLight::AreaLight) {
            float t;
            if (light.MeetsRectangle(O.x, O.y, O.z, D.x, D.y, D.z, Limit, t)) {
                Limit = t;
                L = light.Color.ToXYZ() / light.Area;
                hit = i;
            }
        } else if (light.T == CLight::BackgroundLight) {
            if (light.SkyRadius >= 0.0f && light.SkyRadius <= Limit) {
                Limit = light.SkyRadius;
                L = light.Gradient(CLight::GradientV(D));
                hit = i;
            }
        }
    }
    T = Limit;
    return hit;
}

// NearestLight without a limit for eight rays at once, given axis by axis: each one's
// radiance (black where it meets no light) into X, Y and Z, lane by lane as NearestLight
// gives it.
inline void NearestLights8(const CScene& Scene, const FloatMath::V8f& Ox, const FloatMath::V8f& Oy,
                           const FloatMath::V8f& Oz, const FloatMath::V8f& Dx, const FloatMath::V8f& Dy,
                           const FloatMath::V8f& Dz, FloatMath::V8f& X, FloatMath::V8f& Y, FloatMath::V8f& Z)
{
    using FloatMath::Splat;
    using FloatMath::V8f;
    V8f limit = Splat<V8f>(3.4028235e38f);
    X = Y = Z = Splat<V8f>(0.0f);
    const int n = Scene.Lighting.GetNoLights();
    for (int i = 0; i < n; ++i) {
        const CLight& light = Scene.Lighting.Lights[i];
        if (light.T == CLight::AreaLight) {
            V8f t;
            const FloatMath::V8i hit = light.MeetsRectangle(Ox, Oy, Oz, Dx, Dy, Dz, limit, t);
            const CColorXyz L = light.Color.ToXYZ() / light.Area;
            limit = hit ? t : limit;
            X = hit ? Splat<V8f>(L.X) : X;
            Y = hit ? Splat<V8f>(L.Y) : Y;
            Z = hit ? Splat<V8f>(L.Z) : Z;
        } else if (light.T == CLight::BackgroundLight && light.SkyRadius >= 0.0f) {
            const V8f sky = Splat<V8f>(light.SkyRadius);
            const FloatMath::V8i hit = sky <= limit;
            V8f gx, gy, gz;
            light.GradientOf(CLight::GradientVOf(Dy), gx, gy, gz);
            limit = hit ? sky : limit;
            X = hit ? gx : X;
            Y = hit ? gy : Y;
            Z = hit ? gz : Z;
        }
    }
}

// Orthonormal frame around the shading normal.
struct CShadingFrame
{
    CShadingFrame(const Vec3f& Normal, const Vec3f& Wo) : N(Normal)
    {
        T1 = Normalize(N.Cross(Wo));
        T2 = Normalize(N.Cross(T1));
    }
    Vec3f ToLocal(const Vec3f& w) const { return Vec3f(w.Dot(T1), w.Dot(T2), w.Dot(N)); }
    Vec3f ToWorld(const Vec3f& l) const { return T1 * l.x + T2 * l.y + N * l.z; }

    Vec3f N, T1, T2;
};

// |c| raised to e, taken as 1 when |c| is 1 or e is 0.
inline float PowAbs(const float c, const float e)
{
    const float a = fabsf(c);
    return (a == 1.0f || e == 0.0f) ? 1.0f : powf(a, e);
}

// Diffuse plus glossy BRDF in local coordinates (z along the normal).
class CBrdf
{
public:
    CBrdf(const CColorXyz& kd, const CColorXyz& ks, const float exponent) : Kd(kd), Ks(ks), E(exponent) {}

    CColorXyz F(const Vec3f& Wo, const Vec3f& Wi) const
    {
        CColorXyz f = Kd * InvPi;
        const float cosO = Wo.z, cosI = Wi.z;
        if (cosO == 0.0f || cosI == 0.0f)
            return f;
        Vec3f wh = Wo + Wi;
        if (wh.x == 0.0f && wh.y == 0.0f && wh.z == 0.0f)
            return f;
        wh.Normalize();
        const float cosH = fabsf(wh.z);
        const float woDotWh = fabsf(Wo.Dot(wh));
        const float d = (E + 2.0f) / TwoPi * PowAbs(wh.z, E);
        const float g = fminf(1.0f, fminf(2.0f * cosH * fabsf(cosO) / woDotWh, 2.0f * cosH * fabsf(cosI) / woDotWh));
        f += Ks * (d * g / (4.0f * fabsf(cosO) * fabsf(cosI)));
        return f;
    }

    float PdfDiffuse(const Vec3f& Wo, const Vec3f& Wi) const
    {
        return Wo.z * Wi.z > 0.0f ? fabsf(Wi.z) * InvPi : 0.0f;
    }

    float PdfGlossy(const Vec3f& Wo, const Vec3f& Wi) const
    {
        if (!(Wo.z * Wi.z > 0.0f))
            return 0.0f;
        const Vec3f wh = Normalize(Wo + Wi);
        const float woDotWh = Wo.Dot(wh);
        if (!(woDotWh > 0.0f))
            return 0.0f;
        return (E + 1.0f) * PowAbs(wh.z, E) / (8.0f * 3.14159265f * woDotWh);
    }

    float Pdf(const Vec3f& Wo, const Vec3f& Wi) const { return PdfDiffuse(Wo, Wi) + PdfGlossy(Wo, Wi); }

    // Samples a direction from one lobe; Pdf receives the density used for weighting (the
    // sampled lobe's density plus both lobes' densities of the pair).
    CColorXyz SampleF(const Vec3f& Wo, Vec3f& Wi, float& Pdf, const float Uc, const float U1, const float U2) const
    {
        float sampled = 0.0f;
        if (Uc > 0.5f) {
            const float cosH = powf(U1, 1.0f / (E + 1.0f));
            const float sinH = sqrtf(fmaxf(0.0f, 1.0f - cosH * cosH));
            const float phi = TwoPi * U2;
            Vec3f wh(sinH * cosf(phi), sinH * sinf(phi), cosH);
            if (Wo.z * wh.z <= 0.0f)
                wh = -wh;
            const float woDotWh = Wo.Dot(wh);
            Wi = wh * (2.0f * woDotWh) - Wo;
            sampled = woDotWh > 0.0f ? (E + 1.0f) * PowAbs(cosH, E) / (8.0f * 3.14159265f * woDotWh) : 0.0f;
        } else {
            const Vec2f d = ConcentricSampleDisk(Vec2f(U1, U2));
            Wi = Vec3f(d.x, d.y, sqrtf(fmaxf(0.0f, 1.0f - d.x * d.x - d.y * d.y)));
            if (Wo.z < 0.0f)
                Wi.z = -Wi.z;
            sampled = PdfDiffuse(Wo, Wi);
        }
        Pdf = sampled + PdfDiffuse(Wo, Wi) + PdfGlossy(Wo, Wi);
        return F(Wo, Wi);
    }

private:
    CColorXyz Kd, Ks;
    float E;
};

// The one-light estimate at P. With pBrdf and pFrame the BRDF is used, otherwise the phase
// function with diffuse colour Kd. Returns the sum before the light-count scaling.
inline CColorXyz EstimateDirect(const CScene& Scene, const CConstantBank& c, CRNG& Rng, const Vec3f& P,
                                const Vec3f& Wo, const CBrdf* pBrdf, const CShadingFrame* pFrame, const CColorXyz& Kd)
{
    CColorXyz Ld;
    const int noLights = Scene.Lighting.GetNoLights();
    int j = int(float(noLights) * Rng.Get1());
    if (j >= noLights)
        j = noLights - 1;
    const CLight& light = Scene.Lighting.Lights[j];

    // Light sampling.
    CLightingSample ls;
    ls.Pos = Rng.Get2();
    CRay rl;
    float lightPdf = 0.0f;
    const CColorXyz Li = light.SampleL(P, rl, lightPdf, ls);
    const Vec3f wi = -rl.Direction;
    const Vec3f wo = pFrame ? pFrame->ToLocal(Wo) : Wo;
    if (pBrdf) {
        const Vec3f wiL = pFrame->ToLocal(wi);
        const CColorXyz f = pBrdf->F(wo, wiL);
        const float brdfPdf = pBrdf->Pdf(wo, wiL);
        if (!Li.IsBlack() && brdfPdf > 0.0f && lightPdf > 0.0f && !RayMarching::FreePathRM(c, rl.Origin, P, Rng)) {
            const float w = lightPdf * lightPdf / (lightPdf * lightPdf + brdfPdf * brdfPdf);
            Ld += f * Li * (fabsf(wiL.z) * w / lightPdf);
        }
    } else {
        const CColorXyz f = Kd * InvPi;
        if (!Li.IsBlack() && lightPdf > 0.0f && !RayMarching::FreePathRM(c, rl.Origin, P, Rng)) {
            const float w = lightPdf * lightPdf / (lightPdf * lightPdf + PhasePdf2);
            Ld += f * Li * (w / lightPdf);
        }
    }

    // Material sampling.
    CColorXyz f;
    Vec3f wiWorld;
    float brdfPdf = 0.0f;
    if (pBrdf) {
        const float uc = Rng.Get1(), u1 = Rng.Get1(), u2 = Rng.Get1();
        Vec3f wiL;
        f = pBrdf->SampleF(wo, wiL, brdfPdf, uc, u1, u2);
        if (f.IsBlack() || !(brdfPdf > 0.0f))
            return Ld;
        wiWorld = pFrame->ToWorld(wiL);
    } else {
        f = Kd * InvPi;
        const float u1 = Rng.Get1(), u2 = Rng.Get1();
        const float z = 1.0f - 2.0f * u1;
        const float r = sqrtf(fmaxf(0.0f, 1.0f - z * z));
        const float phi = TwoPi * u2;
        wiWorld = Vec3f(r * cosf(phi), r * sinf(phi), z);
        if (f.IsBlack())
            return Ld;
    }
    CColorXyz Lh;
    float t = 0.0f;
    const int k = NearestLight(Scene, P, wiWorld, 3.4028235e38f, Lh, t);
    if (k < 0)
        return Ld;
    const CLight& hitLight = Scene.Lighting.Lights[k];
    float hitPdf = 0.0f;
    if (hitLight.T == CLight::AreaLight)
        hitPdf = t * t / (fabsf(wiWorld.Dot(hitLight.N)) * hitLight.Area);
    else
        hitPdf = hitLight.SkyRadius * hitLight.SkyRadius / hitLight.Area;
    if (hitPdf > 0.0f && !Lh.IsBlack() && !RayMarching::FreePathRM(c, P + wiWorld * t, P, Rng)) {
        if (pBrdf) {
            const float w = brdfPdf * brdfPdf / (brdfPdf * brdfPdf + hitPdf * hitPdf);
            Ld += f * Lh * (fabsf(wiWorld.Dot(pFrame->N)) * w / brdfPdf);
        } else {
            const float w = PhasePdf2 / (PhasePdf2 + hitPdf * hitPdf);
            Ld += f * Lh * (w / PhasePdf);
        }
    }
    return Ld;
}

} // namespace DirectLighting
