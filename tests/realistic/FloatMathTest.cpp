#include "FloatMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Position of a float in the order of all floats: neighbours differ by 1.
long long ordered(const float f)
{
    int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits < 0 ? -(long long)(bits & 0x7fffffff) : (long long)bits;
}
} // namespace

TEST(FloatMathTest, LogarithmFollowsTheCorrectlyRoundedOne)
{
    // Every 61st positive float, subnormals and the largest included: within 1 unit in the
    // last place of ln rounded to float; the special values as logf gives them.
    long long worst = 0;
    float worstAt = 0.0f;
    for (unsigned bits = 1; bits < 0x7f800000u; bits += 61) {
        float x;
        std::memcpy(&x, &bits, sizeof x);
        const long long d = std::llabs(ordered(FloatMath::LogFloat(x)) - ordered(float(std::log(double(x)))));
        if (d > worst) {
            worst = d;
            worstAt = x;
        }
    }
    EXPECT_LE(worst, 1) << "at " << worstAt;
    const float inf = std::numeric_limits<float>::infinity();
    for (const float x : { 1.0f, 0.5f, 2.0f, 1.41421354f, 1.41421366f, 0.70710677f, 1e-45f, 1.1754942e-38f,
                           1.17549435e-38f, std::numeric_limits<float>::max() })
        EXPECT_LE(std::llabs(ordered(FloatMath::LogFloat(x)) - ordered(float(std::log(double(x))))), 1) << x;
    EXPECT_EQ(FloatMath::LogFloat(1.0f), 0.0f);
    EXPECT_EQ(FloatMath::LogFloat(0.0f), -inf);
    EXPECT_EQ(FloatMath::LogFloat(-0.0f), -inf);
    EXPECT_EQ(FloatMath::LogFloat(inf), inf);
    EXPECT_TRUE(std::isnan(FloatMath::LogFloat(-1.0f)));
    EXPECT_TRUE(std::isnan(FloatMath::LogFloat(-inf)));
    EXPECT_TRUE(std::isnan(FloatMath::LogFloat(std::numeric_limits<float>::quiet_NaN())));
}

TEST(FloatMathTest, ArccosineFollowsTheCorrectlyRoundedOne)
{
    // Every 53rd float of [-1, 1] (both signs), and the ends: within 1 unit in the last
    // place of acos rounded to float. Outside [-1, 1] the argument is clamped; NaN counts
    // as 1.
    long long worst = 0;
    float worstAt = 0.0f;
    int n = 0;
    for (unsigned magnitude = 0; magnitude <= 0x3f800000u; magnitude += 53, ++n) {
        for (const unsigned sign : { 0u, 0x80000000u }) {
            const unsigned bits = magnitude | sign;
            float x;
            std::memcpy(&x, &bits, sizeof x);
            const float expected = float(std::acos(double(x)));
            const long long d = std::llabs(ordered(FloatMath::AcosFloat(x)) - ordered(expected));
            if (d > worst) {
                worst = d;
                worstAt = x;
            }
        }
    }
    EXPECT_GT(n, 20000000);
    EXPECT_LE(worst, 1) << "at " << worstAt;
    for (const float x : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
        EXPECT_LE(std::llabs(ordered(FloatMath::AcosFloat(x)) - ordered(float(std::acos(double(x))))), 1) << x;
    EXPECT_EQ(FloatMath::AcosFloat(1.5f), 0.0f);
    EXPECT_EQ(FloatMath::AcosFloat(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(FloatMath::AcosFloat(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(FloatMath::AcosFloat(-7.0f), FloatMath::AcosFloat(-1.0f));
    EXPECT_NEAR(FloatMath::AcosFloat(-1.0f), 3.14159265f, 3e-7f);
}
