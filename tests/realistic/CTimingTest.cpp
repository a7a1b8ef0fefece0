// Moving mean of the render timings and the device-event stopwatch.
#include "CCudaTimer.h"
#include "CTiming.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(CTiming, MeanOfTheNewestValues)
{
    CTiming timing;
    timing.AddDuration(10.0f);
    EXPECT_FLOAT_EQ(timing.FilteredDuration, 10.0f);
    timing.AddDuration(20.0f);
    EXPECT_FLOAT_EQ(timing.FilteredDuration, 20.0f);   // the second value alone
    timing.AddDuration(30.0f);
    EXPECT_FLOAT_EQ(timing.FilteredDuration, 25.0f);   // 30 and 20
    EXPECT_EQ(timing.NoDurations, 3);

    for (int i = 0; i < 40; ++i)
        timing.AddDuration(float(i));
    EXPECT_EQ(timing.NoDurations, 30);
    EXPECT_FLOAT_EQ(timing.Durations[0], 39.0f);
    // 30 values before the push: the new one and the 29 before it, 10 .. 39.
    EXPECT_FLOAT_EQ(timing.FilteredDuration, (10.0f + 39.0f) / 2.0f);
}

TEST(CCudaTimer, ReadsOnce)
{
    CCudaTimer timer;
    QThread::msleep(20);
    const float first = timer.ElapsedTime();
    EXPECT_GE(first, 15.0f);
    EXPECT_LT(first, 5000.0f);
    EXPECT_EQ(timer.ElapsedTime(), 0.0f);
}
