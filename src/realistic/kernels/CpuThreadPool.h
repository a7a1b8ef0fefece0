// A small pool of worker threads that runs numbered tasks to completion. The caller's
// thread works along; tasks are handed out one by one from an atomic counter, so uneven
// tasks balance across the threads. Used by the CPU device to run kernels in tiles.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CpuThreadPool
{
public:
    // ThreadCount 0 takes the number of hardware threads.
    explicit CpuThreadPool(int ThreadCount = 0);
    ~CpuThreadPool();
    CpuThreadPool(const CpuThreadPool&) = delete;
    CpuThreadPool& operator=(const CpuThreadPool&) = delete;

    // Runs Task(i) for i = 0 .. NoTasks - 1 and returns when all have finished. Calls from
    // several threads at once are run one after the other.
    void Run(int NoTasks, const std::function<void(int)>& Task);

    // Threads that work on a run, the caller included.
    int GetThreadCount() const { return int(Workers.size()) + 1; }
    // Replaces the workers; waits for a running job first.
    void SetThreadCount(int ThreadCount);

    static int HardwareThreads();

private:
    void Start(int ThreadCount);
    void Stop();
    void WorkerLoop();
    void Work(const std::function<void(int)>& Task, int NoTasks);

    std::vector<std::thread> Workers;
    std::mutex RunMutex;          // one job at a time
    std::mutex StateMutex;        // guards the job fields below
    std::condition_variable WakeUp;
    std::condition_variable Done;
    const std::function<void(int)>* Job = nullptr;
    int JobTasks = 0;
    std::atomic<int> NextTask{ 0 };
    std::atomic<int> FinishedTasks{ 0 };
    unsigned long long Generation = 0;
    int BusyWorkers = 0;
    bool Quit = false;
};
