/*
 * Prints all three components to stdout, rounded to six significant digits.
 */
#include "Vec3f.h"

#include <cstdio>

void Vec3f::PrintSelf() const
{
    printf("[%g, %g, %g]\n", x, y, z);
}
