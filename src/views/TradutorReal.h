#pragma once
#include "ITradutor.h"

// Translator of a full 3-D world point (a, b, c).
// The coordinate along a plane's normal is the constant 1, never the slice position.
class TradutorReal : public ITradutor
{
public:
    void traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3]) override;
};
