/*
 * Pins down the arithmetic, comparison and rotation conventions of the small vector types, several
 * of which differ from what their operators and names suggest. Ordering is inverted, and the
 * integer length ignores z. Exact equality is used where small whole numbers are represented
 * exactly in float, and a tolerance where normalising or trigonometry rounds.
 */
#include "Vec2i.h"
#include "Vec3f.h"
#include "Vec3i.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Vec3fTest, ComparisonsAreAllComponentAndInverted)
{
    // operator< holds when every component of the left operand is greater.
    EXPECT_TRUE(Vec3f(2, 2, 2) < Vec3f(1, 1, 1));
    EXPECT_FALSE(Vec3f(1, 1, 1) < Vec3f(2, 2, 2));
    EXPECT_TRUE(Vec3f(1, 1, 1) > Vec3f(2, 2, 2));
    EXPECT_FALSE(Vec3f(2, 1, 2) < Vec3f(1, 1, 1)); // one equal pair
    EXPECT_TRUE(Vec2f(1, 2) == Vec2f(1, 2));
}

TEST(Vec3fTest, IntegerVectors)
{
    // sqrt(9 + 16) = 5; with z it would be 13.
    EXPECT_FLOAT_EQ(Vec3i(3, 4, 12).Length(), 5.0f); // z does not enter
    EXPECT_EQ(Vec3i(3, -4, 12).Max(), 12);
    EXPECT_EQ(Vec3i(3, -4, 12).Min(), -4);
    const Vec2i v(Vec2f(-1.7f, 2.9f));
    EXPECT_EQ(v.x, -1); // truncation toward zero
    EXPECT_EQ(v.y, 2);
}

TEST(Vec3fTest, Arithmetic)
{
    const Vec3f a(1, 2, 3), b(4, 5, 6);
    EXPECT_TRUE(a + b == Vec3f(5, 7, 9));
    EXPECT_TRUE(b - a == Vec3f(3, 3, 3));
    EXPECT_TRUE(-a == Vec3f(-1, -2, -3));
    EXPECT_TRUE(a * 2.0f == Vec3f(2, 4, 6));
    // Division by an integer vector works per component: 6/1, 6/2, 6/3.
    EXPECT_TRUE(Vec3f(6, 6, 6) / Vec3i(1, 2, 3) == Vec3f(6, 3, 2));
    EXPECT_FLOAT_EQ(a.Dot(b), 32.0f);
    EXPECT_TRUE(Vec3f(1, 0, 0).Cross(Vec3f(0, 1, 0)) == Vec3f(0, 0, 1));
    EXPECT_FLOAT_EQ(a.Max(), 3.0f);
    EXPECT_FLOAT_EQ(a.Min(), 1.0f);
    EXPECT_TRUE(Vec3f(CColorRgbHdr(1, 2, 3)) == a);
}

TEST(Vec3fTest, NormLengthSquaredLeavesZeroVectorAlone)
{
    Vec3f z;
    EXPECT_FLOAT_EQ(z.NormLengthSquared(), 0.0f);
    EXPECT_TRUE(z == Vec3f(0, 0, 0));
    Vec3f v(0, 3, 4);
    // Returns the squared length from before normalising, 9 + 16.
    EXPECT_FLOAT_EQ(v.NormLengthSquared(), 25.0f);
    EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
}

TEST(Vec3fTest, RotationIsRightHanded)
{
    Vec3f v(1, 0, 0);
    // Takes degrees, whereas RadianRotateAxis takes radians.
    v.RotateAxis(Vec3f(0, 0, 2), 90.0f); // the axis is normalised
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    Vec3f w(0, 1, 0);
    w.RadianRotateAxis(Vec3f(1, 0, 0), 3.14159265f / 2.0f);
    EXPECT_NEAR(w.z, 1.0f, 1e-6f);
}
