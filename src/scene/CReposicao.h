#pragma once
// CReposicao: the occlusogram repositioning values of the plan, twelve doubles in the order
// of the plan file's "Reposicao" element. Written by the occlusogram panel, read by the
// calculated landmarks.
#include <QVector>

class CReposicao
{
public:
    static constexpr int QUANTIDADE = 12;

    // The twelve values in their stored order.
    QVector<double> valores() const;
    // Takes the values in stored order; missing ones become 0, extra ones are ignored.
    void setValores(const QVector<double>& v);

    double cirurgicoSupX = 0.0;
    double cirurgicoSupY = 0.0;
    double cirurgicoInfX = 0.0;
    double cirurgicoInfY = 0.0;
    double terapeuticoSupX = 0.0;
    double terapeuticoSupY = 0.0;
    double terapeuticoInfX = 0.0;
    double terapeuticoInfY = 0.0;
    double giroCirurgicoSup = 0.0;
    double giroCirurgicoInf = 0.0;
    double giroTerapeuticoSup = 0.0;
    double giroTerapeuticoInf = 0.0;
};
