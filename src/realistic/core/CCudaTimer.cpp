/*
 * Measures the time between two device events, one recorded at construction and one at the first
 * reading.
 */
#include "CCudaTimer.h"

CCudaTimer::CCudaTimer()
{
    cudaEventCreate(&Start);
    cudaEventCreate(&Stop);
    cudaEventRecord(Start, 0);
    Started = true;
}

CCudaTimer::~CCudaTimer()
{
    cudaEventDestroy(Start);
    cudaEventDestroy(Stop);
}

float CCudaTimer::ElapsedTime()
{
    if (!Started)
        return 0.0f;
    float milliseconds = 0.0f;
    cudaEventRecord(Stop, 0);
    // The elapsed time can be read only once Stop has completed.
    cudaEventSynchronize(Stop);
    if (cudaEventElapsedTime(&milliseconds, Start, Stop) != cudaSuccess)
        milliseconds = 0.0f;
    Started = false;
    return milliseconds;
}
