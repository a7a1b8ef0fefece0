/*
 * Passes all three numbers to projetar unchanged, so c counts as world z.
 */
#include "TradutorReal.h"

void TradutorReal::traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3])
{
    projetar(renderer, a, b, c, saida);
}
