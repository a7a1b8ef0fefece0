/*
 * Packs one opacity node into four consecutive doubles, unpacks it again and exports it as JSON.
 */
#include "CFPoint.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CFPoint::gravar() const
{
    CGravadorRegistro w(TAMANHO);
    const double v[] = {x, y, midpoint, sharpness};
    for (int i = 0; i < 4; ++i)
        w.real(8 * i, v[i]);
    return w.dados();
}

void CFPoint::ler(const QByteArray& dados)
{
    const CLeitorRegistro l(dados);
    // Same order as in gravar(): sharpness, index 3, comes from byte 24.
    double* v[] = {&x, &y, &midpoint, &sharpness};
    for (int i = 0; i < 4; ++i)
        *v[i] = l.real(8 * i);
}

QJsonObject CFPoint::gerarJson() const
{
    return QJsonObject{{"x", x}, {"y", y}, {"midpoint", midpoint}, {"sharpness", sharpness}};
}
