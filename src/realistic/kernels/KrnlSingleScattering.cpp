#include "KrnlSingleScattering.h"

#include "CConstantBank.h"
#include "CRNG.h"
#include "CameraRays.h"
#include "CScene.h"
#include "CpuKernelTarget.h"
#include "DirectLighting.h"
#include "FloatMath.h"
#include "PixelStarts.h"
#include "RayMarching.h"
#include "realistic/kernels/CCudaView.h"

#include <algorithm>
#include <cmath>

namespace
{
// Radiance that is not a finite number is dropped, so it can neither stick in the running
// estimate nor spread through the blur.
inline CColorXyz Finite(const CColorXyz& c)
{
    return (std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.Z)) ? c : CColorXyz();
}

// The light scattered towards the camera at Pe, whose normalised intensity is I.
CColorXyz Shade(const CScene& scene, const CConstantBank& c, CRNG& rng, const Vec3f& Pe, const float I, const Vec3f& D)
{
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

inline void StoreRadiance(CColorXyza* pOut, const CColorXyz& L)
{
    if (!pOut)
        return;
    const CColorXyz f = Finite(L);
    pOut->X = f.X;
    pOut->Y = f.Y;
    pOut->Z = f.Z;
}

// The block is worked through in runs of up to this many pixels of a row: first every
// camera ray of the run (independent short computations that overlap), then the primary
// marches, then the shading of the rays that scattered, then the lights and background
// seen by the rays that did not. The random numbers each pixel draws, and their order, are
// those of one pixel worked out from start to end.
const unsigned RunLength = 32;

inline void SingleScattering(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    const CScene& scene = *pScene;
    const RayMarching::CFetches fetches(c);
    // The block's seeds and estimates lie in separate rows of the images, which the
    // processor's own prefetch does not find in time: ask for them all now.
    for (unsigned ty = 1; ty < BlockDim.y; ++ty) {
        const int x = int(BlockIdx.x * BlockDim.x), y = int(BlockIdx.y * BlockDim.y + ty);
        const int last = int(std::min(c.gFilmWidth, BlockIdx.x * BlockDim.x + BlockDim.x)) - 1;
        if (last < x)
            break;
        for (const unsigned* p : { pView->RandomSeeds1.GetPtr(x, y), pView->RandomSeeds1.GetPtr(last, y),
                                   pView->RandomSeeds2.GetPtr(x, y), pView->RandomSeeds2.GetPtr(last, y) })
            if (p)
                __builtin_prefetch(p, 1);
        for (int i = x; i <= last; i += 4)
            if (const CColorXyza* p = pView->FrameEstimateXyza.GetPtr(i, y))
                __builtin_prefetch(p, 1);
    }
    for (unsigned ty = 0; ty < BlockDim.y; ++ty) {
        const unsigned y = BlockIdx.y * BlockDim.y + ty;
        if (y >= c.gFilmHeight)
            continue;
        for (unsigned run = 0; run < BlockDim.x; run += RunLength) {
            const unsigned x0 = BlockIdx.x * BlockDim.x + run;
            const unsigned n = std::min(RunLength, BlockDim.x - run);
            Vec3f origins[RunLength], directions[RunLength];
            unsigned int *pZ[RunLength], *pW[RunLength];
            bool on[RunLength];
            unsigned first = 0;
            // Eight rays at a time where the run lies on the film and the camera has no lens.
            if (scene.Camera.Aperture.Size == 0.0f) {
                for (; first + 8 <= n && x0 + first + 7 < c.gFilmWidth; first += 8) {
                    unsigned* z = pView->RandomSeeds1.GetPtr(int(x0 + first), int(y));
                    unsigned* w = pView->RandomSeeds2.GetPtr(int(x0 + first), int(y));
                    if (!z || !w || pView->RandomSeeds1.GetPtr(int(x0 + first + 7), int(y)) != z + 7 ||
                        pView->RandomSeeds2.GetPtr(int(x0 + first + 7), int(y)) != w + 7)
                        break;
                    for (unsigned k = 0; k < 8; ++k) {
                        pZ[first + k] = z + k;
                        pW[first + k] = w + k;
                        on[first + k] = true;
                    }
                    CameraRays::Eight(scene.Camera, z, w, x0 + first, y, origins + first, directions + first);
                }
            }
            for (unsigned i = first; i < n; ++i) {
                const unsigned x = x0 + i;
                pZ[i] = pView->RandomSeeds1.GetPtr(int(x), int(y));
                pW[i] = pView->RandomSeeds2.GetPtr(int(x), int(y));
                on[i] = x < c.gFilmWidth && pZ[i] && pW[i];
                if (!on[i])
                    continue;
                CRNG rng(pZ[i], pW[i]);
                CameraRays::One(scene.Camera, rng, x, y, origins[i], directions[i]);
            }
            unsigned unscattered[RunLength], scattered[RunLength];
            unsigned noUnscattered = 0, noScattered = 0;
            Vec3f points[RunLength];
            float intensities[RunLength];
            const RayMarching::CVolumeFetch gradientMagnitude(gTexGradientMagnitude, c.gInvAaBbMax);
            for (unsigned i = 0; i < n; ++i) {
                if (!on[i])
                    continue;
                const unsigned x = x0 + i;
                CRNG rng(pZ[i], pW[i]);
                const Vec3f& O = origins[i];
                const Vec3f& D = directions[i];
                float nearT, farT;
                // Rays of a square known to miss the box skip the box test (they would fail it).
                const CPixelStarts::CStart start = gPixelStarts.At(scene, c, int(x), int(y), BlockDim);
                if (!start.MissesBox && RayMarching::IntersectBox(c, O, D, nearT, farT) &&
                    RayMarching::SampleDistanceRM(c, fetches, O, D, rng, nearT, farT, points[i], start.EmptyUntil,
                                                  start.EmptyFrom, &intensities[i])) {
                    // The shading reads the gradient magnitude there, a volume the marches do
                    // not touch: ask for it while the run's other rays march.
                    gradientMagnitude.Prefetch(points[i]);
                    scattered[noScattered++] = i;
                } else {
                    unscattered[noUnscattered++] = i;
                }
            }
            for (unsigned j = 0; j < noScattered; ++j) {
                const unsigned i = scattered[j];
                const Vec3f& O = origins[i];
                const Vec3f& D = directions[i];
                const Vec3f& Pe = points[i];
                CColorXyz Lv, Ll;
                float t;
                // A light between the camera and the scattering point hides it.
                if (DirectLighting::NearestLight(scene, O, D, (Pe - O).Length(), Ll, t) < 0) {
                    CRNG rng(pZ[i], pW[i]);
                    Lv = Shade(scene, c, rng, Pe, intensities[i], D);
                }
                StoreRadiance(pView->FrameEstimateXyza.GetPtr(int(x0 + i), int(y)), Lv);
            }
            // Eight at a time (lanes beyond the last ray look along a null direction and are
            // dropped).
            for (unsigned j0 = 0; j0 < noUnscattered; j0 += 8) {
                FloatMath::V8f o[3] = {}, d[3] = {}, L[3];
                for (unsigned k = 0; k < 8 && j0 + k < noUnscattered; ++k)
                    for (int a = 0; a < 3; ++a) {
                        o[a][k] = origins[unscattered[j0 + k]][a];
                        d[a][k] = directions[unscattered[j0 + k]][a];
                    }
                DirectLighting::NearestLights8(scene, o[0], o[1], o[2], d[0], d[1], d[2], L[0], L[1], L[2]);
                for (unsigned k = 0; k < 8 && j0 + k < noUnscattered; ++k)
                    StoreRadiance(pView->FrameEstimateXyza.GetPtr(int(x0 + unscattered[j0 + k]), int(y)),
                                  CColorXyz(L[0][k], L[1][k], L[2][k]));
            }
        }
    }
}

CPU_KERNEL_AVX512 void SingleScatteringAvx512(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene,
                                              CCudaView* pView)
{
    SingleScattering(BlockIdx, BlockDim, pScene, pView);
}

CPU_KERNEL_AVX2 void SingleScatteringAvx2(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene,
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
    CpuKernelTarget::Pick(SingleScatteringBase, SingleScatteringAvx2, SingleScatteringAvx512)(BlockIdx, BlockDim,
                                                                                              pScene, pView);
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
