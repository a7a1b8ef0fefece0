#include "CpuKernelTarget.h"

#include <atomic>

namespace
{
std::atomic<bool> gWideAllowed{ true };
}

bool CpuKernelTarget::WideAvailable()
{
#if CPU_KERNEL_WIDE_BUILD
    static const bool available = __builtin_cpu_supports("x86-64-v3");
    return available;
#else
    return false;
#endif
}

bool CpuKernelTarget::Wide()
{
    return WideAvailable() && gWideAllowed.load(std::memory_order_relaxed);
}

void CpuKernelTarget::SetWideAllowed(bool Allowed)
{
    gWideAllowed = Allowed;
}
