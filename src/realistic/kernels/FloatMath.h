// Elementary functions of floats written out in plain arithmetic, for the kernels' inner
// loops: no call, no table and no branch, so loops that use them vectorise, and calls to
// the maths library (a call each, and not vectorised) stay out of the per-sample work.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace FloatMath
{

// Eight floats in one vector of the compiler's vector extension, and the masks its
// comparisons give (all bits set where true). Each lane follows the rules of the scalar
// operations, so the functions below written for both give each lane the scalar result.
typedef float V8f __attribute__((vector_size(32)));
typedef int V8i __attribute__((vector_size(32)));

// F in a float, or in every lane.
template <class T> T Splat(float F);
template <> inline float Splat<float>(const float F)
{
    return F;
}
template <> inline V8f Splat<V8f>(const float F)
{
    return V8f{ F, F, F, F, F, F, F, F };
}

// Where M holds, A, otherwise B (a bool for floats, a mask for lanes).
inline float Select(const bool M, const float A, const float B)
{
    return M ? A : B;
}
inline V8f Select(const V8i M, const V8f A, const V8f B)
{
    return M ? A : B;
}

inline float Abs(const float X)
{
    return std::fabs(X);
}
inline V8f Abs(const V8f X)
{
    return (V8f)((V8i)X & 0x7fffffff);
}

inline float Sqrt(const float X)
{
    return std::sqrt(X);
}
inline V8f Sqrt(const V8f X)
{
    V8f r;
    for (int k = 0; k < 8; ++k)
        r[k] = std::sqrt(X[k]);
    return r;
}

// The float whose bits are B.
inline float FloatFromBits(const int B)
{
    float f;
    std::memcpy(&f, &B, sizeof f);
    return f;
}

// e^A for every float A. A = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 in two parts, the first
// short enough that k times it is exact), e^r from a polynomial of degree 7, and the
// product times 2^k applied as two powers of two that are both normal floats: results down
// in the subnormal range are rounded once. Within 2 units in the last place of expf
// everywhere; 1 for 0, +inf above 88.72 and for +inf, 0 below -103.97 and for -inf, NaN for
// NaN.
inline float ExpFloat(const float A)
{
    // Beyond these bounds the result is +inf or 0 already; inside them 2^k stays in reach.
    // (NaN becomes -110 here, and itself again at the end.)
    const float a = std::min(89.0f, std::max(-110.0f, A));
    // k = a / ln 2 rounded to the nearest integer, by adding and taking away 1.5 x 2^23.
    const float shifter = 12582912.0f;
    const float kf = (a * 1.44269504f + shifter) - shifter;
    const float r = (a - kf * 0.693359375f) - kf * -2.12194440e-4f;
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    p = p * (r * r) + r + 1.0f;
    const int k = int(kf), k1 = k >> 1, k2 = k - k1;
    const float e = p * FloatFromBits((k1 + 127) << 23) * FloatFromBits((k2 + 127) << 23);
    return A == A ? e : A;
}

// The bits of the float F.
inline int BitsOf(const float F)
{
    int b;
    std::memcpy(&b, &F, sizeof b);
    return b;
}

// Natural logarithm of X. X = m 2^e with m in [sqrt(1/2), sqrt(2)] (subnormals scaled up by
// 2^24 first), ln m = f - f^2 / 2 + f^3 P(f) with f = m - 1 and P a polynomial of degree 8,
// and e ln 2 added in two parts. Within 1 unit in the last place of the correctly rounded
// logarithm; -inf for 0, +inf for +inf, NaN below 0 and for NaN.
inline float LogFloat(const float X)
{
    const bool tiny = X < 1.17549435e-38f;
    const int bits = BitsOf(tiny ? X * 16777216.0f : X);
    int e = ((bits >> 23) & 0xff) - 127;
    float m = FloatFromBits((bits & 0x007fffff) | 0x3f800000);
    const bool high = m > 1.41421356f;
    m = high ? m * 0.5f : m;
    e += high ? 1 : 0;
    const float f = m - 1.0f;
    const float z = f * f;
    float p = 7.0376836292e-2f;
    p = p * f - 1.1514610310e-1f;
    p = p * f + 1.1676998740e-1f;
    p = p * f - 1.2420140846e-1f;
    p = p * f + 1.4249322787e-1f;
    p = p * f - 1.6668057665e-1f;
    p = p * f + 2.0000714765e-1f;
    p = p * f - 2.4999993993e-1f;
    p = p * f + 3.3333331174e-1f;
    const float ef = float(e) - (tiny ? 24.0f : 0.0f);
    float y = p * f * z;
    y += ef * -2.12194440e-4f;
    y += -0.5f * z;
    const float r = f + y + ef * 0.693359375f;
    const float inf = std::numeric_limits<float>::infinity();
    if (X > 0.0f)
        return X < inf ? r : X;
    return X == 0.0f ? -inf : std::numeric_limits<float>::quiet_NaN();
}

// arccos of X clamped to [-1, 1] (NaN counts as 1, as fminf(1, NaN) gives), in [0, pi].
// With a = |X|: for a <= 1/2, acos a = pi/2 - asin a; above, acos a = 2 asin sqrt((1 - a) / 2),
// where 1 - a is exact. asin s = s + s z P(z) on the reduced argument (z = s^2 <= 1/4), P a
// polynomial of degree 4. Negative X: acos X = pi - acos |X|. Within a few units in the last
// place of acosf.
// (For a float, or lane by lane for eight.)
template <class T> inline T AcosFloat(const T X)
{
    T x = Select(X < 1.0f, X, Splat<T>(1.0f));
    x = Select(x > -1.0f, x, Splat<T>(-1.0f));
    const T a = Abs(x);
    const auto wide = a > 0.5f;
    const T z = Select(wide, 0.5f * (1.0f - a), a * a);
    const T s = Select(wide, Sqrt(z), a);
    T p = Splat<T>(4.2163199048e-2f);
    p = p * z + 2.4181311049e-2f;
    p = p * z + 4.5470025998e-2f;
    p = p * z + 7.4953002686e-2f;
    p = p * z + 1.6666752422e-1f;
    const T asinS = p * z * s + s;
    const T r = Select(wide, 2.0f * asinS, 1.57079632679f - asinS);
    return Select(x < 0.0f, 3.14159265359f - r, r);
}

} // namespace FloatMath
