#include "CEmptySpaceMap.h"
#include "CameraRays.h"
#include "CpuDevice.h"
#include "CpuKernelTarget.h"
#include "DeviceTextures.h"
#include "RayMarching.h"
#include "TinyVolumeRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
void ExpectXyz(const CColorXyza& a, const CColorXyz& e, const char* what)
{
    EXPECT_NEAR(a.X, e.X, 1e-4f * (1 + fabsf(e.X))) << what;
    EXPECT_NEAR(a.Y, e.Y, 1e-4f * (1 + fabsf(e.Y))) << what;
    EXPECT_NEAR(a.Z, e.Z, 1e-4f * (1 + fabsf(e.Z))) << what;
}

short Solid(int, int, int)
{
    return 1000;
}

// A ball of dense material (radius n / 4 voxels unless given) in an empty (air) n^3 volume.
std::function<short(int, int, int)> Ball(int n, float Radius = 0.25f)
{
    return [n, Radius](int x, int y, int z) {
        const float c = 0.5f * float(n - 1), dx = x - c, dy = y - c, dz = z - c, r = Radius * float(n);
        return dx * dx + dy * dy + dz * dz < r * r ? short(2000 + 40 * x) : short(-1000);
    };
}

// A ball whose radius changes by a few voxels from voxel to voxel, of uneven material.
std::function<short(int, int, int)> RoughBall(int n)
{
    return [n](int x, int y, int z) {
        const float c = 0.5f * float(n - 1), dx = x - c, dy = y - c, dz = z - c;
        const float rr = 0.3f * float(n) + float((x * 7 + y * 13 + z * 5) % 5) - 2.0f;
        return dx * dx + dy * dy + dz * dz < rr * rr ? short(1500 + 60 * ((x + y) % 4)) : short(-1000);
    };
}

// An opacity ramp that is 0 for air and 1 for the ball's material.
void BallTransferFunction(CScene& s)
{
    CTransferFunction& o = s.TransferFunctions.Opacity;
    o.NoNodes = 3;
    o.Position[0] = 0.0f;
    o.Color[0] = CColorRgbHdr(0);
    o.Position[1] = 0.3f;
    o.Color[1] = CColorRgbHdr(0);
    o.Position[2] = 1.0f;
    o.Color[2] = CColorRgbHdr(1);
    TinyVolumeRender::SetNodes(s.TransferFunctions.Emission, CColorRgbHdr(0.05f, 0.02f, 0.01f));
    s.DensityScale = 50;
}

void AddLights(CScene& s)
{
    CLight background;
    background.T = CLight::BackgroundLight;
    background.ColorTop = CColorRgbHdr(1, 0.9f, 0.8f);
    background.ColorMiddle = CColorRgbHdr(0.3f, 0.3f, 0.3f);
    background.ColorBottom = CColorRgbHdr(0.1f, 0.1f, 0.2f);
    background.Update(s.BoundingBox);
    s.Lighting.AddLight(background);
    CLight key;
    key.Theta = -0.6f;
    key.Phi = 0.4f;
    key.Distance = 1.5f;
    key.Width = key.Height = 0.6f;
    key.Color = CColorRgbHdr(20, 20, 20);
    key.Update(s.BoundingBox);
    s.Lighting.AddLight(key);
}
} // namespace

TEST(KrnlSingleScatteringTest, DenseVolumeShowsItsEmission)
{
    TinyVolumeRender r(8, Solid);
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Emission, CColorRgbHdr(0.2f, 0.4f, 0.6f));
    r.SingleScattering();
    // Every ray that meets the box scatters at its first sample (one step's optical depth
    // is 0.375 x 5000) and, with a shading type outside 0 to 2, returns the emission.
    ExpectXyz(r.Sample(8, 8), CColorXyz::FromRGB(0.2f, 0.4f, 0.6f), "centre");
    ExpectXyz(r.Sample(5, 10), CColorXyz::FromRGB(0.2f, 0.4f, 0.6f), "inside the box");
    // Corner rays pass beside the box and there are no lights.
    ExpectXyz(r.Sample(0, 0), CColorXyz(), "corner");
}

TEST(KrnlSingleScatteringTest, EmptyVolumeShowsTheLights)
{
    TinyVolumeRender r(8, Solid);
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Opacity, CColorRgbHdr(0));
    r.SingleScattering();
    ExpectXyz(r.Sample(8, 8), CColorXyz(), "no light");

    // A uniform background is seen in every direction.
    CLight b;
    b.T = CLight::BackgroundLight;
    b.ColorTop = b.ColorMiddle = b.ColorBottom = CColorRgbHdr(0.25f, 0.5f, 1.0f);
    b.Update(r.Scene.BoundingBox);
    r.Scene.Lighting.AddLight(b);
    r.SingleScattering();
    for (int p : { 0, 7, 15 })
        ExpectXyz(r.Sample(p, 15 - p), CColorXyz::FromRGB(0.25f, 0.5f, 1.0f), "background");

    // The background's gradient: a film row near the top looks upwards (row 0 is +V).
    b.ColorTop = CColorRgbHdr(1, 0, 0);
    b.ColorMiddle = CColorRgbHdr(0, 1, 0);
    b.ColorBottom = CColorRgbHdr(0, 0, 1);
    r.Scene.Lighting.Lights[0] = b;
    r.SingleScattering();
    EXPECT_GT(r.Sample(8, 0).X, r.Sample(8, 15).X);
}

TEST(KrnlSingleScatteringTest, AreaLightInFrontHidesTheVolume)
{
    TinyVolumeRender r(8, Solid);
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Emission, CColorRgbHdr(0.2f, 0.4f, 0.6f));
    // A small light at z = -1 facing the camera (its plane: q . N = -Distance).
    CLight l;
    l.T = CLight::AreaLight;
    l.N = Vec3f(0, 0, -1);
    l.U = Vec3f(1, 0, 0);
    l.V = Vec3f(0, 1, 0);
    l.Distance = -1;
    l.P = Vec3f(0.5f, 0.5f, -1);
    l.HalfWidth = l.HalfHeight = 0.08f;
    l.Area = 0.16f * 0.16f;
    l.Color = CColorRgbHdr(1, 1, 1);
    r.Scene.Lighting.AddLight(l);
    r.SingleScattering();
    ExpectXyz(r.Sample(8, 8), CColorXyz(), "light between camera and scattering point");
    ExpectXyz(r.Sample(4, 11), CColorXyz::FromRGB(0.2f, 0.4f, 0.6f), "volume beside the light");

    // Against empty space the same light shows its radiance.
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Opacity, CColorRgbHdr(0));
    r.SingleScattering();
    ExpectXyz(r.Sample(8, 8), CColorXyz::FromRGB(1, 1, 1) / l.Area, "light");
}

TEST(KrnlSingleScatteringTest, PhaseFunctionWithoutDiffuseColourAddsNothing)
{
    TinyVolumeRender r(8, Solid);
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Emission, CColorRgbHdr(0.1f, 0.1f, 0.1f));
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Diffuse, CColorRgbHdr(0));
    AddLights(r.Scene);
    r.Scene.ShadingType = 1;
    r.SingleScattering();
    ExpectXyz(r.Sample(8, 8), CColorXyz::FromRGB(0.1f, 0.1f, 0.1f), "emission only");

    // With a diffuse colour the lights add to the emission.
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Diffuse, CColorRgbHdr(0.8f));
    float sum = 0;
    for (int i = 0; i < 8; ++i) {
        r.SingleScattering();
        sum += r.Sample(8, 8).Y;
    }
    EXPECT_GT(sum / 8, CColorXyz::FromRGB(0.1f, 0.1f, 0.1f).Y);
}

TEST(KrnlSingleScatteringTest, EveryShadingModeGivesFiniteNonNegativeSamples)
{
    TinyVolumeRender r(16, Ball(16), 24);
    BallTransferFunction(r.Scene);
    AddLights(r.Scene);
    for (int mode : { 0, 1, 2 }) {
        r.Scene.ShadingType = mode;
        r.Scene.GradientFactor = 50;
        float total = 0;
        for (int frame = 0; frame < 3; ++frame) {
            r.SingleScattering();
            for (const CColorXyza& c : r.FrameEstimate()) {
                ASSERT_TRUE(std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.Z)) << mode;
                ASSERT_GE(c.Y, -1e-3f) << mode;
                total += c.Y;
            }
        }
        EXPECT_GT(total, 0.0f) << mode;
    }
}

TEST(KrnlSingleScatteringTest, SeedsAdvanceEveryFrame)
{
    TinyVolumeRender r(8, Solid);
    r.Upload();
    const unsigned before = *gCudaView.RandomSeeds1.GetPtr(3, 4);
    r.SingleScattering();
    EXPECT_NE(*gCudaView.RandomSeeds1.GetPtr(3, 4), before);
}

TEST(KrnlSingleScatteringTest, EightCameraRaysAtOnceAreThoseOfEachPixel)
{
    // A wide film seen from an oblique camera, rows and columns far from the centre.
    CCamera camera;
    camera.From = Vec3f(-1.3f, 0.7f, 2.9f);
    camera.Target = Vec3f(0.4f, 0.45f, 0.2f);
    camera.FieldOfView = 47;
    camera.Film.Resolution = CResolution2D(1917.0f, 1081.0f);
    camera.Update();
    for (const unsigned x : { 0u, 8u, 1000u, 1909u })
        for (const unsigned y : { 0u, 517u, 1080u }) {
            unsigned z[8], w[8], z1[8], w1[8];
            for (unsigned k = 0; k < 8; ++k) {
                z[k] = z1[k] = 0x9e3779b9u * (x + 31 * y + k + 1);
                w[k] = w1[k] = 0x85ebca6bu ^ (z[k] >> 7) * 2654435761u;
            }
            Vec3f o[8], d[8];
            CameraRays::Eight(camera, z, w, x, y, o, d);
            for (unsigned k = 0; k < 8; ++k) {
                Vec3f oneO, oneD;
                {
                    CRNG rng(&z1[k], &w1[k]);
                    CameraRays::One(camera, rng, x + k, y, oneO, oneD);
                }
                EXPECT_TRUE(o[k] == oneO) << x + k << ", " << y;
                EXPECT_TRUE(d[k] == oneD) << x + k << ", " << y;
                EXPECT_EQ(z[k], z1[k]);
                EXPECT_EQ(w[k], w1[k]);
                // The pixel's first number offsets its column, the second its row.
                unsigned z2 = 0x9e3779b9u * (x + 31 * y + k + 1);
                unsigned w2 = 0x85ebca6bu ^ (z2 >> 7) * 2654435761u;
                CRNG rng(&z2, &w2);
                const float u1 = rng.Get1();
                const float u2 = rng.Get1();
                Vec3f expectedO, expectedD;
                camera.GenerateRay(Vec2f(float(x + k) + u1, float(y) + u2), rng.Get2(), expectedO, expectedD);
                EXPECT_TRUE(oneD == expectedD) << x + k << ", " << y;
            }
        }
}

TEST(KrnlSingleScatteringTest, ReproducibleWhateverTheThreadCount)
{
    // In each build of the kernels (the wider ones where the processor has them, and the
    // one for every processor) the image does not depend on the thread count; the builds
    // agree but for rounding.
    std::vector<std::vector<CColorXyza>> builds;
    const int hardware = CpuThreadPool::HardwareThreads();
    for (const CpuKernelTarget::EBuild build : { CpuKernelTarget::Avx512, CpuKernelTarget::Avx2, CpuKernelTarget::Base }) {
        CpuKernelTarget::SetWidestAllowed(build);
        std::vector<unsigned char> reference;
        std::vector<CColorXyza> referenceEstimate;
        for (int threads : { 1, 3, std::max(4, hardware) }) {
            CpuDevice::Instance().SetThreadCount(threads);
            TinyVolumeRender r(16, Ball(16), 40);
            BallTransferFunction(r.Scene);
            AddLights(r.Scene);
            r.Scene.ShadingType = 2;
            r.Scene.DenoiseParams.LerpC = 0.3f;
            r.Frames(3);
            const std::vector<unsigned char> display = r.Display();
            const std::vector<CColorXyza> estimate = r.FrameEstimate();
            if (reference.empty()) {
                reference = display;
                referenceEstimate = estimate;
                continue;
            }
            EXPECT_EQ(display, reference) << threads << " build " << build;
            ASSERT_EQ(estimate.size(), referenceEstimate.size());
            EXPECT_EQ(0, std::memcmp(estimate.data(), referenceEstimate.data(), estimate.size() * sizeof(CColorXyza)))
                << threads << " build " << build;
        }
        builds.push_back(referenceEstimate);
    }
    CpuKernelTarget::SetWidestAllowed(CpuKernelTarget::Avx512);
    CpuDevice::Instance().SetThreadCount(0);
    // Rounding may change a stochastic decision (a shadow ray, a scattering depth) of a few
    // pixels, never the image as a whole.
    const std::vector<CColorXyza>& base = builds.back();
    for (size_t b = 0; b + 1 < builds.size(); ++b) {
        ASSERT_EQ(builds[b].size(), base.size());
        double sum[2] = { 0, 0 };
        size_t same = 0;
        for (size_t i = 0; i < base.size(); ++i) {
            sum[0] += builds[b][i].Y;
            sum[1] += base[i].Y;
            same += std::fabs(builds[b][i].Y - base[i].Y) <= 1e-3f * (1.0f + std::fabs(base[i].Y)) ? 1 : 0;
        }
        EXPECT_GT(sum[1], 0.0);
        EXPECT_NEAR(sum[0], sum[1], 0.05 * sum[1]) << b;
        EXPECT_GT(same, base.size() * 9 / 10) << b;
    }
}

TEST(KrnlSingleScatteringTest, EmptySpaceSkippingLeavesTheImageUnchanged)
{
    // 32 voxels: empty cells close to the ball; 64 voxels around a smaller ball: corners
    // many cells away from it, passed in one step.
    for (const int n : { 32, 64 }) {
        std::vector<CColorXyza> withMap, withoutMap;
        unsigned seedWith = 0, seedWithout = 0;
        for (bool skip : { true, false }) {
            TinyVolumeRender r(n, Ball(n, n == 64 ? 0.1f : 0.25f), 40);
            BallTransferFunction(r.Scene);
            AddLights(r.Scene);
            r.Scene.ShadingType = 2;
            r.Upload();
            if (skip) {
                gEmptySpaceMap.Classify(gTexOpacity, gConstantBank);
                ASSERT_TRUE(gEmptySpaceMap.Usable(gTexDensity));
                // The corners of the volume are air.
                EXPECT_GE(*std::max_element(gEmptySpaceMap.Distance.begin(), gEmptySpaceMap.Distance.end()),
                          n == 64 ? 8 : 2);
            } else {
                gEmptySpaceMap.Clear();
            }
            r.SingleScattering(skip);
            r.SingleScattering(skip);
            (skip ? withMap : withoutMap) = r.FrameEstimate();
            (skip ? seedWith : seedWithout) = *gCudaView.RandomSeeds2.GetPtr(20, 20);
        }
        ASSERT_EQ(withMap.size(), withoutMap.size());
        EXPECT_EQ(0, std::memcmp(withMap.data(), withoutMap.data(), withMap.size() * sizeof(CColorXyza))) << n;
        EXPECT_EQ(seedWith, seedWithout) << n;
    }
}

TEST(KrnlSingleScatteringTest, NearestIntersectionMeasuresTheDistanceToMaterial)
{
    // Material only in the far half of the box (z >= 4 of 8 voxels).
    TinyVolumeRender r(8, [](int, int, int z) { return short(z >= 4 ? 4000 : -1000); });
    CTransferFunction& o = r.Scene.TransferFunctions.Opacity;
    o.NoNodes = 3;
    o.Position[0] = 0;
    o.Color[0] = CColorRgbHdr(0);
    o.Position[1] = 0.4f;
    o.Color[1] = CColorRgbHdr(0);
    o.Position[2] = 1;
    o.Color[2] = CColorRgbHdr(1);
    r.Scene.StepSizePrimaryRay = 0.1f;
    r.Upload();
    float t = -1;
    CpuLaunch(dim3(1), dim3(1), [&](const dim3& b, const dim3& d) { KrnlNearestIntersection(b, d, &r.Scene, &t); });
    // The camera is 2 in front of the box. Voxel centres lie at (z + 0.5) / 8: the blend of
    // z = 3 and z = 4 passes the ramp's start between depths 0.5 and 0.58.
    EXPECT_GT(t, 2.0f + 0.5f);
    EXPECT_LT(t, 2.0f + 0.58f);

    // A centre ray that misses the box leaves the value alone.
    r.Scene.Camera.Target = Vec3f(5, 5, 0.5f);
    r.Upload();
    float kept = 42;
    CpuLaunch(dim3(1), dim3(1), [&](const dim3& b, const dim3& d) { KrnlNearestIntersection(b, d, &r.Scene, &kept); });
    EXPECT_FLOAT_EQ(kept, 42.0f);
}

TEST(KrnlSingleScatteringTest, DegenerateStepsEndTheMarch)
{
    // A zero step size or a camera so far away that a step cannot move the ray would loop
    // for ever; such marches end as if the ray left the volume.
    TinyVolumeRender r(8, Solid);
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Opacity, CColorRgbHdr(0));
    r.Scene.StepSizePrimaryRay = 0;
    r.SingleScattering();
    ExpectXyz(r.Sample(8, 8), CColorXyz(), "zero step");
    // At 5000 scene units a float cannot resolve a step of 1/8000.
    r.Scene.StepSizePrimaryRay = 0.001f;
    r.Scene.Camera.From = Vec3f(0.5f, 0.5f, -5000.0f);
    r.Scene.Camera.FieldOfView = 0.001f;
    r.SingleScattering();
    ExpectXyz(r.Sample(8, 8), CColorXyz(), "far camera");
}

TEST(KrnlSingleScatteringTest, MarchesEndAlikeWithAndWithoutSkipping)
{
    // Primary-like rays from near the box and shadow-like rays from far away, with several
    // step sizes and targets, through a ball with a rough surface: a march that passes the
    // empty cells ends as the march that reads every sample, at the same bits.
    const int n = 48;
    TinyVolumeRender r(n, RoughBall(n));
    BallTransferFunction(r.Scene);
    r.Upload();
    gEmptySpaceMap.Classify(gTexOpacity, gConstantBank);
    ASSERT_TRUE(gEmptySpaceMap.Usable(gTexDensity));
    const CEmptySpaceMap classified = gEmptySpaceMap;
    const CConstantBank c = gConstantBank;
    unsigned state = 11;
    const auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    int hits = 0, misses = 0, decided = 0, unsure = 0;
    for (int ray = 0; ray < 4000; ++ray) {
        Vec3f D(uniform() - 0.5f, uniform() - 0.5f, uniform() - 0.5f);
        D.Normalize();
        const float back = ray % 2 ? 2.0f : 500.0f + 1000.0f * uniform();
        const Vec3f O = Vec3f(0.2f + 0.6f * uniform(), 0.2f + 0.6f * uniform(), 0.2f + 0.6f * uniform()) - D * back;
        float nearT, farT;
        if (!RayMarching::IntersectBox(c, O, D, nearT, farT))
            continue;
        const float step = (0.5f + 3.0f * uniform()) / float(n);
        const float t0 = std::max(nearT, 0.0f) + step * uniform();
        const float S = (ray % 5 == 0 ? 20.0f : 1.0f) * -std::log(std::max(uniform(), 1e-6f)) / c.gDensityScale;
        Vec3f pSkip(-1, -1, -1), pAll(-1, -1, -1);
        float intensity = -1.0f;
        gEmptySpaceMap = classified;
        const bool skip = RayMarching::March(c, O, D, t0, farT, S, step, pSkip, -3.4028235e38f, 3.4028235e38f,
                                             &intensity);
        gEmptySpaceMap.Clear();
        const bool all = RayMarching::March(c, O, D, t0, farT, S, step, pAll);
        ASSERT_EQ(skip, all) << ray;
        ASSERT_EQ(0, std::memcmp(&pSkip, &pAll, sizeof(Vec3f))) << ray;
        // The scattering point's intensity, which the shading takes from the march.
        if (skip) {
            const float fetched = RayMarching::Intensity(c, pSkip);
            ASSERT_EQ(0, std::memcmp(&intensity, &fetched, sizeof(float))) << ray;
        }
        (all ? hits : misses) += 1;
        // The shadow test's backward march says what the march says, or leaves it to it.
        gEmptySpaceMap = classified;
        const int verdict = RayMarching::BackwardShadowVerdict(c, O, D, t0, farT, S, step);
        if (verdict >= 0) {
            ASSERT_EQ(verdict == 1, all) << ray;
            ++decided;
        }
        // Right at the march's threshold (the least S it does not reach, found by halving)
        // and a unit in the last place either side, the backward march never says the
        // opposite of the march.
        if (ray % 4 == 0 && !all) {
            float lo = 0.0f, hi = S; // the march reaches lo, not hi
            for (int i = 0; i < 200 && lo < hi; ++i) {
                const float mid = lo + (hi - lo) * 0.5f;
                if (!(mid > lo && mid < hi))
                    break;
                Vec3f p;
                (RayMarching::March(c, O, D, t0, farT, mid, step, p) ? lo : hi) = mid;
            }
            for (const float s : { lo, hi, std::nextafter(lo, 0.0f), std::nextafter(hi, 1e30f) }) {
                Vec3f p;
                const bool occluded = RayMarching::March(c, O, D, t0, farT, s, step, p);
                const int v = RayMarching::BackwardShadowVerdict(c, O, D, t0, farT, s, step);
                if (v >= 0) {
                    ASSERT_EQ(v == 1, occluded) << ray << " S " << s;
                }
                unsure += v < 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
    EXPECT_GT(decided, 3000);
    EXPECT_GT(unsure, 100); // the thresholds are met, and left to the march
}

TEST(KrnlSingleScatteringTest, PixelStartsAndEndsLieAroundEveryMaterialSample)
{
    // Cameras near and far, straight and oblique, on a ball with a rough surface: no sample
    // of any ray through a pixel (anywhere in it) before the pixel's start or after its end
    // sees material, the starts and ends do pass most of the air in front of the ball and
    // behind it, and no ray of a pixel said to miss the box meets it.
    const int n = 40;
    TinyVolumeRender r(n, RoughBall(n), 24);
    BallTransferFunction(r.Scene);
    unsigned state = 5;
    const auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    const Vec3f froms[] = { Vec3f(0.5f, 0.5f, -2.0f), Vec3f(1.9f, -0.7f, 1.3f), Vec3f(0.5f, 0.55f, -40.0f),
                            Vec3f(0.2f, 0.8f, 0.05f) };
    int checked = 0, passedAir = 0, passedTail = 0, missing = 0;
    for (const Vec3f& from : froms) {
        r.Scene.Camera.From = from;
        r.Scene.Camera.FieldOfView = from.z < -10.0f ? 2.0f : 40.0f;
        r.Upload();
        gEmptySpaceMap.Classify(gTexOpacity, gConstantBank);
        const CConstantBank c = gConstantBank;
        const RayMarching::CVolumeFetch density(gTexDensity, c.gInvAaBbMax);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                // A pixel's own pyramid, and the one of its square as the kernel's cache has it.
                const int size = (x + y) % 2 ? 1 : CPixelStarts::Square;
                const float start = size == 1 ? RayMarching::PixelSafeStart(r.Scene.Camera, c, x, y)
                                              : RayMarching::PixelSafeStart(r.Scene.Camera, c, x / size * size,
                                                                            y / size * size, size);
                const float end = size == 1 ? RayMarching::PixelSafeEnd(r.Scene.Camera, c, x, y)
                                            : RayMarching::PixelSafeEnd(r.Scene.Camera, c, x / size * size,
                                                                        y / size * size, size);
                const bool misses = size == 1 ? RayMarching::SquareMissesBox(r.Scene.Camera, c, x, y, 1)
                                              : RayMarching::SquareMissesBox(r.Scene.Camera, c, x / size * size,
                                                                             y / size * size, size);
                missing += misses ? 1 : 0;
                for (int j = 0; j < 6; ++j) {
                    // Corners and random points of the pixel.
                    const Vec2f at = j < 4 ? Vec2f(float(x + (j & 1)), float(y + (j >> 1)))
                                           : Vec2f(float(x) + uniform(), float(y) + uniform());
                    Vec3f O, D;
                    r.Scene.Camera.GenerateRay(at, Vec2f(0, 0), O, D);
                    float nearT, farT;
                    if (!RayMarching::IntersectBox(c, O, D, nearT, farT))
                        continue;
                    ASSERT_FALSE(misses) << "pixel " << x << " " << y << " from " << from.x << " " << from.y;
                    const float step = (0.3f + 2.0f * uniform()) / float(n);
                    const float t0 = std::max(nearT, 0.0f) + step * uniform();
                    bool material = false;
                    float lastMaterial = 0.0f;
                    for (int k = 0; RayMarching::SampleT(t0, k, step) <= farT; ++k) {
                        const float t = RayMarching::SampleT(t0, k, step);
                        RayMarching::CVolumeFetch::CCell cell;
                        ASSERT_TRUE(density.Locate(O + D * t, cell));
                        if (gEmptySpaceMap.DistanceAt(cell.Corner[0], cell.Corner[1], cell.Corner[2]) > 0)
                            continue;
                        ASSERT_GE(t, start) << "pixel " << x << " " << y << " from " << from.x << " " << from.y;
                        ASSERT_LE(t, end) << "pixel " << x << " " << y << " from " << from.x << " " << from.y;
                        if (!material)
                            passedAir += start > t0 + 4.0f * step ? 1 : 0;
                        material = true;
                        lastMaterial = t;
                    }
                    if (material)
                        passedTail += end < farT - 4.0f * step && end > lastMaterial ? 1 : 0;
                    ++checked;
                }
            }
    }
    EXPECT_GT(checked, 4000);
    EXPECT_GT(passedAir, 1000);
    EXPECT_GT(passedTail, 1000);
    EXPECT_GT(missing, 50); // the oblique and the close cameras see past the box
    // A lens moves the rays' origins off the pyramid's apex: nothing is known then.
    r.Scene.Camera.Aperture.Size = 0.05f;
    EXPECT_EQ(RayMarching::PixelSafeStart(r.Scene.Camera, gConstantBank, 12, 12), -3.4028235e38f);
    EXPECT_EQ(RayMarching::PixelSafeEnd(r.Scene.Camera, gConstantBank, 12, 12), 3.4028235e38f);
}

TEST(KrnlSingleScatteringTest, TheBlockShapeDoesNotChangeTheImage)
{
    // Blocks of the render loop's shape, rows longer than the kernel's runs of pixels, and
    // blocks not made of whole squares of the start cache (which then goes unused): every
    // pixel draws the same numbers and ends with the same bytes.
    std::vector<std::vector<CColorXyza>> images;
    for (const dim3& block : { dim3(16, 8), dim3(48, 2), dim3(7, 5), dim3(1, 1) }) {
        TinyVolumeRender r(24, RoughBall(24), 40);
        BallTransferFunction(r.Scene);
        AddLights(r.Scene);
        r.Scene.ShadingType = 2;
        gPixelStarts.Clear();
        for (int frame = 0; frame < 2; ++frame)
            r.SingleScattering(true, block);
        images.push_back(r.FrameEstimate());
    }
    for (size_t i = 1; i < images.size(); ++i) {
        ASSERT_EQ(images[i].size(), images[0].size());
        EXPECT_EQ(0, std::memcmp(images[i].data(), images[0].data(), images[0].size() * sizeof(CColorXyza))) << i;
    }
}

TEST(KrnlSingleScatteringTest, PixelStartsFollowTheCameraAndTheTable)
{
    // Runs after the camera or the opacity table changed give what runs with a cache made
    // afresh for each run give: nothing worked out for the old view is used for the new one.
    const auto same = [](const std::vector<CColorXyza>& a, const std::vector<CColorXyza>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CColorXyza)) == 0;
    };
    for (int change = 0; change < 2; ++change) {
        std::vector<CColorXyza> warm, cold;
        for (const bool isCold : { false, true }) {
            TinyVolumeRender r(32, Ball(32), 24);
            BallTransferFunction(r.Scene);
            AddLights(r.Scene);
            for (int frame = 0; frame < 4; ++frame) {
                if (frame == 2) {
                    if (change == 0)
                        r.Scene.Camera.From = Vec3f(0.9f, 0.1f, -1.5f);
                    else // material now from a lower intensity on: the ball's rim shows
                        r.Scene.TransferFunctions.Opacity.Position[1] = 0.05f;
                }
                if (isCold)
                    gPixelStarts.Clear();
                r.SingleScattering();
            }
            (isCold ? cold : warm) = r.FrameEstimate();
        }
        EXPECT_TRUE(same(warm, cold)) << change;
    }
}
