#include "CResolution2D.h"

#include <cstdio>

void CResolution2D::PrintSelf() const
{
    printf("[%d x %d]\n", ResX, ResY);
}
