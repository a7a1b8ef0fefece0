#include "FazDesenho.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(FazDesenho);

bool FazDesenho::Paint(vtkContext2D*)
{
    return true;
}
