#pragma once
// A node of a colour transfer function (48 bytes): density, RGB, midpoint, sharpness.
#include <QByteArray>
#include <QJsonObject>

class CFColorPoint
{
public:
    static constexpr int TAMANHO = 48;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject gerarJson() const;

    double x = 0, r = 0, g = 0, b = 0, midpoint = 0, sharpness = 0;
};
