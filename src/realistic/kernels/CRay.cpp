#include "CRay.h"

#include <cstdio>

void CRay::PrintSelf() const
{
    printf("Origin ");
    Origin.PrintSelf();
    printf("Direction ");
    Direction.PrintSelf();
    printf("Min T: %4.2f\n", MinT);
    printf("Max T: %4.2f\n", MaxT);
    printf("Pixel ID: %d\n", PixelID);
}
