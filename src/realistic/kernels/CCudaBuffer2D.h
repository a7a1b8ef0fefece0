// A 2-D image buffer in device memory: a resolution, the device pointer and, for pitched
// buffers, the byte distance between rows. The kernels read Resolution, Data and Pitch
// from the device copy of the view; the host resizes and frees buffers on the render
// thread. Every device call goes through HandleCudaError.
#pragma once

#include "CResolution2D.h"
#include "CpuDeviceRuntime.h"
#include "CudaUtilities.h"

#include <cstddef>

// True when a buffer of the current size (and allocation) already serves the requested
// size: same width and height, and memory held unless there are no pixels to hold.
inline bool KeepsBuffer(const CResolution2D& Current, const CResolution2D& Requested, const bool HasData)
{
    return Requested.GetResX() == Current.GetResX() && Requested.GetResY() == Current.GetResY() &&
           (HasData || Requested.GetNoElements() <= 0);
}

template <class T, bool Pitched>
class CCudaBuffer2D
{
public:
    CCudaBuffer2D() : Resolution(0.0f, 0.0f), Data(nullptr), Pitch(0) {}
    // Frees quietly: a destructor must not raise.
    virtual ~CCudaBuffer2D()
    {
        if (Data)
            cudaFree(Data);
    }
    CCudaBuffer2D(const CCudaBuffer2D&) = delete;
    CCudaBuffer2D& operator=(const CCudaBuffer2D&) = delete;

    // Reallocates (cleared) when the size changes; a buffer of the same size is kept.
    void Resize(const CResolution2D& NewResolution)
    {
        if (KeepsBuffer(Resolution, NewResolution, Data != nullptr)) {
            Resolution = NewResolution;
            return;
        }
        Free();
        Resolution = NewResolution;
        if (Resolution.GetNoElements() <= 0 || Resolution.GetResX() <= 0 || Resolution.GetResY() <= 0)
            return;
        const size_t w = size_t(Resolution.GetResX()), h = size_t(Resolution.GetResY());
        void* p = nullptr;
        if (Pitched) {
            size_t pitch = 0;
            HandleCudaError(cudaMallocPitch(&p, &pitch, w * sizeof(T), h));
            Data = static_cast<T*>(p);
            Pitch = pitch;
            HandleCudaError(cudaMemset(Data, 0, h * Pitch));
        } else {
            HandleCudaError(cudaMalloc(&p, w * h * sizeof(T)));
            Data = static_cast<T*>(p);
            HandleCudaError(cudaMemset(Data, 0, w * h * sizeof(T)));
        }
    }

    void Free()
    {
        if (Data) {
            T* p = Data;
            Data = nullptr;
            Pitch = 0;
            Resolution = CResolution2D(0.0f, 0.0f);
            HandleCudaError(cudaFree(p));
        }
        Data = nullptr;
        Pitch = 0;
        Resolution = CResolution2D(0.0f, 0.0f);
    }

    // Drops the pointer without freeing it: a device reset has freed the memory already.
    void Forget()
    {
        Data = nullptr;
        Pitch = 0;
        Resolution = CResolution2D(0.0f, 0.0f);
    }

    int GetWidth() const { return Resolution.GetResX(); }
    int GetHeight() const { return Resolution.GetResY(); }
    // Bytes from one row to the next.
    size_t GetRowBytes() const { return Pitched ? Pitch : size_t(Resolution.GetResX()) * sizeof(T); }
    // Bytes of memory the buffer holds.
    size_t GetSize() const { return Data ? GetRowBytes() * size_t(Resolution.GetResY()) : 0; }

    // The element at (x, y), or null outside the buffer.
    T* GetPtr(const int x, const int y) const
    {
        if (!Data || x < 0 || y < 0 || x >= Resolution.GetResX() || y >= Resolution.GetResY())
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(Data) + size_t(y) * GetRowBytes()) + x;
    }

    CResolution2D Resolution;
    T* Data;
    size_t Pitch;
};
