/*
 * Projects world points to display coordinates: derived translators pick the world point and call
 * projetar, which fills both saida and x, y, z.
 */
#include "ITradutor.h"

#include <vtkInteractorObserver.h>
#include <vtkRenderer.h>

void ITradutor::traduzir(vtkRenderer*, double, double, double, double*)
{
}

void ITradutor::projetar(vtkRenderer* renderer, double wx, double wy, double wz, double saida[3])
{
    vtkInteractorObserver::ComputeWorldToDisplay(renderer, wx, wy, wz, saida);
    x = saida[0];
    y = saida[1];
    z = saida[2];
}
