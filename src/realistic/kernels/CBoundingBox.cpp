/*
 * Prints both corners of the box to standard output, minimum first.
 */
#include "CBoundingBox.h"

#include <cstdio>

void CBoundingBox::PrintSelf() const
{
    printf("Min: ");
    MinP.PrintSelf();
    printf("Max: ");
    MaxP.PrintSelf();
}
