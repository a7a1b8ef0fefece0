// The geometry helpers against hand-computed values; degrees use pi taken as 3.14.
#include "CPonto3d.h"
#include "Geometria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double EPS = 1e-4;

struct CasoAngulo
{
    double x1, y1, x2, y2, esperado;
};

} // namespace

TEST(Geometria, AnguloGrausPorQuadranteEmTelaComYParaBaixo)
{
    const CasoAngulo casos[] = {
        {0, 0, 1, -1, 45.0228},  {0, 0, -1, -1, 134.9772}, {0, 0, -1, 1, 225.0228},
        {0, 0, 1, 1, 314.9772},  {0, 0, 0, 5, 270.0},      {0, 0, 0, -5, 90.0},
        {3, 4, 3, 4, 0.0},       {0, 0, -1, 0, 180.0},     {0, 0, 1, 0, 0.0},
    };
    for (const CasoAngulo& c : casos)
        EXPECT_NEAR(calcularAnguloGraus(c.x1, c.y1, c.x2, c.y2), c.esperado, EPS)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

TEST(Geometria, AnguloRadianosComSegmentosVerticais)
{
    EXPECT_DOUBLE_EQ(calcularAnguloRadianos(2, 0, 2, 5), 4.71);
    EXPECT_DOUBLE_EQ(calcularAnguloRadianos(2, 5, 2, 0), 1.57);
    EXPECT_DOUBLE_EQ(calcularAnguloRadianos(2, 2, 2, 2), 1.57);
    EXPECT_NEAR(calcularAnguloRadianos(0, 0, 1, 1), std::atan(1.0), 1e-12);
}

TEST(Geometria, AnguloEntreRetas)
{
    const double reto = 90.0 * 3.141592653589793 / 3.14;
    EXPECT_NEAR(anguloEntreRetas(1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0), reto, 1e-9);
    EXPECT_NEAR(anguloEntreRetas(1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0), 0.0, 1e-9);
    EXPECT_NEAR(anguloEntreRetas(1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0), 180.0913, EPS);
    // Parallel directions whose cosine rounds just past 1 still give 0, not NaN.
    const double a = anguloEntreRetas(0.1, 0.7, 0.3, 0, 0, 0, 0.3, 2.1, 0.9, 0, 0, 0);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, 0.0, 1e-6);
    // A zero-length direction gives 0.
    EXPECT_EQ(anguloEntreRetas(1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0), 0.0);
}

TEST(Geometria, DistanciasComSinal)
{
    EXPECT_DOUBLE_EQ(distancia2d(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(distancia3d(1, 2, 3, 1, 2, 3), 0.0);
    EXPECT_DOUBLE_EQ(distancia3d(0, 0, 0, 2, 3, 6), 7.0);
    EXPECT_DOUBLE_EQ(distanciaComSinal(1, 0, 0, 0, 0, 0, true, false, false, false), -1.0);
    EXPECT_DOUBLE_EQ(distanciaComSinal(1, 0, 0, 0, 0, 0, true, false, false, true), 1.0);
    EXPECT_DOUBLE_EQ(distanciaComSinal(1, 1, 1, 0, 0, 0, true, true, true, false), -std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(distanciaComSinal(0, 0, 0, 1, 0, 0, true, false, false, false), 1.0);
}

TEST(Geometria, DistanciaPontoReta)
{
    // The signed 2-D distance changes sign across the line.
    EXPECT_DOUBLE_EQ(distanciaPontoReta2d(0, 0, 10, 0, 5, 3), -3.0);
    EXPECT_DOUBLE_EQ(distanciaPontoReta2d(0, 0, 10, 0, 5, -3), 3.0);
    EXPECT_DOUBLE_EQ(distanciaPontoReta2d(1, 1, 1, 1, 4, 5), 5.0);   // A = B: distance to A
    EXPECT_DOUBLE_EQ(distanciaPontoReta3d(0, 0, 0, 3, 4, 7, 0, 0, 2), 5.0);
    EXPECT_DOUBLE_EQ(distanciaPontoReta3d(0, 0, 0, 3, 4, 0, 0, 0, 0), 5.0);
}

TEST(Geometria, PontoMaisProximoNoSegmento)
{
    std::unique_ptr<CPonto3d> alem(pontoMaisProximoNoSegmento(0, 0, 0, 10, 0, 0, 15, 2, 0));
    EXPECT_EQ(*alem, CPonto3d(10, 0, 0));
    std::unique_ptr<CPonto3d> antes(pontoMaisProximoNoSegmento(0, 0, 0, 10, 0, 0, -3, 2, 0));
    EXPECT_EQ(*antes, CPonto3d(0, 0, 0));
    std::unique_ptr<CPonto3d> meio(pontoMaisProximoNoSegmento(0, 0, 0, 10, 0, 0, 4, 2, 9));
    EXPECT_EQ(*meio, CPonto3d(4, 0, 0));
    std::unique_ptr<CPonto3d> ponto(pontoMaisProximoNoSegmento(1, 2, 3, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(*ponto, CPonto3d(1, 2, 3));
}

TEST(Geometria, InterseccaoDeRetasPelasProjecoes)
{
    double ua = -7, ub = -7;
    // Crossing in XY: x axis and the vertical line x = 2.
    ASSERT_TRUE(parametrosInterseccaoRetas(0, 0, 0, 4, 0, 0, 2, -1, 0, 2, 1, 0, &ua, &ub));
    EXPECT_DOUBLE_EQ(ua, 0.5);
    EXPECT_DOUBLE_EQ(ub, 0.5);
    std::unique_ptr<CPonto3d> p(interseccaoRetas(0, 0, 0, 4, 0, 0, 2, -1, 0, 2, 1, 0));
    EXPECT_EQ(*p, CPonto3d(2, 0, 0));

    // Lines that meet at (0, 0.5, 0.5) but whose XY projections are parallel: no other
    // plane is tried, ua and ub stay untouched and the crossing falls back to P1.
    ua = ub = -7;
    EXPECT_FALSE(parametrosInterseccaoRetas(0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, &ua, &ub));
    EXPECT_EQ(ua, -7);
    EXPECT_EQ(ub, -7);
    std::unique_ptr<CPonto3d> p1(interseccaoRetas(0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0));
    EXPECT_EQ(*p1, CPonto3d(0, 0, 0));

    // Both lines run along z (points in XY): the XZ plane is used.
    ASSERT_TRUE(parametrosInterseccaoRetas(0, 0, 0, 0, 0, 4, -1, 0, 1, 1, 0, 1, &ua, &ub));
    EXPECT_DOUBLE_EQ(ua, 0.25);

    // A line that is a single point: found, nothing written.
    ua = ub = -7;
    EXPECT_TRUE(parametrosInterseccaoRetas(1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, &ua, &ub));
    EXPECT_EQ(ua, -7);
}

TEST(Geometria, NormaisDePlano)
{
    double n[3];
    normalPlano(0, 0, 0, 2, 0, 0, 0, 3, 0, n);
    EXPECT_DOUBLE_EQ(n[0], 0);
    EXPECT_DOUBLE_EQ(n[1], 0);
    EXPECT_DOUBLE_EQ(n[2], 6);

    normalPlanoEscalada(0, 0, 0, 1, 0, 0, 0, 1, 0, n);
    EXPECT_DOUBLE_EQ(n[0], 0);
    EXPECT_DOUBLE_EQ(n[1], 0);
    EXPECT_DOUBLE_EQ(n[2], 1);

    // (1, 1, 0) x (-1, 0, 2) = (2, -2, 1): divided by the first of the equal magnitudes.
    normalPlanoEscalada(0, 0, 0, 1, 1, 0, -1, 0, 2, n);
    EXPECT_DOUBLE_EQ(n[0], 1);
    EXPECT_DOUBLE_EQ(n[1], -1);
    EXPECT_DOUBLE_EQ(n[2], 0.5);

    normalPlanoEscalada(0, 0, 0, 1, 1, 1, 2, 2, 2, n);   // collinear: stays zero
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[1], 0);
    EXPECT_EQ(n[2], 0);
}

TEST(Geometria, ToleranciasECores)
{
    EXPECT_TRUE(dentroTolerancia(1.0, 1.4, 0.5));
    EXPECT_FALSE(dentroTolerancia(1.0, 1.5, 0.5));   // strictly inside
    EXPECT_TRUE(pontosProximos2d(1, 1.2, 5, 5.1, 0.5));
    EXPECT_FALSE(pontosProximos2d(1, 1.2, 5, 6, 0.5));

    EXPECT_EQ(rgbParaInteiro(0x12, 0x34, 0x56), 0x123456);
    double rgb[3];
    inteiroParaRgb(0xFF0000, rgb);
    EXPECT_DOUBLE_EQ(rgb[0], 1.0);
    EXPECT_DOUBLE_EQ(rgb[1], 0.0);
    EXPECT_DOUBLE_EQ(rgb[2], 0.0);
    inteiroParaRgb(static_cast<int>(0xFF336699u), rgb);   // an ARGB value: alpha ignored
    EXPECT_DOUBLE_EQ(rgb[0], 0x33 / 255.0);
    EXPECT_DOUBLE_EQ(rgb[2], 0x99 / 255.0);
}
