/*
 * Writes the three float channels to standard output on one line.
 */
#include "CColorRgbHdr.h"

#include <cstdio>

void CColorRgbHdr::PrintSelf() const
{
    printf("[%g, %g, %g]\n", r, g, b);
}
