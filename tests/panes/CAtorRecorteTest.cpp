// A scene element's own crop: it copies the six bounds of the slice-view set's crop box
// into a box of its own (centre and size 0) and keeps that box when switched off.
#include "CAtor.h"
#include "scene/CCaixaRecorte.h"

#include <gtest/gtest.h>

TEST(CAtorRecorte, CopiaOsLimitesDaCaixaDosCortes)
{
    CCaixaRecorte caixa;
    caixa.x1 = 1;
    caixa.y1 = 2;
    caixa.z1 = 3;
    caixa.x2 = 10;
    caixa.y2 = 20;
    caixa.z2 = 30;
    caixa.calcularCentroTamanho();

    CAtor e;
    e.alternarRecorteProprio(&caixa);
    ASSERT_TRUE(e.recortado);
    ASSERT_NE(e.crop, nullptr);
    ASSERT_NE(e.crop, &caixa);
    EXPECT_EQ(e.crop->x1, 1.0);
    EXPECT_EQ(e.crop->y1, 2.0);
    EXPECT_EQ(e.crop->z1, 3.0);
    EXPECT_EQ(e.crop->x2, 10.0);
    EXPECT_EQ(e.crop->y2, 20.0);
    EXPECT_EQ(e.crop->z2, 30.0);
    EXPECT_EQ(e.crop->centroX, 0.0);
    EXPECT_EQ(e.crop->tamanhoZ, 0.0);

    // The element's box is its own: later moves of the slice-view box do not reach it.
    caixa.x1 = -5;
    EXPECT_EQ(e.crop->x1, 1.0);

    // Switched off, the box stays; switched on again it copies the current bounds.
    e.alternarRecorteProprio(&caixa);
    EXPECT_FALSE(e.recortado);
    ASSERT_NE(e.crop, nullptr);
    EXPECT_EQ(e.crop->x1, 1.0);
    e.alternarRecorteProprio(&caixa);
    EXPECT_TRUE(e.recortado);
    EXPECT_EQ(e.crop->x1, -5.0);
}

TEST(CAtorRecorte, SemCaixaNadaMuda)
{
    CAtor e;
    e.alternarRecorteProprio(nullptr);
    EXPECT_FALSE(e.recortado);
    EXPECT_EQ(e.crop, nullptr);
}
