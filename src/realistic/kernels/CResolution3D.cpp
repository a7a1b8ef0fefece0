#include "CResolution3D.h"

#include <cstdio>

void CResolution3D::PrintSelf() const
{
    printf("[%d x %d x %d], %d elements\n", ResX, ResY, ResZ, NoElements);
}
