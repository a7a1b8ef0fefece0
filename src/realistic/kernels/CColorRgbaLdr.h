// An 8-bit RGBA colour (4 bytes): the tone-mapped running estimate.
#pragma once

#include "CColorSpace.h"

#include <cmath>

class CColorRgbaLdr
{
public:
    CColorRgbaLdr() : r(0), g(0), b(0), a(0) {}
    CColorRgbaLdr(const unsigned char& R, const unsigned char& G, const unsigned char& B, const unsigned char& A)
        : r(R), g(G), b(B), a(A) {}
    CColorRgbaLdr& operator=(const CColorRgbaLdr& Other) = default;

    // Scales alpha along with the colour. Results above 255 wrap rather than saturate: 200 * 1.5 =
    // 300 is stored as 44.
    CColorRgbaLdr operator*(const float& f) const
    {
        return CColorRgbaLdr(TruncToByte(r * f), TruncToByte(g * f), TruncToByte(b * f), TruncToByte(a * f));
    }
    CColorRgbaLdr& operator*=(const float& f) { return *this = *this * f; }
    // Dividing by 0 gives four zero bytes, because TruncToByte turns the resulting infinities and
    // NaNs into 0.
    CColorRgbaLdr operator/(const float& f) const { const float i = 1.0f / f; return *this * i; }
    CColorRgbaLdr& operator/=(const float& f) { const float i = 1.0f / f; return *this = *this * i; }
    // The sums are formed as int and cut back to a byte, alpha included, so 200 + 100 also ends as
    // 44.
    CColorRgbaLdr& operator+=(const CColorRgbaLdr& o)
    {
        r = (unsigned char)(r + o.r); g = (unsigned char)(g + o.g);
        b = (unsigned char)(b + o.b); a = (unsigned char)(a + o.a);
        return *this;
    }

    float operator[](int i) const { return float(i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a))); }

    // Works on the 0 to 255 scale, not on fractions of 1: 255 to the power 0.5 is 15.97, stored as
    // 15.
    CColorRgbaLdr& Pow(const float& e)
    {
        r = TruncToByte(powf(r, e)); g = TruncToByte(powf(g, e));
        b = TruncToByte(powf(b, e)); a = TruncToByte(powf(a, e));
        return *this;
    }

    // Alpha 255, then the RGB of the XYZ colour times 255, integer part, without clamping.
    void FromXYZ(const float& x, const float& y, const float& z)
    {
        a = 255;
        float R, G, B;
        XyzToRgb(x, y, z, R, G, B);
        // A caller that wants saturation must clamp beforehand: a channel of 1.5 gives 382, which
        // wraps to 126.
        r = TruncToByte(R * 255.0f); g = TruncToByte(G * 255.0f); b = TruncToByte(B * 255.0f);
    }

    void PrintSelf() const;

    unsigned char r, g, b, a;
};
