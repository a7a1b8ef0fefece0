// The colour-space matrices of the path tracer: linear RGB with the Rec. 709 primaries and
// the D65 white point to CIE XYZ and back, with the coefficients every colour class and
// kernel shares. Radiance is carried in XYZ; RGB inputs are converted on the way in and
// the tone map converts back.
#pragma once

// (For floats, or lane by lane for vectors of them.)
template <class T> inline void RgbToXyz(const T r, const T g, const T b, T& X, T& Y, T& Z)
{
    X = 0.4124f * r + 0.3576f * g + 0.1805f * b;
    Y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    Z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
}

inline void XyzToRgb(const float X, const float Y, const float Z, float& r, float& g, float& b)
{
    r = 3.240479f * X - 1.53715f * Y - 0.498535f * Z;
    g = -0.969256f * X + 1.875991f * Y + 0.041556f * Z;
    b = 0.055648f * X - 0.204043f * Y + 1.057311f * Z;
}

// Luminance weights of the three XYZ components.
static const float YWeight[3] = { 0.212671f, 0.715160f, 0.072169f };

// Integer part of a float as a byte, wrapping like the integer-to-byte conversion; values
// that no int can hold (and NaN) give 0 instead of undefined behaviour.
inline unsigned char TruncToByte(const float v)
{
    if (!(v > -2147483520.0f && v < 2147483520.0f))
        return 0;
    return (unsigned char)(int)v;
}
