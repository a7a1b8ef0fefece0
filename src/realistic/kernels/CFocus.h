// The camera's focus: automatic (type 0, measured along the centre ray before each frame)
// or fixed at FocalDistance scene units.
#pragma once

class CFocus
{
public:
    CFocus() : Type(0), FocalDistance(100.0f) {}
    CFocus(const CFocus& Other) = default;
    CFocus& operator=(const CFocus& Other) = default;

    int Type;
    float FocalDistance;
};
