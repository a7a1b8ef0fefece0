// A 2-D size in pixels with its derived values (the film and the device buffers).
#pragma once

#include "Vec2f.h"
#include "Vec2i.h"

#include <cmath>

class CResolution2D
{
public:
    CResolution2D() : ResX(640), ResY(480) { Update(); }
    CResolution2D(const float& x, const float& y) : ResX(int(x)), ResY(int(y)) { Update(); }
    CResolution2D(const CResolution2D& Other) = default;
    CResolution2D& operator=(const CResolution2D& Other) = default;

    void Set(const Vec2i& r) { ResX = r.x; ResY = r.y; Update(); }
    void SetResX(const int& x) { ResX = x; Update(); }
    void SetResY(const int& y) { ResY = y; Update(); }
    int GetResX() const { return ResX; }
    int GetResY() const { return ResY; }
    int GetNoElements() const { return NoElements; }
    float GetAspectRatio() const { return AspectRatio; }
    Vec2f GetInv() const { return Vec2f(InvResX, InvResY); }
    Vec2i ToVector() const { return Vec2i(ResX, ResY); }

    bool operator==(const CResolution2D& o) const { return ResX == o.ResX && ResY == o.ResY; }
    bool operator!=(const CResolution2D& o) const { return !(*this == o); }
    int& operator[](int i) { return i == 0 ? ResX : ResY; }
    int operator[](int i) const { return i == 0 ? ResX : ResY; }

    void Update()
    {
        InvResX = 1.0f / float(ResX);
        InvResY = 1.0f / float(ResY);
        NoElements = ResX * ResY;
        AspectRatio = float(ResY) / float(ResX);
        DiagonalLength = sqrtf(float(ResX) * float(ResX) + float(ResY) * float(ResY));
    }

    void PrintSelf() const;

    int ResX;
    int ResY;
    float InvResX;
    float InvResY;
    int NoElements;
    float AspectRatio;
    float DiagonalLength;
};
