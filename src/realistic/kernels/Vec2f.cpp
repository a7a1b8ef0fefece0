/*
 * Prints both components to stdout on one line, rounded to six significant digits.
 */
#include "Vec2f.h"

#include <cstdio>

void Vec2f::PrintSelf() const
{
    printf("[%g, %g]\n", x, y);
}
