// A colour in CIE XYZ: the colour space of all radiance arithmetic of the path tracer.
#pragma once

#include "CColorSpace.h"

#include <algorithm>

class CColorXyz
{
public:
    CColorXyz() : X(0.0f), Y(0.0f), Z(0.0f) {}
    // Equal components are not RGB white: V = 1 converts back to about (1.205, 0.948, 0.909).
    // Being explicit, it keeps a bare float from turning into a colour, so adding a float to a
    // colour does not compile.
    explicit CColorXyz(const float& V) : X(V), Y(V), Z(V) {}
    CColorXyz(const float& x, const float& y, const float& z) : X(x), Y(y), Z(z) {}
    CColorXyz& operator=(const CColorXyz& Other) = default;

    CColorXyz operator*(const float& f) const { return CColorXyz(X * f, Y * f, Z * f); }
    CColorXyz& operator*=(const float& f) { X *= f; Y *= f; Z *= f; return *this; }
    CColorXyz operator/(const float& f) const { return CColorXyz(X / f, Y / f, Z / f); }
    CColorXyz& operator/=(const float& f) { X /= f; Y /= f; Z /= f; return *this; }

    CColorXyz operator*(const CColorXyz& o) const { return CColorXyz(X * o.X, Y * o.Y, Z * o.Z); }
    // Component by component, with no test for zero: x / 0 gives an infinity and 0 / 0 gives NaN.
    CColorXyz operator/(const CColorXyz& o) const { return CColorXyz(X / o.X, Y / o.Y, Z / o.Z); }
    CColorXyz operator+(const CColorXyz& o) const { return CColorXyz(X + o.X, Y + o.Y, Z + o.Z); }
    CColorXyz operator-(const CColorXyz& o) const { return CColorXyz(X - o.X, Y - o.Y, Z - o.Z); }
    CColorXyz& operator+=(const CColorXyz& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
    CColorXyz& operator*=(const CColorXyz& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }

    // Exact float comparison without a tolerance. A colour holding a NaN is unequal even to
    // itself, and IsBlack is false for it.
    bool operator==(const CColorXyz& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    bool operator!=(const CColorXyz& o) const { return !(*this == o); }

    // Index 0 is X and 1 is Y; every other index falls through to Z.
    float& operator[](int i) { return i == 0 ? X : (i == 1 ? Y : Z); }
    float operator[](int i) const { return i == 0 ? X : (i == 1 ? Y : Z); }

    bool IsBlack() const { return X == 0.0f && Y == 0.0f && Z == 0.0f; }

    // Each component min(component, Hi), then max(that, Lo).
    CColorXyz& Clamp(const float& Lo, const float& Hi)
    {
        // A NaN component fails both comparisons and stays NaN. With limits 0 and 1, (-0.2, 0.5,
        // 3) becomes (0, 0.5, 1).
        X = std::max(std::min(X, Hi), Lo);
        Y = std::max(std::min(Y, Hi), Lo);
        Z = std::max(std::min(Z, Hi), Lo);
        return *this;
    }

    static CColorXyz FromXYZ(const float& x, const float& y, const float& z) { return CColorXyz(x, y, z); }
    // Expects linear RGB; white (1, 1, 1) becomes (0.9505, 1, 1.089).
    static CColorXyz FromRGB(const float& r, const float& g, const float& b)
    {
        CColorXyz c;
        RgbToXyz(r, g, b, c.X, c.Y, c.Z);
        return c;
    }
    // pRgb must have room for three floats. The results are not clamped and can be negative for
    // colours outside the RGB gamut.
    void ToRGB(float* pRgb) const { XyzToRgb(X, Y, Z, pRgb[0], pRgb[1], pRgb[2]); }

    // Luminance of the stored components.
    float y() const { return YWeight[0] * X + YWeight[1] * Y + YWeight[2] * Z; }

    float X, Y, Z;
};
