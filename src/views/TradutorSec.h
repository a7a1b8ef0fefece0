#pragma once
#include "ITradutor.h"

// Translator of the free-plane view: the same mapping as the axial translator, a point
// (a, b) of the plane becomes the world point (a, b, 1); c is ignored.
class TradutorSec : public ITradutor
{
public:
    void traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3]) override;
};
