#pragma once
// A plane given by three points (nine doubles, 72 bytes); a saved view position keeps the
// three slice planes in this form.
#include <QByteArray>
#include <QJsonObject>

class CPlano
{
public:
    static constexpr int TAMANHO = 72;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject toJson() const;

    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    double x3 = 0, y3 = 0, z3 = 0;
};
