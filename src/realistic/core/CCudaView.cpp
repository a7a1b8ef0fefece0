/*
 * Keeps the film's image buffers and its two seed buffers at one common resolution. Resize, Free
 * and Forget pass through all of them, so a new buffer must be added to all three.
 */
#include "CCudaView.h"

CCudaView gCudaView;

// Different salts give the two seed buffers different sequences.
CCudaView::CCudaView() : Resolution(0.0f, 0.0f), RandomSeeds1(1), RandomSeeds2(2)
{
}

CCudaView::~CCudaView() = default;

void CCudaView::Resize(const CResolution2D& NewResolution)
{
    if (NewResolution.GetResX() == Resolution.GetResX() && NewResolution.GetResY() == Resolution.GetResY())
        return;
    Resolution = NewResolution;
    RunningEstimateXyza.Resize(Resolution);
    FrameEstimateXyza.Resize(Resolution);
    FrameBlurXyza.Resize(Resolution);
    RunningEstimateRgbaLdr.Resize(Resolution);
    DisplayEstimateRgbLdr.Resize(Resolution);
    RandomSeeds1.Resize(Resolution);
    RandomSeeds2.Resize(Resolution);
}

void CCudaView::Free()
{
    RunningEstimateXyza.Free();
    FrameEstimateXyza.Free();
    FrameBlurXyza.Free();
    RunningEstimateRgbaLdr.Free();
    DisplayEstimateRgbLdr.Free();
    RandomSeeds1.Free();
    RandomSeeds2.Free();
    // With the size back at zero, the next Resize to a real film is not skipped as unchanged.
    Resolution = CResolution2D(0.0f, 0.0f);
}

void CCudaView::Forget()
{
    RunningEstimateXyza.Forget();
    FrameEstimateXyza.Forget();
    FrameBlurXyza.Forget();
    RunningEstimateRgbaLdr.Forget();
    DisplayEstimateRgbLdr.Forget();
    RandomSeeds1.Forget();
    RandomSeeds2.Forget();
    Resolution = CResolution2D(0.0f, 0.0f);
}
