/*
 * Holds one random seed per pixel in device memory. Resize computes the seeds on the host from
 * pixel index and salt and copies them over, so the same size and salt give the same start.
 */
#include "CCudaRandomBuffer2D.h"

#include "CCudaBuffer2D.h"
#include "CudaUtilities.h"

#include <vector>

CCudaRandomBuffer2D::CCudaRandomBuffer2D(unsigned int salt)
    : Resolution(0.0f, 0.0f), Data(nullptr), Pitch(0), Salt(salt)
{
}

CCudaRandomBuffer2D::~CCudaRandomBuffer2D()
{
    if (Data)
        cudaFree(Data);
}

unsigned int CCudaRandomBuffer2D::Seed(unsigned int i, unsigned int salt)
{
    // A 32-bit integer hash of the pixel index and the salt.
    unsigned int h = i * 0x9E3779B9u ^ (salt * 0x85EBCA6Bu + 0x27D4EB2Fu);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    h &= 0x7FFFFFFFu; // the range of the C library's rand
    // Zero and the generators' fixed points would freeze a pixel's sequence.
    if (h == 0 || h == 36969u * 65536u - 1u || h == 18000u * 65536u - 1u)
        h = 1u + (i & 0xFFFFu);
    // A replaced value lies between 1 and 65536, so it is never zero.
    return h;
}

void CCudaRandomBuffer2D::Resize(const CResolution2D& NewResolution)
{
    // A buffer that is kept also keeps its seeds; they are not computed again.
    if (KeepsBuffer(Resolution, NewResolution, Data != nullptr)) {
        Resolution = NewResolution;
        return;
    }
    Free();
    // Recorded even for an empty film, which then has a size but no data.
    Resolution = NewResolution;
    if (Resolution.GetNoElements() <= 0 || Resolution.GetResX() <= 0 || Resolution.GetResY() <= 0)
        return;
    const size_t n = size_t(Resolution.GetResX()) * size_t(Resolution.GetResY());
    void* p = nullptr;
    HandleCudaError(cudaMalloc(&p, n * sizeof(unsigned int)));
    Data = static_cast<unsigned int*>(p);
    HandleCudaError(cudaMemset(Data, 0, n * sizeof(unsigned int)));
    std::vector<unsigned int> seeds(n);
    for (size_t i = 0; i < n; ++i)
        seeds[i] = Seed(unsigned(i), Salt);
    HandleCudaError(cudaMemcpy(Data, seeds.data(), n * sizeof(unsigned int), cudaMemcpyHostToDevice));
}

void CCudaRandomBuffer2D::Free()
{
    // Forget clears the pointer, so it is saved first for the free.
    unsigned int* p = Data;
    Forget();
    if (p)
        HandleCudaError(cudaFree(p));
}

// Drops the block without freeing it; Free relies on this to reset the members.
void CCudaRandomBuffer2D::Forget()
{
    Data = nullptr;
    Pitch = 0;
    Resolution = CResolution2D(0.0f, 0.0f);
}
