// One camera sample: a film position in pixels and a lens sample in [0, 1)^2.
#pragma once

#include "Vec2f.h"

class CCameraSample
{
public:
    CCameraSample() = default;
    CCameraSample(const CCameraSample& Other) = default;
    CCameraSample& operator=(const CCameraSample& Other) = default;

    void LargeStep(const Vec2f& ImageUV, const Vec2f& LensUV, const int& X, const int& Y, const int& /*KernelSize*/)
    {
        ImageXY = Vec2f(float(X) + ImageUV.x, float(Y) + ImageUV.y);
        this->LensUV = LensUV;
    }

    Vec2f ImageXY;
    Vec2f LensUV;
};
