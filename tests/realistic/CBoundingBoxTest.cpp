/*
 * Pins down the box arithmetic with small boxes whose results can be worked out by hand. It covers
 * growth by points, containment, ray intersection with and without the ray's own interval, and the
 * size measures. Edge cases such as an empty box, zero points, shared faces and equal sides are
 * fixed here too.
 */
#include "CBoundingBox.h"

#include <gtest/gtest.h>

TEST(CBoundingBoxTest, GrowsFromEmptyToDegenerateBox)
{
    // A new box must hold no point at all: one that started at the origin would keep MinP at 0, 0,
    // 0 after this addition.
    CBoundingBox b;
    b += Vec3f(1, 2, 3);
    EXPECT_TRUE(b.MinP == Vec3f(1, 2, 3));
    EXPECT_TRUE(b.MaxP == Vec3f(1, 2, 3));
    // Each axis grows by itself: x lowers the minimum, y raises the maximum and z changes neither.
    b += Vec3f(0, 5, 3);
    EXPECT_TRUE(b.MinP == Vec3f(0, 2, 3));
    EXPECT_TRUE(b.MaxP == Vec3f(1, 5, 3));
    const CBoundingBox before = b;
    b += Vec3f(0.5f, 3, 3); // inside: unchanged
    EXPECT_TRUE(b.MinP == before.MinP && b.MaxP == before.MaxP);
}

TEST(CBoundingBoxTest, ContainmentJudgesCornersOnly)
{
    const CBoundingBox b(Vec3f(0, 0, 0), Vec3f(1, 1, 1));
    EXPECT_EQ(b.Contains(CBoundingBox(Vec3f(0.2f, 0.2f, 0.2f), Vec3f(0.8f, 0.8f, 0.8f))), ContainmentFull);
    // Only the corner at 0.5, 0.5, 0.5 of the other box lies inside.
    EXPECT_EQ(b.Contains(CBoundingBox(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(2, 2, 2))), ContainmentPartial);
    // A box enclosing this one has no corner inside.
    EXPECT_EQ(b.Contains(CBoundingBox(Vec3f(-1, -1, -1), Vec3f(2, 2, 2))), ContainmentNone);
    EXPECT_EQ(b.Contains(Vec3f(1, 1, 1)), ContainmentFull); // inclusive
    const Vec3f points[3] = { Vec3f(0.5f, 0.5f, 0.5f), Vec3f(3, 0, 0), Vec3f(0, 0, 0) };
    EXPECT_EQ(b.Contains(points, 3), ContainmentPartial);
    EXPECT_EQ(b.Contains(points, 1), ContainmentFull);
    EXPECT_EQ(b.Contains(points + 1, 1), ContainmentNone);
    // With no points the answer is none, not a full containment that holds vacuously.
    EXPECT_EQ(b.Contains(points, 0), ContainmentNone);
}

TEST(CBoundingBoxTest, SlabTests)
{
    const CBoundingBox b(Vec3f(0, 0, 0), Vec3f(1, 1, 1));
    float n = 0, f = 0;
    // The ray enters at z = 0 after 2 units and leaves at z = 1 after 3. Its x and y directions
    // are zero, so those slabs must cope with a ray parallel to them.
    CRay r(Vec3f(0.5f, 0.5f, -2), Vec3f(0, 0, 1), 0, 100);
    EXPECT_TRUE(b.Intersect(r, &n, &f));
    EXPECT_FLOAT_EQ(n, 2.0f);
    EXPECT_FLOAT_EQ(f, 3.0f);
    // IntersectP clips to the ray's interval.
    r.MaxT = 2.5f;
    float t0 = 0, t1 = 0;
    EXPECT_TRUE(b.IntersectP(r, &t0, &t1));
    EXPECT_FLOAT_EQ(t0, 2.0f);
    EXPECT_FLOAT_EQ(t1, 2.5f);
    // The interval now ends at 1.5, before the entry at 2.
    r.MaxT = 1.5f;
    EXPECT_FALSE(b.IntersectP(r));
    // Intersect ignores the interval; a ray beside the box misses.
    EXPECT_TRUE(b.Intersect(r));
    EXPECT_FALSE(b.Intersect(CRay(Vec3f(2, 2, -2), Vec3f(0, 0, 1), 0, 100)));
}

TEST(CBoundingBoxTest, Measures)
{
    const CBoundingBox b(Vec3f(0, 0, 0), Vec3f(1, 3, 2));
    EXPECT_EQ(b.GetDominantAxis(), AxisY);
    EAxis axis = AxisX;
    EXPECT_FLOAT_EQ(b.GetMaxLength(&axis), 3.0f);
    EXPECT_EQ(axis, AxisY);
    // One face of each pair: 3 + 6 + 2 = 11.
    EXPECT_FLOAT_EQ(b.HalfSurfaceArea(), 1 * 3 + 3 * 2 + 2 * 1);
    EXPECT_TRUE(b.GetCenter() == Vec3f(0.5f, 1.5f, 1.0f));
    EXPECT_TRUE(b[1] == Vec3f(1, 3, 2));
    // Ties go to z.
    EXPECT_EQ(CBoundingBox(Vec3f(0, 0, 0), Vec3f(1, 1, 1)).GetDominantAxis(), AxisZ);
}
