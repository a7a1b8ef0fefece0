#pragma once
#include "ITradutor.h"

// Translator of a point (a, b) of the axial plane (x, y); c is ignored.
// The coordinate along a plane's normal is the constant 1, never the slice position.
class TradutorAxial : public ITradutor
{
public:
    void traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3]) override;
};
