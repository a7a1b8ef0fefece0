#include "CEmptySpaceMap.h"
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

TEST(KrnlSingleScatteringTest, ReproducibleWhateverTheThreadCount)
{
    // In each build of the kernels (the wide one where the processor has it, and the one
    // for every processor) the image does not depend on the thread count; the two builds
    // agree but for rounding.
    std::vector<std::vector<CColorXyza>> builds;
    const int hardware = CpuThreadPool::HardwareThreads();
    for (const bool wide : { true, false }) {
        CpuKernelTarget::SetWideAllowed(wide);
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
            EXPECT_EQ(display, reference) << threads << " wide " << wide;
            ASSERT_EQ(estimate.size(), referenceEstimate.size());
            EXPECT_EQ(0, std::memcmp(estimate.data(), referenceEstimate.data(), estimate.size() * sizeof(CColorXyza)))
                << threads << " wide " << wide;
        }
        builds.push_back(referenceEstimate);
    }
    CpuKernelTarget::SetWideAllowed(true);
    CpuDevice::Instance().SetThreadCount(0);
    // Rounding may change a stochastic decision (a shadow ray, a scattering depth) of a few
    // pixels, never the image as a whole.
    ASSERT_EQ(builds[0].size(), builds[1].size());
    double sum[2] = { 0, 0 };
    size_t same = 0;
    for (size_t i = 0; i < builds[0].size(); ++i) {
        sum[0] += builds[0][i].Y;
        sum[1] += builds[1][i].Y;
        same += std::fabs(builds[0][i].Y - builds[1][i].Y) <= 1e-3f * (1.0f + std::fabs(builds[1][i].Y)) ? 1 : 0;
    }
    EXPECT_GT(sum[1], 0.0);
    EXPECT_NEAR(sum[0], sum[1], 0.05 * sum[1]);
    EXPECT_GT(same, builds[0].size() * 9 / 10);
}

TEST(KrnlSingleScatteringTest, EmptySpaceSkippingLeavesTheImageUnchanged)
{
    // 32 voxels: a few bricks, skipped one at a time; 64 voxels around a smaller ball:
    // corners several bricks away from it, skipped in one step.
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
                size_t empty = 0;
                for (unsigned char e : gEmptySpaceMap.EmptyBrick)
                    empty += e;
                EXPECT_GT(empty, 0u); // the corners of the volume are air
                if (n == 64)
                    EXPECT_GE(*std::max_element(gEmptySpaceMap.Distance.begin(), gEmptySpaceMap.Distance.end()), 2);
            } else {
                gEmptySpaceMap.Clear();
            }
            r.SingleScattering();
            r.SingleScattering();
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

TEST(KrnlSingleScatteringTest, StepsThroughEmptySpaceLandWhereSingleStepsWould)
{
    // The march's jump through an empty stretch against the steps one at a time: starts
    // near binade boundaries, steps that round half-way, far starts (shadow rays from the
    // sky), stretches ended by the exit or by the end, tiny and degenerate steps.
    const auto reference = [](float& t, float Step, float ExitT, float End) {
        do {
            const float next = t + Step;
            if (!(next > t))
                return false;
            t = next;
        } while (t < ExitT && t <= End);
        return true;
    };
    unsigned state = 3;
    const auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    const float steps[] = { 3.0f / 256.0f, 0.01f, 1.0f / 300.0f, 3.0f * 0.0078125f, 1.0e-7f, 0.0f, 0.37f };
    int jumps = 0;
    for (int i = 0; i < 20000; ++i) {
        const float step = i % 5 == 0 ? steps[size_t(i / 5) % 7] : steps[0] * (0.25f + uniform() * 4.0f);
        float t;
        switch (i % 4) {
        case 0: t = uniform() * 2.0f; break;
        case 1: t = std::ldexp(1.0f, int(uniform() * 12.0f) - 4) - uniform() * 0.05f; break;
        case 2: t = 1000.0f + uniform() * 2000.0f; break;
        default: t = uniform() * 1.0e-3f; break;
        }
        const float exitT = t + uniform() * (i % 3 == 0 ? 50.0f : 2.0f) * step * 40.0f;
        const float end = i % 7 == 0 ? t + uniform() * step * 30.0f : 1500000.0f;
        float a = t, b = t;
        const bool ra = reference(a, step, exitT, end);
        const bool rb = RayMarching::StepThrough(b, step, exitT, end);
        ASSERT_EQ(ra, rb) << i << " t " << t << " step " << step;
        ASSERT_EQ(std::memcmp(&a, &b, sizeof(float)), 0) << i << " t " << t << " step " << step << " exit " << exitT;
        // Jumping at once, without the single steps first, lands on the same float.
        float c = t;
        ASSERT_EQ(RayMarching::StepThrough(c, step, exitT, end, 1), ra) << i;
        ASSERT_EQ(std::memcmp(&a, &c, sizeof(float)), 0) << i << " t " << t << " step " << step << " exit " << exitT;
        jumps += a - t > 30.0f * step ? 1 : 0; // past the steps taken one at a time
    }
    EXPECT_GT(jumps, 1000);
}
