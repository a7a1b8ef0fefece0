// Two-component float vector of the path tracer (film positions, lens samples, UVs).
// A fixed-layout value shared by the host code and the kernels; every operation is inline.
#pragma once

#include <cmath>

class Vec2f
{
public:
    Vec2f() : x(0.0f), y(0.0f) {}
    Vec2f(const float& X, const float& Y) : x(X), y(Y) {}
    explicit Vec2f(const float& V) : x(V), y(V) {}
    Vec2f(const Vec2f& Other) = default;
    Vec2f& operator=(const Vec2f& Other) = default;

    bool operator==(const Vec2f& o) const { return x == o.x && y == o.y; }
    // True when every component of this vector is greater than the other's.
    bool operator<(const Vec2f& o) const { return x > o.x && y > o.y; }
    // True when every component of this vector is smaller than the other's.
    bool operator>(const Vec2f& o) const { return x < o.x && y < o.y; }

    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    Vec2f operator+(const Vec2f& o) const { return Vec2f(x + o.x, y + o.y); }
    Vec2f operator-(const Vec2f& o) const { return Vec2f(x - o.x, y - o.y); }
    Vec2f& operator+=(const Vec2f& o) { x += o.x; y += o.y; return *this; }
    Vec2f& operator-=(const Vec2f& o) { x -= o.x; y -= o.y; return *this; }
    Vec2f operator*(const float& f) const { return Vec2f(x * f, y * f); }
    Vec2f& operator*=(const float& f) { x *= f; y *= f; return *this; }

    float LengthSquared() const { return x * x + y * y; }
    float Length() const { return sqrtf(LengthSquared()); }

    void PrintSelf() const;

    float x, y;
};
