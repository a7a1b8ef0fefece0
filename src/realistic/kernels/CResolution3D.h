// A volume size in voxels with its derived values and a marker of the last change.
#pragma once

#include "Vec3f.h"
#include "Vec3i.h"

#include <algorithm>
#include <cmath>

class CResolution3D
{
public:
    CResolution3D()
        : ResX(0), ResY(0), ResZ(0), InvResX(1.0f), InvResY(1.0f), InvResZ(1.0f), NoElements(0),
          DiagonalLength(0.0f), Dirty(false) {}
    CResolution3D(const CResolution3D& Other) = default;
    // Copies every field, the change marker included.
    CResolution3D& operator=(const CResolution3D& Other) = default;

    // Each setter marks the resolution dirty exactly when the value changes.
    void SetResX(const int& v) { Dirty = v != ResX; ResX = v; Update(); }
    void SetResY(const int& v) { Dirty = v != ResY; ResY = v; Update(); }
    void SetResZ(const int& v) { Dirty = v != ResZ; ResZ = v; Update(); }
    void SetResXYZ(const Vec3i& v)
    {
        Dirty = v.x != ResX || v.y != ResY || v.z != ResZ;
        ResX = v.x; ResY = v.y; ResZ = v.z;
        Update();
    }

    int GetResX() const { return ResX; }
    int GetResY() const { return ResY; }
    int GetResZ() const { return ResZ; }
    Vec3i GetResXYZ() const { return Vec3i(ResX, ResY, ResZ); }
    Vec3f GetInv() const { return Vec3f(InvResX, InvResY, InvResZ); }
    int GetNoElements() const { return NoElements; }
    int GetMin() const { return std::min(ResX, std::min(ResY, ResZ)); }
    int GetMax() const { return std::max(ResX, std::max(ResY, ResZ)); }
    Vec3f ToVector3() const { return Vec3f(float(ResX), float(ResY), float(ResZ)); }

    int& operator[](int i) { return i == 0 ? ResX : (i == 1 ? ResY : ResZ); }
    int operator[](int i) const { return i == 0 ? ResX : (i == 1 ? ResY : ResZ); }

    // An empty axis gets the inverse 1.
    void Update()
    {
        InvResX = ResX != 0 ? 1.0f / float(ResX) : 1.0f;
        InvResY = ResY != 0 ? 1.0f / float(ResY) : 1.0f;
        InvResZ = ResZ != 0 ? 1.0f / float(ResZ) : 1.0f;
        NoElements = ResX * ResY * ResZ;
        DiagonalLength = sqrtf(float(ResX) * float(ResX) + float(ResY) * float(ResY));
    }

    void PrintSelf() const;

    int ResX;
    int ResY;
    int ResZ;
    float InvResX;
    float InvResY;
    float InvResZ;
    int NoElements;
    float DiagonalLength;
    bool Dirty;
};
