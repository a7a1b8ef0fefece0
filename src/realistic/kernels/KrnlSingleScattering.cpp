#include "KrnlSingleScattering.h"

#include "CConstantBank.h"
#include "CRNG.h"
#include "CScene.h"
#include "CpuKernelTarget.h"
#include "DirectLighting.h"
#include "FloatMath.h"
#include "PixelStarts.h"
#include "RayMarching.h"
#include "realistic/core/CCudaView.h"

#include <cmath>

namespace
{
// Radiance that is not a finite number is dropped, so it can neither stick in the running
// estimate nor spread through the blur.
inline CColorXyz Finite(const CColorXyz& c)
{
    return (std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.Z)) ? c : CColorXyz();
}

CColorXyz Shade(const CScene& scene, const CConstantBank& c, CRNG& rng, const Vec3f& Pe, const Vec3f& D)
{
    const float I = RayMarching::Intensity(c, Pe);
    const Vec4f e = CpuSampler::Tex1D<Vec4f>(gTexEmission, I);
    CColorXyz Lv = CColorXyz::FromRGB(e.x, e.y, e.z);

    int mode = scene.ShadingType;
    if (mode == 2) {
        const float m = RayMarching::GradientMagnitude(c, Pe);
        const float pBrdf = 1.0f - FloatMath::ExpFloat(-scene.GradientFactor * c.gIntensityInvRange * m);
        mode = rng.Get1() < pBrdf ? 0 : 1;
    }
    if ((mode != 0 && mode != 1) || scene.Lighting.GetNoLights() == 0)
        return Lv;

    const Vec4f kd = CpuSampler::Tex1D<Vec4f>(gTexDiffuse, I);
    const CColorXyz Kd = CColorXyz::FromRGB(kd.x, kd.y, kd.z);
    const Vec3f wo = -D;
    const float noLights = float(scene.Lighting.GetNoLights());
    CColorXyz Ld;
    if (mode == 0) {
        const Vec4f ks = CpuSampler::Tex1D<Vec4f>(gTexSpecular, I);
        const float exponent = CpuSampler::Tex1D<float>(gTexRoughness, I);
        const DirectLighting::CBrdf brdf(Kd, CColorXyz::FromRGB(ks.x, ks.y, ks.z), exponent);
        const DirectLighting::CShadingFrame frame(Normalize(RayMarching::Gradient(c, Pe)), wo);
        Ld = DirectLighting::EstimateDirect(scene, c, rng, Pe, wo, &brdf, &frame, Kd) * noLights;
    } else {
        Ld = DirectLighting::EstimateDirect(scene, c, rng, Pe, wo, nullptr, nullptr, Kd) * (0.5f * noLights);
    }
    // Where the gradient vanishes the shading frame is undefined; such a sample keeps its
    // emission only.
    Lv += Finite(Ld);
    return Lv;
}

inline void SingleScattering(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    const CScene& scene = *pScene;
    for (unsigned ty = 0; ty < BlockDim.y; ++ty) {
        for (unsigned tx = 0; tx < BlockDim.x; ++tx) {
            const unsigned x = BlockIdx.x * BlockDim.x + tx, y = BlockIdx.y * BlockDim.y + ty;
            if (x >= c.gFilmWidth || y >= c.gFilmHeight)
                continue;
            unsigned int* pZ = pView->RandomSeeds1.GetPtr(int(x), int(y));
            unsigned int* pW = pView->RandomSeeds2.GetPtr(int(x), int(y));
            CColorXyza* pOut = pView->FrameEstimateXyza.GetPtr(int(x), int(y));
            if (!pZ || !pW)
                continue;
            CRNG rng(pZ, pW);

            const Vec2f image(float(x) + rng.Get1(), float(y) + rng.Get1());
            const Vec2f lens = rng.Get2();
            Vec3f O, D;
            scene.Camera.GenerateRay(image, lens, O, D);

            CColorXyz Lv;
            bool done = false;
            float nearT, farT;
            Vec3f Pe;
            // Rays of a square known to miss the box skip the box test (they would fail it).
            const CPixelStarts::CStart start = gPixelStarts.At(scene, c, int(x), int(y), BlockDim);
            if (!start.MissesBox && RayMarching::IntersectBox(c, O, D, nearT, farT) &&
                RayMarching::SampleDistanceRM(c, O, D, rng, nearT, farT, Pe, start.EmptyUntil, start.EmptyFrom)) {
                CColorXyz Ll;
                float t;
                // A light between the camera and the scattering point hides it.
                if (DirectLighting::NearestLight(scene, O, D, (Pe - O).Length(), Ll, t) < 0)
                    Lv = Shade(scene, c, rng, Pe, D);
                done = true;
            }
            if (!done) {
                float t;
                DirectLighting::NearestLight(scene, O, D, 3.4028235e38f, Lv, t);
            }
            if (pOut) {
                Lv = Finite(Lv);
                pOut->X = Lv.X;
                pOut->Y = Lv.Y;
                pOut->Z = Lv.Z;
            }
        }
    }
}

CPU_KERNEL_WIDE void SingleScatteringWide(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene,
                                          CCudaView* pView)
{
    SingleScattering(BlockIdx, BlockDim, pScene, pView);
}

CPU_KERNEL_BASE void SingleScatteringBase(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene,
                                          CCudaView* pView)
{
    SingleScattering(BlockIdx, BlockDim, pScene, pView);
}
} // namespace

void KrnlSingleScattering(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene, CCudaView* pView)
{
    if (CpuKernelTarget::Wide())
        SingleScatteringWide(BlockIdx, BlockDim, pScene, pView);
    else
        SingleScatteringBase(BlockIdx, BlockDim, pScene, pView);
}

void KrnlNearestIntersection(const dim3& /*BlockIdx*/, const dim3& /*BlockDim*/, const CScene* pScene, float* pT)
{
    const CConstantBank c = gConstantBank;
    Vec3f O, D;
    pScene->Camera.GenerateRay(Vec2f(float(c.gFilmWidth) * 0.5f, float(c.gFilmHeight) * 0.5f), Vec2f(0.0f, 0.0f), O, D);
    float nearT, farT;
    if (!RayMarching::IntersectBox(c, O, D, nearT, farT))
        return;
    float t = fmaxf(nearT, 0.0f);
    *pT = t;
    const float end = fminf(farT, 3.4028235e38f);
    while (t < end) {
        if (RayMarching::Opacity(c, O + D * t) > 0.0f)
            break;
        const float next = t + c.gStepSize;
        if (!(next > t))
            break; // a step that cannot move t would never end
        t = next;
        *pT = t;
    }
}
