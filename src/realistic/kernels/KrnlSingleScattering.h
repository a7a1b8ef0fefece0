// The path tracer's sampling kernels, as plain functions over one launch block. Each
// thread of a block is one pixel.
//
// KrnlSingleScattering: one camera ray per pixel, one free-flight scattering event at
// most, emission plus single-scattered direct light (or the light seen through the volume)
// written to the frame estimate. KrnlNearestIntersection: one thread that measures the
// distance to the first visible material along the image centre (automatic focus).
#pragma once

#include "CpuDeviceRuntime.h"

class CScene;
class CCudaView;

void KrnlSingleScattering(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene, CCudaView* pView);
void KrnlNearestIntersection(const dim3& BlockIdx, const dim3& BlockDim, const CScene* pScene, float* pT);
