/*
 * Defines the single shared instance of each texture, fixing its dimension count, texel type and
 * read mode at construction, before a kernel samples it.
 */
#include "DeviceTextures.h"

#include "CpuDeviceRuntime.h"

CpuTexture gTexDensity(3, cudaCreateChannelDesc<short>(), cudaReadModeNormalizedFloat);
CpuTexture gTexGradientMagnitude(3, cudaCreateChannelDesc<short>(), cudaReadModeNormalizedFloat);
CpuTexture gTexExtinction(3, cudaCreateChannelDesc<float>(), cudaReadModeElementType);
CpuTexture gTexOpacity(1, cudaCreateChannelDesc<float>(), cudaReadModeElementType);
CpuTexture gTexRoughness(1, cudaCreateChannelDesc<float>(), cudaReadModeElementType);
CpuTexture gTexDiffuse(1, cudaCreateChannelDesc<Vec4f>(), cudaReadModeElementType);
CpuTexture gTexSpecular(1, cudaCreateChannelDesc<Vec4f>(), cudaReadModeElementType);
CpuTexture gTexEmission(1, cudaCreateChannelDesc<Vec4f>(), cudaReadModeElementType);
// Denoise uses its byte-indexed weight tables only while this element type is CColorRgbaLdr;
// normalised reading turns a byte of 255 into 1.0.
CpuTexture gTexRunningEstimateRgba(2, cudaCreateChannelDesc<CColorRgbaLdr>(), cudaReadModeNormalizedFloat);
