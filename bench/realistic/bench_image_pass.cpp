// Speed of the CPU device's image pass alone (blur, running estimate, tone map and the
// display copy in one pass, as every iteration runs it): a 640 x 480 film whose frame
// estimate holds random positive XYZ samples and whose running estimate is part-way, run
// block by block on one thread. Prints the median nanoseconds per pixel of many runs for
// each build of the kernels the processor has (AVX-512, AVX2, any x86-64), measured back
// to back in turns so that a shared machine weighs on them alike.
//
//   bench_image_pass [--runs N] [--width W] [--height H]
#include "CScene.h"
#include "CpuKernelTarget.h"
#include "CpuDevice.h"
#include "CpuDeviceRuntime.h"
#include "CpuThreadPool.h"
#include "CudaHost.h"
#include "CudaUtilities.h"
#include "ImageKernels.h"
#include "realistic/kernels/CCudaView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const size_t n = Values.size();
    return n % 2 ? Values[n / 2] : 0.5 * (Values[n / 2 - 1] + Values[n / 2]);
}

// Nanoseconds per pixel of one pass over the film, block by block as the render loop
// launches it (16 x 8 blocks), on this thread.
double PassNsPerPixel(int Width, int Height)
{
    const dim3 block(16, 8, 1), grid((Width + 15) / 16, (Height + 7) / 8, 1);
    const Clock::time_point start = Clock::now();
    for (unsigned by = 0; by < grid.y; ++by)
        for (unsigned bx = 0; bx < grid.x; ++bx)
            KrnlBlurEstimateToneMap(dim3(bx, by, 1), block, &gCudaView);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return ns / (double(Width) * Height);
}

// The same pass launched as the render loop launches it, on the device's threads:
// milliseconds.
double LaunchedPassMs(int Width, int Height)
{
    const dim3 block(16, 8, 1), grid((Width + 15) / 16, (Height + 7) / 8, 1);
    const Clock::time_point start = Clock::now();
    CpuLaunchBands(grid, block, [&](const dim3& b, const dim3& d) { KrnlBlurEstimateToneMap(b, d, &gCudaView); });
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 200, width = 640, height = 480;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, value);
        else if (!std::strcmp(argv[i], "--width"))
            width = std::max(3, value);
        else if (!std::strcmp(argv[i], "--height"))
            height = std::max(3, value);
    }

    ResetCudaDevice();
    CScene scene;
    scene.Camera.Film.Resolution = CResolution2D(float(width), float(height));
    scene.Camera.Film.Exposure = 0.5f;
    scene.DenoiseParams.Enabled = false; // the display copy runs inside the pass
    scene.NoIterations = 12;
    UploadConstants(&scene);
    BindRunningEstimateTexture(scene.Camera.Film.Resolution);

    // Samples as the single-scattering kernel leaves them: mostly small, some black, a few
    // bright; the running estimate near their mean.
    std::mt19937 random(20261214u);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = uniform(random);
            const float scale = u < 0.1f ? 0.0f : (u > 0.98f ? 20.0f : 1.0f);
            *gCudaView.FrameEstimateXyza.GetPtr(x, y) =
                CColorXyza(scale * uniform(random), scale * uniform(random), scale * uniform(random));
            *gCudaView.RunningEstimateXyza.GetPtr(x, y) =
                CColorXyza(0.5f * uniform(random), 0.5f * uniform(random), 0.5f * uniform(random));
        }

    std::printf("Image pass (blur, estimate, tone map, display copy) at %d x %d, 1 thread, median of %d runs\n",
                width, height, runs);
    // Each build the processor has, widest last.
    const int available = int(CpuKernelTarget::Available());
    std::vector<std::vector<double>> nsPerPixel(size_t(available) + 1);
    for (int warm = 0; warm < 5; ++warm)
        PassNsPerPixel(width, height);
    for (int r = 0; r < runs; ++r)
        for (int build = 0; build <= available; ++build) {
            CpuKernelTarget::SetWidestAllowed(CpuKernelTarget::EBuild(build));
            nsPerPixel[size_t(build)].push_back(PassNsPerPixel(width, height));
        }
    CpuKernelTarget::SetWidestAllowed(CpuKernelTarget::Avx512);
    std::printf("  launched as the render loop does, median of %d runs:", runs);
    for (const int threads : { 1, 2, 4, CpuThreadPool::HardwareThreads() }) {
        CpuDevice::Instance().SetThreadCount(threads);
        std::vector<double> ms;
        for (int warm = 0; warm < 5; ++warm)
            LaunchedPassMs(width, height);
        for (int r = 0; r < runs; ++r)
            ms.push_back(LaunchedPassMs(width, height));
        std::printf(" %d thread(s) %.3f ms;", threads, Median(ms));
    }
    std::printf("\n");
    CpuDevice::Instance().SetThreadCount(0);
    const char* names[] = { "base build (any x86-64):   ", "AVX2 build (AVX2, FMA):    ", "AVX-512 build (AVX-512):   " };
    for (int build = 2; build >= 0; --build) {
        if (build > available) {
            std::printf("  %snot available on this processor or build\n", names[build]);
            continue;
        }
        const double ns = Median(nsPerPixel[size_t(build)]);
        std::printf("  %s%7.2f ns per pixel (%.3f ms per pass)\n", names[build], ns, ns * width * height * 1e-6);
    }
    ResetCudaDevice();
    return 0;
}
