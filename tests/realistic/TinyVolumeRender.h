// Test helper: a small volume in a unit box, a scene that looks at it, and the calls that
// upload it and render frames through the host layer, as the render thread does.
#pragma once

#include "CCudaView.h"
#include "CConstantBank.h"
#include "CEmptySpaceMap.h"
#include "DeviceTextures.h"
#include "CScene.h"
#include "CTiming.h"
#include "CpuDeviceRuntime.h"
#include "CudaHost.h"
#include "CudaUtilities.h"
#include "KrnlSingleScattering.h"
#include "PixelStarts.h"

#include <functional>
#include <vector>

class TinyVolumeRender
{
public:
    // An n^3 volume with the given voxel values, a 16 x 16 film looking along +z from
    // z = -2 at the box centre, fixed focus, no lights, emission-only shading.
    TinyVolumeRender(int n, const std::function<short(int, int, int)>& Voxel, int Film = 16) : N(n)
    {
        ResetCudaDevice();
        Voxels.resize(size_t(n) * n * n);
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    Voxels[size_t(x + n * (y + n * z))] = Voxel(x, y, z);
        Scene.Resolution.SetResXYZ(Vec3i(n, n, n));
        Scene.BoundingBox = CBoundingBox(Vec3f(0, 0, 0), Vec3f(1, 1, 1));
        Scene.IntensityRange = CRange(-1500, 7500);
        Scene.GradientDelta = 1.0f / float(n);
        Scene.ShadingType = 3;
        Scene.Camera.BoundingBox = Scene.BoundingBox;
        Scene.Camera.From = Vec3f(0.5f, 0.5f, -2.0f);
        Scene.Camera.Target = Vec3f(0.5f, 0.5f, 0.5f);
        Scene.Camera.FieldOfView = 30;
        Scene.Camera.Film.Resolution = CResolution2D(float(Film), float(Film));
        Scene.Camera.Film.Exposure = 1;
        Scene.Camera.Focus.Type = 1;
        Scene.Camera.Update();
        SetNodes(Scene.TransferFunctions.Opacity, CColorRgbHdr(1));
        SetNodes(Scene.TransferFunctions.Emission, CColorRgbHdr(0));
        SetNodes(Scene.TransferFunctions.Diffuse, CColorRgbHdr(0.5f));
        SetNodes(Scene.TransferFunctions.Specular, CColorRgbHdr(0.5f));
        SetNodes(Scene.TransferFunctions.Roughness, CColorRgbHdr(10));
        UploadDensityVolume(Voxels.data(), Scene.Resolution);
        UploadGradientMagnitudes(Voxels.data(), Scene.Resolution);
    }

    ~TinyVolumeRender() { ResetCudaDevice(); }

    // Two nodes (0 and 1) of one colour: the same value at every intensity.
    static void SetNodes(CTransferFunction& Tf, const CColorRgbHdr& Color)
    {
        Tf.NoNodes = 2;
        Tf.Position[0] = 0;
        Tf.Position[1] = 1;
        Tf.Color[0] = Tf.Color[1] = Color;
    }

    // Constants, tables and view for the scene, as the render loop uploads them.
    void Upload()
    {
        Scene.Camera.Update();
        UploadConstants(&Scene);
        UploadOpacityTable(Scene.TransferFunctions.Opacity);
        UploadDiffuseTable(Scene.TransferFunctions.Diffuse);
        UploadSpecularTable(Scene.TransferFunctions.Specular);
        UploadRoughnessTable(Scene.TransferFunctions.Roughness);
        UploadEmissionTable(Scene.TransferFunctions.Emission);
        BindRunningEstimateTexture(Scene.Camera.Film.Resolution);
    }

    // The single-scattering kernel alone, after the preparations the render loop makes (the
    // empty-space map classified for the table, unless Classify is false), in blocks of
    // Block pixels (the render loop's by default); the frame estimate holds its raw samples.
    void SingleScattering(bool Classify = true, const dim3& Block = dim3(16, 8))
    {
        Upload();
        if (Classify)
            gEmptySpaceMap.Classify(gTexOpacity, gConstantBank);
        const int w = Scene.Camera.Film.GetWidth(), h = Scene.Camera.Film.GetHeight();
        const CScene* pScene = &Scene;
        gPixelStarts.Prepare(Scene, gConstantBank);
        CpuLaunch(dim3((unsigned(w) + Block.x - 1) / Block.x, (unsigned(h) + Block.y - 1) / Block.y), Block,
                  [&](const dim3& b, const dim3& d) { KrnlSingleScattering(b, d, pScene, &gCudaView); });
    }

    // Whole frames as the render loop runs them.
    void Frames(int Count)
    {
        for (int i = 0; i < Count; ++i) {
            Upload();
            CTiming t1, t2, t3, t4;
            Render(Scene, t1, t2, t3, t4);
            ++Scene.NoIterations;
        }
    }

    const CColorXyza& Sample(int x, int y) const { return *gCudaView.FrameEstimateXyza.GetPtr(x, y); }

    std::vector<CColorXyza> FrameEstimate() const
    {
        std::vector<CColorXyza> r;
        for (int y = 0; y < Scene.Camera.Film.GetHeight(); ++y)
            for (int x = 0; x < Scene.Camera.Film.GetWidth(); ++x)
                r.push_back(Sample(x, y));
        return r;
    }

    std::vector<unsigned char> Display() const
    {
        const size_t n = size_t(Scene.Camera.Film.Resolution.GetNoElements()) * 3;
        std::vector<unsigned char> r(n);
        cudaMemcpy(r.data(), GetDisplayEstimate(), n, cudaMemcpyDeviceToHost);
        return r;
    }

    int N;
    std::vector<short> Voxels;
    CScene Scene;
};
