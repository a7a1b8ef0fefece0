// Per-pixel random seeds in device memory, one 32-bit word a pixel. New seeds are drawn
// only when the buffer is resized; they come from a fixed sequence per pixel (and per
// buffer, by its salt), so renders are reproducible from run to run.
#pragma once

#include "CResolution2D.h"

#include <cstddef>

class CCudaRandomBuffer2D
{
public:
    explicit CCudaRandomBuffer2D(unsigned int salt = 0);
    virtual ~CCudaRandomBuffer2D();
    CCudaRandomBuffer2D(const CCudaRandomBuffer2D&) = delete;
    CCudaRandomBuffer2D& operator=(const CCudaRandomBuffer2D&) = delete;

    void Resize(const CResolution2D& NewResolution);
    void Free();
    void Forget();

    unsigned int* GetPtr(const int x, const int y) const
    {
        if (!Data || x < 0 || y < 0 || x >= Resolution.GetResX() || y >= Resolution.GetResY())
            return nullptr;
        return Data + size_t(y) * size_t(Resolution.GetResX()) + size_t(x);
    }

    // The seed of pixel index i for a buffer salt: never a fixed point of the generator.
    static unsigned int Seed(unsigned int i, unsigned int salt);

    CResolution2D Resolution;
    unsigned int* Data;
    size_t Pitch;
    unsigned int Salt;
};
