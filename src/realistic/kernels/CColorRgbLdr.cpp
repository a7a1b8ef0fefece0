/*
 * Writes the three byte channels to standard output as decimal integers.
 */
#include "CColorRgbLdr.h"

#include <cstdio>

void CColorRgbLdr::PrintSelf() const
{
    printf("[%d, %d, %d]\n", r, g, b);
}
