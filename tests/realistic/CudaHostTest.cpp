#include "CEmptySpaceMap.h"
#include "DeviceTextures.h"
#include "TinyVolumeRender.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CudaHostTest, TransferFunctionTables)
{
    CTransferFunction tf;
    tf.NoNodes = 1;
    tf.Color[0] = CColorRgbHdr(1, 1, 1);
    for (int i = 0; i < TransferFunctionTableSize; ++i)
        EXPECT_FLOAT_EQ(TransferFunctionTableValue(tf, i, 0), 0.0f); // fewer than two nodes

    tf.NoNodes = 3;
    tf.Position[0] = 0;
    tf.Color[0] = CColorRgbHdr(0.2f, 0.4f, 0.6f);
    tf.Position[1] = 0.5f;
    tf.Color[1] = CColorRgbHdr(1, 1, 1);
    tf.Position[2] = 1;
    tf.Color[2] = CColorRgbHdr(0, 0, 0);
    EXPECT_FLOAT_EQ(TransferFunctionTableValue(tf, 0, 1), 0.4f); // first node at 0
    EXPECT_FLOAT_EQ(TransferFunctionTableValue(tf, 64, 0), 1.0f);
    // The last entry samples 127/128, on the last segment.
    EXPECT_NEAR(TransferFunctionTableValue(tf, 127, 2), 2.0f / 128.0f, 1e-6f);
}

TEST(CudaHostTest, ConstantBankFollowsTheScene)
{
    TinyVolumeRender r(8, [](int, int, int) { return short(0); });
    r.Scene.Camera.Film.Resolution = CResolution2D(641, 481);
    r.Scene.DenoiseParams.Enabled = true;
    r.Scene.NoIterations = 0;
    r.Upload();
    const CConstantBank& c = gConstantBank;
    EXPECT_FLOAT_EQ(c.gStepSize, 3.0f / 8.0f);
    EXPECT_FLOAT_EQ(c.gIntensityInvRange, 1.0f / 9000.0f);
    EXPECT_TRUE(c.gGradientDeltaY == Vec3f(0, 0.125f, 0));
    EXPECT_EQ(c.gFilmNoPixels, 641u * 481u);
    EXPECT_EQ(c.gFilterWidth, 1u);
    EXPECT_FLOAT_EQ(c.gFilterWeights[3], 0.01f);
    EXPECT_FLOAT_EQ(c.gInvNoIterations, 1.0f);
    EXPECT_TRUE(c.DenoiseEnabled());
    EXPECT_TRUE(c.gInvAaBbMax == Vec3f(1, 1, 1));
    EXPECT_TRUE(gTexDensity.normalized && gTexDensity.filterMode == cudaFilterModeLinear);
    EXPECT_EQ(gTexRunningEstimateRgba.Width, 641);
    EXPECT_EQ(gCudaView.RunningEstimateXyza.GetWidth(), 641);
}

TEST(CudaHostTest, ResizingToTheSameFilmKeepsBuffersAndSeeds)
{
    TinyVolumeRender r(8, [](int, int, int) { return short(0); });
    r.Upload();
    const CColorXyza* running = gCudaView.RunningEstimateXyza.Data;
    const unsigned seed = *gCudaView.RandomSeeds1.GetPtr(5, 5);
    r.SingleScattering(); // advances the seeds
    const unsigned advanced = *gCudaView.RandomSeeds1.GetPtr(5, 5);
    BindRunningEstimateTexture(CResolution2D(16, 16));
    EXPECT_EQ(gCudaView.RunningEstimateXyza.Data, running);
    EXPECT_EQ(*gCudaView.RandomSeeds1.GetPtr(5, 5), advanced);
    BindRunningEstimateTexture(CResolution2D(20, 16));
    EXPECT_EQ(gCudaView.RunningEstimateXyza.GetWidth(), 20);
    EXPECT_NE(*gCudaView.RandomSeeds1.GetPtr(5, 5), 0u);
    (void)seed;
}

TEST(CudaHostTest, AutomaticFocusMeasuresTheCentreRay)
{
    TinyVolumeRender r(8, [](int, int, int) { return short(3000); });
    r.Scene.Camera.Focus.Type = 0;
    r.Scene.Camera.Focus.FocalDistance = 77;
    r.Frames(1);
    // Fully opaque: the distance is where the centre ray enters the box.
    EXPECT_NEAR(r.Scene.Camera.Focus.FocalDistance, 2.0f, 1e-4f);

    // A centre ray that misses the volume keeps the focal distance as it was.
    r.Scene.Camera.Target = Vec3f(9, 9, 0.5f);
    r.Scene.Camera.Focus.FocalDistance = 77;
    r.Frames(1);
    EXPECT_FLOAT_EQ(r.Scene.Camera.Focus.FocalDistance, 77.0f);

    r.Scene.Camera.Focus.Type = 1;
    r.Scene.Camera.Target = Vec3f(0.5f, 0.5f, 0.5f);
    r.Frames(1);
    EXPECT_FLOAT_EQ(r.Scene.Camera.Focus.FocalDistance, 77.0f);
}

TEST(CudaHostTest, FramesAccumulateAndRestart)
{
    TinyVolumeRender r(8, [](int, int, int) { return short(1000); });
    TinyVolumeRender::SetNodes(r.Scene.TransferFunctions.Emission, CColorRgbHdr(0.5f, 0.5f, 0.5f));
    r.Scene.DenoiseParams.Enabled = false;
    r.Scene.Camera.FieldOfView = 50; // the corner pixels and their neighbours pass beside the box
    r.Frames(2);
    const std::vector<unsigned char> display = r.Display();
    ASSERT_EQ(display.size(), 16u * 16u * 3u);
    // The centre shows the emission tone-mapped: 1 - e^-0.5 per channel.
    const int expected = int((1.0f - expf(-0.5f)) * 255.0f);
    const size_t centre = (8 * 16 + 8) * 3;
    EXPECT_NEAR(int(display[centre]), expected, 1);
    EXPECT_EQ(int(display[0]), 0); // a corner misses the box

    ResetFrameEstimates();
    EXPECT_EQ(int(r.Display()[centre]), 0);
}

TEST(CudaHostTest, DeviceResetDropsCachedHandles)
{
    TinyVolumeRender r(8, [](int, int, int) { return short(1000); });
    r.Frames(1);
    // A thread that ends on an error leaves its arrays; the next one resets the device.
    ResetCudaDevice();
    EXPECT_EQ(gCudaView.RunningEstimateXyza.Data, nullptr);
    EXPECT_FALSE(gTexDensity.IsBound());
    EXPECT_FALSE(gTexOpacity.IsBound());
    // Uploading and rendering again must create fresh arrays, not reuse dead ones.
    UploadDensityVolume(r.Voxels.data(), r.Scene.Resolution);
    UploadGradientMagnitudes(r.Voxels.data(), r.Scene.Resolution);
    r.Frames(1);
    EXPECT_TRUE(gTexOpacity.IsBound());
    EXPECT_NE(gCudaView.RunningEstimateXyza.Data, nullptr);
    // The end of rendering releases everything it holds.
    ReleaseDensityVolume();
    ReleaseOpacityTable();
    ReleaseDiffuseTable();
    ReleaseSpecularTable();
    ReleaseRoughnessTable();
    ReleaseEmissionTable();
    FreeCudaView();
    EXPECT_FALSE(gTexDensity.IsBound());
    EXPECT_FALSE(gEmptySpaceMap.Usable(gTexDensity));
    EXPECT_EQ(gCudaView.Resolution.GetResX(), 0);
}

TEST(CudaHostTest, EmptyFilmAllocatesNothing)
{
    TinyVolumeRender r(8, [](int, int, int) { return short(1000); });
    r.Scene.Camera.Film.Resolution = CResolution2D(0, 0);
    EXPECT_NO_THROW(r.Frames(1));
    EXPECT_EQ(gCudaView.RunningEstimateXyza.Data, nullptr);
}
