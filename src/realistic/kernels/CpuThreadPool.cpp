#include "CpuThreadPool.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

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
// while a sleeping thread leaves an idle core, onto which the system moves the other
// program's thread, giving the waiting one its processor back. So one busy core costs a
// launch a fraction of a millisecond, not the other program's whole time slice.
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

// The processors the process may run on, in order; empty where the system does not tell.
std::vector<int> AllowedCpus()
{
    std::vector<int> cpus;
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    // The main thread's set (the process id names it): the one the process was started with,
    // whichever thread asks.
    if (sched_getaffinity(getpid(), sizeof(set), &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                cpus.push_back(c);
#endif
    return cpus;
}

// Keeps the calling thread on processor Cpu (nothing for a negative one).
void KeepOn(const int Cpu)
{
#if defined(__linux__)
    if (Cpu < 0 || Cpu >= CPU_SETSIZE)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(Cpu, &one);
    pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
#else
    (void)Cpu;
#endif
}

// Keeps the calling thread on processor Cpu while it lives, then lets it run where it ran
// before; nothing when the thread was not allowed on Cpu or was held on one processor.
class CHoldOn
{
public:
    explicit CHoldOn(const int Cpu)
    {
#if defined(__linux__)
        if (Cpu >= 0 && Cpu < CPU_SETSIZE && pthread_getaffinity_np(pthread_self(), sizeof(Before), &Before) == 0 &&
            CPU_ISSET(Cpu, &Before) && CPU_COUNT(&Before) > 1) {
            KeepOn(Cpu);
            Held = true;
        }
#else
        (void)Cpu;
#endif
    }
    ~CHoldOn()
    {
#if defined(__linux__)
        if (Held)
            pthread_setaffinity_np(pthread_self(), sizeof(Before), &Before);
#endif
    }
    CHoldOn(const CHoldOn&) = delete;
    CHoldOn& operator=(const CHoldOn&) = delete;

private:
#if defined(__linux__)
    cpu_set_t Before;
#endif
    bool Held = false;
};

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
    const std::vector<int> cpus = AllowedCpus();
    if (!cpus.empty())
        return int(cpus.size());
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

void CpuThreadPool::Start(int ThreadCount)
{
    if (ThreadCount <= 0)
        ThreadCount = HardwareThreads();
    Quit = false;
    // Worker i stays on the i-th processor the process may use (round the list again when
    // there are more threads than processors); the caller is held on the first while it
    // works on a run. The system balances the number of threads on each processor, not which
    // threads share one: on a machine where another program keeps some processors busy, it
    // settles with that program's threads alone on their processors and the workers (the
    // threads that sleep and are woken, next to the caller) doubled up on the others, so
    // the pool gets less than its share of the machine. Measured on 4 processors, 2 of them
    // spun by another program: free workers got 2.0 processors and the spinners 2.0;
    // workers kept apart got 2.9 and the spinners 1.1 (each spinner shares a worker's).
    const std::vector<int> cpus = AllowedCpus();
    CallerCpu = cpus.empty() ? -1 : cpus.front();
    for (int i = 1; i < ThreadCount; ++i) {
        const int cpu = cpus.empty() ? -1 : cpus[size_t(i) % cpus.size()];
        Workers.emplace_back([this, i, cpu] {
            KeepOn(cpu);
            WorkerLoop(i);
        });
    }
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
    const CHoldOn hold(CallerCpu);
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
