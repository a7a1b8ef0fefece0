/*
 * Clears a crop box and derives its centre and size on request: bounds 2 and 6 give centre 4, size
 * 4.
 */
#include "CCaixaRecorte.h"

CCaixaRecorte::CCaixaRecorte()
{
    zerar();
}

void CCaixaRecorte::zerar()
{
    x1 = y1 = x2 = y2 = z1 = z2 = 0.0;
    centroX = centroY = centroZ = 0.0;
    tamanhoX = tamanhoY = tamanhoZ = 0.0;
}

void CCaixaRecorte::calcularCentroTamanho()
{
    centroX = (x1 + x2) * 0.5;
    centroY = (y1 + y2) * 0.5;
    centroZ = (z1 + z2) * 0.5;
    tamanhoX = x2 - x1;
    tamanhoY = y2 - y1;
    tamanhoZ = z2 - z1;
}
