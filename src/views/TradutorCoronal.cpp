/*
 * Here b goes to world z: (12, 30) becomes (12, 1, 30).
 */
#include "TradutorCoronal.h"

void TradutorCoronal::traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3])
{
    (void)c;
    projetar(renderer, a, 1.0, b, saida);
}
