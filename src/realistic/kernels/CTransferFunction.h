// Piecewise-linear function of normalised intensity with at most 20 nodes: one of the five
// material properties of the scene. Readers never look past the 20 slots, whatever
// NoNodes holds.
#pragma once

#include "CColorRgbHdr.h"

#include <algorithm>

class CTransferFunction
{
public:
    static constexpr int MaxNoNodes = 20;

    CTransferFunction() : NoNodes(0)
    {
        for (int i = 0; i < MaxNoNodes; ++i)
            Position[i] = 0.0f;
    }
    CTransferFunction(const CTransferFunction& Other) = default;
    CTransferFunction& operator=(const CTransferFunction& Other) = default;

    // Node count a reader may use: NoNodes bounded to the slots that exist.
    int GetNoNodes() const { return std::max(0, std::min(NoNodes, MaxNoNodes)); }

    // Linear interpolation between the first pair of nodes that encloses x (the lower one
    // inclusive); black outside the nodes.
    CColorRgbHdr F(const float& x) const
    {
        const int n = GetNoNodes();
        for (int i = 0; i < n - 1; ++i) {
            if (Position[i] <= x && x < Position[i + 1]) {
                const float t = (x - Position[i]) / (Position[i + 1] - Position[i]);
                CColorRgbHdr c = Color[i] * (1.0f - t);
                c += Color[i + 1] * t;
                return c;
            }
        }
        return CColorRgbHdr();
    }

    float Position[MaxNoNodes];
    CColorRgbHdr Color[MaxNoNodes];
    int NoNodes;
};
