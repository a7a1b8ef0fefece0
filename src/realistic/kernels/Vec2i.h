// Two-component integer vector of the path tracer (pixel positions, film sizes).
#pragma once

#include "Vec2f.h"

// Holds two ints by value, with conversions from a pair, a single int or a Vec2f. The one-argument
// constructors are explicit, so a scalar or a float vector never turns into pixel coordinates
// silently.
class Vec2i
{
public:
    Vec2i() : x(0), y(0) {}
    Vec2i(const int& X, const int& Y) : x(X), y(Y) {}
    explicit Vec2i(const int& V) : x(V), y(V) {}
    // Truncates toward zero.
    explicit Vec2i(const Vec2f& V) : x(int(V.x)), y(int(V.y)) {}
    Vec2i(const Vec2i& Other) = default;
    Vec2i& operator=(const Vec2i& Other) = default;

    bool operator==(const Vec2i& o) const { return x == o.x && y == o.y; }
    bool operator<(const Vec2i& o) const { return x > o.x && y > o.y; }
    bool operator>(const Vec2i& o) const { return x < o.x && y < o.y; }

    // Index 0 gives x and every other index gives y; there is no range check.
    int& operator[](int i) { return i == 0 ? x : y; }
    int operator[](int i) const { return i == 0 ? x : y; }

    void PrintSelf() const;

    int x, y;
};
