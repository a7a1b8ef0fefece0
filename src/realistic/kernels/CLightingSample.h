// Random numbers of one light sample: which light (LightNum) and where on it (Pos).
#pragma once

#include "Vec2f.h"

class CLightingSample
{
public:
    CLightingSample() : LightNum(0.0f) {}

    float LightNum;
    Vec2f Pos;
};
