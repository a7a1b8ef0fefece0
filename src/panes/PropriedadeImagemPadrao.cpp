/*
 * Resets an image property to fixed display values, using the slice's property only when the
 * caller passes none; without either it does nothing.
 */
#include "PropriedadeImagemPadrao.h"

#include "CCorte2d.h"

#include <vtkImageProperty.h>
#include <vtkImageSlice.h>

void restaurarPropriedadeImagem(vtkImageProperty* propria, CCorte2d* vista)
{
    vtkImageProperty* p = propria;
    if (!p && vista && vista->getImagemSlice())
        p = vista->getImagemSlice()->GetProperty();
    if (!p)
        return;
    p->SetColorWindow(5000);
    p->SetColorLevel(1500);
    p->SetAmbient(0.5);
    p->SetDiffuse(1.0);
    p->SetOpacity(1.0);
}
