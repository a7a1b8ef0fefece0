// The plane through three points: distance, projection and line crossing, with the normal
// and centre taken from the stored points at every call.
#include "CPlano.h"
#include "CPonto3d.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The edges run along X and Y, so the plane is z = 0: a distance is the absolute z and a
// projection only clears z.
CPlano planoXY()
{
    return CPlano(CPonto3d(0, 0, 0), CPonto3d(1, 0, 0), CPonto3d(0, 1, 0));
}

void esperarPonto(const CPonto3d* p, double x, double y, double z)
{
    // A fatal assertion leaves only this helper, which protects the dereferences below; the
    // calling test carries on.
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x, x, 1e-12);
    EXPECT_NEAR(p->y, y, 1e-12);
    EXPECT_NEAR(p->z, z, 1e-12);
}

} // namespace

TEST(CPlano, NovoPlanoEhZero)
{
    CPlano p;
    EXPECT_EQ(p.x1, 0.0);
    EXPECT_EQ(p.y2, 0.0);
    EXPECT_EQ(p.z3, 0.0);
}

TEST(CPlano, ConstrucaoCopiaOsTresPontosEJson)
{
    const CPlano p = planoXY();
    EXPECT_EQ(p.x2, 1.0);
    EXPECT_EQ(p.y3, 1.0);
    const QJsonObject o = p.toJson();
    EXPECT_EQ(o.value("x1").toDouble(), 0.0);
    EXPECT_EQ(o.value("x2").toDouble(), 1.0);
    EXPECT_EQ(o.value("x3").toDouble(), 0.0);
    EXPECT_EQ(o.value("y1").toDouble(), 0.0);
    EXPECT_EQ(o.value("y2").toDouble(), 0.0);
    EXPECT_EQ(o.value("y3").toDouble(), 1.0);
    EXPECT_EQ(o.value("z3").toDouble(), 0.0);
    // Three coordinates for each of three points, so an extra or missing key fails here.
    EXPECT_EQ(o.size(), 9);
}

TEST(CPlano, DistanciaProjecaoEInterseccao)
{
    const CPlano p = planoXY();
    EXPECT_DOUBLE_EQ(p.distancia(CPonto3d(5, 5, 3)), 3.0);
    EXPECT_DOUBLE_EQ(p.distancia(CPonto3d(5, 5, -3)), 3.0);   // unsigned

    // The caller owns the returned point, hence the unique_ptr around each result.
    std::unique_ptr<CPonto3d> proj(p.projetarPonto(CPonto3d(5, 5, 3)));
    esperarPonto(proj.get(), 5, 5, 0);

    const CPonto3d q(1, 1, -5);
    // From z = 5 to z = -5 the plane is met halfway, at (1, 1, 0).
    std::unique_ptr<CPonto3d> x(p.interseccao(CPonto3d(1, 1, 5), &q));
    esperarPonto(x.get(), 1, 1, 0);

    // Both ends lie at z = 5, so there is no crossing; the answer is still a non-null point, at
    // the origin.
    const CPonto3d paralelo(1, 0, 5);
    std::unique_ptr<CPonto3d> nenhum(p.interseccao(CPonto3d(0, 0, 5), &paralelo));
    esperarPonto(nenhum.get(), 0, 0, 0);
}

TEST(CPlano, PlanoInclinadoERecalculadoACadaChamada)
{
    // Plane x + z = 2 through (2,0,0), (0,0,2), (2,3,0); centre (1, 1.5, 1).
    CPlano p(CPonto3d(2, 0, 0), CPonto3d(0, 0, 2), CPonto3d(2, 3, 0));
    // x + z - 2 gives -2 here and the normal (1, 0, 1) has length sqrt(2), so the distance is 2 /
    // sqrt(2). The foot is one unit further along both x and z.
    EXPECT_NEAR(p.distancia(CPonto3d(0, 7, 0)), std::sqrt(2.0), 1e-12);
    std::unique_ptr<CPonto3d> proj(p.projetarPonto(CPonto3d(0, 7, 0)));
    esperarPonto(proj.get(), 1, 7, 1);

    // The points move: the next call sees the new plane z = 4.
    p = CPlano(CPonto3d(0, 0, 4), CPonto3d(1, 0, 4), CPonto3d(0, 1, 4));
    EXPECT_DOUBLE_EQ(p.distancia(CPonto3d(9, 9, 1)), 3.0);
}

TEST(CPlano, TresPontosAlinhadosNaoDaoValoresNaoFinitos)
{
    // The edges (1,1,1) and (2,2,2) have a zero cross product, so there is no normal to divide by.
    // The expected fallbacks are distance 0, the point itself as projection and the origin as
    // crossing.
    const CPlano p(CPonto3d(0, 0, 0), CPonto3d(1, 1, 1), CPonto3d(2, 2, 2));
    EXPECT_EQ(p.distancia(CPonto3d(5, 0, 0)), 0.0);
    std::unique_ptr<CPonto3d> proj(p.projetarPonto(CPonto3d(5, 0, 0)));
    esperarPonto(proj.get(), 5, 0, 0);
    const CPonto3d q(0, 0, 9);
    std::unique_ptr<CPonto3d> x(p.interseccao(CPonto3d(1, 2, 3), &q));
    esperarPonto(x.get(), 0, 0, 0);
}
