#include "CRange.h"

#include <cstdio>

void CRange::PrintSelf() const
{
    printf("[%4.2f - %4.2f]\n", Min, Max);
}
