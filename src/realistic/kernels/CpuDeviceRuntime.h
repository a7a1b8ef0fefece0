// The runtime interface of the CPU device: the device-memory, array, texture, symbol, event
// and launch calls that the path tracer's host layer makes, under the names it uses, with
// the CPU doing the work. Launches run synchronously on all cores, so a call returns when
// the kernel has finished; events read a steady clock. Errors are reported as the GPU
// runtime would: each call returns a code and the last error of the calling thread is kept
// until cudaGetLastError reads it.
#pragma once

#include "CColorRgbaLdr.h"
#include "CpuTexture.h"
#include "Vec4f.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

enum cudaError_t
{
    cudaSuccess = 0,
    cudaErrorInvalidValue,
    cudaErrorMemoryAllocation,
    cudaErrorInvalidDevice,
    cudaErrorInvalidDevicePointer,
    cudaErrorInvalidConfiguration,
    cudaErrorInvalidTexture,
    cudaErrorInvalidChannelDescriptor,
    cudaErrorInvalidResourceHandle,
    cudaErrorLaunchFailure
};

enum cudaMemcpyKind
{
    cudaMemcpyHostToHost = 0,
    cudaMemcpyHostToDevice = 1,
    cudaMemcpyDeviceToHost = 2,
    cudaMemcpyDeviceToDevice = 3
};

struct dim3
{
    unsigned int x, y, z;
    dim3(unsigned int X = 1, unsigned int Y = 1, unsigned int Z = 1) : x(X), y(Y), z(Z) {}
};

struct cudaExtent
{
    size_t width, height, depth;
};
inline cudaExtent make_cudaExtent(size_t w, size_t h, size_t d) { return cudaExtent{ w, h, d }; }

struct cudaPitchedPtr
{
    void* ptr;
    size_t pitch, xsize, ysize;
};
inline cudaPitchedPtr make_cudaPitchedPtr(void* p, size_t pitch, size_t xsize, size_t ysize)
{
    return cudaPitchedPtr{ p, pitch, xsize, ysize };
}

// A device array: elements of one channel format, rows packed.
struct cudaArray
{
    cudaChannelFormatDesc Desc;
    size_t Width, Height, Depth;
    unsigned char* Data;
};

struct cudaMemcpy3DParms
{
    cudaPitchedPtr srcPtr = { nullptr, 0, 0, 0 };
    cudaArray* dstArray = nullptr;
    cudaExtent extent = { 0, 0, 0 };
    cudaMemcpyKind kind = cudaMemcpyHostToDevice;
};

// What the device query reports of the CPU: the emulation device (capability 9999.9999),
// one multiprocessor per hardware thread.
struct cudaDeviceProp
{
    char name[256];
    size_t totalGlobalMem;
    size_t sharedMemPerBlock;
    int regsPerBlock;
    int warpSize;
    size_t memPitch;
    int maxThreadsPerBlock;
    int maxThreadsDim[3];
    int maxGridSize[3];
    int clockRate;
    size_t totalConstMem;
    int major;
    int minor;
    size_t textureAlignment;
    int multiProcessorCount;
    int integrated;
};

typedef struct CpuEvent* cudaEvent_t;

template <class T> cudaChannelFormatDesc cudaCreateChannelDesc();
template <> inline cudaChannelFormatDesc cudaCreateChannelDesc<short>()
{
    cudaChannelFormatDesc d; d.x = 16; d.f = cudaChannelFormatKindSigned; return d;
}
template <> inline cudaChannelFormatDesc cudaCreateChannelDesc<float>()
{
    cudaChannelFormatDesc d; d.x = 32; d.f = cudaChannelFormatKindFloat; return d;
}
template <> inline cudaChannelFormatDesc cudaCreateChannelDesc<Vec4f>()
{
    cudaChannelFormatDesc d; d.x = d.y = d.z = d.w = 32; d.f = cudaChannelFormatKindFloat; return d;
}
template <> inline cudaChannelFormatDesc cudaCreateChannelDesc<CColorRgbaLdr>()
{
    cudaChannelFormatDesc d; d.x = d.y = d.z = d.w = 8; d.f = cudaChannelFormatKindUnsigned; return d;
}

// Device and memory.
cudaError_t cudaGetDeviceCount(int* pCount);
cudaError_t cudaGetDeviceProperties(cudaDeviceProp* pProp, int Device);
cudaError_t cudaSetDevice(int Device);
cudaError_t cudaGetDevice(int* pDevice);
cudaError_t cudaDeviceReset();
cudaError_t cudaDriverGetVersion(int* pVersion);
cudaError_t cudaRuntimeGetVersion(int* pVersion);
cudaError_t cudaMemGetInfo(size_t* pFree, size_t* pTotal);
cudaError_t cudaMalloc(void** pPointer, size_t Bytes);
cudaError_t cudaMallocPitch(void** pPointer, size_t* pPitch, size_t WidthBytes, size_t Height);
cudaError_t cudaFree(void* Pointer);
cudaError_t cudaMemset(void* Pointer, int Value, size_t Bytes);
cudaError_t cudaMemcpy(void* pDst, const void* pSrc, size_t Bytes, cudaMemcpyKind Kind);

// Arrays.
cudaError_t cudaMalloc3DArray(cudaArray** pArray, const cudaChannelFormatDesc* pDesc, cudaExtent Extent);
cudaError_t cudaMallocArray(cudaArray** pArray, const cudaChannelFormatDesc* pDesc, size_t Width, size_t Height = 0);
cudaError_t cudaFreeArray(cudaArray* pArray);
cudaError_t cudaMemcpy3D(const cudaMemcpy3DParms* pParms);
cudaError_t cudaMemcpyToArray(cudaArray* pDst, size_t WOffset, size_t HOffset, const void* pSrc, size_t Bytes,
                              cudaMemcpyKind Kind);

// Textures.
cudaError_t cudaBindTextureToArray(CpuTexture& Texture, const cudaArray* pArray, const cudaChannelFormatDesc& Desc);
cudaError_t cudaBindTexture2D(size_t* pOffset, CpuTexture& Texture, const void* pDevPtr,
                              const cudaChannelFormatDesc& Desc, size_t Width, size_t Height, size_t Pitch);
cudaError_t cudaUnbindTexture(CpuTexture& Texture);

// Events (a steady clock; launches are synchronous).
cudaError_t cudaEventCreate(cudaEvent_t* pEvent);
cudaError_t cudaEventRecord(cudaEvent_t Event, int Stream = 0);
cudaError_t cudaEventSynchronize(cudaEvent_t Event);
cudaError_t cudaEventElapsedTime(float* pMilliseconds, cudaEvent_t Start, cudaEvent_t Stop);
cudaError_t cudaEventDestroy(cudaEvent_t Event);

// Synchronisation and errors.
cudaError_t cudaThreadSynchronize();
cudaError_t cudaDeviceSynchronize();
cudaError_t cudaGetLastError();
cudaError_t cudaPeekAtLastError();
const char* cudaGetErrorString(cudaError_t Error);

// Runs Kernel(blockIdx, blockDim) for every block of the grid on all cores and returns
// when all have finished. A block larger than MaxThreadsPerBlock or an empty grid is a
// configuration error (kept as the last error; nothing runs).
const unsigned int CpuMaxThreadsPerBlock = 128;
cudaError_t CpuLaunch(const dim3& Grid, const dim3& Block,
                      const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel);

// What the last launch of one kernel learnt of its blocks: the time each took. A kernel
// launched over and over on the same grid (the path tracer's iterations) passes the same
// profile each time; the launch then gives every core a contiguous range of blocks that
// cost the same in the last launch, and the same range as last time: a core finds the
// volume samples and image rows of its blocks still in its own caches from the iteration
// before. Cores that have done their range take blocks from the end of the range with the
// most left, one at a time, so a core that is slowed (another program's work on it) or
// slow to start is relieved by the others. A profile learnt on another grid or thread
// count is forgotten.
class CpuLaunchProfile
{
public:
    dim3 LearntGrid() const { return Grid; }
    // Whether the profile was learnt on this grid with this many threads.
    bool Fits(const dim3& OnGrid, const int NoThreads) const
    {
        return Cost.size() == size_t(OnGrid.x) * OnGrid.y * OnGrid.z && Grid.x == OnGrid.x && Grid.y == OnGrid.y &&
               Grid.z == OnGrid.z && Threads == NoThreads;
    }

private:
    friend cudaError_t CpuLaunch(const dim3&, const dim3&, const std::function<void(const dim3&, const dim3&)>&,
                                 CpuLaunchProfile*);
    friend cudaError_t CpuLaunchRows(const dim3&, const dim3&, const std::function<void(const dim3&, const dim3&)>&,
                                     const CpuLaunchProfile&);

    std::vector<float> Cost; // microseconds a block, in block order
    dim3 Grid;
    int Threads = 0;
};

cudaError_t CpuLaunch(const dim3& Grid, const dim3& Block,
                      const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel,
                      CpuLaunchProfile* Profile);

// CpuLaunch for kernels whose blocks all cost about the same (the image kernels): each
// core takes bands of whole blocks across half the grid's width rather than short runs,
// so the blocks of a row, whose pixels share cache lines at their edges (a 3-byte display
// pixel's block of 16 ends inside a line), are written by one core.
cudaError_t CpuLaunchBands(const dim3& Grid, const dim3& Block,
                           const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel);

// For a kernel that reads what the profile's kernel has just written, on a grid with as many
// rows: each thread takes whole rows of blocks, first those where its blocks of that launch
// lay, so that it finds their pixels in its own cache. On any other grid (or a profile not
// learnt yet) it is CpuLaunchBands.
cudaError_t CpuLaunchRows(const dim3& Grid, const dim3& Block,
                          const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel,
                          const CpuLaunchProfile& Follow);

// Records an error as the calling thread's last error and returns it.
cudaError_t CpuSetLastError(cudaError_t Error);

// Copies into one field of the constant bank.
template <class T> cudaError_t cudaMemcpyToSymbol(T& Symbol, const void* pSrc, size_t Bytes, size_t Offset = 0,
                                                  cudaMemcpyKind Kind = cudaMemcpyHostToDevice)
{
    static_assert(std::is_trivially_copyable<T>::value, "a device symbol is plain data");
    if (!pSrc || Offset > sizeof(T) || Bytes > sizeof(T) - Offset ||
        (Kind != cudaMemcpyHostToDevice && Kind != cudaMemcpyDeviceToDevice))
        return CpuSetLastError(cudaErrorInvalidValue);
    std::memcpy(reinterpret_cast<unsigned char*>(&Symbol) + Offset, pSrc, Bytes);
    return cudaSuccess;
}
