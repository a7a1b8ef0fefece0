// A scalar range with its length and inverse length (intensity and gradient ranges).
#pragma once

class CRange
{
public:
    CRange() : Min(0.0f), Max(100.0f), Range(100.0f), InvRange(0.01f) {}
    CRange(const float& min, const float& max) : Min(min), Max(max), Range(max - min), InvRange(1.0f / (max - min)) {}
    CRange(const CRange& Other) = default;
    CRange& operator=(const CRange& Other) = default;

    float GetMin() const { return Min; }
    float GetMax() const { return Max; }
    float GetRange() const { return Range; }
    float GetInvRange() const { return InvRange; }
    // The setters recompute Range only; InvRange keeps its value from construction.
    void SetMin(const float& v) { Min = v; Range = Max - Min; }
    void SetMax(const float& v) { Max = v; Range = Max - Min; }

    void PrintSelf() const;

    float Min;
    float Max;
    float Range;
    float InvRange;
};
