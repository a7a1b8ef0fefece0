// Four-component integer vector.
#pragma once

// Holds four ints that start at zero; it offers construction and copying, and callers work on the
// public fields directly.
class Vec4i
{
public:
    Vec4i() : x(0), y(0), z(0), w(0) {}
    Vec4i(const int& X, const int& Y, const int& Z, const int& W) : x(X), y(Y), z(Z), w(W) {}
    explicit Vec4i(const int& V) : x(V), y(V), z(V), w(V) {}
    Vec4i(const Vec4i& Other) = default;
    Vec4i& operator=(const Vec4i& Other) = default;

    int x, y, z, w;
};
