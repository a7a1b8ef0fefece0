/*
 * Checks how the camera turns its position, target, film and lens settings into a view frame and
 * rays, and how the navigation calls move it. Fields are set directly and Update then derives the
 * film window and the U, V, N frame that ray generation relies on. The expected values are worked
 * out by hand or follow from geometry, with tolerances where rounding enters. The square-to-disc
 * mapping and the camera sample are tested alongside.
 */
#include "CCamera.h"
#include "CCameraSample.h"
#include "ConcentricSampleDisk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

TEST(CCameraTest, FilmWindowFollowsTheAspectRatio)
{
    CCamera c;
    c.Update();
    // The half-widths stand in the ratio 640 to 480, and the full width over 640 columns gives the
    // pixel size: 2 * 0.69410 / 640 = 0.002169. Pixels are square.
    EXPECT_NEAR(c.Film.ScreenXMax, 0.69410f, 1e-4f);
    EXPECT_NEAR(c.Film.ScreenXMin, -0.69410f, 1e-4f);
    EXPECT_NEAR(c.Film.ScreenYMax, 0.52057f, 1e-4f);
    EXPECT_NEAR(c.Film.PixelWidth, 0.0021691f, 1e-6f);
    EXPECT_NEAR(c.Film.PixelHeight, 0.0021691f, 1e-6f);

    // In portrait the shorter side keeps the half-extent 0.52057 and the longer one is stretched.
    c.Film.Resolution = CResolution2D(480, 640);
    c.Update();
    EXPECT_NEAR(c.Film.ScreenXMax, 0.52057f, 1e-4f);
    EXPECT_NEAR(c.Film.ScreenYMax, 0.69410f, 1e-4f);
}

TEST(CCameraTest, FrameAndPrimaryRays)
{
    CCamera c;
    c.From = Vec3f(0, 0, -5);
    c.Target = Vec3f(0, 0, 0);
    c.Up = Vec3f(0, 1, 0);
    c.Update();
    EXPECT_TRUE(c.N == Vec3f(0, 0, 1));
    Vec3f O, D;
    // The film centre looks along N.
    c.GenerateRay(Vec2f(320, 240), Vec2f(0.5f, 0.5f), O, D);
    EXPECT_TRUE(O == c.From);
    EXPECT_NEAR(D.x, 0.0f, 1e-6f);
    EXPECT_NEAR(D.y, 0.0f, 1e-6f);
    EXPECT_NEAR(D.Length(), 1.0f, 1e-6f);
    // Row 0 looks towards +V, column 0 towards +U.
    c.GenerateRay(Vec2f(0, 0), Vec2f(0.5f, 0.5f), O, D);
    EXPECT_GT(D.Dot(c.V), 0.0f);
    EXPECT_GT(D.Dot(c.U), 0.0f);
}

TEST(CCameraTest, ThinLensRaysMeetOnTheFocalPlane)
{
    CCamera c;
    c.From = Vec3f(0, 0, -5);
    c.Target = Vec3f(0, 0, 0);
    c.Aperture.Size = 0.2f;
    c.Focus.FocalDistance = 4.0f;
    c.Update();
    Vec3f O0, D0, O1, D1, O2, D2;
    // Copied after Update, so both cameras share one frame and film and differ only in aperture.
    CCamera pinhole = c;
    pinhole.Aperture.Size = 0;
    pinhole.GenerateRay(Vec2f(100, 300), Vec2f(0.1f, 0.9f), O0, D0);
    c.GenerateRay(Vec2f(100, 300), Vec2f(0.1f, 0.9f), O1, D1);
    c.GenerateRay(Vec2f(100, 300), Vec2f(0.8f, 0.3f), O2, D2);
    EXPECT_FALSE(O1 == O2);
    // Every lens ray of the pixel passes through the pinhole ray's point at the focal distance.
    const Vec3f focus = O0 + D0 * 4.0f;
    // The cross product with a unit direction gives the distance from the point to the ray's line,
    // so zero means the ray passes through it. The focal distance of 4 is measured along the
    // pinhole ray, not along N.
    for (const auto& ray : { std::make_pair(O1, D1), std::make_pair(O2, D2) }) {
        const Vec3f toFocus = focus - ray.first;
        EXPECT_NEAR(toFocus.Cross(ray.second).Length(), 0.0f, 1e-5f);
        EXPECT_NEAR(ray.second.Length(), 1.0f, 1e-6f);
    }
}

TEST(CCameraTest, ConcentricDisk)
{
    const Vec2f centre = ConcentricSampleDisk(Vec2f(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);
    const Vec2f right = ConcentricSampleDisk(Vec2f(1.0f, 0.5f));
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(right.y, 0.0f, 1e-6f);
    const Vec2f corner = ConcentricSampleDisk(Vec2f(0.0f, 0.0f));
    EXPECT_NEAR(corner.Length(), 1.0f, 1e-6f);
    // The corner lies at 225 degrees, but atan2f answers between -180 and 180, hence the full turn
    // subtracted to give -135.
    EXPECT_NEAR(atan2f(corner.y, corner.x), 5.0f * 3.14159265f / 4.0f - 2.0f * 3.14159265f, 1e-5f);
}

TEST(CCameraTest, ZoomStopsNearTheTarget)
{
    CCamera c;
    c.From = Vec3f(0, 0, 0.0004f);
    c.Target = Vec3f(0, 0, 0);
    // Half of this distance would be 0.0002, too near the target, so the step is refused and From
    // stays put.
    c.Zoom(-1, 0.5f);
    EXPECT_FLOAT_EQ(c.From.z, 0.0004f);
    c.From = Vec3f(0, 0, 2);
    // The step scales the distance: 2 * (1 - 0.5) = 1, then 1 * (1 + 1) = 2 on the way out.
    c.Zoom(-1, 0.5f);
    EXPECT_FLOAT_EQ(c.From.z, 1.0f);
    c.Zoom(1, 1.0f);
    EXPECT_FLOAT_EQ(c.From.z, 2.0f);
    c.Zoom(0, 1.0f);
    EXPECT_FLOAT_EQ(c.From.z, 2.0f);
}

TEST(CCameraTest, PanKeepsTheViewingDirectionAndOrbitTheDistance)
{
    CCamera c;
    c.From = Vec3f(1, 2, 5);
    c.Target = Vec3f(0, 0, 0);
    c.Update();
    const Vec3f before = Normalize(c.Target - c.From);
    c.Pan(30, -70);
    const Vec3f after = Normalize(c.Target - c.From);
    EXPECT_NEAR(before.Dot(after), 1.0f, 1e-6f);
    // A pan that did nothing would also keep the direction, so the target must be seen to move.
    EXPECT_FALSE(c.Target == Vec3f(0, 0, 0));

    CCamera o;
    o.From = Vec3f(0, 0, 5);
    o.Target = Vec3f(0, 0, 0);
    o.Orbit(20, 35);
    EXPECT_NEAR((o.From - o.Target).Length(), 5.0f, 1e-4f);
    // Starts from the orbited position, so any drift in distance would add up over both calls.
    o.Azimute(-10, 15);
    EXPECT_NEAR((o.From - o.Target).Length(), 5.0f, 1e-4f);
}

TEST(CCameraTest, ViewModes)
{
    CCamera c;
    c.BoundingBox = CBoundingBox(Vec3f(0, 0, 0), Vec3f(1, 0.5f, 0.8f));
    c.SetViewMode(2);
    EXPECT_TRUE(c.Target == Vec3f(0.5f, 0.25f, 0.4f));
    // The camera sits 1.5 from the box centre, towards negative z.
    EXPECT_TRUE(c.From == Vec3f(0.5f, 0.25f, 0.4f - 1.5f));
    c.SetViewMode(7);
    EXPECT_TRUE(c.Up == Vec3f(0, 0, -1));
    c.SetViewMode(8); // absolute
    // Taken from the centre, the same offset would give 2, 1.75, -1.1.
    EXPECT_TRUE(c.From == Vec3f(1.5f, 1.5f, -1.5f));
    const Vec3f from = c.From;
    c.SetViewMode(1);
    EXPECT_TRUE(c.From == from);
    c.SetViewMode(0); // outside the table: unchanged, no degenerate frame
    EXPECT_TRUE(c.From == from);
    // A From equal to Target would leave N without a direction and make it NaN.
    EXPECT_TRUE(std::isfinite(c.N.x));
}

TEST(CCameraTest, CameraSampleLargeStep)
{
    CCameraSample s;
    // The first sample is the place within the pixel, added to column 10 and row 20; the lens
    // sample passes through unchanged.
    s.LargeStep(Vec2f(0.25f, 0.75f), Vec2f(0.1f, 0.2f), 10, 20, 3);
    EXPECT_TRUE(s.ImageXY == Vec2f(10.25f, 20.75f));
    EXPECT_TRUE(s.LensUV == Vec2f(0.1f, 0.2f));
}
