// A ray of the path tracer: origin, direction and the parametric interval it covers.
#pragma once

#include "Vec3f.h"

class CRay
{
public:
    CRay() : MinT(0.0f), MaxT(0.0f), PixelID(0) {}
    CRay(const Vec3f& origin, const Vec3f& direction, const float& minT, const float& maxT, const int& pixelId = 0)
        : Origin(origin), Direction(direction), MinT(minT), MaxT(maxT), PixelID(pixelId) {}
    CRay& operator=(const CRay& Other) = default;
    CRay(const CRay& Other) = default;

    // The point at distance t along the (normalised) direction.
    Vec3f operator()(const float& t) const { return Origin + Normalize(Direction) * t; }

    void PrintSelf() const;

    Vec3f Origin;
    Vec3f Direction;
    float MinT;
    float MaxT;
    int PixelID;
};
