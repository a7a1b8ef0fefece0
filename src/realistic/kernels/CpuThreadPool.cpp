#include "CpuThreadPool.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <time.h>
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
// while a sleeping thread leaves an idle core. Before it sleeps, it moves the descheduled
// thread onto that core (see CpuThreadPool::HandOver), which the system would not do for a
// thread kept on its own processor, nor at once for one that ran just before. So one busy
// core costs a launch a fraction of a millisecond, not the other program's whole time
// slice.
const std::chrono::microseconds StragglerTime(150);
// How long a thread left without work looks at the processor time of a thread long at its
// piece, to tell whether it is running (see CpuThreadPool::HandOver): a descheduled thread's
// stands still, a running one's moves on.
const std::int64_t LookNs = 50000;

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

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

    bool Holds() const { return Held; }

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

thread_local CpuThreadPool::CSlot* CpuThreadPool::CurrentSlot = nullptr;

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
    Slots.reset(new CSlot[size_t(ThreadCount)]);
    for (int i = 0; i < ThreadCount; ++i)
        Slots[size_t(i)].Cpu = cpus.empty() ? -1 : cpus[size_t(i) % cpus.size()];
    for (int i = 1; i < ThreadCount; ++i) {
        Workers.emplace_back([this, i] {
            KeepOn(Slots[size_t(i)].Cpu);
            WorkerLoop(i);
        });
        Slots[size_t(i)].Handle = Workers.back().native_handle();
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

CpuThreadPool::CPiece::CPiece()
{
    if (CurrentSlot)
        CurrentSlot->PieceSince.store(SteadyNs(), std::memory_order_release);
}

CpuThreadPool::CPiece::~CPiece()
{
    if (CurrentSlot)
        CurrentSlot->PieceSince.store(0, std::memory_order_relaxed);
}

void CpuThreadPool::HandOver(const int Index)
{
#if defined(__linux__)
    const int here = sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE)
        return;
    // The thread longest at its piece, if that is longer than a piece should take.
    const std::int64_t now = SteadyNs();
    const std::int64_t late = std::chrono::duration_cast<std::chrono::nanoseconds>(StragglerTime).count();
    int oldest = -1;
    std::int64_t oldestSince = now - late;
    for (int t = 0; t < GetThreadCount(); ++t) {
        const std::int64_t since = Slots[size_t(t)].PieceSince.load(std::memory_order_acquire);
        if (t != Index && since != 0 && since <= oldestSince && !Slots[size_t(t)].Moved.load()) {
            oldest = t;
            oldestSince = since;
        }
    }
    if (oldest < 0)
        return;
    // Only a thread that is not running: one at a long piece on its processor keeps it (a
    // move would cost it its caches). Its processor time tells, over a short look: it stands
    // still for a descheduled thread. (Read from another thread it may also stand still now
    // and then for a running one, which is then moved: that costs it its caches, no more.)
    CSlot& slot = Slots[size_t(oldest)];
    clockid_t clock;
    if (pthread_getcpuclockid(slot.Handle, &clock) != 0)
        return;
    timespec before{}, after{};
    if (clock_gettime(clock, &before) != 0)
        return;
    const std::int64_t look = SteadyNs();
    while (SteadyNs() - look < LookNs && slot.PieceSince.load(std::memory_order_relaxed) == oldestSince)
        CpuRelax();
    if (slot.PieceSince.load(std::memory_order_relaxed) != oldestSince || clock_gettime(clock, &after) != 0)
        return;
    const std::int64_t ran = (std::int64_t(after.tv_sec) - std::int64_t(before.tv_sec)) * 1000000000 +
                             (std::int64_t(after.tv_nsec) - std::int64_t(before.tv_nsec));
    if (ran > 0 || slot.Moved.exchange(true))
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    pthread_setaffinity_np(slot.Handle, sizeof(one), &one);
#else
    (void)Index;
#endif
}

void CpuThreadPool::WorkerLoop(const int Index)
{
    ThreadIndex = Index;
    CSlot& slot = Slots[size_t(Index)];
    CurrentSlot = &slot;
    std::uint32_t seen = JobNo.load();
    for (;;) {
        const auto unfinished = [&] {
            return FinishedTasks.load(std::memory_order_relaxed) < RunTasks.load(std::memory_order_relaxed);
        };
        const auto next = [&] { return Quit.load(std::memory_order_relaxed) || JobNo.load(std::memory_order_relaxed) != seen; };
        if (!SpinUntil(next, unfinished) && !next() && unfinished())
            HandOver(Index);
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
        // Back on its own processor if it was moved onto another in an earlier run.
        if (slot.Moved.load(std::memory_order_relaxed)) {
            KeepOn(slot.Cpu);
            slot.Moved.store(false);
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
    // The caller's hold ends with the run (it goes back to where it was allowed before, also
    // when another thread has moved it).
    const CHoldOn hold(Slots[0].Cpu);
    if (hold.Holds()) {
#if defined(__linux__)
        Slots[0].Handle = pthread_self();
#endif
        Slots[0].Moved.store(false);
        CurrentSlot = &Slots[0];
    }
    Work(&Task, NoTasks, number);
    CurrentSlot = nullptr;
    const auto finished = [&] { return FinishedTasks.load(std::memory_order_acquire) >= NoTasks; };
    if (!SpinUntil(finished, [] { return true; })) {
        if (!finished())
            HandOver(0);
        std::unique_lock<std::mutex> lock(StateMutex);
        Done.wait(lock, finished);
    }
    std::lock_guard<std::mutex> lock(StateMutex);
    Job = nullptr;
    JobTasks = 0;
    RunTasks.store(0, std::memory_order_relaxed);
}
