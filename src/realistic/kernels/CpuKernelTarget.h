// Instruction sets of the CPU device's kernels. Each kernel is compiled twice: once for
// every x86-64 processor and once for the wider vector unit of recent ones (AVX2 and FMA,
// the x86-64-v3 level); the launch picks the wide build when the processor has it, so the
// program still runs on any x86-64. Everything a kernel calls is compiled into each build
// (flattened), so the wide build never calls code compiled for the other.
//
// The two builds may differ in the last bits of a result (fused multiply-adds); a launch
// always runs one build on every thread, so images stay the same whatever the thread count.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#define CPU_KERNEL_WIDE_BUILD 1
// The wide build of a kernel.
#define CPU_KERNEL_WIDE __attribute__((target("arch=x86-64-v3"), flatten))
#else
#define CPU_KERNEL_WIDE_BUILD 0
#define CPU_KERNEL_WIDE
#endif
// The build for every processor.
#define CPU_KERNEL_BASE __attribute__((flatten))

namespace CpuKernelTarget
{
// True when launches run the wide build: the processor has it and it is not switched off.
bool Wide();
// Switches the wide build off (false) or back on where the processor has it (true); for
// comparisons in tests and benchmarks.
void SetWideAllowed(bool Allowed);
// True when the processor (and this build of the program) has the wide build.
bool WideAvailable();
} // namespace CpuKernelTarget
