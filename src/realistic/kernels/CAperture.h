// The camera's lens aperture: its radius in scene units (0 is a pinhole) and a blade table
// of (cos, sin) pairs kept for polygonal apertures; the kernels sample a circular lens.
#pragma once

#include "Vec2f.h"

#include <cmath>

class CAperture
{
public:
    static constexpr int MaxNoBlades = 6;

    CAperture() : Size(0.0f), NoBlades(5), Bias(2), Rotation(0.0f) {}
    CAperture(const CAperture& Other) = default;
    CAperture& operator=(const CAperture& Other) = default;

    // One (cos, sin) pair per blade at Rotation + k * 2 pi / NoBlades for 3 to 6 blades;
    // other counts leave the table as it is.
    void Update(const float& /*Unused*/)
    {
        if (NoBlades < 3 || NoBlades > MaxNoBlades)
            return;
        for (int k = 0; k < NoBlades; ++k) {
            const float a = Rotation + float(k) * 6.2831853f / float(NoBlades);
            Data[k] = Vec2f(cosf(a), sinf(a));
        }
    }

    float Size;
    int NoBlades;
    int Bias;
    float Rotation;
    Vec2f Data[MaxNoBlades];
};
