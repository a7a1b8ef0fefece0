/*
 * Converts one colour node to and from a record of six consecutive doubles, and to JSON.
 */
#include "CFColorPoint.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CFColorPoint::gravar() const
{
    CGravadorRegistro w(TAMANHO);
    // The index gives the offset: midpoint, index 4, lands at byte 32, so ler() must list the same
    // order.
    const double v[] = {x, r, g, b, midpoint, sharpness};
    for (int i = 0; i < 6; ++i)
        w.real(8 * i, v[i]);
    return w.dados();
}

void CFColorPoint::ler(const QByteArray& dados)
{
    const CLeitorRegistro l(dados);
    double* v[] = {&x, &r, &g, &b, &midpoint, &sharpness};
    for (int i = 0; i < 6; ++i)
        *v[i] = l.real(8 * i);
}

QJsonObject CFColorPoint::gerarJson() const
{
    return QJsonObject{{"x", x}, {"r", r}, {"g", g}, {"b", b}, {"midpoint", midpoint}, {"sharpness", sharpness}};
}
