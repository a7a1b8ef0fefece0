// Three-component float vector: points, directions and extents of the path tracer's scene.
#pragma once

#include "CColorRgbHdr.h"
#include "Vec3i.h"

#include <algorithm>
#include <cmath>

class Vec3f
{
public:
    Vec3f() : x(0.0f), y(0.0f), z(0.0f) {}
    Vec3f(const float& X, const float& Y, const float& Z) : x(X), y(Y), z(Z) {}
    explicit Vec3f(const float& V) : x(V), y(V), z(V) {}
    explicit Vec3f(const CColorRgbHdr& c) : x(c.r), y(c.g), z(c.b) {}
    Vec3f(const Vec3f& Other) = default;
    Vec3f& operator=(const Vec3f& Other) = default;

    bool operator==(const Vec3f& o) const { return x == o.x && y == o.y && z == o.z; }
    // True when every component of this vector is greater than the other's.
    bool operator<(const Vec3f& o) const { return x > o.x && y > o.y && z > o.z; }
    // True when every component of this vector is smaller than the other's.
    bool operator>(const Vec3f& o) const { return x < o.x && y < o.y && z < o.z; }

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vec3f operator+(const Vec3f& o) const { return Vec3f(x + o.x, y + o.y, z + o.z); }
    Vec3f operator-(const Vec3f& o) const { return Vec3f(x - o.x, y - o.y, z - o.z); }
    Vec3f& operator+=(const Vec3f& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3f& operator-=(const Vec3f& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3f operator-() const { return Vec3f(-x, -y, -z); }
    Vec3f operator*(const float& f) const { return Vec3f(x * f, y * f, z * f); }
    Vec3f& operator*=(const float& f) { x *= f; y *= f; z *= f; return *this; }
    Vec3f operator/(const Vec3i& o) const { return Vec3f(x / float(o.x), y / float(o.y), z / float(o.z)); }
    Vec3f& operator/=(const Vec3i& o) { return *this = *this / o; }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return sqrtf(LengthSquared()); }
    float Max() const { return std::max(x, std::max(y, z)); }
    float Min() const { return std::min(x, std::min(y, z)); }

    float Dot(const Vec3f& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3f Cross(const Vec3f& o) const
    {
        return Vec3f(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    // Divides by the length without a zero test.
    void Normalize()
    {
        const float l = Length();
        x /= l; y /= l; z /= l;
    }
    // Returns the squared length and normalises only when it is not 0.
    float NormLengthSquared()
    {
        const float l2 = LengthSquared();
        if (l2 != 0.0f) {
            const float l = sqrtf(l2);
            x /= l; y /= l; z /= l;
        }
        return l2;
    }
    void ScaleBy(const float& f) { x *= f; y *= f; z *= f; }

    // Right-handed rotation about the normalised axis by Angle radians (Rodrigues).
    void RadianRotateAxis(const Vec3f& Axis, const float& Angle)
    {
        Vec3f k = Axis;
        k.Normalize();
        const Vec3f v = *this;
        const Vec3f parallel = k * k.Dot(v);
        const float c = cosf(Angle), s = sinf(Angle);
        *this = parallel + (v - parallel) * c + k.Cross(v) * s;
    }
    void RotateAxis(const Vec3f& Axis, const float& Degrees) { RadianRotateAxis(Axis, Degrees / 57.29578f); }

    void PrintSelf() const;

    float x, y, z;
};

inline Vec3f operator*(const float& f, const Vec3f& v) { return v * f; }
// A normalised copy (no zero test), for formulas written as normalize(v).
inline Vec3f Normalize(const Vec3f& v)
{
    Vec3f r = v;
    r.Normalize();
    return r;
}
