// Four-component float vector.
#pragma once

// Holds four floats that start at zero, with scaling by a scalar as the only arithmetic; w is
// scaled like the other three components.
class Vec4f
{
public:
    Vec4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vec4f(const float& X, const float& Y, const float& Z, const float& W) : x(X), y(Y), z(Z), w(W) {}
    Vec4f& operator=(const Vec4f& Other) = default;

    Vec4f operator*(const float& f) const { return Vec4f(x * f, y * f, z * f, w * f); }
    Vec4f& operator*=(const float& f) { x *= f; y *= f; z *= f; w *= f; return *this; }

    void PrintSelf() const;

    float x, y, z, w;
};
