// The scene's light set: always 32 light records, of which the first NoLights take part in
// rendering. A full set ignores further lights.
#pragma once

#include "CLight.h"

#include <algorithm>

class CLighting
{
public:
    static constexpr int MaxNoLights = 32;

    CLighting() : NoLights(0) {}
    CLighting(const CLighting& Other) = default;
    CLighting& operator=(const CLighting& Other) = default;

    // Appends the light; returns false (and changes nothing) when all 32 slots are taken.
    bool AddLight(const CLight& Light)
    {
        if (NoLights < 0)
            NoLights = 0;
        if (NoLights >= MaxNoLights)
            return false;
        Lights[NoLights] = Light;
        ++NoLights;
        return true;
    }
    void Reset() { NoLights = 0; }

    // Light count a reader may use: NoLights bounded to the slots that exist.
    int GetNoLights() const { return std::max(0, std::min(NoLights, MaxNoLights)); }

    CLight Lights[MaxNoLights];
    int NoLights;
};
