/*
 * Holds a plane as three points, encodes them as nine doubles or JSON, and answers distance,
 * projection and line-crossing questions. The geometry methods share normalECentro, which derives
 * a unit normal and a point on the plane from the current coordinates, so the points may change
 * freely between calls.
 */
#include "CPlano.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

#include <cmath>

QByteArray CPlano::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    // Written point by point, so x2 is at byte 24 and z3 at byte 64; ler lists its pointers in the
    // same order.
    const double v[] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    for (int i = 0; i < 9; ++i)
        g.real(8 * i, v[i]);
    return g.dados();
}

void CPlano::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    double* v[] = {&x1, &y1, &z1, &x2, &y2, &z2, &x3, &y3, &z3};
    for (int i = 0; i < 9; ++i)
        *v[i] = r.real(8 * i);
}

QJsonObject CPlano::toJson() const
{
    QJsonObject o;
    o.insert("x1", x1);
    o.insert("x2", x2);
    o.insert("x3", x3);
    o.insert("y1", y1);
    o.insert("y2", y2);
    o.insert("y3", y3);
    o.insert("z1", z1);
    o.insert("z2", z2);
    o.insert("z3", z3);
    return o;
}

// ---- plane geometry ----

namespace {

double produtoEscalar(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

CPlano::CPlano(const CPonto3d& ponto1, const CPonto3d& ponto2, const CPonto3d& ponto3)
    : x1(ponto1.x), y1(ponto1.y), z1(ponto1.z),
      x2(ponto2.x), y2(ponto2.y), z2(ponto2.z),
      x3(ponto3.x), y3(ponto3.y), z3(ponto3.z)
{
}

// Unit normal n and centre c of the plane; false when the three points lie on one line.
static bool normalECentro(const CPlano& pl, double n[3], double c[3])
{
    const double u[3] = {pl.x2 - pl.x1, pl.y2 - pl.y1, pl.z2 - pl.z1};
    const double v[3] = {pl.x3 - pl.x1, pl.y3 - pl.y1, pl.z3 - pl.z1};
    // Cross product u x v. Points (0,0,0), (1,0,0) and (0,1,0) give the normal (0,0,1); swapping
    // points 2 and 3 flips its sign.
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    // This works out to the midpoint of points 2 and 3, here (0.5, 0.5, 0), which lies in the
    // plane as the callers need.
    c[0] = pl.x1 + (u[0] + v[0]) / 2.0;
    c[1] = pl.y1 + (u[1] + v[1]) / 2.0;
    c[2] = pl.z1 + (u[2] + v[2]) / 2.0;
    // The length is zero for collinear or coinciding points; stopping here avoids a division by
    // zero. The centre is already filled, but the normal is not usable.
    const double m = std::sqrt(produtoEscalar(n, n));
    if (m == 0.0)
        return false;
    for (int i = 0; i < 3; ++i)
        n[i] /= m;
    return true;
}

double CPlano::distancia(const CPonto3d& p) const
{
    double n[3], c[3];
    if (!normalECentro(*this, n, c))
        return 0.0;
    const double d[3] = {p.x - c[0], p.y - c[1], p.z - c[2]};
    // With a unit normal the dot product is the signed distance; fabs drops the side.
    return std::fabs(produtoEscalar(n, d));
}

// The caller owns the returned point, in the degenerate cases too.
CPonto3d* CPlano::interseccao(const CPonto3d& p, const CPonto3d* q) const
{
    double n[3], c[3];
    const bool temNormal = normalECentro(*this, n, c);
    if (!q) {
        if (!temNormal)
            return new CPonto3d(p);
        const double d[3] = {p.x - c[0], p.y - c[1], p.z - c[2]};
        // Signed distance from the plane; stepping back by it along the normal lands on the plane,
        // so (1,1,5) projects to (1,1,0) on z = 0.
        const double t = produtoEscalar(n, d);
        return new CPonto3d(p.x - t * n[0], p.y - t * n[1], p.z - t * n[2]);
    }
    const double pq[3] = {q->x - p.x, q->y - p.y, q->z - p.z};
    // Zero also when q equals p, since the direction then has no length.
    const double den = temNormal ? produtoEscalar(n, pq) : 0.0;
    if (den == 0.0)
        return new CPonto3d(0.0, 0.0, 0.0);
    const double pc[3] = {c[0] - p.x, c[1] - p.y, c[2] - p.z};
    // Fraction of the way from p to q. On z = 0, p at height 4 and q at height 2 give -4 / -2 = 2,
    // so the crossing lies beyond q; t is not limited to 0 to 1.
    const double t = produtoEscalar(n, pc) / den;
    return new CPonto3d(p.x + t * pq[0], p.y + t * pq[1], p.z + t * pq[2]);
}

CPonto3d* CPlano::projetarPonto(const CPonto3d& p) const
{
    return interseccao(p, nullptr);
}

// ---- end of plane geometry ----
