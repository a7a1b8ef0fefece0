// A 2-D size in scene units with the inverses of its sides.
#pragma once

#include "Vec2f.h"

class CSize2D
{
public:
    CSize2D() : Width(1.0f), Height(1.0f), InvWidth(1.0f), InvHeight(1.0f) {}
    CSize2D(const float& w, const float& h) : Width(w), Height(h) { Update(); }
    explicit CSize2D(const Vec2f& v) : Width(v.x), Height(v.y) { Update(); }
    CSize2D& operator=(const CSize2D& Other) = default;

    void Update()
    {
        InvWidth = 1.0f / Width;
        InvHeight = 1.0f / Height;
    }

    float Width;
    float Height;
    float InvWidth;
    float InvHeight;
};
