#include "CpuDeviceRuntime.h"
#include "CpuSampler.h"
#include "CpuTexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A texture over host memory, laid out as a bound array would be.
template <class T> CpuTexture Bind(const std::vector<T>& data, int dims, int w, int h = 1, int d = 1)
{
    CpuTexture t(dims, cudaCreateChannelDesc<T>(), cudaReadModeElementType);
    t.Data = reinterpret_cast<const unsigned char*>(data.data());
    t.Width = w;
    t.Height = h;
    t.Depth = d;
    t.RowPitch = size_t(w) * sizeof(T);
    t.SlicePitch = t.RowPitch * size_t(h);
    return t;
}
} // namespace

TEST(CpuSamplerTest, PointFilteringTakesTheCellAndClamps)
{
    const std::vector<float> data = { 10, 20, 30, 40 };
    const CpuTexture t = Bind(data, 1, 4);
    struct Case
    {
        float x, expected;
    };
    // Texel i covers [i, i + 1).
    for (const Case& c : { Case{ 0.0f, 10 }, Case{ 0.99f, 10 }, Case{ 1.0f, 20 }, Case{ 3.5f, 40 }, Case{ 7.0f, 40 },
                           Case{ -2.0f, 10 } })
        EXPECT_FLOAT_EQ(CpuSampler::Tex1D<float>(t, c.x), c.expected) << c.x;
}

TEST(CpuSamplerTest, LinearFilteringBlendsAroundTexelCentres)
{
    const std::vector<float> data = { 0, 256, 512, 768 };
    CpuTexture t = Bind(data, 1, 4);
    t.filterMode = cudaFilterModeLinear;
    struct Case
    {
        float x, expected;
    };
    const Case cases[] = {
        { 0.5f, 0 },            // centre of texel 0
        { 1.0f, 128 },          // half-way between centres 0 and 1
        { 1.5f, 256 },          // centre of texel 1
        { 0.25f, 0 },           // below the first centre: clamped to texel 0
        { 3.9f, 768 },          // above the last centre
        { 2.0f + 1.0f / 512.0f, 384 + 1 }, // weight 1/2 + 1/512 rounds to 129/256
        { 1.5f + 1.0f / 1024.0f, 256 },    // weight 1/1024 rounds to 0 (8 fractional bits)
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CpuSampler::Tex1D<float>(t, c.x), c.expected) << c.x;
}

TEST(CpuSamplerTest, NormalisedCoordinatesScaleBySize)
{
    const std::vector<float> data = { 0, 256, 512, 768 };
    CpuTexture t = Bind(data, 1, 4);
    t.filterMode = cudaFilterModeLinear;
    t.normalized = 1;
    EXPECT_FLOAT_EQ(CpuSampler::Tex1D<float>(t, 0.125f), 0.0f);   // 0.5 texels
    EXPECT_FLOAT_EQ(CpuSampler::Tex1D<float>(t, 0.25f), 128.0f);  // 1.0
    EXPECT_FLOAT_EQ(CpuSampler::Tex1D<float>(t, 1.0f), 768.0f);   // clamped
    EXPECT_FLOAT_EQ(CpuSampler::Tex1D<float>(t, -5.0f), 0.0f);
}

TEST(CpuSamplerTest, TrilinearOnSignedShortsReadsNormalisedFloats)
{
    // 2 x 2 x 2 volume: value = 1000 * x + 100 * y + 10 * z.
    std::vector<short> v(8);
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                v[size_t(x + 2 * (y + 2 * z))] = short(1000 * x + 100 * y + 10 * z);
    CpuTexture t = Bind(v, 3, 2, 2, 2);
    t.filterMode = cudaFilterModeLinear;
    t.normalized = 1;
    // The centre of the volume blends all eight equally.
    EXPECT_NEAR(CpuSampler::Tex3D<short>(t, 0.5f, 0.5f, 0.5f) * 32767.0f, 555.0f, 0.05f);
    // A corner texel centre returns that texel.
    EXPECT_NEAR(CpuSampler::Tex3D<short>(t, 0.75f, 0.25f, 0.75f) * 32767.0f, 1010.0f, 0.05f);
    t.filterMode = cudaFilterModePoint;
    EXPECT_NEAR(CpuSampler::Tex3D<short>(t, 0.9f, 0.9f, 0.1f) * 32767.0f, 1100.0f, 0.05f);

    const std::vector<short> extremes = { -32768, 32767 };
    const CpuTexture e = Bind(extremes, 1, 2);
    EXPECT_FLOAT_EQ(CpuSampler::Tex1D<short>(e, 0.5f), -1.0f); // -32768 reads as -1
    EXPECT_FLOAT_EQ(CpuSampler::Tex1D<short>(e, 1.5f), 1.0f);
}

TEST(CpuSamplerTest, RgbaBytesReadAsNormalisedFloatsAndUnboundReadsZero)
{
    const std::vector<CColorRgbaLdr> pixels = { CColorRgbaLdr(255, 0, 51, 0), CColorRgbaLdr(0, 255, 0, 255) };
    const CpuTexture t = Bind(pixels, 2, 2, 1);
    const Vec4f a = CpuSampler::Tex2D<CColorRgbaLdr>(t, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a.x, 1.0f);
    EXPECT_FLOAT_EQ(a.z, 0.2f);
    const Vec4f b = CpuSampler::Tex2D<CColorRgbaLdr>(t, 9.0f, -3.0f); // clamped to (1, 0)
    EXPECT_FLOAT_EQ(b.y, 1.0f);

    const CpuTexture unbound(1, cudaCreateChannelDesc<float>(), cudaReadModeElementType);
    EXPECT_FLOAT_EQ(CpuSampler::Tex1D<float>(unbound, 0.3f), 0.0f);
}
