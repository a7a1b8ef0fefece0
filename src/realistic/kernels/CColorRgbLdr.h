// An 8-bit RGB colour (3 bytes): the pixels of the display image.
#pragma once

#include "CColorSpace.h"

#include <cmath>

class CColorRgbLdr
{
public:
    CColorRgbLdr() : r(0), g(0), b(0) {}
    CColorRgbLdr(const unsigned char& R, const unsigned char& G, const unsigned char& B) : r(R), g(G), b(B) {}
    CColorRgbLdr& operator=(const CColorRgbLdr& Other) = default;

    // Each channel becomes the integer part of channel x f, stored in the byte.
    CColorRgbLdr operator*(const float& f) const
    {
        return CColorRgbLdr(TruncToByte(r * f), TruncToByte(g * f), TruncToByte(b * f));
    }
    CColorRgbLdr& operator*=(const float& f) { return *this = *this * f; }
    CColorRgbLdr operator/(const float& f) const { const float i = 1.0f / f; return *this * i; }
    CColorRgbLdr& operator/=(const float& f) { const float i = 1.0f / f; return *this = *this * i; }
    // Byte-wise addition (wraps).
    CColorRgbLdr& operator+=(const CColorRgbLdr& o)
    {
        r = (unsigned char)(r + o.r); g = (unsigned char)(g + o.g); b = (unsigned char)(b + o.b);
        return *this;
    }

    float operator[](int i) const { return float(i == 0 ? r : (i == 1 ? g : b)); }

    CColorRgbLdr& Pow(const float& e)
    {
        r = TruncToByte(powf(r, e)); g = TruncToByte(powf(g, e)); b = TruncToByte(powf(b, e));
        return *this;
    }

    // RGB of the XYZ colour times 255, integer part, stored without clamping.
    void FromXYZ(const float& x, const float& y, const float& z)
    {
        float R, G, B;
        XyzToRgb(x, y, z, R, G, B);
        r = TruncToByte(R * 255.0f); g = TruncToByte(G * 255.0f); b = TruncToByte(B * 255.0f);
    }

    void PrintSelf() const;

    unsigned char r, g, b;
};
