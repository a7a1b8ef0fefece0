#pragma once
// A plane given by three points (nine doubles, 72 bytes); a saved view position keeps the
// three slice planes in this form.
#include "CPonto3d.h"

#include <QByteArray>
#include <QJsonObject>

class CPlano
{
public:
    static constexpr int TAMANHO = 72;

    // ---- plane geometry (used by the factor calculation, the evaluation display and the
    // 3-D overlay) ----
    // The normal is the unit vector of (point 2 - point 1) x (point 3 - point 1) and the
    // centre point 1 + ((point 2 - point 1) + (point 3 - point 1)) / 2, both built afresh at
    // every call from the stored points. Three points on one line make no plane: distancia
    // is then 0, a projection gives the point itself and a line crossing gives (0, 0, 0).
    CPlano() = default;
    CPlano(const CPonto3d& ponto1, const CPonto3d& ponto2, const CPonto3d& ponto3);
    // Unsigned distance of p from the plane.
    double distancia(const CPonto3d& p) const;
    // With q: where the infinite line through p and q meets the plane, (0, 0, 0) when the
    // line is parallel to it; without q: the orthogonal projection of p. New point.
    CPonto3d* interseccao(const CPonto3d& p, const CPonto3d* q = nullptr) const;
    // interseccao(p) without a second point. New point.
    CPonto3d* projetarPonto(const CPonto3d& p) const;
    // ---- end of plane geometry ----

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject toJson() const;

    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    double x3 = 0, y3 = 0, z3 = 0;
};
