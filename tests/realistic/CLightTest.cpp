/*
 * Checks how lights are placed around a bounding box, hit by rays and sampled, and that the
 * eight-ray search agrees with the one-ray search. The helpers set a light's fields first and call
 * Update last, because position, frame, area and sky radius are derived there. Intersection,
 * sampling and Pdf are compared through the same densities, so a change to one of them has to keep
 * the others in step.
 */
#include "CLight.h"
#include "CScene.h"
#include "DirectLighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Its centre (0.5, 0.5, 0.5) is the point the lights face, and its diagonal is sqrt(3); the
// expected positions and radii below follow from these two values.
const CBoundingBox UnitBox(Vec3f(0, 0, 0), Vec3f(1, 1, 1));

CLight AreaLight()
{
    CLight l;
    l.Distance = 2;
    l.Color = CColorRgbHdr(1, 2, 3);
    l.Update(UnitBox);
    return l;
}

CLight Background(const CColorRgbHdr& Top, const CColorRgbHdr& Middle, const CColorRgbHdr& Bottom)
{
    CLight b;
    b.T = CLight::BackgroundLight;
    b.ColorTop = Top;
    b.ColorMiddle = Middle;
    b.ColorBottom = Bottom;
    b.Update(UnitBox);
    return b;
}
} // namespace

TEST(CLightTest, AreaLightPlacementAndIntersection)
{
    CLight l = AreaLight();
    // The centre of the box moved by the Distance of 2 along z: 0.5 + 2 = 2.5. The normal points
    // back at the box.
    EXPECT_TRUE(l.P == Vec3f(0.5f, 0.5f, 2.5f));
    EXPECT_NEAR(l.N.z, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(l.Area, 1.0f);

    CRay r(Vec3f(0.5f, 0.5f, 0), Vec3f(0, 0, 1), 0, 100);
    float t = 0;
    CColorXyz L;
    Vec2f uv;
    float pdf = 0;
    ASSERT_TRUE(l.Intersect(r, t, L, &uv, &pdf));
    EXPECT_FLOAT_EQ(t, 2.0f); // the plane of the distance formula
    // A hit shortens the ray to the hit distance, so the caller's ray is changed and a later test
    // with the same ray only accepts something nearer.
    EXPECT_FLOAT_EQ(r.MaxT, 2.0f);
    EXPECT_TRUE(L == CColorRgbHdr(1, 2, 3).ToXYZ());
    EXPECT_FLOAT_EQ(pdf, 4.0f);

    // Three ways to miss: the light lies behind the ray, the ray runs parallel to its plane, or it
    // meets the plane outside the rectangle.
    CRay back(Vec3f(0.5f, 0.5f, 0), Vec3f(0, 0, -1), 0, 100);
    EXPECT_FALSE(l.Intersect(back, t, L));
    CRay parallel(Vec3f(0.5f, 0.5f, 0), Vec3f(1, 0, 0), 0, 100);
    EXPECT_FALSE(l.Intersect(parallel, t, L));
    CRay beside(Vec3f(3, 0.5f, 0), Vec3f(0, 0, 1), 0, 100);
    EXPECT_FALSE(l.Intersect(beside, t, L));
    EXPECT_FLOAT_EQ(l.Pdf(Vec3f(0.5f, 0.5f, 0), Vec3f(0, 0, 1)), 4.0f);
    EXPECT_FLOAT_EQ(l.Pdf(Vec3f(0.5f, 0.5f, 0), Vec3f(0, 0, -1)), 0.0f);
}

TEST(CLightTest, AreaLightSampling)
{
    const CLight l = AreaLight();
    CLightingSample s;
    // The middle of the sample square maps to the middle of the light. From there to the shaded
    // point is 2 units, seen head on, so the density is distance squared over area: 2 * 2 / 1 = 4.
    s.Pos = Vec2f(0.5f, 0.5f);
    CRay ray;
    float pdf = 0;
    const CColorXyz L = l.SampleL(Vec3f(0.5f, 0.5f, 0.5f), ray, pdf, s);
    // The sampled ray starts on the light and runs to the shaded point, with MaxT as the distance
    // between them.
    EXPECT_TRUE(ray.Origin == l.P);
    EXPECT_FLOAT_EQ(ray.MaxT, 2.0f);
    EXPECT_FLOAT_EQ(pdf, 4.0f);
    EXPECT_TRUE(L == l.Le(Vec2f(0, 0)));
    // A point behind the light sees its back: no radiance.
    const CColorXyz behind = l.SampleL(Vec3f(0.5f, 0.5f, 5), ray, pdf, s);
    EXPECT_TRUE(behind.IsBlack());
}

TEST(CLightTest, LightStraightAboveHasAFrame)
{
    CLight l;
    // A quarter turn puts the light straight above the box, with its normal along the y axis.
    // Crossing that normal with a vertical up vector would give a zero vector, and normalising it
    // would give values that are not finite.
    l.Phi = 3.14159265f / 2.0f;
    l.Distance = 3;
    l.Update(UnitBox);
    for (const Vec3f& v : { l.N, l.U, l.V }) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(l.N.Dot(l.U), 0.0f, 1e-5f);
    EXPECT_NEAR(l.N.y, -1.0f, 1e-5f);
}

TEST(CLightTest, BackgroundGradient)
{
    const CLight b = Background(CColorRgbHdr(1, 0, 0), CColorRgbHdr(0, 1, 0), CColorRgbHdr(0, 0, 1));
    EXPECT_NEAR(b.SkyRadius, 1000.0f * sqrtf(3.0f), 1e-2f);
    EXPECT_TRUE(b.P == Vec3f(0.5f, 0.5f, 0.5f));

    struct Case
    {
        Vec3f D;
        CColorRgbHdr expected;
    };
    // The gradient follows the height of the direction: y of 1 gives the top colour, 0 the middle
    // and -1 the bottom.
    const Case cases[] = { { Vec3f(0, 1, 0), b.ColorTop }, { Vec3f(1, 0, 0), b.ColorMiddle },
                           { Vec3f(0, -1, 0), b.ColorBottom } };
    for (const Case& c : cases) {
        CRay r(Vec3f(0.5f, 0.5f, 0.5f), c.D, 0, 3.4028235e38f);
        float t = 0;
        CColorXyz L;
        ASSERT_TRUE(b.Intersect(r, t, L));
        // The ray starts at the centre of the sphere, so the distance is the radius whatever the
        // direction.
        EXPECT_FLOAT_EQ(t, b.SkyRadius);
        const CColorXyz e = c.expected.ToXYZ();
        EXPECT_NEAR(L.X, e.X, 1e-5f);
        EXPECT_NEAR(L.Y, e.Y, 1e-5f);
        EXPECT_NEAR(L.Z, e.Z, 1e-5f);
    }
    // A ray whose interval ends before the sphere misses it.
    CRay shortRay(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(0, 1, 0), 0, 10);
    float t = 0;
    CColorXyz L;
    EXPECT_FALSE(b.Intersect(shortRay, t, L));

    // Sampling: the second number picks the colour.
    CLightingSample s;
    CRay ray;
    float pdf = 0;
    // Varying the first number must leave the colour alone, since it does not change the height on
    // the sphere.
    for (float u1 : { 0.0f, 0.3f, 0.9f }) {
        s.Pos = Vec2f(u1, 0.5f);
        const CColorXyz m = b.SampleL(Vec3f(0.5f, 0.5f, 0.5f), ray, pdf, s);
        EXPECT_TRUE(m == b.ColorMiddle.ToXYZ());
        // Seen from the centre, the surface of the sphere is one radius away and faces the point,
        // so the density is radius squared over area with no cosine left.
        EXPECT_FLOAT_EQ(pdf, b.SkyRadius * b.SkyRadius / b.Area);
    }
}

TEST(CLightTest, EightRaysAtOnceMeetTheLightsOneRayMeets)
{
    // Two area lights (one in front of the other along some rays) and the background:
    // every lane of the eight-ray search gives the bits the one-ray search gives, for rays
    // from inside and outside the box that hit a light, miss both or look straight up or
    // down, and for directions that are not numbers.
    CScene scene;
    CLight nearLight = AreaLight(), farLight = AreaLight();
    farLight.Distance = 4;
    // The larger light behind sticks out around the nearer one, so rays can meet either of them
    // first.
    farLight.Width = farLight.Height = 3;
    farLight.Color = CColorRgbHdr(3, 1, 1);
    farLight.Update(UnitBox);
    const CLight background = Background(CColorRgbHdr(1, 0.5f, 0), CColorRgbHdr(0, 1, 0.25f), CColorRgbHdr(0, 0, 1));
    // The order of adding fixes the indices counted in lights below: 0 near, 1 far, 2 background.
    ASSERT_TRUE(scene.Lighting.AddLight(nearLight));
    ASSERT_TRUE(scene.Lighting.AddLight(farLight));
    ASSERT_TRUE(scene.Lighting.AddLight(background));
    unsigned state = 3;
    // A fixed seed makes each run repeat the same rays. The shift keeps 24 bits, which a float
    // holds exactly, so dividing by 2^24 stays below 1.
    const auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    const float nan = std::nanf("");
    int lights[3] = { 0, 0, 0 };
    for (int batch = 0; batch < 400; ++batch) {
        FloatMath::V8f o[3], d[3], L[3];
        Vec3f O[8], D[8];
        for (int k = 0; k < 8; ++k) {
            O[k] = Vec3f(uniform() * 3 - 1, uniform() * 3 - 1, uniform() * 3 - 1);
            // Towards the lights (they face the box's centre), anywhere, straight up or down.
            D[k] = batch % 3 ? nearLight.P - O[k] + Vec3f(uniform() - 0.5f, uniform() - 0.5f, uniform() - 0.5f) * 2.0f
                             : Vec3f(uniform() - 0.5f, uniform() - 0.5f, uniform() - 0.5f);
            if (k == 6)
                D[k] = Vec3f(0, batch % 2 ? 1.0f : -1.0f, 0);
            if (k == 7 && batch % 5 == 0)
                D[k] = Vec3f(nan, 0.5f, nan);
            D[k].Normalize();
            // The eight-ray search takes one vector per axis with one ray per lane, so the axis
            // comes first and the lane second.
            for (int a = 0; a < 3; ++a) {
                o[a][k] = O[k][a];
                d[a][k] = D[k][a];
            }
        }
        DirectLighting::NearestLights8(scene, o[0], o[1], o[2], d[0], d[1], d[2], L[0], L[1], L[2]);
        for (int k = 0; k < 8; ++k) {
            CColorXyz expected;
            float t;
            const int hit = DirectLighting::NearestLight(scene, O[k], D[k], 3.4028235e38f, expected, t);
            if (hit >= 0)
                ++lights[hit];
            const float got[3] = { L[0][k], L[1][k], L[2][k] }, want[3] = { expected.X, expected.Y, expected.Z };
            // Comparing bytes is stricter than comparing floats: it tells 0 from -0, and it
            // accepts a NaN only with the same bits.
            ASSERT_EQ(0, std::memcmp(got, want, sizeof got)) << "batch " << batch << " lane " << k;
        }
    }
    // Guards the test itself: without enough hits on each light, the comparison could pass without
    // having tried them.
    EXPECT_GT(lights[0], 100);
    EXPECT_GT(lights[1], 20);
    EXPECT_GT(lights[2], 1000);
}
