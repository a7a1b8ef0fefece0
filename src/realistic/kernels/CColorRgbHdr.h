// A linear (high dynamic range) RGB colour: the colours of lights and transfer-function
// nodes, converted to CIE XYZ where radiance is computed.
#pragma once

#include "CColorXyz.h"
#include "CColorXyza.h"

#include <cmath>

// Nothing in this class clamps a channel, so values above 1 and below 0 are kept.
class CColorRgbHdr
{
public:
    CColorRgbHdr() : r(0.0f), g(0.0f), b(0.0f) {}
    explicit CColorRgbHdr(const float& V) : r(V), g(V), b(V) {}
    CColorRgbHdr(const float& R, const float& G, const float& B) : r(R), g(G), b(B) {}
    CColorRgbHdr(const CColorRgbHdr& Other) = default;
    CColorRgbHdr& operator=(const CColorRgbHdr& Other) = default;
    // Takes the three floats as they are (no conversion).
    CColorRgbHdr& operator=(const CColorXyz& o)
    {
        r = o.X; g = o.Y; b = o.Z;
        return *this;
    }

    CColorRgbHdr operator*(const float& f) const { return CColorRgbHdr(r * f, g * f, b * f); }
    CColorRgbHdr& operator*=(const float& f) { r *= f; g *= f; b *= f; return *this; }
    // Multiplies by the reciprocal, so one division serves three channels. With f = 0 the factor
    // is infinite, and a channel that was 0 becomes NaN.
    CColorRgbHdr operator/(const float& f) const { const float i = 1.0f / f; return *this * i; }
    CColorRgbHdr& operator/=(const float& f) { const float i = 1.0f / f; return *this *= i; }
    CColorRgbHdr& operator+=(const CColorRgbHdr& o) { r += o.r; g += o.g; b += o.b; return *this; }

    // Index 0 is r and 1 is g; any other index, even a negative one, gives b.
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : b); }
    float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : b); }

    void Black() { r = g = b = 0.0f; }

    // Changes this colour in place. A negative channel raised to a non-integer exponent becomes
    // NaN.
    CColorRgbHdr& Pow(const float& e)
    {
        r = powf(r, e); g = powf(g, e); b = powf(b, e);
        return *this;
    }

    // Colours outside the RGB gamut give negative channels, which are stored as they are: XYZ (0,
    // 1, 0) becomes about (-1.537, 1.876, -0.204).
    void FromXYZ(const float& x, const float& y, const float& z) { XyzToRgb(x, y, z, r, g, b); }
    CColorXyz ToXYZ() const { return CColorXyz::FromRGB(r, g, b); }
    CColorXyza ToXYZA() const { return CColorXyza::FromRGB(r, g, b); }

    void PrintSelf() const;

    float r, g, b;
};
