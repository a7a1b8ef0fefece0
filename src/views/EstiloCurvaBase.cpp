/*
 * Defines New(), which creates the style with one reference for the caller.
 */
#include "EstiloCurvaBase.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(EstiloCurvaBase);
