/*
 * Checks the defaults of a scene, that copying carries its nested settings along, and the limits
 * and derived tables of its parts. Assignment and copy construction are both tried on a scene
 * whose fields were changed from their defaults.
 */
#include "CScene.h"

#include <gtest/gtest.h>

TEST(CSceneTest, DefaultsAndCopy)
{
    CScene s;
    EXPECT_EQ(s.Lighting.NoLights, 0);
    EXPECT_GT(s.BoundingBox.MinP.x, s.BoundingBox.MaxP.x); // empty
    EXPECT_EQ(s.GetNoIterations(), 0);
    EXPECT_EQ(s.ShadingType, 2);
    EXPECT_FLOAT_EQ(s.DensityScale, 5000.0f);
    EXPECT_TRUE(s.Camera.From == Vec3f(500, 500, 500));
    EXPECT_FLOAT_EQ(s.Camera.Film.Exposure, 10.0f);
    EXPECT_EQ(s.Camera.Aperture.NoBlades, 5);
    EXPECT_FLOAT_EQ(s.Lighting.Lights[31].Color.r, 10.0f);

    s.Camera.From = Vec3f(1, 2, 3);
    s.DirtyFlags.SetFlag(CameraChanged | FilmResized);
    s.TransferFunctions.Emission.NoNodes = 3;
    // The last of the three nodes, so a copy that missed the end of the array would show.
    s.TransferFunctions.Emission.Position[2] = 0.7f;
    s.SetNoIterations(12);
    s.Lighting.AddLight(CLight());
    CScene t;
    t = s;
    EXPECT_TRUE(t.Camera.From == Vec3f(1, 2, 3));
    EXPECT_EQ(t.DirtyFlags.Get(), unsigned(CameraChanged | FilmResized));
    EXPECT_FLOAT_EQ(t.TransferFunctions.Emission.Position[2], 0.7f);
    EXPECT_EQ(t.GetNoIterations(), 12);
    EXPECT_EQ(t.Lighting.NoLights, 1);
    const CScene u(s);
    EXPECT_EQ(u.GetNoIterations(), 12);
}

TEST(CSceneTest, DenoiseWindow)
{
    CDenoiseParams d;
    // The window spans 2 * radius + 1 pixels a side: 6 gives 13 * 13 = 169, and 3 gives 7 * 7 =
    // 49.
    d.SetWindowRadius(6);
    EXPECT_FLOAT_EQ(d.WindowArea, 169.0f);
    EXPECT_FLOAT_EQ(d.InvWindowArea, 1.0f / 169.0f);
    d.SetWindowRadius(3);
    EXPECT_FLOAT_EQ(d.WindowArea, 49.0f);
}

TEST(CSceneTest, LightSetHoldsAtMost32Lights)
{
    CLighting l;
    CLight a;
    // The odd width marks this light, so it can be recognised in slot 0 after Reset.
    a.Width = 7;
    l.AddLight(CLight());
    l.Reset();
    ASSERT_TRUE(l.AddLight(a));
    EXPECT_FLOAT_EQ(l.Lights[0].Width, 7.0f);
    for (int i = 1; i < CLighting::MaxNoLights; ++i)
        EXPECT_TRUE(l.AddLight(CLight()));
    EXPECT_FALSE(l.AddLight(a)); // full: ignored
    EXPECT_EQ(l.NoLights, 32);
    l.NoLights = 99; // a writer that ignored the limit
    // The getter caps the count at the size of the array, so a loop over it stays inside.
    EXPECT_EQ(l.GetNoLights(), 32);
    EXPECT_FALSE(l.AddLight(a));
}

TEST(CSceneTest, ApertureBladeTable)
{
    CAperture a;
    a.NoBlades = 4;
    a.Update(0);
    // Four blades are a quarter turn apart, which puts entry 1 at (0, 1).
    EXPECT_NEAR(a.Data[1].x, 0.0f, 1e-6f);
    EXPECT_NEAR(a.Data[1].y, 1.0f, 1e-6f);
    a.NoBlades = 7; // not accepted: the table stays
    a.Data[0] = Vec2f(9, 9);
    a.Update(0);
    EXPECT_FLOAT_EQ(a.Data[0].x, 9.0f);
}
