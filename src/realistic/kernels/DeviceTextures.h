// The texture references the kernels read, with the element type and read mode each is
// declared with. The host sets their sampling state and binds memory to them.
#pragma once

#include "CpuTexture.h"

// Volume and gradient magnitude: signed 16-bit voxels read as normalised floats.
extern CpuTexture gTexDensity;
extern CpuTexture gTexGradientMagnitude;
// Declared for completeness; never bound or read.
extern CpuTexture gTexExtinction;
// Transfer-function tables over normalised intensity (128 entries).
extern CpuTexture gTexOpacity;
extern CpuTexture gTexRoughness;
extern CpuTexture gTexDiffuse;
extern CpuTexture gTexSpecular;
extern CpuTexture gTexEmission;
// Tone-mapped running estimate, 8-bit RGBA read as normalised floats, in pixel coordinates.
extern CpuTexture gTexRunningEstimateRgba;
