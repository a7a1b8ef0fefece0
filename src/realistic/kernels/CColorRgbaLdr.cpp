/*
 * Writes the four byte channels, alpha last, to standard output.
 */
#include "CColorRgbaLdr.h"

#include <cstdio>

void CColorRgbaLdr::PrintSelf() const
{
    printf("[%d, %d, %d, %d]\n", r, g, b, a);
}
