#include "CpuDevice.h"
#include "CpuDeviceRuntime.h"
#include "CpuThreadPool.h"
#include "CudaUtilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <fstream>
#include <string>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

TEST(CpuDeviceRuntimeTest, QueryPresentsTheEmulationDevice)
{
    int count = 0;
    ASSERT_EQ(cudaGetDeviceCount(&count), cudaSuccess);
    EXPECT_EQ(count, 1);
    cudaDeviceProp p;
    ASSERT_EQ(cudaGetDeviceProperties(&p, 0), cudaSuccess);
    EXPECT_EQ(p.major, 9999);
    EXPECT_EQ(p.minor, 9999);
    EXPECT_GE(p.multiProcessorCount, 1);
    EXPECT_GT(p.totalGlobalMem, 0u);
    EXPECT_EQ(cudaGetDeviceProperties(&p, 1), cudaErrorInvalidDevice);
    EXPECT_EQ(cudaSetDevice(3), cudaErrorInvalidDevice);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidDevice);
    EXPECT_EQ(cudaGetLastError(), cudaSuccess); // reading clears it
}

TEST(CpuDeviceRuntimeTest, MemoryIsCheckedAndCounted)
{
    size_t free0 = 0, total = 0;
    ASSERT_EQ(cudaMemGetInfo(&free0, &total), cudaSuccess);
    void* p = nullptr;
    ASSERT_EQ(cudaMalloc(&p, 1000), cudaSuccess);
    size_t free1 = 0;
    cudaMemGetInfo(&free1, &total);
    EXPECT_EQ(free0 - free1, 1000u);
    EXPECT_EQ(cudaMemset(p, 7, 1000), cudaSuccess);
    EXPECT_EQ(cudaMemset(p, 7, 1001), cudaErrorInvalidValue); // past the block
    std::vector<unsigned char> host(1000);
    EXPECT_EQ(cudaMemcpy(host.data(), p, 1000, cudaMemcpyDeviceToHost), cudaSuccess);
    EXPECT_EQ(host[999], 7);
    EXPECT_EQ(cudaMemcpy(p, host.data(), 1000, cudaMemcpyDeviceToHost), cudaErrorInvalidValue); // host source
    EXPECT_EQ(cudaFree(p), cudaSuccess);
    EXPECT_EQ(cudaFree(p), cudaErrorInvalidDevicePointer);
    cudaGetLastError();

    void* pitched = nullptr;
    size_t pitch = 0;
    ASSERT_EQ(cudaMallocPitch(&pitched, &pitch, 30, 5), cudaSuccess);
    EXPECT_GE(pitch, 30u);
    EXPECT_EQ(cudaMemset(pitched, 0, pitch * 5), cudaSuccess);
    cudaFree(pitched);
}

TEST(CpuDeviceRuntimeTest, ArraysTexturesAndReset)
{
    const cudaChannelFormatDesc desc = cudaCreateChannelDesc<short>();
    cudaArray* a = nullptr;
    ASSERT_EQ(cudaMalloc3DArray(&a, &desc, make_cudaExtent(3, 2, 2)), cudaSuccess);
    std::vector<short> v = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    cudaMemcpy3DParms copy;
    copy.srcPtr = make_cudaPitchedPtr(v.data(), 3 * sizeof(short), 3, 2);
    copy.dstArray = a;
    copy.extent = make_cudaExtent(3, 2, 2);
    ASSERT_EQ(cudaMemcpy3D(&copy), cudaSuccess);
    CpuTexture t(3, desc, cudaReadModeNormalizedFloat);
    // A texture declared for floats refuses a short array.
    CpuTexture wrong(3, cudaCreateChannelDesc<float>(), cudaReadModeElementType);
    EXPECT_EQ(cudaBindTextureToArray(wrong, a, desc), cudaErrorInvalidChannelDescriptor);
    ASSERT_EQ(cudaBindTextureToArray(t, a, desc), cudaSuccess);
    EXPECT_EQ(t.Width, 3);
    EXPECT_EQ(t.Depth, 2);
    EXPECT_EQ(reinterpret_cast<const short*>(t.Data)[11], 12);

    cudaArray* table = nullptr;
    const cudaChannelFormatDesc f = cudaCreateChannelDesc<float>();
    ASSERT_EQ(cudaMallocArray(&table, &f, 4), cudaSuccess);
    const float values[5] = { 1, 2, 3, 4, 5 };
    EXPECT_EQ(cudaMemcpyToArray(table, 0, 0, values, sizeof(values), cudaMemcpyHostToDevice), cudaErrorInvalidValue);
    EXPECT_EQ(cudaMemcpyToArray(table, 0, 0, values, 4 * sizeof(float), cudaMemcpyHostToDevice), cudaSuccess);

    // A reset frees everything the device handed out.
    ResetCudaDevice();
    EXPECT_EQ(CpuDevice::Instance().UsedBytes(), 0u);
    EXPECT_EQ(cudaFreeArray(a), cudaErrorInvalidResourceHandle);
    cudaGetLastError();
}

TEST(CpuDeviceRuntimeTest, SymbolsEventsAndLaunches)
{
    struct Bank
    {
        float a = 0;
        float b[4] = {};
    } bank;
    const float two = 2;
    EXPECT_EQ(cudaMemcpyToSymbol(bank.a, &two, sizeof(two)), cudaSuccess);
    EXPECT_FLOAT_EQ(bank.a, 2.0f);
    EXPECT_EQ(cudaMemcpyToSymbol(bank.b, &two, sizeof(two), 3 * sizeof(float)), cudaSuccess);
    EXPECT_FLOAT_EQ(bank.b[3], 2.0f);
    EXPECT_EQ(cudaMemcpyToSymbol(bank.a, &two, 8), cudaErrorInvalidValue);
    cudaGetLastError();

    cudaEvent_t start, stop;
    cudaEventCreate(&start);
    cudaEventCreate(&stop);
    cudaEventRecord(start);
    cudaEventRecord(stop);
    float ms = -1;
    EXPECT_EQ(cudaEventElapsedTime(&ms, start, stop), cudaSuccess);
    EXPECT_GE(ms, 0.0f);
    cudaEventDestroy(start);
    cudaEventDestroy(stop);

    std::vector<std::atomic<int>> hits(6 * 5);
    ASSERT_EQ(CpuLaunch(dim3(6, 5), dim3(16, 8), [&](const dim3& b, const dim3& d) {
                  EXPECT_EQ(d.x, 16u);
                  hits[b.x + 6 * b.y]++;
              }),
              cudaSuccess);
    for (auto& h : hits)
        EXPECT_EQ(h.load(), 1);
    EXPECT_EQ(CpuLaunch(dim3(1), dim3(16, 16), [](const dim3&, const dim3&) {}), cudaErrorInvalidConfiguration);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidConfiguration);
}

TEST(CpuDeviceRuntimeTest, LaunchesInBandsRunEveryBlockOnce)
{
    // Grids of odd and even widths, one block wide, and with depth: every block once, with
    // the block size given; an empty grid is a configuration error.
    for (const dim3& grid : { dim3(7, 3), dim3(40, 60), dim3(1, 4), dim3(5, 2, 3) }) {
        std::vector<std::atomic<int>> hits(size_t(grid.x) * grid.y * grid.z);
        ASSERT_EQ(CpuLaunchBands(grid, dim3(16, 8), [&](const dim3& b, const dim3& d) {
                      EXPECT_EQ(d.x, 16u);
                      ASSERT_LT(b.x, grid.x);
                      ASSERT_LT(b.y, grid.y);
                      ASSERT_LT(b.z, grid.z);
                      hits[(size_t(b.z) * grid.y + b.y) * grid.x + b.x]++;
                  }),
                  cudaSuccess);
        for (auto& h : hits)
            EXPECT_EQ(h.load(), 1) << grid.x << " x " << grid.y << " x " << grid.z;
    }
    EXPECT_EQ(CpuLaunchBands(dim3(0, 3), dim3(16, 8), [](const dim3&, const dim3&) {}),
              cudaErrorInvalidConfiguration);
    cudaGetLastError();
}

TEST(CpuDeviceRuntimeTest, ProfiledLaunchesAndLaunchesByItsRowsRunEveryBlockOnce)
{
    // One profile kept across launches whose blocks cost very different times, on grids and
    // thread counts that change in between (the profile is then forgotten): every launch runs
    // every block once, on a thread of the pool.
    CpuLaunchProfile profile;
    for (const int threads : { 1, 3, 8 }) {
        CpuDevice::Instance().SetThreadCount(threads);
        for (const dim3& grid : { dim3(40, 60), dim3(7, 3), dim3(5, 2, 3), dim3(1) }) {
            for (int launch = 0; launch < 3; ++launch) {
                const size_t noBlocks = size_t(grid.x) * grid.y * grid.z;
                std::vector<std::atomic<int>> hits(noBlocks);
                std::atomic<bool> outside{ false };
                ASSERT_EQ(CpuLaunch(grid, dim3(16, 8), [&](const dim3& b, const dim3& d) {
                              EXPECT_EQ(d.y, 8u);
                              const size_t i = (size_t(b.z) * grid.y + b.y) * grid.x + b.x;
                              ASSERT_LT(i, noBlocks);
                              const int index = CpuThreadPool::CurrentThreadIndex();
                              if (index < 0 || index >= threads)
                                  outside = true;
                              // The middle third costs tens of times more than the rest.
                              if (i >= noBlocks / 3 && i < 2 * noBlocks / 3) {
                                  volatile double x = 0;
                                  for (int k = 0; k < 20000; ++k)
                                      x = x + 1.0;
                              }
                              hits[i]++;
                          }, &profile),
                          cudaSuccess);
                for (auto& h : hits)
                    ASSERT_EQ(h.load(), 1) << threads << " threads, launch " << launch;
                EXPECT_FALSE(outside);
                // Launches that follow the profile by rows, on its grid, on one column of its
                // rows and on a grid of other rows (run in bands): every block once.
                for (const dim3& rows : { grid, dim3(1, grid.y, grid.z), dim3(3, grid.y + 1) }) {
                    std::vector<std::atomic<int>> rowHits(size_t(rows.x) * rows.y * rows.z);
                    ASSERT_EQ(CpuLaunchRows(rows, dim3(16, 8), [&](const dim3& b, const dim3&) {
                                  ASSERT_LT(b.x, rows.x);
                                  ASSERT_LT(b.y, rows.y);
                                  ASSERT_LT(b.z, rows.z);
                                  rowHits[(size_t(b.z) * rows.y + b.y) * rows.x + b.x]++;
                              }, profile),
                              cudaSuccess);
                    for (auto& h : rowHits)
                        ASSERT_EQ(h.load(), 1) << rows.x << " x " << rows.y << " x " << rows.z;
                }
            }
        }
    }
    EXPECT_EQ(CpuLaunch(dim3(0), dim3(16, 8), [](const dim3&, const dim3&) {}, &profile),
              cudaErrorInvalidConfiguration);
    cudaGetLastError();
    CpuDevice::Instance().SetThreadCount(0);
}

TEST(CpuDeviceRuntimeTest, ThreadPoolRunsEveryTaskOnce)
{
    for (int threads : { 1, 3, 8 }) {
        CpuThreadPool pool(threads);
        EXPECT_EQ(pool.GetThreadCount(), threads);
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int>> hits(257);
            pool.Run(257, [&](int i) { hits[size_t(i)]++; });
            for (auto& h : hits)
                ASSERT_EQ(h.load(), 1);
        }
    }
}

// Runs of every size follow each other at once, as a frame's kernels do: no task of one run
// may leak into the next, and each run returns only when all its tasks have finished.
TEST(CpuDeviceRuntimeTest, ThreadPoolBackToBackRunsStayApart)
{
    CpuThreadPool pool(8);
    std::vector<int> results(64);
    for (int round = 0; round < 2000; ++round) {
        const int tasks = 1 + round % 64;
        std::vector<std::atomic<int>> hits(static_cast<size_t>(tasks));
        pool.Run(tasks, [&](int i) {
            hits[size_t(i)]++;
            results[size_t(i)] = round;
        });
        for (int i = 0; i < tasks; ++i) {
            ASSERT_EQ(hits[size_t(i)].load(), 1) << round;
            ASSERT_EQ(results[size_t(i)], round) << round;
        }
    }
}

#if defined(__linux__)
namespace
{
// The processors the test may run on, in order, and as a set in Set.
std::vector<int> AllowedCpus(cpu_set_t& Set)
{
    CPU_ZERO(&Set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof(Set), &Set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &Set))
                cpus.push_back(c);
    return cpus;
}
} // namespace

// Each thread of a run works on a processor of its own among those the process may use:
// worker i on the i-th, the caller on the first while the run lasts, and where it was
// allowed before once the run has returned. (Another program's threads then share the
// pool's processors, rather than the pool's threads each other's.)
TEST(CpuDeviceRuntimeTest, ThreadPoolKeepsEachThreadOnAProcessorOfItsOwn)
{
    cpu_set_t allowed;
    const std::vector<int> cpus = AllowedCpus(allowed);
    const int n = int(cpus.size());
    EXPECT_EQ(CpuThreadPool::HardwareThreads(), n);
    // The caller starts on the last processor, free to run on all of them.
    cpu_set_t last;
    CPU_ZERO(&last);
    CPU_SET(cpus.back(), &last);
    ASSERT_EQ(sched_setaffinity(0, sizeof(last), &last), 0);
    ASSERT_EQ(sched_setaffinity(0, sizeof(allowed), &allowed), 0);
    for (const int threads : { n, 2 * n }) {
        CpuThreadPool pool(threads);
        for (int round = 0; round < 20; ++round) {
            std::atomic<int> misplaced{ 0 }, tasks{ 0 };
            pool.Run(400, [&](int) {
                const int index = CpuThreadPool::CurrentThreadIndex();
                if (sched_getcpu() != cpus[size_t(index % n)])
                    misplaced++;
                tasks++;
                volatile double x = 0;
                for (int k = 0; k < 2000; ++k)
                    x = x + 1.0;
            });
            ASSERT_EQ(tasks.load(), 400);
            ASSERT_EQ(misplaced.load(), 0) << threads << " threads, round " << round;
            cpu_set_t after;
            CPU_ZERO(&after);
            ASSERT_EQ(sched_getaffinity(0, sizeof(after), &after), 0);
            ASSERT_TRUE(CPU_EQUAL(&after, &allowed));
        }
    }
}

// A thread that goes idle at the end of a run gives its processor to a worker long at a
// piece of the run's work while that worker is not running (here it sleeps, as a worker
// descheduled by another program would wait). The moved worker is back on its own
// processor for the next run.
// Whether thread `Tid` of this process is asleep (its state in /proc is "S").
static bool Asleep(long Tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(Tid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const size_t name = line.rfind(')');
    return name != std::string::npos && line.size() > name + 2 && line[name + 2] == 'S';
}

TEST(CpuDeviceRuntimeTest, ThreadPoolHandsAnIdleProcessorToAStalledPiece)
{
    cpu_set_t allowed;
    const std::vector<int> cpus = AllowedCpus(allowed);
    if (cpus.size() < 2)
        GTEST_SKIP() << "needs two processors";
    CpuThreadPool pool(2);
    pool.Run(2, [](int) {}); // a worker that starts late sits out the pool's first run
    using Clock = std::chrono::steady_clock;
    // The worker's piece: 200 ms asleep (time enough for the caller to look, however busy the
    // machine); the caller's task waits (a second at most) only for the worker to be asleep
    // in it: on a busy machine the worker may still be on its way to the sleep, running now
    // and then, when the caller looks. Rounds where the caller took both tasks do not count.
    int counted = 0;
    for (int round = 0; round < 20 && counted < 5; ++round) {
        std::atomic<int> endedOn{ -1 };
        std::atomic<bool> began{ false };
        std::atomic<long> worker{ 0 };
        pool.Run(2, [&](int) {
            if (CpuThreadPool::CurrentThreadIndex() != 1) {
                const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(1);
                while (!(began && Asleep(worker)) && Clock::now() < giveUp)
                    std::this_thread::yield();
                return;
            }
            {
                const CpuThreadPool::CPiece piece;
                worker = long(syscall(SYS_gettid));
                began = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            endedOn = sched_getcpu();
        });
        if (endedOn < 0)
            continue;
        ++counted;
        EXPECT_EQ(endedOn.load(), cpus[0]) << "moved onto the idle caller's processor";
        // The next run finds the worker on its own processor again.
        std::atomic<int> nextOn{ -1 };
        for (int next = 0; next < 20 && nextOn < 0; ++next)
            pool.Run(2, [&](int) {
                if (CpuThreadPool::CurrentThreadIndex() == 1)
                    nextOn = sched_getcpu();
            });
        if (nextOn >= 0)
            EXPECT_EQ(nextOn.load(), cpus[1]);
    }
    EXPECT_GT(counted, 0);
}
#endif
