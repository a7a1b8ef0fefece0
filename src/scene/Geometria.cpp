/*
 * Computes angles, distances, line crossings, nearest points and plane normals, with small
 * tolerance and colour helpers beside them. The 3-D distances rest on comprimento, and the plain
 * one is the signed one with every flag off. Crossings run in stages: parametrosInterseccaoRetas
 * picks a coordinate plane, cruzamentoNoPlano solves there, and interseccaoRetas turns the
 * parameter into a point. Zero lengths are tested before they can become divisors.
 */
#include "Geometria.h"

#include "CPonto3d.h"

#include <algorithm>
#include <cmath>

namespace {

// Radians to degrees as the stored factor values were computed: pi taken as 3.14.
constexpr double GRAUS_POR_RADIANO = 180.0 / 3.14;

double comprimento(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// Crossing of the projections of the lines P1P2 and P3P4 in the plane of coordinates (u, v).
bool cruzamentoNoPlano(double p1u, double p1v, double p2u, double p2v, double p3u, double p3v,
                       double p4u, double p4v, double* ua, double* ub)
{
    // Zero when the two projected directions are parallel. For (0,0)-(4,4) and (0,4)-(4,0) it is
    // 4*4 - 4*(-4) = 32, and both parameters come out as 16/32 = 0.5, the point (2,2). Parameters
    // are not confined to 0..1, since the lines extend past their end points.
    const double den = (p2v - p1v) * (p4u - p3u) - (p2u - p1u) * (p4v - p3v);
    if (den == 0.0)
        return false;
    *ua = ((p3v - p1v) * (p4u - p3u) - (p3u - p1u) * (p4v - p3v)) / den;
    *ub = ((p2u - p1u) * (p3v - p1v) - (p3u - p1u) * (p2v - p1v)) / den;
    return true;
}

} // namespace

double anguloEntreRetas(double x1, double y1, double z1, double x2, double y2, double z2,
                        double x3, double y3, double z3, double x4, double y4, double z4)
{
    // Only directions matter, so the two lines need not meet. Swapping the ends of one line turns
    // the angle into its supplement; perpendicular lines give about 90.05 because of the 3.14
    // factor.
    const double d1[3] = {x1 - x2, y1 - y2, z1 - z2};
    const double d2[3] = {x3 - x4, y3 - y4, z3 - z4};
    const double m = comprimento(d1[0], d1[1], d1[2]) * comprimento(d2[0], d2[1], d2[2]);
    if (m == 0.0)
        return 0.0;
    // Rounding can push the cosine of parallel directions just past 1; acos would give NaN.
    const double c = std::clamp((d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) / m, -1.0, 1.0);
    return std::acos(c) * GRAUS_POR_RADIANO;
}

double calcularAnguloGraus(double x1, double y1, double x2, double y2)
{
    if (x1 == x2 && y1 == y2)
        return 0.0;
    // Vertical segments are settled here because the slope below divides by x1 - x2. With y
    // growing downwards, a larger y2 points down the screen, hence 270.
    if (x1 == x2)
        return y2 > y1 ? 270.0 : 90.0;
    int quadrante;
    if (x1 >= x2)
        quadrante = y1 >= y2 ? 2 : 3;
    else
        quadrante = y1 >= y2 ? 1 : 4;
    // The arctangent of the absolute slope gives an acute angle, which the quadrant then unfolds.
    // From (0,0) to (1,1), down and to the right, it is 45.02 in quadrant 4, so the result is
    // 314.98.
    double g = std::atan(std::fabs(y1 - y2) / std::fabs(x1 - x2)) * GRAUS_POR_RADIANO;
    switch (quadrante) {
    case 2: g = 180.0 - g; break;
    case 3: g = 180.0 + g; break;
    case 4: g = 360.0 - g; break;
    default: break;
    }
    return g;
}

double calcularAnguloRadianos(double x1, double y1, double x2, double y2)
{
    if (x1 == x2)
        return y1 < y2 ? 4.71 : 1.57;
    // The quotient is the same when the points are swapped, so this gives the slope of the line
    // within -pi/2..pi/2 and not a heading. Only the vertical case above depends on the order of
    // the points.
    return std::atan((y1 - y2) / (x1 - x2));
}

double distancia2d(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double distancia3d(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return distanciaComSinal(x1, y1, z1, x2, y2, z2, false, false, false, false);
}

double distanciaComSinal(double x1, double y1, double z1, double x2, double y2, double z2,
                         bool porX, bool porY, bool porZ, bool inverter)
{
    // Each flip acts on the result of the previous one, so two conditions that hold cancel out.
    // From (3,4,0) to (0,0,0), porX alone gives -5, and porX with porY gives 5.
    double r = comprimento(x1 - x2, y1 - y2, z1 - z2);
    if (porX && x1 > x2)
        r = -r;
    if (porY && y1 > y2)
        r = -r;
    if (porZ && z1 > z2)
        r = -r;
    if (inverter)
        r = -r;
    return r;
}

double distanciaPontoReta2d(double ax, double ay, double bx, double by, double px, double py)
{
    const double h = std::hypot(bx - ax, by - ay);
    if (h == 0.0)
        return distancia2d(ax, ay, px, py);
    // Cross product over the base length. With A (0,0), B (10,0) and P (3,4) it is (0*3 - 4*10)/10
    // = -4; swapping A and B changes the sign. The fallback above for coincident points is never
    // negative.
    return ((by - ay) * (px - ax) - (py - ay) * (bx - ax)) / h;
}

double distanciaPontoReta3d(double ax, double ay, double az, double px, double py, double pz,
                            double dx, double dy, double dz)
{
    const double vx = px - ax, vy = py - ay, vz = pz - az;
    const double d = comprimento(dx, dy, dz);
    if (d == 0.0)
        return comprimento(vx, vy, vz);
    // The length of V x D is the area of a parallelogram with base D, so dividing by the length of
    // D leaves its height. D therefore needs no normalising.
    return comprimento(vy * dz - vz * dy, vz * dx - vx * dz, vx * dy - vy * dx) / d;
}

CPonto3d* pontoMaisProximoNoSegmento(double ax, double ay, double az, double bx, double by, double bz,
                                     double px, double py, double pz)
{
    const double ux = bx - ax, uy = by - ay, uz = bz - az;
    const double l2 = ux * ux + uy * uy + uz * uz;
    if (l2 == 0.0)
        return new CPonto3d(ax, ay, az);
    // Position of the perpendicular foot as a fraction of AB. With A (0,0,0), B (10,0,0) and P
    // (4,3,0), t = 40/100 = 0.4 gives (4,0,0); values outside 0..1 fall back to the nearer end.
    const double t = (ux * (px - ax) + uy * (py - ay) + uz * (pz - az)) / l2;
    if (t < 0.0)
        return new CPonto3d(ax, ay, az);
    if (t > 1.0)
        return new CPonto3d(bx, by, bz);
    return new CPonto3d(ax + t * ux, ay + t * uy, az + t * uz);
}

CPonto3d* interseccaoRetas(double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double z3, double x4, double y4, double z4)
{
    // Starting at 0 makes P1 the result whenever no parameter is written. The point is taken on
    // the first line, so for skew lines it lies on P1P2 and only its projection meets P3P4.
    double ua = 0.0, ub = 0.0;
    parametrosInterseccaoRetas(x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4, &ua, &ub);
    return new CPonto3d(x1 + ua * (x2 - x1), y1 + ua * (y2 - y1), z1 + ua * (z2 - z1));
}

bool parametrosInterseccaoRetas(double x1, double y1, double z1, double x2, double y2, double z2,
                                double x3, double y3, double z3, double x4, double y4, double z4,
                                double* ua, double* ub)
{
    // A line "is a point" in a coordinate plane when its projection there collapses.
    const bool l1xy = x1 != x2 || y1 != y2, l2xy = x3 != x4 || y3 != y4;
    // The first plane in which both lines keep some extent decides the answer: if they are
    // parallel there, the later planes are not tried.
    if (l1xy && l2xy)
        return cruzamentoNoPlano(x1, y1, x2, y2, x3, y3, x4, y4, ua, ub);
    const bool l1xz = x1 != x2 || z1 != z2, l2xz = x3 != x4 || z3 != z4;
    if (l1xz && l2xz)
        return cruzamentoNoPlano(x1, z1, x2, z2, x3, z3, x4, z4, ua, ub);
    const bool l1yz = y1 != y2 || z1 != z2, l2yz = y3 != y4 || z3 != z4;
    // Two lines of non-zero length always share one of the three planes, so only a zero-length
    // line returns here, with ua and ub still holding the caller's values.
    if (!l1yz || !l2yz)
        return true;
    return cruzamentoNoPlano(y1, z1, y2, z2, y3, z3, y4, z4, ua, ub);
}

void normalPlano(double ax, double ay, double az, double bx, double by, double bz,
                 double cx, double cy, double cz, double n[3])
{
    const double ux = bx - ax, uy = by - ay, uz = bz - az;
    const double vx = cx - ax, vy = cy - ay, vz = cz - az;
    // The order of the points sets the direction: swapping B and C negates the normal. Its length
    // is twice the triangle's area.
    n[0] = uy * vz - uz * vy;
    n[1] = uz * vx - ux * vz;
    n[2] = ux * vy - uy * vx;
}

void normalPlanoEscalada(double ax, double ay, double az, double bx, double by, double bz,
                         double cx, double cy, double cz, double n[3])
{
    normalPlano(ax, ay, az, bx, by, bz, cx, cy, cz, n);
    int maior = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(n[i]) > std::fabs(n[maior]))
            maior = i;
    // Copied out first because the loop overwrites n[maior] with 1. Keeping the sign makes that
    // component +1: (2,-8,4) becomes (-0.25,1,-0.5).
    const double divisor = n[maior];
    if (divisor == 0.0)
        return;   // collinear points: the zero normal stays as it is
    for (int i = 0; i < 3; ++i)
        n[i] /= divisor;
}

bool dentroTolerancia(double a, double b, double tolerancia)
{
    // Strict comparison: a difference equal to the tolerance is outside, and a tolerance of 0
    // accepts nothing.
    return std::fabs(a - b) < tolerancia;
}

bool pontosProximos2d(double a1, double a2, double b1, double b2, double tolerancia)
{
    // The letter names the coordinate and the digit the point, so the points are (a1,b1) and
    // (a2,b2). The accepted area is a square, not a circle.
    return std::fabs(a1 - a2) < tolerancia && std::fabs(b1 - b2) < tolerancia;
}

int rgbParaInteiro(unsigned char r, unsigned char g, unsigned char b)
{
    return r * 65536 + g * 256 + b;
}

void inteiroParaRgb(int cor, double out[3])
{
    // The masks drop whatever lies above the low 24 bits. 0xFF8000 gives 1, 128/255 = 0.502 and 0.
    out[0] = ((cor >> 16) & 255) / 255.0;
    out[1] = ((cor >> 8) & 255) / 255.0;
    out[2] = (cor & 255) / 255.0;
}
