/*
 * Holds two fixed tables, one for factor kinds and one for calculated-landmark kinds, and answers
 * questions about them by kind number. A kind's number is its row in the table, so the label lists
 * come out in the same order and a position in a list is also the kind. Both languages are stored
 * side by side and one is picked at each call. Numbers outside a table give an empty label or no
 * inputs.
 */
#include "TiposCalculo.h"

#include "CParametros.h"

namespace tiposCalculo {
namespace {

// One row of the factor table. The inputs are written as short words, a P for a landmark or an F
// for a factor followed by its number, separated by spaces; an empty string means the kind takes
// no inputs.
struct TipoFator
{
    const char* rotulo;
    const char* rotuloIngles;
    const char* entradas;   // "P1 P2 F1 ...", in row order
};

// The row order is part of the data: a row inserted in the middle would give every later kind a
// new number, and stored definitions would then point at the wrong one. Extra rows fail to
// compile, but missing ones do not and would leave null labels, so the count in the header has to
// change with the table. The u8 literals fit const char* only up to C++17.
const TipoFator TIPOS_FATOR[QUANTIDADE_FATOR] = {
    {u8"Linha (G)", "Line (G)", "P1 P2"},
    {u8"Curva (G)", "Curve (G)", "P1 P2 P3 P4"},
    {u8"Ponto/Circulo (G)", "Point/Circle (G)", "P1"},
    {u8"Reservado (G)", "Reserved (G)", ""},
    {u8"Ponto a Linha (G/F)", "Point to Line (G/F)", "P1 F1"},
    {u8"Ponto a Ponto (F)", "Point to Point (F)", "P1 P2"},
    {u8"Ponto a Ponto paralelo a linha (F)", "Point to Point parallel to line (F)", "P1 F1"},
    {u8"Ângulo 2 Fatores (F)", "Angle of 2 Factors (F)", "F1 F2"},
    {u8"Ângulo 2 Fatores - 90º (F)", "Angle of 2 Factors - 90º (F)", "F1 F2"},
    {u8"[Primeiro Fator] - [Segundo Fator] (F)", "[First Factor] - [Second Factor] (F)", "F1 F2"},
    {u8"[Fator 1]+[Fator 2]+[Fator 3]+[Fator 4] (F)", "[Factor 1]+[Factor 2]+[Factor 3]+[Factor 4] (F)", "F1 F2 F3 F4"},
    {u8"[Fator 1]*100/[Fator 2] (F)", "[Factor 1]*100/[Factor 2] (F)", "F1 F2"},
    {u8"1: [Fator 2]/[Fator 1] (F)", "1: [Factor 2]/[Factor 1] (F)", "F1 F2"},
    {u8"Cabecalho (F)", "Header (F)", ""},
    {u8"Formula (F)", "Formula (F)", ""},
    {u8"Sub-Total (F)", "Subtotal (F)", ""},
    {u8"Total (F)", "Total (F)", ""},
    {u8"Titulo (F)", "Title (F)", ""},
    {u8"Normalidade de um Fator (F)", "Normal values of a Factor (F)", "F1"},
    {u8"Plano (F)", "Plane (F)", "P1 P2 P3"},
    {u8"Ponto ao Plano (F)", "Point to Plane (F)", "P1 F1"},
    {u8"Plano Perpendicular a Outro Plano (F)", "Plane Perpendicular to Another Plane (F)", "F1 F2"},
    {u8"Plano Paralelo a Outro Plano (F)", "Plane Parallel to Another Plane (F)", "F1 F2"},
    {u8"Linha Perpendicular (F)", "Perpendicular Line (F)", "P1 F1"},
    {u8"Linha Por Ponto Perpendicular a Plano (F)", "Line Through Point Perpendicular to Plane (F)", "P1 F1"},
    {u8"Linha Por Ponto Paralelo a Linha (F)", "Line Through Point Parallel to Line (F)", "P1 F1"},
    {u8"Plano Por 2 Pontos Perpendiculares a 1 Plano (F)", "Plane Through 2 Points Perpendicular to 1 Plane (F)", "P1 P2 F1"},
    {u8"Plano Por Ponto Perpendicular a 2 Planos (F)", "Plane Through Point Perpendicular to 2 Planes (F)", "F1 F2 P1"},
    {u8"Plano Por Ponto Paralelo a Plano (F)", "Plane Through Point Parallel to Plane (F)", "P1 F1"},
    {u8"Ângulo 3 Pontos (F)", "Angle of 3 Points (F)", "P1 P2 P3"},
    {u8"Ângulo 3 Pontos - 90º (F)", "Angle of 3 Points - 90º (F)", "P1 P2 P3"},
    {u8"Ângulo 4 pontos (F)", "Angle of 4 points (F)", "P1 P2 P3 P4"},
    {u8"Ângulo - Desenho (G)", "Angle - Drawing (G)", "P1 P2 P3"},
    {u8"Ângulo - Desenho + 90º (G)", "Angle - Drawing + 90º (G)", "P1 P2 P3"},
    {u8"Ângulo - Desenho - 90º (G)", "Angle - Drawing - 90º (G)", "P1 P2 P3"},
    {u8"180º - Ângulo Desenho (G)", "180º - Drawing Angle (G)", "P1 P2 P3"},
    {u8"180º - Ângulo 2 Fatores (F)", "180º - Angle of 2 Factors (F)", "F1 F2"},
    {u8"Linha 3d (G)", "3-D Line (G)", "P1 P2"},
    {u8"Comprimento do Elemento (F)", "Element Length (F)", ""},
    {u8"Ângulo 4 pontos + Parametro (F)", "Angle of 4 points + Parameter (F)", "P1 P2 P3 P4"},
    {u8"Plano H Selecionado (F)", "Selected H Plane (F)", ""},
    {u8"Plano V Selecionado (F)", "Selected V Plane (F)", ""},
    {u8"Axial por ponto (F)", "Axial through point (F)", "P1"},
    {u8"Coronal por ponto (F)", "Coronal through point (F)", "P1"},
    {u8"Sagital por Ponto (F)", "Sagittal through Point (F)", "P1"},
};

// Column 0 is Portuguese and column 1 English. The same rule on row order holds here, with the row
// number as the landmark's construction kind.
const char* const TIPOS_PONTO[QUANTIDADE_PONTO][2] = {
    {u8"X(P1)", "X(P1)"},
    {u8"Ponto Médio", "Midpoint"},
    {u8"Intersecção de 2 linhas", "Intersection of 2 lines"},
    {u8"Ponto Paralelo a uma linha", "Point Parallel to a line"},
    {u8"Ponto Perpendicular a uma linha", "Point Perpendicular to a line"},
    {u8"Ponto a Linha", "Point to Line"},
    {u8"Centro do Circulo", "Circle Center"},
    {u8"Angulo + x Graus", "Angle + x Degrees"},
    {u8"Ponto 1/3 - 3/4 - %", "Point 1/3 - 3/4 - %"},
    {u8"Reta tamanho definido", "Line of set length"},
    {u8"Transferencia de Medida", "Measure Transfer"},
    {u8"Ponto Perpendicular Plano 3pts", "Point Perpendicular to Plane of 3 pts"},
    {u8"Linha ao plano", "Line to plane"},
    {u8"Ponto Perpendicular Plano 1 pt 1 plano", "Point Perpendicular to Plane 1 pt 1 plane"},
};

} // namespace

QString rotuloFator(int tipo)
{
    if (tipo < 0 || tipo >= QUANTIDADE_FATOR)
        return QString();
    return textoIdioma(QString::fromUtf8(TIPOS_FATOR[tipo].rotulo), QString::fromUtf8(TIPOS_FATOR[tipo].rotuloIngles));
}

QStringList rotulosFator()
{
    QStringList r;
    // No kind is left out, not even the reserved one at 3, since a gap would shift the labels
    // after it away from their numbers.
    for (int i = 0; i < QUANTIDADE_FATOR; ++i)
        r << rotuloFator(i);
    return r;
}

QVector<Entrada> entradasFator(int tipo)
{
    QVector<Entrada> r;
    if (tipo < 0 || tipo >= QUANTIDADE_FATOR)
        return r;
    // Kind 26, "P1 P2 F1", gives landmark 1, landmark 2 and factor 1, in that order; kind 27 lists
    // its two factors before the landmark. Skipping empty parts matters for kinds without inputs:
    // an empty string would otherwise yield one empty word, and reading its first character would
    // be out of range.
    for (const QString& e : QString::fromLatin1(TIPOS_FATOR[tipo].entradas).split(' ', Qt::SkipEmptyParts))
        r.append(Entrada{e.at(0) == QLatin1Char('F'), e.mid(1).toInt()});
    return r;
}

QString rotuloPonto(int tipo)
{
    if (tipo < 0 || tipo >= QUANTIDADE_PONTO)
        return QString();
    return textoIdioma(QString::fromUtf8(TIPOS_PONTO[tipo][0]), QString::fromUtf8(TIPOS_PONTO[tipo][1]));
}

QStringList rotulosPonto()
{
    QStringList r;
    for (int i = 0; i < QUANTIDADE_PONTO; ++i)
        r << rotuloPonto(i);
    return r;
}

} // namespace tiposCalculo
