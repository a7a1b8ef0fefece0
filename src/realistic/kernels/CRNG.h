// Per-pixel random number generator of the kernels: two multiply-with-carry words kept in
// the view's seed buffers, so the sequence of a pixel continues from frame to frame and
// does not depend on which thread renders the pixel.
#pragma once

#include "Vec2f.h"

#include <cstring>

class CRNG
{
public:
    // Works on copies of the two words (kept in registers) and stores them back when it
    // goes out of scope.
    CRNG(unsigned int* pSeed0, unsigned int* pSeed1) : pZ(pSeed0), pW(pSeed1), Z(*pSeed0), W(*pSeed1) {}
    ~CRNG()
    {
        *pZ = Z;
        *pW = W;
    }
    CRNG(const CRNG&) = delete;
    CRNG& operator=(const CRNG&) = delete;

    unsigned int Get()
    {
        Z = 36969u * (Z & 65535u) + (Z >> 16);
        W = 18000u * (W & 65535u) + (W >> 16);
        return (Z << 16) + W;
    }

    // A float in [0, 1): the 23 low bits as the mantissa of a float in [2, 4).
    float Get1()
    {
        const unsigned int bits = (Get() & 0x007FFFFFu) | 0x40000000u;
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return (f - 2.0f) * 0.5f;
    }

    Vec2f Get2()
    {
        const float a = Get1();
        return Vec2f(a, Get1());
    }

private:
    unsigned int* pZ;
    unsigned int* pW;
    unsigned int Z;
    unsigned int W;
};
