// Concentric mapping of the unit square onto the unit disc (lens and diffuse sampling).
#pragma once

#include "Vec2f.h"

#include <cmath>

inline Vec2f ConcentricSampleDisk(const Vec2f& U)
{
    const float a = 2.0f * U.x - 1.0f;
    const float b = 2.0f * U.y - 1.0f;
    // Without this case the centre would reach the division 0 / 0 below.
    if (a == 0.0f && b == 0.0f)
        return Vec2f(0.0f, 0.0f);
    float r, phi;
    if (a >= -b) {
        if (a > b) {
            r = a;
            phi = b / a;
            if (b <= 0.0f)
                phi += 8.0f;
        } else {
            r = b;
            phi = 2.0f - a / b;
        }
    } else {
        if (a <= b) {
            r = -a;
            phi = 4.0f + b / a;
        } else {
            r = -b;
            phi = 6.0f - a / b;
        }
    }
    // phi counts eighths of a turn up to here, hence the factor pi/4: U = (1, 0.5) gives r = 1 and
    // phi = 8, a full turn.
    phi *= 0.7853982f;
    return Vec2f(r * cosf(phi), r * sinf(phi));
}
