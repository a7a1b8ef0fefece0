/*
 * Finds the widest kernel build the processor can run and caps it with a process-wide limit.
 */
#include "CpuKernelTarget.h"

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<int> gWidestAllowed{ CpuKernelTarget::Avx512 };
}

CpuKernelTarget::EBuild CpuKernelTarget::Available()
{
#if CPU_KERNEL_WIDE_BUILD
    // Tested widest first, since a v4 processor also passes the v3 test.
    static const EBuild available = __builtin_cpu_supports("x86-64-v4")   ? Avx512
                                    : __builtin_cpu_supports("x86-64-v3") ? Avx2
                                                                          : Base;
    return available;
#else
    return Base;
#endif
}

CpuKernelTarget::EBuild CpuKernelTarget::Current()
{
    // Builds are numbered by width, so Avx2 available with Avx512 allowed gives Avx2.
    return EBuild(std::min(int(Available()), gWidestAllowed.load(std::memory_order_relaxed)));
}

void CpuKernelTarget::SetWidestAllowed(EBuild Widest)
{
    gWidestAllowed = int(Widest);
}
