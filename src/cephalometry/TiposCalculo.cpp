#include "TiposCalculo.h"

namespace tiposCalculo {
namespace {

struct TipoFator
{
    const char* rotulo;
    const char* entradas;   // "P1 P2 F1 ...", in row order
};

const TipoFator TIPOS_FATOR[QUANTIDADE_FATOR] = {
    {u8"Linha (G)", "P1 P2"},
    {u8"Curva (G)", "P1 P2 P3 P4"},
    {u8"Ponto/Circulo (G)", "P1"},
    {u8"Reservado (G)", ""},
    {u8"Ponto a Linha (G/F)", "P1 F1"},
    {u8"Ponto a Ponto (F)", "P1 P2"},
    {u8"Ponto a Ponto paralelo a linha (F)", "P1 F1"},
    {u8"Ângulo 2 Fatores (F)", "F1 F2"},
    {u8"Ângulo 2 Fatores - 90º (F)", "F1 F2"},
    {u8"[Primeiro Fator] - [Segundo Fator] (F)", "F1 F2"},
    {u8"[Fator 1]+[Fator 2]+[Fator 3]+[Fator 4] (F)", "F1 F2 F3 F4"},
    {u8"[Fator 1]*100/[Fator 2] (F)", "F1 F2"},
    {u8"1: [Fator 2]/[Fator 1] (F)", "F1 F2"},
    {u8"Cabecalho (F)", ""},
    {u8"Formula (F)", ""},
    {u8"Sub-Total (F)", ""},
    {u8"Total (F)", ""},
    {u8"Titulo (F)", ""},
    {u8"Normalidade de um Fator (F)", "F1"},
    {u8"Plano (F)", "P1 P2 P3"},
    {u8"Ponto ao Plano (F)", "P1 F1"},
    {u8"Plano Perpendicular a Outro Plano (F)", "F1 F2"},
    {u8"Plano Paralelo a Outro Plano (F)", "F1 F2"},
    {u8"Linha Perpendicular (F)", "P1 F1"},
    {u8"Linha Por Ponto Perpendicular a Plano (F)", "P1 F1"},
    {u8"Linha Por Ponto Paralelo a Linha (F)", "P1 F1"},
    {u8"Plano Por 2 Pontos Perpendiculares a 1 Plano (F)", "P1 P2 F1"},
    {u8"Plano Por Ponto Perpendicular a 2 Planos (F)", "F1 F2 P1"},
    {u8"Plano Por Ponto Paralelo a Plano (F)", "P1 F1"},
    {u8"Ângulo 3 Pontos (F)", "P1 P2 P3"},
    {u8"Ângulo 3 Pontos - 90º (F)", "P1 P2 P3"},
    {u8"Ângulo 4 pontos (F)", "P1 P2 P3 P4"},
    {u8"Ângulo - Desenho (G)", "P1 P2 P3"},
    {u8"Ângulo - Desenho + 90º (G)", "P1 P2 P3"},
    {u8"Ângulo - Desenho - 90º (G)", "P1 P2 P3"},
    {u8"180º - Ângulo Desenho (G)", "P1 P2 P3"},
    {u8"180º - Ângulo 2 Fatores (F)", "F1 F2"},
    {u8"Linha 3d (G)", "P1 P2"},
    {u8"Comprimento do Elemento (F)", ""},
    {u8"Ângulo 4 pontos + Parametro (F)", "P1 P2 P3 P4"},
    {u8"Plano H Selecionado (F)", ""},
    {u8"Plano V Selecionado (F)", ""},
    {u8"Axial por ponto (F)", "P1"},
    {u8"Coronal por ponto (F)", "P1"},
    {u8"Sagital por Ponto (F)", "P1"},
};

const char* const TIPOS_PONTO[QUANTIDADE_PONTO] = {
    u8"X(P1)",
    u8"Ponto Médio",
    u8"Intersecção de 2 linhas",
    u8"Ponto Paralelo a uma linha",
    u8"Ponto Perpendicular a uma linha",
    u8"Ponto a Linha",
    u8"Centro do Circulo",
    u8"Angulo + x Graus",
    u8"Ponto 1/3 - 3/4 - %",
    u8"Reta tamanho definido",
    u8"Transferencia de Medida",
    u8"Ponto Perpendicular Plano 3pts",
    u8"Linha ao plano",
    u8"Ponto Perpendicular Plano 1 pt 1 plano",
};

} // namespace

QString rotuloFator(int tipo)
{
    return tipo >= 0 && tipo < QUANTIDADE_FATOR ? QString::fromUtf8(TIPOS_FATOR[tipo].rotulo) : QString();
}

QStringList rotulosFator()
{
    QStringList r;
    for (int i = 0; i < QUANTIDADE_FATOR; ++i)
        r << rotuloFator(i);
    return r;
}

QVector<Entrada> entradasFator(int tipo)
{
    QVector<Entrada> r;
    if (tipo < 0 || tipo >= QUANTIDADE_FATOR)
        return r;
    for (const QString& e : QString::fromLatin1(TIPOS_FATOR[tipo].entradas).split(' ', Qt::SkipEmptyParts))
        r.append(Entrada{e.at(0) == QLatin1Char('F'), e.mid(1).toInt()});
    return r;
}

QString rotuloPonto(int tipo)
{
    return tipo >= 0 && tipo < QUANTIDADE_PONTO ? QString::fromUtf8(TIPOS_PONTO[tipo]) : QString();
}

QStringList rotulosPonto()
{
    QStringList r;
    for (int i = 0; i < QUANTIDADE_PONTO; ++i)
        r << rotuloPonto(i);
    return r;
}

} // namespace tiposCalculo
