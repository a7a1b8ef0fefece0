#include "CpuThreadPool.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace
{
// How long an idle worker polls for the next run, and the caller for the end of its run,
// before sleeping. The kernels of one frame follow each other within microseconds, and
// the render loop's own work between two frames takes a fifth of a millisecond: polling
// through it spares the next frame the wake-up of every worker (tens of microseconds
// each, measured on the sample).
const std::chrono::microseconds SpinTime(1000);
// How long a thread polls while the run it has left still has tasks running on other
// threads, before sleeping. On a quiet machine the last tasks end well within this. When
// they do not, a thread holding one has usually been descheduled (another program took its
// core), and the run waits for it: a poller would keep its own core busy for nothing,
// while a sleeping thread leaves an idle core, onto which the system moves the waiting
// thread at once. So one busy core costs a launch a fraction of a millisecond, not the
// other program's whole time slice.
const std::chrono::microseconds StragglerTime(150);

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Polls Ready() for up to SpinTime, or up to StragglerTime while Waiting() holds; true as
// soon as Ready() holds. Between rounds of polling the thread offers its core to others: on
// a machine with more runnable threads than cores a poller must not keep a worker that
// holds a task (or the caller) off the processor.
template <class F, class G> bool SpinUntil(F&& Ready, G&& Waiting)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (Ready())
                return true;
            CpuRelax();
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent >= SpinTime || (spent >= StragglerTime && Waiting()))
            return Ready();
        std::this_thread::yield();
    }
}

thread_local int ThreadIndex = 0;

inline std::uint64_t TicketOf(std::uint32_t JobNo, std::uint32_t Task)
{
    return (std::uint64_t(JobNo) << 32) | Task;
}
} // namespace

CpuThreadPool::CpuThreadPool(int ThreadCount)
{
    Start(ThreadCount);
}

CpuThreadPool::~CpuThreadPool()
{
    Stop();
}

int CpuThreadPool::CurrentThreadIndex()
{
    return ThreadIndex;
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
        Workers.emplace_back([this, i] { WorkerLoop(i); });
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

void CpuThreadPool::Work(const std::function<void(int)>* Task, int NoTasks, std::uint32_t Number)
{
    for (;;) {
        // A task is claimed only while the ticket still belongs to this run: a worker that
        // arrives after the run has ended (or a later run has begun) claims nothing.
        std::uint64_t ticket = Ticket.load(std::memory_order_relaxed);
        for (;;) {
            if (std::uint32_t(ticket >> 32) != Number || std::uint32_t(ticket) >= std::uint32_t(NoTasks))
                return;
            if (Ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acquire, std::memory_order_relaxed))
                break;
        }
        (*Task)(int(std::uint32_t(ticket)));
        if (FinishedTasks.fetch_add(1, std::memory_order_acq_rel) + 1 == NoTasks) {
            // The last task: wake the caller if it has gone to sleep.
            std::lock_guard<std::mutex> lock(StateMutex);
            Done.notify_all();
        }
    }
}

void CpuThreadPool::WorkerLoop(const int Index)
{
    ThreadIndex = Index;
    std::uint32_t seen = JobNo.load();
    for (;;) {
        SpinUntil([&] { return Quit.load(std::memory_order_relaxed) || JobNo.load(std::memory_order_relaxed) != seen; },
                  [&] { return FinishedTasks.load(std::memory_order_relaxed) < RunTasks.load(std::memory_order_relaxed); });
        const std::function<void(int)>* job = nullptr;
        int tasks = 0;
        {
            std::unique_lock<std::mutex> lock(StateMutex);
            WakeUp.wait(lock, [&] { return Quit.load() || JobNo.load() != seen; });
            if (Quit)
                return;
            seen = JobNo.load();
            job = Job;
            tasks = JobTasks;
        }
        // The job pointer is only followed for a task claimed through the ticket, which
        // keeps the run (and its task function) alive until that task has finished.
        if (job)
            Work(job, tasks, seen);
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
    std::uint32_t number;
    {
        std::lock_guard<std::mutex> lock(StateMutex);
        number = JobNo.load() + 1;
        Job = &Task;
        JobTasks = NoTasks;
        FinishedTasks.store(0);
        RunTasks.store(NoTasks);
        Ticket.store(TicketOf(number, 0));
        JobNo.store(number);
    }
    WakeUp.notify_all();
    Work(&Task, NoTasks, number);
    const auto finished = [&] { return FinishedTasks.load(std::memory_order_acquire) >= NoTasks; };
    if (!SpinUntil(finished, [] { return true; })) {
        std::unique_lock<std::mutex> lock(StateMutex);
        Done.wait(lock, finished);
    }
    std::lock_guard<std::mutex> lock(StateMutex);
    Job = nullptr;
    JobTasks = 0;
    RunTasks.store(0, std::memory_order_relaxed);
}
