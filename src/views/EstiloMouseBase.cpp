#include "EstiloMouseBase.h"

#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "IControleVistas.h"

#include <vtkObjectFactory.h>
#include <vtkPlane.h>

vtkStandardNewMacro(EstiloMouseBase);

void EstiloMouseBase::deslocarCortes(double dx, double dy, double dz)
{
    IControleVistas* controle = IControleVistas::controleAtual();
    CConjuntoCortes* conjunto = controle ? controle->conjuntoCortes() : nullptr;
    if (!conjunto)
        return;
    // The slice cursor moves by the vector: each MPR view is pushed along its own normal
    // by the component of the vector along it.
    const double d[3] = {dx, dy, dz};
    CCorte2d* vistas[3] = {conjunto->getCorteSagital(), conjunto->getCorteCoronal(), conjunto->getCorteAxial()};
    for (CCorte2d* vista : vistas)
    {
        if (!vista || !vista->getPlano())
            continue;
        double n[3];
        vista->getPlano()->GetNormal(n);
        vista->moverCorte(n[0] * d[0] + n[1] * d[1] + n[2] * d[2]);
        vista->renderizar();
    }
}
