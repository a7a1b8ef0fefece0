/*
 * Prints all four components to stdout, rounded to six significant digits.
 */
#include "Vec4f.h"

#include <cstdio>

void Vec4f::PrintSelf() const
{
    printf("[%g, %g, %g, %g]\n", x, y, z, w);
}
