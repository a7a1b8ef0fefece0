/*
 * Checks the conversions between linear RGB and XYZ, and the clamping, arithmetic and comparison
 * of the colour types. The two matrices are probed with unit colours, which isolate single
 * coefficients, and then joined in a round trip. The last tests cover the alpha of the XYZA type
 * and the step to bytes.
 */
#include "CColorRgbHdr.h"
#include "CColorRgbLdr.h"
#include "CColorRgbaLdr.h"
#include "CColorXyz.h"
#include "CColorXyza.h"

#include <gtest/gtest.h>

TEST(CColorXyzTest, RgbToXyzUsesTheMatrixColumns)
{
    struct Case
    {
        float r, g, b, X, Y, Z;
    };
    const Case cases[] = { { 1, 0, 0, 0.4124f, 0.2126f, 0.0193f },
                           { 0, 1, 0, 0.3576f, 0.7152f, 0.1192f },
                           { 0, 0, 1, 0.1805f, 0.0722f, 0.9505f } };
    for (const Case& c : cases) {
        const CColorXyz x = CColorXyz::FromRGB(c.r, c.g, c.b);
        EXPECT_FLOAT_EQ(x.X, c.X);
        EXPECT_FLOAT_EQ(x.Y, c.Y);
        EXPECT_FLOAT_EQ(x.Z, c.Z);
        const CColorXyz h = CColorRgbHdr(c.r, c.g, c.b).ToXYZ();
        EXPECT_TRUE(h == x);
    }
}

TEST(CColorXyzTest, XyzToRgbUsesTheInverseMatrixRows)
{
    float rgb[3];
    // A unit X leaves one coefficient from each row of the inverse matrix, so a transposed matrix
    // would fail here. The negative green also shows that ToRGB does not clamp.
    CColorXyz(1, 0, 0).ToRGB(rgb);
    EXPECT_FLOAT_EQ(rgb[0], 3.240479f);
    EXPECT_FLOAT_EQ(rgb[1], -0.969256f);
    EXPECT_FLOAT_EQ(rgb[2], 0.055648f);
    CColorRgbHdr c;
    c.FromXYZ(0, 0, 1);
    EXPECT_FLOAT_EQ(c.r, -0.498535f);
    EXPECT_FLOAT_EQ(c.g, 0.041556f);
    EXPECT_FLOAT_EQ(c.b, 1.057311f);
}

TEST(CColorXyzTest, RoundTripIsCloseToIdentity)
{
    const CColorXyz x = CColorXyz::FromRGB(0.2f, 0.5f, 0.9f);
    float rgb[3];
    x.ToRGB(rgb);
    // Both matrices hold rounded coefficients, so their product is only close to the identity and
    // an exact comparison would fail.
    EXPECT_NEAR(rgb[0], 0.2f, 1e-3f);
    EXPECT_NEAR(rgb[1], 0.5f, 1e-3f);
    EXPECT_NEAR(rgb[2], 0.9f, 1e-3f);
}

TEST(CColorXyzTest, LuminanceClampAndOperators)
{
    EXPECT_FLOAT_EQ(CColorXyz(1, 1, 1).y(), 0.212671f + 0.715160f + 0.072169f);
    CColorXyz c(-1, 0.5f, 3);
    c.Clamp(0, 1);
    EXPECT_TRUE(c == CColorXyz(0, 0.5f, 1));
    EXPECT_TRUE(CColorXyz(2, 4, 6) / 2.0f == CColorXyz(1, 2, 3));
    EXPECT_TRUE(CColorXyz(1, 2, 3) * CColorXyz(2, 2, 2) == CColorXyz(2, 4, 6));
    EXPECT_TRUE(CColorXyz().IsBlack());
    // Black means exactly zero: even 1e-30 in one component counts as light.
    EXPECT_FALSE(CColorXyz(0, 0, 1e-30f).IsBlack());
}

TEST(CColorXyzTest, XyzaCarriesAlphaOfTheLeftOperand)
{
    CColorXyza a(1, 2, 3);
    a.A = 7;
    CColorXyza b(1, 1, 1);
    b.A = 9;
    const CColorXyza s = a + b;
    EXPECT_FLOAT_EQ(s.A, 7.0f);
    EXPECT_FLOAT_EQ(s.X, 2.0f);
    CColorXyza c;
    c.A = 5;
    c = b; // assignment takes X, Y, Z only
    EXPECT_FLOAT_EQ(c.A, 5.0f);
    // Equality ignores alpha: A is 5 on one side and 9 on the other.
    EXPECT_TRUE(c == b);
}

TEST(CColorXyzTest, LowDynamicRangeConversionsWrapWithoutClamping)
{
    // Red of 1.2 gives 306, which wraps to 50 in the byte.
    const float r = 1.2005f; // a hair above 1.2, so the round trip cannot land on 305.99
    CColorRgbLdr ldr;
    // XYZ of pure red 1.2 (linear), so the RGB result is (1.2, 0, 0) up to rounding.
    const CColorXyz x = CColorXyz::FromRGB(r, 0, 0);
    ldr.FromXYZ(x.X, x.Y, x.Z);
    EXPECT_EQ(int(ldr.r), 50);
    CColorRgbaLdr rgba;
    rgba.FromXYZ(0, 0, 0);
    EXPECT_EQ(int(rgba.a), 255);
    EXPECT_EQ(int(rgba.r), 0);
    // Scaling drops the fraction: 3 * 0.5 is 1.5, stored as 1.
    const CColorRgbLdr half = CColorRgbLdr(200, 100, 3) * 0.5f;
    EXPECT_EQ(int(half.r), 100);
    EXPECT_EQ(int(half.g), 50);
    EXPECT_EQ(int(half.b), 1);
}
