// Moving mean of the newest (at most 30) durations of one render step; the render loop
// reports FilteredDuration as a statistic.
#pragma once

class CTiming
{
public:
    CTiming() = default;
    virtual ~CTiming() = default;

    // Pushes one value to the front. The mean covers the new value and the n - 1 values
    // that moved back, where n is the count before the push (the very first push reports
    // the value itself).
    void AddDuration(const float& Duration);

    static constexpr int MaxNoDurations = 30;

    float Durations[MaxNoDurations] = {};
    int NoDurations = 0;
    float FilteredDuration = 0.0f;
};
