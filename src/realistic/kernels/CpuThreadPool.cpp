#include "CpuThreadPool.h"

#include <algorithm>

CpuThreadPool::CpuThreadPool(int ThreadCount)
{
    Start(ThreadCount);
}

CpuThreadPool::~CpuThreadPool()
{
    Stop();
}

int CpuThreadPool::HardwareThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

void CpuThreadPool::Start(int ThreadCount)
{
    if (ThreadCount <= 0)
        ThreadCount = HardwareThreads();
    Quit = false;
    for (int i = 1; i < ThreadCount; ++i)
        Workers.emplace_back([this] { WorkerLoop(); });
}

void CpuThreadPool::Stop()
{
    {
        std::lock_guard<std::mutex> lock(StateMutex);
        Quit = true;
    }
    WakeUp.notify_all();
    for (std::thread& t : Workers)
        t.join();
    Workers.clear();
}

void CpuThreadPool::SetThreadCount(int ThreadCount)
{
    std::lock_guard<std::mutex> run(RunMutex);
    Stop();
    Start(ThreadCount);
}

void CpuThreadPool::Work(const std::function<void(int)>& Task, int NoTasks)
{
    for (;;) {
        const int i = NextTask.fetch_add(1, std::memory_order_relaxed);
        if (i >= NoTasks)
            break;
        Task(i);
        FinishedTasks.fetch_add(1, std::memory_order_acq_rel);
    }
}

void CpuThreadPool::WorkerLoop()
{
    unsigned long long seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        int tasks = 0;
        {
            std::unique_lock<std::mutex> lock(StateMutex);
            WakeUp.wait(lock, [&] { return Quit || Generation != seen; });
            if (Quit)
                return;
            seen = Generation;
            // A worker that wakes after its run has ended finds no job.
            if (!Job)
                continue;
            job = Job;
            tasks = JobTasks;
            ++BusyWorkers;
        }
        Work(*job, tasks);
        {
            std::lock_guard<std::mutex> lock(StateMutex);
            --BusyWorkers;
        }
        Done.notify_all();
    }
}

void CpuThreadPool::Run(int NoTasks, const std::function<void(int)>& Task)
{
    if (NoTasks <= 0)
        return;
    std::lock_guard<std::mutex> run(RunMutex);
    if (Workers.empty() || NoTasks == 1) {
        for (int i = 0; i < NoTasks; ++i)
            Task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(StateMutex);
        Job = &Task;
        JobTasks = NoTasks;
        NextTask.store(0);
        FinishedTasks.store(0);
        ++Generation;
    }
    WakeUp.notify_all();
    Work(Task, NoTasks);
    // Every task has finished and no worker still reads the job before it goes away.
    std::unique_lock<std::mutex> lock(StateMutex);
    Done.wait(lock, [&] { return FinishedTasks.load() >= NoTasks && BusyWorkers == 0; });
    Job = nullptr;
    JobTasks = 0;
}
