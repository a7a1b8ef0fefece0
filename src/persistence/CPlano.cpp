#include "CPlano.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CPlano::gravar() const
{
    CGravadorRegistro g(TAMANHO);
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
