/*
 * Projects through a temporary axial translator, then copies its x, y, z, since that call updates
 * only the temporary's own.
 */
#include "TradutorSec.h"

#include "TradutorAxial.h"

void TradutorSec::traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3])
{
    // Shares the axial implementation.
    TradutorAxial axial;
    axial.traduzir(renderer, a, b, c, saida);
    x = axial.x;
    y = axial.y;
    z = axial.z;
}
