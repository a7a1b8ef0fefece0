// A CIE XYZ colour with a fourth float: the element of the device estimate buffers
// (16 bytes a pixel). Everything acts on X, Y and Z only; the two-operand operators carry
// A of the left operand into the result.
#pragma once

#include "CColorSpace.h"

#include <algorithm>

// A is set to 0 by every constructor except the copy constructor, and after that it changes only
// by direct access to the field.
class CColorXyza
{
public:
    CColorXyza() : X(0.0f), Y(0.0f), Z(0.0f), A(0.0f) {}
    explicit CColorXyza(const float& V) : X(V), Y(V), Z(V), A(0.0f) {}
    CColorXyza(const float& x, const float& y, const float& z) : X(x), Y(y), Z(z), A(0.0f) {}
    CColorXyza(const CColorXyza& Other) = default;
    // Leaves A of the target untouched, whereas the copy constructor copies all four floats.
    // Initialising a new colour from another therefore takes over its A, while assigning to an
    // existing one does not.
    CColorXyza& operator=(const CColorXyza& o)
    {
        X = o.X; Y = o.Y; Z = o.Z;
        return *this;
    }

    CColorXyza operator*(const float& f) const { return Make(X * f, Y * f, Z * f); }
    CColorXyza& operator*=(const float& f) { X *= f; Y *= f; Z *= f; return *this; }
    CColorXyza operator/(const float& f) const { return Make(X / f, Y / f, Z / f); }
    CColorXyza& operator/=(const float& f) { X /= f; Y /= f; Z /= f; return *this; }

    CColorXyza operator*(const CColorXyza& o) const { return Make(X * o.X, Y * o.Y, Z * o.Z); }
    CColorXyza operator/(const CColorXyza& o) const { return Make(X / o.X, Y / o.Y, Z / o.Z); }
    // Because Make takes A from the left operand, a + b and b + a can differ in A although X, Y
    // and Z agree.
    CColorXyza operator+(const CColorXyza& o) const { return Make(X + o.X, Y + o.Y, Z + o.Z); }
    CColorXyza operator-(const CColorXyza& o) const { return Make(X - o.X, Y - o.Y, Z - o.Z); }
    CColorXyza& operator+=(const CColorXyza& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
    CColorXyza& operator*=(const CColorXyza& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }

    // A is not compared, so two colours that differ only in A count as equal.
    bool operator==(const CColorXyza& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    bool operator!=(const CColorXyza& o) const { return !(*this == o); }

    // A cannot be reached by index: 3, like any index other than 0 and 1, gives Z.
    float& operator[](int i) { return i == 0 ? X : (i == 1 ? Y : Z); }
    float operator[](int i) const { return i == 0 ? X : (i == 1 ? Y : Z); }

    bool IsBlack() const { return X == 0.0f && Y == 0.0f && Z == 0.0f; }

    // The upper limit is applied first, so if Lo exceeds Hi every component that is not NaN ends
    // as Lo.
    CColorXyza& Clamp(const float& Lo, const float& Hi)
    {
        X = std::max(std::min(X, Hi), Lo);
        Y = std::max(std::min(Y, Hi), Lo);
        Z = std::max(std::min(Z, Hi), Lo);
        return *this;
    }

    static CColorXyza FromXYZ(const float& x, const float& y, const float& z) { return CColorXyza(x, y, z); }
    // The conversion fills X, Y and Z only; A keeps the 0 from the default constructor.
    static CColorXyza FromRGB(const float& r, const float& g, const float& b)
    {
        CColorXyza c;
        RgbToXyz(r, g, b, c.X, c.Y, c.Z);
        return c;
    }
    void ToRGB(float* pRgb) const { XyzToRgb(X, Y, Z, pRgb[0], pRgb[1], pRgb[2]); }

    float y() const { return YWeight[0] * X + YWeight[1] * Y + YWeight[2] * Z; }

    float X, Y, Z, A;

private:
    // Builds the result of the two-operand operators. The three-float constructor zeroes A, so
    // this object's A has to be put back afterwards.
    CColorXyza Make(const float& x, const float& y, const float& z) const
    {
        CColorXyza c(x, y, z);
        c.A = A;
        return c;
    }
};
