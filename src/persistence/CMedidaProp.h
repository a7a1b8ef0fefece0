#pragma once
// A measurement style: how a measurement drawn on a view is labelled (rod length, line
// thickness, decimals, font size, suffix, number linked to the line, colours). Stored as
// one JSON object per ".mdp" file of "MedidaProp/".
#include <QJsonObject>
#include <QList>
#include <QString>

class CMedidaProp
{
public:
    CMedidaProp() = default;

    QJsonObject toJson() const;
    // Every field from its member; missing or mistyped members give 0, "" or false. Each
    // element of "cores" adds its "cor" (0 when missing or not a number).
    void fromJson(const QJsonObject& o);

    qint32 id = 0;
    QString nome;
    double haste = 0.0;
    double espLinha = 0.0;
    qint32 casas = 0;
    double tamFonte = 0.0;
    QString sufixo;
    bool lincar = false;
    QList<qint32> cores;   // 32-bit ARGB values
};
