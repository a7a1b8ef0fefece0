/*
 * The pair moves one axis along: (12, 30) becomes (1, 12, 30).
 */
#include "TradutorSagital.h"

void TradutorSagital::traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3])
{
    (void)c;
    projetar(renderer, 1.0, a, b, saida);
}
