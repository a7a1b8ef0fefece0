/*
 * Prints both integer components to stdout as one bracketed line.
 */
#include "Vec2i.h"

#include <cstdio>

void Vec2i::PrintSelf() const
{
    printf("[%d, %d]\n", x, y);
}
