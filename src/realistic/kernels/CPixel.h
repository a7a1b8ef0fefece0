// A pixel address on the film: column, row and linear index.
#pragma once

#include "Vec2f.h"
#include "Vec2i.h"

#include <cmath>

class CPixel
{
public:
    CPixel() : X(256), Y(256), ID(0) {}
    CPixel(const Vec2f& ImageXY, const Vec2i& Resolution)
        : X(int(floorf(ImageXY.x))), Y(int(floorf(ImageXY.y))), ID(0)
    {
        ID = X + Y * Resolution.x;
    }
    CPixel& operator=(const CPixel& Other) = default;

    int X;
    int Y;
    int ID;
};
