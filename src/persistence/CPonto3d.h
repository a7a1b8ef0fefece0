#pragma once
// A point or offset in 3-D (three doubles, 24 bytes wherever a record embeds it).
#include <QJsonObject>

class CPonto3d
{
public:
    CPonto3d() = default;
    CPonto3d(double x, double y, double z) : x(x), y(y), z(z) {}
    CPonto3d(const CPonto3d&) = default;
    CPonto3d& operator=(const CPonto3d&) = default;

    void copiar(const CPonto3d& outro);
    QJsonObject toJson() const;

    bool operator==(const CPonto3d& o) const { return x == o.x && y == o.y && z == o.z; }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
