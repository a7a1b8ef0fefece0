// A texture reference of the CPU device: the sampling state the host sets (normalised
// coordinates, point or linear filtering, clamped addressing) and the memory bound to it
// (a device array or pitched 2-D memory). The kernels read it through the fetch functions
// of CpuSampler.h, which follow the addressing and filtering rules of the GPU.
#pragma once

#include <cstddef>

enum cudaChannelFormatKind
{
    cudaChannelFormatKindSigned = 0,
    cudaChannelFormatKindUnsigned = 1,
    cudaChannelFormatKindFloat = 2,
    cudaChannelFormatKindNone = 3
};

// Bits per channel (x, y, z, w) and the kind of the channels.
struct cudaChannelFormatDesc
{
    int x = 0, y = 0, z = 0, w = 0;
    cudaChannelFormatKind f = cudaChannelFormatKindNone;

    int Bytes() const { return (x + y + z + w) / 8; }
    int Channels() const { return (x > 0) + (y > 0) + (z > 0) + (w > 0); }
    bool operator==(const cudaChannelFormatDesc& o) const
    {
        return x == o.x && y == o.y && z == o.z && w == o.w && f == o.f;
    }
};

enum cudaTextureFilterMode
{
    cudaFilterModePoint = 0,
    cudaFilterModeLinear = 1
};

enum cudaTextureAddressMode
{
    cudaAddressModeClamp = 0
};

enum cudaTextureReadMode
{
    cudaReadModeElementType = 0,
    cudaReadModeNormalizedFloat = 1
};

class CpuTexture
{
public:
    CpuTexture(int dimensions, const cudaChannelFormatDesc& element, cudaTextureReadMode readMode)
        : Dimensions(dimensions), Element(element), ReadMode(readMode) {}

    bool IsBound() const { return Data != nullptr; }

    // Declared by the kernels and fixed for the texture's life.
    const int Dimensions;
    const cudaChannelFormatDesc Element;
    const cudaTextureReadMode ReadMode;

    // Sampling state set by the host (the defaults of a new reference).
    int normalized = 0;
    cudaTextureFilterMode filterMode = cudaFilterModePoint;
    cudaTextureAddressMode addressMode[3] = { cudaAddressModeClamp, cudaAddressModeClamp, cudaAddressModeClamp };

    // Bound memory: first element, size in elements, bytes from one row and one slice to the next.
    const unsigned char* Data = nullptr;
    int Width = 0;
    int Height = 0;
    int Depth = 0;
    size_t RowPitch = 0;
    size_t SlicePitch = 0;
};
