// A 3-D size in scene units with the inverses of its sides.
#pragma once

#include "Vec3f.h"

class CSize3D
{
public:
    CSize3D() : Width(1.0f), Height(1.0f), Depth(1.0f), InvWidth(1.0f), InvHeight(1.0f), InvDepth(1.0f) {}
    CSize3D(const float& w, const float& h, const float& d) : Width(w), Height(h), Depth(d) { Update(); }
    explicit CSize3D(const Vec3f& v) : Width(v.x), Height(v.y), Depth(v.z) { Update(); }
    CSize3D& operator=(const CSize3D& Other) = default;

    // Has to be called again after a side is written directly, because the inverses are stored
    // values: sides 2, 4 and 5 give 0.5, 0.25 and 0.2. A zero side gives an infinite inverse.
    void Update()
    {
        InvWidth = 1.0f / Width;
        InvHeight = 1.0f / Height;
        InvDepth = 1.0f / Depth;
    }

    float Width;
    float Height;
    float Depth;
    float InvWidth;
    float InvHeight;
    float InvDepth;
};
