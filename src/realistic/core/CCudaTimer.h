// Stopwatch of the render loop over a pair of device events: started at construction,
// read once with ElapsedTime (later reads give 0). Used by one thread only.
#pragma once

#include "CpuDeviceRuntime.h"

class CCudaTimer
{
public:
    CCudaTimer();
    virtual ~CCudaTimer();
    CCudaTimer(const CCudaTimer&) = delete;
    CCudaTimer& operator=(const CCudaTimer&) = delete;

    // Milliseconds since construction the first time; 0 afterwards. A failed event call
    // gives 0 as well.
    float ElapsedTime();

private:
    cudaEvent_t Start = nullptr;
    cudaEvent_t Stop = nullptr;
    bool Started = false;
};
