// Axis-aligned box of the path tracer: the volume's extent in scene units and the camera's
// framing box. A default box is empty (inverted corners) and grows as points are added.
#pragma once

#include "CRay.h"
#include "Vec3f.h"

#include <cmath>

// Partial means that some, but not all, of the tested corners or points lie inside.
enum EContainment
{
    ContainmentNone = 0,
    ContainmentPartial = 1,
    ContainmentFull = 2
};

// The values double as component indices of Vec3f; GetMaxLength relies on that.
enum EAxis
{
    AxisX = 0,
    AxisY = 1,
    AxisZ = 2
};

class CBoundingBox
{
public:
    // With the minimum at the largest float and the maximum at the smallest, the first point added
    // becomes both corners: adding (1, 2, 3) gives a box from (1, 2, 3) to (1, 2, 3).
    CBoundingBox() : MinP(3.4028235e38f), MaxP(-3.4028235e38f) {}
    // The corners are stored as given and not sorted, so v1 must hold the smaller value on every
    // axis for Inside to accept a point.
    CBoundingBox(const Vec3f& v1, const Vec3f& v2) : MinP(v1), MaxP(v2) {}
    CBoundingBox(const CBoundingBox& Other) = default;
    CBoundingBox& operator=(const CBoundingBox& Other) = default;

    // Index 0 is the minimum corner; every other index gives the maximum.
    Vec3f& operator[](int i) { return i == 0 ? MinP : MaxP; }
    const Vec3f& operator[](int i) const { return i == 0 ? MinP : MaxP; }

    // Widens every axis independently so that the point lies inside.
    CBoundingBox& operator+=(const Vec3f& p)
    {
        if (Inside(p))
            return *this;
        MinP = Vec3f(fminf(MinP.x, p.x), fminf(MinP.y, p.y), fminf(MinP.z, p.z));
        MaxP = Vec3f(fmaxf(MaxP.x, p.x), fmaxf(MaxP.y, p.y), fmaxf(MaxP.z, p.z));
        return *this;
    }
    CBoundingBox& operator+=(const CBoundingBox& b)
    {
        *this += b.MinP;
        *this += b.MaxP;
        return *this;
    }

    // Inclusive on both ends of every axis.
    bool Inside(const Vec3f& p) const
    {
        return p.x >= MinP.x && p.x <= MaxP.x && p.y >= MinP.y && p.y <= MaxP.y && p.z >= MinP.z && p.z <= MaxP.z;
    }
    EContainment Contains(const Vec3f& p) const { return Inside(p) ? ContainmentFull : ContainmentNone; }
    // Judges the argument by its two corners only.
    EContainment Contains(const CBoundingBox& b) const
    {
        // For a box from 0 to 1 on each axis, an argument from 0.5 to 2 has only its minimum
        // corner inside and is Partial.
        const int n = int(Inside(b.MinP)) + int(Inside(b.MaxP));
        return n == 2 ? ContainmentFull : (n == 1 ? ContainmentPartial : ContainmentNone);
    }
    EContainment Contains(const Vec3f* pPoints, long Count) const
    {
        // Answers before any point is read, so a null array is accepted.
        if (Count <= 0 || !pPoints)
            return ContainmentNone;
        long n = 0;
        for (long i = 0; i < Count; ++i)
            if (Inside(pPoints[i]))
                ++n;
        return n == 0 ? ContainmentNone : (n == Count ? ContainmentFull : ContainmentPartial);
    }

    // Slab test over the whole line (the ray's interval is not used).
    bool Intersect(const CRay& R, float* pNearT = nullptr, float* pFarT = nullptr) const
    {
        // A zero direction component gives an infinite inverse, and an origin strictly between
        // that axis's planes then gets the limits -infinity and +infinity, which bound nothing.
        // For a box from 0 to 1, origin (0.5, 0.5, -1) and direction (0, 0, 1), only z counts:
        // near 1, far 2.
        const Vec3f d(1.0f / R.Direction.x, 1.0f / R.Direction.y, 1.0f / R.Direction.z);
        const Vec3f t1((MinP.x - R.Origin.x) * d.x, (MinP.y - R.Origin.y) * d.y, (MinP.z - R.Origin.z) * d.z);
        const Vec3f t2((MaxP.x - R.Origin.x) * d.x, (MaxP.y - R.Origin.y) * d.y, (MaxP.z - R.Origin.z) * d.z);
        const float nearT = fmaxf(fmaxf(fminf(t1.x, t2.x), fminf(t1.y, t2.y)), fminf(t1.z, t2.z));
        const float farT = fminf(fminf(fmaxf(t1.x, t2.x), fmaxf(t1.y, t2.y)), fmaxf(t1.z, t2.z));
        // Both distances are written even on a miss, and the near one is negative when the origin
        // lies inside the box.
        if (pNearT)
            *pNearT = nearT;
        if (pFarT)
            *pFarT = farT;
        // Strict, so a line that only touches an edge or corner is a miss; IntersectP counts such
        // a touch as a hit.
        return farT > nearT;
    }

    // Slab test clipped to the ray's interval.
    bool IntersectP(const CRay& R, float* pT0 = nullptr, float* pT1 = nullptr) const
    {
        // The interval starts as the ray's own and shrinks axis by axis. The ray of the example in
        // Intersect with MinT 0 and MaxT 1.5 ends with 1 and 1.5.
        float t0 = R.MinT, t1 = R.MaxT;
        for (int i = 0; i < 3; ++i) {
            const float inv = 1.0f / R.Direction[i];
            float tNear = (MinP[i] - R.Origin[i]) * inv;
            float tFar = (MaxP[i] - R.Origin[i]) * inv;
            if (tNear > tFar) {
                const float s = tNear;
                tNear = tFar;
                tFar = s;
            }
            // The order of the comparison matters: a NaN, from zero times infinity when the origin
            // lies on a plane, compares false and keeps the bound found so far.
            t0 = tNear > t0 ? tNear : t0;
            t1 = tFar < t1 ? tFar : t1;
            if (t0 > t1)
                return false;
        }
        // Reached only on a hit; a miss leaves the caller's variables untouched.
        if (pT0)
            *pT0 = t0;
        if (pT1)
            *pT1 = t1;
        return true;
    }

    const Vec3f& GetMinP() const { return MinP; }
    const Vec3f& GetMaxP() const { return MaxP; }
    void SetMinP(const Vec3f& p) { MinP = p; }
    void SetMaxP(const Vec3f& p) { MaxP = p; }
    Vec3f GetInvMinP() const { return Vec3f(1.0f / MinP.x, 1.0f / MinP.y, 1.0f / MinP.z); }
    Vec3f GetInvMaxP() const { return Vec3f(1.0f / MaxP.x, 1.0f / MaxP.y, 1.0f / MaxP.z); }
    Vec3f GetCenter() const { return (MinP + MaxP) * 0.5f; }
    Vec3f GetExtent() const { return MaxP - MinP; }
    float LengthX() const { return fabsf(MaxP.x - MinP.x); }
    float LengthY() const { return fabsf(MaxP.y - MinP.y); }
    float LengthZ() const { return fabsf(MaxP.z - MinP.z); }

    // X must be strictly the longest to win, and Y must be strictly longer than Z, so a cube
    // yields AxisZ.
    EAxis GetDominantAxis() const
    {
        const float ex = LengthX(), ey = LengthY(), ez = LengthZ();
        if (ex > ey && ex > ez)
            return AxisX;
        return ey > ez ? AxisY : AxisZ;
    }
    // Signed extent along the dominant axis.
    float GetMaxLength(EAxis* pAxis = nullptr) const
    {
        const EAxis a = GetDominantAxis();
        if (pAxis)
            *pAxis = a;
        return GetExtent()[int(a)];
    }
    // Half the diagonal, the radius of the sphere about the centre that passes through the
    // corners.
    float GetEquivalentRadius() const { return 0.5f * GetExtent().Length(); }
    // One face of each pair: a box of 1 x 2 x 3 gives 2 + 6 + 3 = 11, half of its full surface of
    // 22.
    float HalfSurfaceArea() const
    {
        const Vec3f e = GetExtent();
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
    float GetArea() const { return HalfSurfaceArea(); }

    void PrintSelf() const;

    Vec3f MinP;
    Vec3f MaxP;
};
