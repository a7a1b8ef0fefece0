#include "CpuKernelTarget.h"
#include "ImageKernels.h"
#include "TinyVolumeRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// A 4 x 3 film with the constants and view of its scene uploaded.
class ImageKernelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCudaDevice();
        Scene.Camera.Film.Resolution = CResolution2D(4, 3);
        Scene.Camera.Film.Exposure = 1;
        Scene.DenoiseParams.Enabled = false;
        Upload();
    }
    void TearDown() override { ResetCudaDevice(); }

    void Upload()
    {
        UploadConstants(&Scene);
        BindRunningEstimateTexture(Scene.Camera.Film.Resolution);
    }

    void Run(void (*pKernel)(const dim3&, const dim3&, CCudaView*))
    {
        ASSERT_EQ(CpuLaunch(dim3(1, 1), dim3(8, 8), [&](const dim3& b, const dim3& d) { pKernel(b, d, &gCudaView); }),
                  cudaSuccess);
    }

    CColorXyza& Frame(int x, int y) { return *gCudaView.FrameEstimateXyza.GetPtr(x, y); }
    CColorXyza& Running(int x, int y) { return *gCudaView.RunningEstimateXyza.GetPtr(x, y); }
    CColorRgbaLdr& Tone(int x, int y) { return *gCudaView.RunningEstimateRgbaLdr.GetPtr(x, y); }
    CColorRgbLdr& Display(int x, int y) { return *gCudaView.DisplayEstimateRgbLdr.GetPtr(x, y); }

    CScene Scene;
};
} // namespace

TEST_F(ImageKernelsTest, BlurRenormalisesAtTheEdges)
{
    for (int x = 0; x < 4; ++x)
        Frame(x, 1) = CColorXyza(float(x + 1), 0, 0);
    Run(KrnlBlurH);
    const float w0 = 0.1141146f, w1 = 0.08176668f;
    // x = 0 blends x = 0 and 1 only.
    EXPECT_NEAR(gCudaView.FrameBlurXyza.GetPtr(0, 1)->X, (w0 * 1 + w1 * 2) / (w0 + w1), 1e-5f);
    EXPECT_NEAR(gCudaView.FrameBlurXyza.GetPtr(1, 1)->X, (w1 * 1 + w0 * 2 + w1 * 3) / (w0 + 2 * w1), 1e-5f);
    // The vertical pass writes back into the frame estimate; rows 0 and 2 were black.
    Run(KrnlBlurV);
    EXPECT_NEAR(Frame(0, 0).X, gCudaView.FrameBlurXyza.GetPtr(0, 1)->X * w1 / (w0 + w1), 1e-5f);
}

TEST_F(ImageKernelsTest, RunningEstimateIsTheMeanSinceTheRestart)
{
    Running(2, 2) = CColorXyza(100, 100, 100); // left over from before the restart
    Frame(2, 2) = CColorXyza(3, 6, 9);
    Scene.NoIterations = 0; // first frame after a restart
    Upload();
    Run(KrnlEstimate);
    EXPECT_FLOAT_EQ(Running(2, 2).Y, 6.0f);
    Frame(2, 2) = CColorXyza(1, 2, 3);
    Scene.NoIterations = 2;
    Upload();
    Run(KrnlEstimate);
    EXPECT_FLOAT_EQ(Running(2, 2).Y, 4.0f);
}

TEST_F(ImageKernelsTest, ToneMapNeverTurnsBadValuesIntoBytes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        CColorXyza in;
        int r;
    };
    const Case cases[] = {
        { CColorXyza(0, 0, 0), 0 },             // black
        { CColorXyza(1e30f, 1e30f, 1e30f), 255 }, // t clamped at 1 (red stays positive)
        { CColorXyza(0, 0, 5), 0 },             // blue-only XYZ has a negative red
        { CColorXyza(nan, nan, nan), 0 },       // not a number
    };
    for (int i = 0; i < 4; ++i)
        Running(i, 0) = cases[i].in;
    Run(KrnlToneMap);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(int(Tone(i, 0).r), cases[i].r) << i;
        EXPECT_EQ(int(Tone(i, 0).a), 0);
    }
    // One exact value: red 0.5 with exposure 1 gives 1 - e^-0.5.
    Running(0, 1) = CColorXyza(0.5f * 0.4124f, 0.5f * 0.2126f, 0.5f * 0.0193f);
    Run(KrnlToneMap);
    EXPECT_EQ(int(Tone(0, 1).r), int((1.0f - expf(-0.5f)) * 255.0f));
}

TEST_F(ImageKernelsTest, ExposureAtTheEndOfItsRangeGivesNoNaN)
{
    Scene.Camera.Film.Exposure = 0; // 1 - a preset exposure of 1
    Upload();
    EXPECT_TRUE(std::isfinite(gConstantBank.gInvExposure));
    Running(0, 0) = CColorXyza(0, 0, 0);
    Running(1, 0) = CColorXyza(0.4124f, 0.2126f, 0.0193f);
    Run(KrnlToneMap);
    EXPECT_EQ(int(Tone(0, 0).r), 0);
    EXPECT_EQ(int(Tone(1, 0).r), 255);
}

TEST_F(ImageKernelsTest, DenoiseOffOrOutOfRangeCopiesTheToneMappedImage)
{
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            Tone(x, y) = CColorRgbaLdr(static_cast<unsigned char>(40 * x), static_cast<unsigned char>(70 * y), 200, 0);
    for (const auto& settings : { std::make_pair(false, 0.5f), std::make_pair(true, 0.0f), std::make_pair(true, 1.0f),
                                  std::make_pair(true, 1.5f) }) {
        Scene.DenoiseParams.Enabled = settings.first;
        Scene.DenoiseParams.LerpC = settings.second;
        Upload();
        Run(KrnlDenoise);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(Display(x, y).r, Tone(x, y).r);
                EXPECT_EQ(Display(x, y).g, Tone(x, y).g);
                EXPECT_EQ(Display(x, y).b, Tone(x, y).b);
            }
    }
}

TEST_F(ImageKernelsTest, DenoiseSmoothsTowardsTheNeighbours)
{
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            Tone(x, y) = CColorRgbaLdr(100, 100, 100, 0);
    Tone(1, 1) = CColorRgbaLdr(200, 100, 100, 0);
    Scene.DenoiseParams.Enabled = true;
    Scene.DenoiseParams.SetWindowRadius(1);
    Scene.DenoiseParams.LerpC = 0.5f;
    Upload();
    Run(KrnlDenoise);
    // A uniform neighbourhood stays as it is; the outlier moves towards it, not past it.
    EXPECT_EQ(int(Display(3, 2).r), 100);
    EXPECT_GT(int(Display(1, 1).r), 100);
    EXPECT_LT(int(Display(1, 1).r), 200);
}

TEST(ImageKernelsDenoiseTest, FollowsTheWeightFormulaOnAnyImage)
{
    // A 20 x 13 film of pseudo-random bytes, filtered with the default window (radius 3 as
    // the render loop sets it) and with a strong colour term: every display byte is the
    // formula of the noise reduction, evaluated here texel by texel, within one step of
    // rounding.
    ResetCudaDevice();
    CScene scene;
    const int W = 20, H = 13;
    scene.Camera.Film.Resolution = CResolution2D(W, H);
    scene.Camera.Film.Exposure = 1;
    scene.DenoiseParams.Enabled = true;
    scene.DenoiseParams.SetWindowRadius(3);
    scene.DenoiseParams.LerpC = 0.3f;
    for (const float noise : { 0.05f, 40.0f }) {
        scene.DenoiseParams.Noise = noise;
        UploadConstants(&scene);
        BindRunningEstimateTexture(scene.Camera.Film.Resolution);
        unsigned state = 12345;
        const auto next = [&] {
            state = state * 1103515245u + 12345u;
            return (unsigned char)(state >> 23);
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                *gCudaView.RunningEstimateRgbaLdr.GetPtr(x, y) = CColorRgbaLdr(next(), next(), next(), 0);
        ASSERT_EQ(CpuLaunch(dim3(3, 2), dim3(8, 8),
                            [&](const dim3& b, const dim3& d) { KrnlDenoise(b, d, &gCudaView); }),
                  cudaSuccess);
        const CConstantBank& c = gConstantBank;
        const auto texel = [&](int x, int y, int channel) {
            const CColorRgbaLdr& t = *gCudaView.RunningEstimateRgbaLdr.GetPtr(std::min(W - 1, std::max(0, x)),
                                                                               std::min(H - 1, std::max(0, y)));
            return (channel == 0 ? t.r : channel == 1 ? t.g : t.b) / 255.0;
        };
        const int R = int(c.gDenoiseWindowRadius);
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                double sum[3] = { 0, 0, 0 }, sumW = 0, coverage = 0;
                for (int dy = -R; dy <= R; ++dy)
                    for (int dx = -R; dx <= R; ++dx) {
                        double d2 = 0;
                        for (int k = 0; k < 3; ++k)
                            d2 += std::pow(texel(x + dx, y + dy, k) - texel(x, y, k), 2);
                        const double w = std::exp(-(c.gDenoiseNoise * d2 + (dx * dx + dy * dy) * c.gDenoiseInvWindowArea));
                        for (int k = 0; k < 3; ++k)
                            sum[k] += w * texel(x + dx, y + dy, k);
                        sumW += w;
                        if (w > c.gDenoiseWeightThreshold)
                            coverage += c.gDenoiseInvWindowArea;
                    }
                const double q = coverage > c.gDenoiseLerpThreshold ? c.gDenoiseLerpC : 1.0 - c.gDenoiseLerpC;
                const CColorRgbLdr& shown = *gCudaView.DisplayEstimateRgbLdr.GetPtr(x, y);
                const int bytes[3] = { shown.r, shown.g, shown.b };
                for (int k = 0; k < 3; ++k) {
                    const double f = sum[k] / sumW;
                    const int expected = int((f + (texel(x, y, k) - f) * q) * 255.0);
                    worst = std::max(worst, std::abs(bytes[k] - expected));
                }
            }
        EXPECT_LE(worst, 1) << noise;
    }
    ResetCudaDevice();
}

TEST_F(ImageKernelsTest, FusedPassGivesTheBytesOfTheSeparateKernels)
{
    // A film that is no whole number of blocks, noisy samples (some huge, some negative, a
    // few infinite or not a number) and a running estimate part-way: the fused pass leaves
    // the same running estimate (NaN where the other has NaN),
    // tone-mapped image and (when the noise reduction only copies) display as blur H, blur
    // V, estimate, tone map and noise reduction in turn, in both builds of the kernels.
    Scene.Camera.Film.Resolution = CResolution2D(37, 21);
    Scene.NoIterations = 3;
    const int w = 37, h = 21;
    unsigned state = 11;
    const auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    std::vector<CColorXyza> frame, running;
    for (int i = 0; i < w * h; ++i) {
        const float big = i % 97 == 0 ? 1.0e6f : 1.0f;
        frame.push_back(CColorXyza(uniform() * big, uniform() * 2.0f - 0.2f, uniform()));
        if (i % 101 == 50)
            frame.back().Z = std::numeric_limits<float>::infinity();
        if (i % 211 == 100)
            frame.back().Y = std::numeric_limits<float>::quiet_NaN();
        running.push_back(CColorXyza(uniform(), uniform(), uniform()));
    }
    const auto run = [&](void (*pKernel)(const dim3&, const dim3&, CCudaView*), const dim3& Block) {
        const dim3 grid((w + Block.x - 1) / Block.x, (h + Block.y - 1) / Block.y);
        ASSERT_EQ(CpuLaunch(grid, Block, [&](const dim3& b, const dim3& d) { pKernel(b, d, &gCudaView); }),
                  cudaSuccess);
    };
    struct Result
    {
        std::vector<CColorXyza> Running;
        std::vector<CColorRgbaLdr> Tone;
        std::vector<CColorRgbLdr> Display;
    };
    const auto render = [&](bool Fused, bool Filter) {
        Scene.DenoiseParams.Enabled = Filter;
        Scene.DenoiseParams.LerpC = 0.3f;
        Upload();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Frame(x, y) = frame[size_t(y * w + x)];
                Running(x, y) = running[size_t(y * w + x)];
                Display(x, y) = CColorRgbLdr(1, 2, 3);
            }
        if (Fused) {
            run(KrnlBlurEstimateToneMap, dim3(16, 8));
            EXPECT_EQ(DenoiseFilters(), Filter);
            if (DenoiseFilters())
                run(KrnlDenoise, dim3(8, 8));
        } else {
            run(KrnlBlurH, dim3(16, 8));
            run(KrnlBlurV, dim3(16, 8));
            run(KrnlEstimate, dim3(8, 8));
            run(KrnlToneMap, dim3(8, 8));
            run(KrnlDenoise, dim3(8, 8));
        }
        Result r;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                r.Running.push_back(Running(x, y));
                r.Tone.push_back(Tone(x, y));
                r.Display.push_back(Display(x, y));
            }
        return r;
    };
    for (const CpuKernelTarget::EBuild build : { CpuKernelTarget::Base, CpuKernelTarget::Avx2, CpuKernelTarget::Avx512 }) {
        CpuKernelTarget::SetWidestAllowed(build);
        for (const bool filter : { false, true }) {
            const Result separate = render(false, filter), fused = render(true, filter);
            for (size_t i = 0; i < separate.Running.size(); ++i) {
                for (int k = 0; k < 3; ++k) {
                    const float a = separate.Running[i][k], b = fused.Running[i][k];
                    ASSERT_TRUE(std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0)
                        << i << " build " << build;
                }
                ASSERT_EQ(0, std::memcmp(&separate.Tone[i], &fused.Tone[i], sizeof(CColorRgbaLdr))) << i;
                ASSERT_EQ(0, std::memcmp(&separate.Display[i], &fused.Display[i], sizeof(CColorRgbLdr))) << i;
            }
        }
    }
    CpuKernelTarget::SetWidestAllowed(CpuKernelTarget::Avx512);
}

namespace
{
// Distance in units in the last place between two finite floats (or infinities of one
// sign): the number of floats between them.
long long UlpDistance(const float a, const float b)
{
    const auto ordered = [](const float f) {
        int bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? -(long long)(bits & 0x7fffffff) : (long long)bits;
    };
    return std::llabs(ordered(a) - ordered(b));
}
} // namespace

TEST(ImageKernelsExponentialTest, TheToneMapsExponentialFollowsExpfEverywhere)
{
    // Every 997th float pattern (all signs, magnitudes and classes), a fine sweep over the
    // range where the result is neither 1 nor 0/inf, and the values where expf changes
    // regime: overflow to inf (88.7228), the last normal result (-87.3365), the last
    // subnormal one (-103.97), and the special values. In both builds of the kernels, the
    // results are within 2 units in the last place of expf, and the same class (inf, 0,
    // NaN) wherever expf gives one.
    std::vector<float> in;
    for (unsigned long long u = 0; u < (1ull << 32); u += 997) {
        const unsigned bits = unsigned(u);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        in.push_back(f);
    }
    for (int i = 0; i <= 400000; ++i)
        in.push_back(-110.0f + 200.0f * float(i) / 400000.0f);
    const float inf = std::numeric_limits<float>::infinity();
    for (const float f : { 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-30f, -1e-30f, 1e-45f, -1e-45f, 88.72283f, 88.72284f,
                           88.7229f, 89.0f, 100.0f, -87.33654f, -87.33655f, -103.972f, -103.973f, -104.0f, -110.0f,
                           -200.0f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), inf,
                           -inf, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN() })
        in.push_back(f);
    std::vector<float> out(in.size());
    for (const CpuKernelTarget::EBuild build : { CpuKernelTarget::Base, CpuKernelTarget::Avx2, CpuKernelTarget::Avx512 }) {
        CpuKernelTarget::SetWidestAllowed(build);
        ToneMapExponential(in.data(), out.data(), int(in.size()));
        long long worst = 0;
        float worstAt = 0.0f;
        for (size_t i = 0; i < in.size(); ++i) {
            const float expected = expf(in[i]);
            if (std::isnan(expected)) {
                ASSERT_TRUE(std::isnan(out[i])) << in[i];
                continue;
            }
            ASSERT_FALSE(std::isnan(out[i])) << in[i];
            if (std::isinf(expected) || expected == 0.0f) {
                ASSERT_EQ(out[i], expected) << in[i] << " build " << build;
                continue;
            }
            const long long d = UlpDistance(out[i], expected);
            if (d > worst) {
                worst = d;
                worstAt = in[i];
            }
        }
        EXPECT_LE(worst, 2) << "at " << worstAt << " build " << build;
        // Exact where the tone map needs it most: black stays black.
        const float zero = 0.0f;
        float one = 0.0f;
        ToneMapExponential(&zero, &one, 1);
        EXPECT_EQ(one, 1.0f);
    }
    CpuKernelTarget::SetWidestAllowed(CpuKernelTarget::Avx512);
}
