#include "CpuDevice.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
const size_t Alignment = 64;
// Blocks of at least this size (a volume, a large image) start on a 2 MiB boundary and ask
// the system for large pages: the kernels' volume fetches jump between slices, and with
// small pages most of them would miss the address-translation cache.
const size_t LargePage = size_t(2) << 20;
}

CpuDevice& CpuDevice::Instance()
{
    // Never destroyed: device buffers held by static objects may be freed during the
    // program's exit, after function-local statics would have gone.
    static CpuDevice* device = new CpuDevice;
    return *device;
}

CpuDevice::CpuDevice() = default;

CpuDevice::~CpuDevice()
{
    Reset();
}

void* CpuDevice::Allocate(size_t Bytes)
{
    if (Bytes == 0)
        Bytes = 1;
    if (Bytes > TotalBytes())
        return nullptr;
    const size_t alignment = Bytes >= LargePage ? LargePage : Alignment;
    const size_t rounded = (Bytes + alignment - 1) / alignment * alignment;
    void* p = std::aligned_alloc(alignment, rounded);
    if (!p)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Only advice: where the system has no large pages the block stays as it is.
    if (alignment == LargePage)
        madvise(p, rounded, MADV_HUGEPAGE);
#endif
    std::memset(p, 0, rounded);
    std::lock_guard<std::mutex> lock(Mutex);
    Blocks[static_cast<const char*>(p)] = Bytes;
    Used += Bytes;
    return p;
}

bool CpuDevice::Free(void* Pointer)
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        auto it = Blocks.find(static_cast<const char*>(Pointer));
        if (it == Blocks.end())
            return false;
        Used -= it->second;
        Blocks.erase(it);
    }
    std::free(Pointer);
    return true;
}

bool CpuDevice::Contains(const void* Pointer, size_t Bytes) const
{
    const char* p = static_cast<const char*>(Pointer);
    std::lock_guard<std::mutex> lock(Mutex);
    auto it = Blocks.upper_bound(p);
    if (it == Blocks.begin())
        return false;
    --it;
    const size_t offset = size_t(p - it->first);
    return offset <= it->second && Bytes <= it->second - offset;
}

void CpuDevice::Reset()
{
    std::lock_guard<std::mutex> lock(Mutex);
    for (auto& block : Blocks)
        std::free(const_cast<char*>(block.first));
    Blocks.clear();
    Used = 0;
}

unsigned long long CpuDevice::UsedBytes() const
{
    std::lock_guard<std::mutex> lock(Mutex);
    return Used;
}

unsigned long long CpuDevice::TotalBytes() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 1ull << 32;
    return (unsigned long long)pages * (unsigned long long)pageSize;
}

CpuThreadPool& CpuDevice::Pool()
{
    std::lock_guard<std::mutex> lock(Mutex);
    if (!ThreadPool)
        ThreadPool = std::make_unique<CpuThreadPool>(0);
    return *ThreadPool;
}

int CpuDevice::GetThreadCount()
{
    return Pool().GetThreadCount();
}

void CpuDevice::SetThreadCount(int ThreadCount)
{
    Pool().SetThreadCount(ThreadCount);
}

std::string CpuDevice::ProcessorName()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t start = line.find_first_not_of(" \t", colon + 1);
                return start == std::string::npos ? std::string() : line.substr(start);
            }
        }
    }
    return std::string();
}

int CpuDevice::ProcessorClockKHz()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                return int(std::atof(line.c_str() + colon + 1) * 1000.0);
        }
    }
    return 0;
}
