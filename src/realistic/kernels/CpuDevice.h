// The emulated compute device on which the path tracer's kernels run: the CPU with all its
// cores. It keeps every block of "device" memory it hands out (so that copies and clears
// can be checked against real allocations, memory use can be reported and a device reset
// can free everything), the last error of each calling thread and the thread pool that
// runs kernel launches in tiles. The runtime calls of CpuDeviceRuntime.h are built on it.
#pragma once

#include "CpuThreadPool.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CpuDevice
{
public:
    static CpuDevice& Instance();

    // Aligned, zero-filled block; null when the memory is not available.
    void* Allocate(size_t Bytes);
    // False when the pointer is not the start of a live block.
    bool Free(void* Pointer);
    // True when [Pointer, Pointer + Bytes) lies inside one live block.
    bool Contains(const void* Pointer, size_t Bytes) const;
    // Frees every block.
    void Reset();

    unsigned long long UsedBytes() const;
    unsigned long long TotalBytes() const;

    int GetThreadCount();
    // Number of threads that run kernels (0: one per hardware thread).
    void SetThreadCount(int ThreadCount);
    CpuThreadPool& Pool();

    // Text of the processor as the system names it.
    static std::string ProcessorName();
    // Clock of the processor in kHz (0 when unknown).
    static int ProcessorClockKHz();

private:
    CpuDevice();
    ~CpuDevice();

    mutable std::mutex Mutex;
    std::map<const char*, size_t> Blocks;
    unsigned long long Used = 0;
    std::unique_ptr<CpuThreadPool> ThreadPool;
};
