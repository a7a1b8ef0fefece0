/*
 * Keeps recent durations, newest first, and their mean.
 */
#include "CTiming.h"

#include <algorithm>

void CTiming::AddDuration(const float& Duration)
{
    const int n = NoDurations;
    // Copied because Duration may refer to an entry that the shift overwrites.
    const float value = Duration;
    // Shift the previous first n - 1 entries one place back.
    for (int i = std::min(n, MaxNoDurations) - 1; i > 0; --i)
        Durations[i] = Durations[i - 1];
    Durations[0] = value;

    if (n == 0) {
        FilteredDuration = value;
    } else {
        // Pushing 2, 4 and 6 reports 2, 4 and 5.
        float sum = 0.0f;
        for (int i = 0; i < n; ++i)
            sum += Durations[i];
        FilteredDuration = sum / float(n);
    }
    NoDurations = std::min(n + 1, MaxNoDurations);
}
