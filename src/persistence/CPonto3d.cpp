/*
 * Copies a point's three coordinates and turns them into a JSON object.
 */
#include "CPonto3d.h"

void CPonto3d::copiar(const CPonto3d& outro)
{
    x = outro.x;
    y = outro.y;
    z = outro.z;
}

QJsonObject CPonto3d::toJson() const
{
    QJsonObject o;
    o.insert("x", x);
    o.insert("y", y);
    o.insert("z", z);
    return o;
}
