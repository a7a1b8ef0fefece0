#pragma once
#include "ITradutor.h"

// Translator of a point (a, b) of the sagittal plane (y, z); c is ignored.
// The coordinate along a plane's normal is the constant 1, never the slice position.
class TradutorSagital : public ITradutor
{
public:
    void traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3]) override;
};
