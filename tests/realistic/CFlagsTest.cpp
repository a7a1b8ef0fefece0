/*
 * Checks the bit operations of the flag set and the values that ranges and resolutions derive from
 * their inputs. The steps within a test build on each other, because each setter starts from the
 * state the previous one left.
 */
#include "CFlags.h"
#include "CRange.h"
#include "CResolution2D.h"
#include "CResolution3D.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CFlagsTest, ToggleClearsAllBitsWhenAnyIsSet)
{
    CFlags f(0x6); // 0110
    // 0x6 and 0x3 share bit 0x2, so both bits of the mask are cleared and 0x4 stays. The second
    // toggle finds neither bit set and sets both, giving 0x7.
    f.ToggleFlag(0x3);
    EXPECT_EQ(f.Get(), 0x4u);
    f.ToggleFlag(0x3);
    EXPECT_EQ(f.Get(), 0x7u);
    CFlags g(0x6);
    EXPECT_EQ(g.All(0x6), 1);
    EXPECT_EQ(g.All(0x7), 0);
    EXPECT_EQ(g.Not(0x8), 1);
    EXPECT_TRUE(g.HasFlag(0x2));
    g.SetConditional(0x1, 5);
    EXPECT_EQ(g.Get(), 0x7u);
    g.SetConditional(0x1, 0);
    EXPECT_EQ(g.Get(), 0x6u);
    g.ClearAllFlags();
    EXPECT_EQ(g.Get(), 0u);
}

TEST(CFlagsTest, RangeSettersKeepTheInverseFromConstruction)
{
    CRange r;
    r.SetMax(200);
    EXPECT_FLOAT_EQ(r.GetRange(), 200.0f);
    // 0.01 is the inverse of a length of 100, not of the new 200.
    EXPECT_FLOAT_EQ(r.GetInvRange(), 0.01f);
    const CRange s(-1500, 7500);
    EXPECT_FLOAT_EQ(s.GetRange(), 9000.0f);
    EXPECT_FLOAT_EQ(s.GetInvRange(), 1.0f / 9000.0f);
}

TEST(CFlagsTest, ResolutionsKeepTheirDerivedValues)
{
    const CResolution2D r;
    EXPECT_EQ(r.GetNoElements(), 640 * 480);
    EXPECT_FLOAT_EQ(r.GetAspectRatio(), 0.75f);
    EXPECT_FLOAT_EQ(r.DiagonalLength, 800.0f);
    EXPECT_TRUE(CResolution2D(640.9f, 480.2f) == r); // truncated

    CResolution3D v;
    EXPECT_FLOAT_EQ(v.InvResX, 1.0f); // an empty axis has inverse 1
    // Writing the value already held does not mark the resolution dirty.
    v.SetResX(0);
    EXPECT_FALSE(v.Dirty);
    v.SetResX(4);
    EXPECT_TRUE(v.Dirty);
    v.SetResXYZ(Vec3i(4, 3, 2));
    EXPECT_TRUE(v.Dirty);
    v.SetResXYZ(Vec3i(4, 3, 2));
    EXPECT_FALSE(v.Dirty);
    EXPECT_EQ(v.GetNoElements(), 24);
    EXPECT_FLOAT_EQ(v.DiagonalLength, 5.0f);
    EXPECT_EQ(v.GetMax(), 4);
    EXPECT_EQ(v.GetMin(), 2);
    CResolution3D copy;
    copy = v;
    EXPECT_FALSE(copy.Dirty);
    EXPECT_EQ(copy.GetResZ(), 2);
}
