/*
 * The pair (12, 30) is projected as world point (12, 30, 1).
 */
#include "TradutorAxial.h"

void TradutorAxial::traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3])
{
    (void)c;
    projetar(renderer, a, b, 1.0, saida);
}
