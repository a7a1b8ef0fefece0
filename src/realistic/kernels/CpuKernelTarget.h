// Instruction sets of the CPU device's kernels. Each kernel is compiled three times: for
// every x86-64 processor, for the wider vector unit of recent ones (AVX2 and FMA, the
// x86-64-v3 level) and for processors with AVX-512 (the x86-64-v4 level: twice the vector
// registers, masked operations); the launch picks the widest build the processor has, so
// the program still runs on any x86-64. Everything a kernel calls is compiled into each
// build (flattened), so a build never calls code compiled for another.
//
// The builds may differ in the last bits of a result (fused multiply-adds); a launch always
// runs one build on every thread, so images stay the same whatever the thread count.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#define CPU_KERNEL_WIDE_BUILD 1
#define CPU_KERNEL_AVX2 __attribute__((target("arch=x86-64-v3"), flatten))
#define CPU_KERNEL_AVX512 __attribute__((target("arch=x86-64-v4"), flatten))
#else
#define CPU_KERNEL_WIDE_BUILD 0
#define CPU_KERNEL_AVX2
#define CPU_KERNEL_AVX512
#endif
// The build for every processor.
#define CPU_KERNEL_BASE __attribute__((flatten))

namespace CpuKernelTarget
{
// The builds, narrowest first.
enum EBuild
{
    Base = 0,
    Avx2 = 1,
    Avx512 = 2
};

// The build launches run: the widest one the processor has, up to the one allowed.
EBuild Current();
// The widest build the processor (and this build of the program) has.
EBuild Available();
// Lets launches run builds up to Widest only (Avx512, the default, allows every one); for
// comparisons in tests and benchmarks.
void SetWidestAllowed(EBuild Widest);

// The function of the current build among one per build.
template <class F> F Pick(F BaseBuild, F Avx2Build, F Avx512Build)
{
    switch (Current()) {
    case Avx512: return Avx512Build;
    case Avx2: return Avx2Build;
    default: return BaseBuild;
    }
}
} // namespace CpuKernelTarget
