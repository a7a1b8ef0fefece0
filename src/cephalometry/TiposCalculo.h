// The calculation kinds of the analysis definitions, as the registry windows list them:
// the 45 factor kinds (index = CFatores::tipoCalculo) with the point and factor inputs each
// one takes, and the 14 construction kinds of the calculated landmarks (index =
// CPontos::tipoCalculo). The evaluation and the report windows take their labels from here.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tiposCalculo {

// One input of a factor kind: a landmark list (Ponto 1..4) or a factor list (Fator 1..4).
struct Entrada
{
    bool fator = false;
    int numero = 1;   // 1 to 4
};

constexpr int QUANTIDADE_FATOR = 45;
constexpr int QUANTIDADE_PONTO = 14;

// The label of a factor kind; empty outside 0 to 44.
QString rotuloFator(int tipo);
QStringList rotulosFator();
// The inputs a factor kind offers, in the order of their rows; none outside 0 to 44.
QVector<Entrada> entradasFator(int tipo);

// The label of a calculated-landmark kind; empty outside 0 to 13.
QString rotuloPonto(int tipo);
QStringList rotulosPonto();

} // namespace tiposCalculo
