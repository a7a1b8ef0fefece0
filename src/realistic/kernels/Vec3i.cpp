/*
 * Prints all three integer components to stdout as one bracketed line.
 */
#include "Vec3i.h"

#include <cstdio>

void Vec3i::PrintSelf() const
{
    printf("[%d, %d, %d]\n", x, y, z);
}
