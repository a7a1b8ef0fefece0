#pragma once
// A node of an opacity function (32 bytes): density or gradient, opacity, midpoint,
// sharpness.
#include <QByteArray>
#include <QJsonObject>

class CFPoint
{
public:
    static constexpr int TAMANHO = 32;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject gerarJson() const;

    double x = 0, y = 0, midpoint = 0, sharpness = 0;
};
