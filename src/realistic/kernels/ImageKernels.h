// The image kernels that turn each frame's noisy samples into the picture the window
// shows, as plain functions over one launch block: a separable three-tap blur of the new
// sample (H then V), the running mean over the frames since the last restart, the tone map
// to 8-bit RGBA and the edge-aware noise reduction into the 8-bit RGB display image.
#pragma once

#include "CpuDeviceRuntime.h"

class CCudaView;

void KrnlBlurH(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView);
void KrnlBlurV(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView);
void KrnlEstimate(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView);
void KrnlToneMap(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView);
void KrnlDenoise(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView);
// Blur H, blur V, estimate and tone map in one pass over the block (the noise reduction's
// copy too when it does not filter): the same bytes as the four kernels in turn, reading
// each new sample once. The blurred frame stays in the pass (the frame estimate keeps the
// unblurred sample). Blocks of at most 128 pixels.
void KrnlBlurEstimateToneMap(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView);
// Whether the noise reduction filters for the uploaded constants (otherwise it only
// copies the tone-mapped estimate, which the fused pass has done already).
bool DenoiseFilters();
// e^x of the Count values at In into Out, with the exponential of the tone map in the build
// the kernels run (as the tone map evaluates it, vectorised): for comparisons with expf.
void ToneMapExponential(const float* In, float* Out, int Count);
// Present for completeness; does nothing and is never launched.
void KrnlSpecularBloom(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView);
