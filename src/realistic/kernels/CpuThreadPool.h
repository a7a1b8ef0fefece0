// A small pool of worker threads that runs numbered tasks to completion. The caller's
// thread works along; tasks are handed out one by one from an atomic ticket, so uneven
// tasks balance across the threads. Used by the CPU device to run kernels in tiles.
//
// A frame launches several short kernels back to back, so the hand-over between runs is
// kept cheap: idle workers poll for the next run for a short while before they sleep, and
// a run ends as soon as its tasks have finished. The caller never waits for a worker that
// took no task (one that is slow to wake, or was descheduled on a busy machine): the
// ticket carries the run's number, so a late worker can claim nothing of a run that has
// ended and never touches its task function. Threads left without a task while the run's
// last tasks are still running poll only briefly before they sleep, leaving idle cores
// (see StragglerTime). Each worker stays on a processor of its own (the caller too, while
// it works on a run), so that another program's threads share the pool's processors
// rather than the pool's threads each other's (see Start); a thread that goes to sleep
// while another, descheduled, holds a piece of the run's work gives it its processor
// (see CPiece).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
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

    // The processors the process may run on (all the machine's unless it was restricted).
    static int HardwareThreads();
    // The calling thread's place in the pool: 1 .. GetThreadCount() - 1 on a worker, 0 on
    // any other thread (the one that calls Run).
    static int CurrentThreadIndex();

    // Marks, while it lives, the thread of a run that makes it as being at a piece of the
    // run's work that no other thread can take over (a kernel's block). A thread left
    // without work at the end of a run, before it sleeps, gives its processor to a thread
    // that has been at one piece for longer than a piece should take and is not running: it
    // has been descheduled (by another program's thread on its processor), and the run
    // waits for it. (Nothing outside a run.)
    class CPiece
    {
    public:
        CPiece();
        ~CPiece();
        CPiece(const CPiece&) = delete;
        CPiece& operator=(const CPiece&) = delete;
    };

private:
    void Start(int ThreadCount);
    void Stop();
    void WorkerLoop(int Index);
    // Before the thread at Index sleeps while a run's last tasks are running: moves a thread
    // long at a piece, and not running, onto this thread's processor.
    void HandOver(int Index);
    // Claims and runs tasks of run JobNo until none is left.
    void Work(const std::function<void(int)>* Task, int NoTasks, std::uint32_t JobNo);

    std::vector<std::thread> Workers;
    std::mutex RunMutex;          // one job at a time
    std::mutex StateMutex;        // guards the job fields below and the two sleeps
    std::condition_variable WakeUp;
    std::condition_variable Done;
    const std::function<void(int)>* Job = nullptr;
    int JobTasks = 0;
    // Number of the latest run (written under StateMutex, polled without it).
    std::atomic<std::uint32_t> JobNo{ 0 };
    std::atomic<bool> Quit{ false };
    // Hand-out and completion counters, each on its own cache line: every task touches
    // them, and the job fields above are read by every worker.
    alignas(64) std::atomic<std::uint64_t> Ticket{ 0 }; // run number << 32 | next task
    alignas(64) std::atomic<int> FinishedTasks{ 0 };
    // Tasks of the run in progress (0 between runs): idle threads poll only briefly while
    // FinishedTasks is below it.
    std::atomic<int> RunTasks{ 0 };

    // One thread of the pool, by index (0: the caller, while a run holds it): what the
    // others see of it.
    struct alignas(64) CSlot
    {
        // Steady-clock nanoseconds at which the thread began its current piece (0: none).
        std::atomic<std::int64_t> PieceSince{ 0 };
        // Whether another thread has moved it onto its own processor (a worker goes back to
        // its own before its next run, the caller when its run ends).
        std::atomic<bool> Moved{ false };
        std::thread::native_handle_type Handle{};
        int Cpu = -1; // the processor it stays on (-1: none)
    };
    std::unique_ptr<CSlot[]> Slots;
    // The calling thread's slot while it works on a run (null otherwise).
    static thread_local CSlot* CurrentSlot;
};
