/*
 * Emulates a compute device's runtime calls on host memory and CPU threads. Memory and array calls
 * go through CpuDevice, whose map of live blocks is consulted before device bytes are touched; a
 * texture bind stores a pointer into such a block, so the block has to outlive the binding.
 * Launches check their grid, cut it into blocks, rows or bands and run them on the shared thread
 * pool. A launch with a profile records each block's time, from which the next such launch and
 * CpuLaunchRows divide the work. Failures are returned and also kept per thread.
 */
#include "CpuDeviceRuntime.h"

#include "CpuDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

// Recorded stays false until the first cudaEventRecord, which lets cudaEventElapsedTime refuse an
// event that has no time yet.
struct CpuEvent
{
    std::chrono::steady_clock::time_point Time;
    bool Recorded = false;
};

namespace
{
// One value per calling thread. Successful calls leave it alone, so an earlier failure stays
// readable until cudaGetLastError, a device reset or CpuSetLastError replaces it.
thread_local cudaError_t LastError = cudaSuccess;

cudaError_t Fail(cudaError_t e)
{
    LastError = e;
    return e;
}

// A launch needs a non-empty grid and blocks of 1 to CpuMaxThreadsPerBlock threads.
bool LaunchFits(const dim3& Grid, const dim3& Block)
{
    // The cast widens the product to 64 bits: 65536 x 65536 x 1 would wrap to 0 in 32 bits.
    const unsigned long long threads = (unsigned long long)Block.x * Block.y * Block.z;
    return threads > 0 && threads <= CpuMaxThreadsPerBlock && Grid.x > 0 && Grid.y > 0 && Grid.z > 0;
}

// Tells whether the given end of a copy is device memory and so has to lie in a live block; host
// ends cannot be checked that way.
bool IsDeviceSide(cudaMemcpyKind k, bool destination)
{
    return destination ? (k == cudaMemcpyHostToDevice || k == cudaMemcpyDeviceToDevice)
                       : (k == cudaMemcpyDeviceToHost || k == cudaMemcpyDeviceToDevice);
}

bool Multiply(size_t a, size_t b, size_t& r)
{
    // Dividing first finds the overflow without causing it, and a == 0 is let through because it
    // cannot overflow and must not be a divisor. On false, r keeps its old value.
    if (a != 0 && b > size_t(-1) / a)
        return false;
    r = a * b;
    return true;
}

// Bytes of an array's elements, or false on overflow.
bool ArrayBytes(const cudaChannelFormatDesc& d, size_t w, size_t h, size_t depth, size_t& bytes)
{
    // bytes holds the size of a row first and the whole size at the end; the && chain stops at the
    // first product that overflows, so bytes is meaningful only when true is returned.
    size_t plane = 0;
    return Multiply(size_t(d.Bytes()), w, bytes) && Multiply(bytes, h, plane) && Multiply(plane, depth, bytes);
}

// Common path of both array allocators. A height or depth of 0 is raised to 1, so arrays of fewer
// dimensions still have a non-zero size; a width of 0 is refused.
cudaError_t NewArray(cudaArray** pArray, const cudaChannelFormatDesc* pDesc, size_t w, size_t h, size_t d)
{
    if (!pArray || !pDesc || pDesc->Bytes() <= 0 || w == 0)
        return Fail(cudaErrorInvalidValue);
    h = std::max<size_t>(h, 1);
    d = std::max<size_t>(d, 1);
    size_t bytes = 0;
    if (!ArrayBytes(*pDesc, w, h, d, bytes) || w > 65536 || h > 65536 || d > 65536)
        return Fail(cudaErrorInvalidValue);
    // The array record sits at the start of its own device block, so that a device reset
    // frees records and elements alike.
    const size_t header = (sizeof(cudaArray) + 63) / 64 * 64;
    void* block = CpuDevice::Instance().Allocate(header + bytes);
    if (!block)
        return Fail(cudaErrorMemoryAllocation);
    // Constructed in place inside the device block, so the record has no heap allocation of its
    // own and must not be deleted; cudaFreeArray runs its destructor and then frees the block.
    cudaArray* a = new (block) cudaArray;
    a->Desc = *pDesc;
    a->Width = w;
    a->Height = h;
    a->Depth = d;
    // The header is a multiple of 64 bytes and Allocate aligns blocks to at least 64, so the
    // elements start on a 64-byte boundary too. They are zero, since Allocate clears the block.
    a->Data = static_cast<unsigned char*>(block) + header;
    *pArray = a;
    return cudaSuccess;
}

// Looks the address up in the block map before a field is read, so a pointer outside the live
// blocks is turned away without being dereferenced.
bool IsArray(const cudaArray* a)
{
    return a && CpuDevice::Instance().Contains(a, sizeof(cudaArray));
}
} // namespace

// Lets code outside this file set the calling thread's error; passing cudaSuccess clears it.
cudaError_t CpuSetLastError(cudaError_t Error)
{
    return Fail(Error);
}

cudaError_t cudaGetDeviceCount(int* pCount)
{
    if (!pCount)
        return Fail(cudaErrorInvalidValue);
    *pCount = 1;
    return cudaSuccess;
}

cudaError_t cudaGetDeviceProperties(cudaDeviceProp* pProp, int Device)
{
    if (!pProp)
        return Fail(cudaErrorInvalidValue);
    if (Device != 0)
        return Fail(cudaErrorInvalidDevice);
    CpuDevice& device = CpuDevice::Instance();
    *pProp = cudaDeviceProp();
    std::string name = "Device Emulation (CPU)";
    const std::string cpu = CpuDevice::ProcessorName();
    if (!cpu.empty())
        name += ": " + cpu;
    // A long processor name is cut to the size of the field and still ends in a zero byte.
    std::snprintf(pProp->name, sizeof(pProp->name), "%s", name.c_str());
    pProp->totalGlobalMem = size_t(device.TotalBytes());
    pProp->sharedMemPerBlock = 16384;
    pProp->regsPerBlock = 8192;
    pProp->warpSize = 1;
    pProp->memPitch = size_t(1) << 31;
    pProp->maxThreadsPerBlock = int(CpuMaxThreadsPerBlock);
    // One side alone may reach the full block limit, but LaunchFits also holds the product of the
    // three sides to it.
    pProp->maxThreadsDim[0] = pProp->maxThreadsDim[1] = int(CpuMaxThreadsPerBlock);
    pProp->maxThreadsDim[2] = 1;
    pProp->maxGridSize[0] = pProp->maxGridSize[1] = 65535;
    pProp->maxGridSize[2] = 1;
    pProp->clockRate = CpuDevice::ProcessorClockKHz();
    pProp->totalConstMem = 65536;
    pProp->major = 9999;
    pProp->minor = 9999;
    pProp->textureAlignment = 64;
    // Asking for the thread count creates the thread pool if nothing has used it yet.
    pProp->multiProcessorCount = device.GetThreadCount();
    pProp->integrated = 1;
    return cudaSuccess;
}

cudaError_t cudaSetDevice(int Device)
{
    return Device == 0 ? cudaSuccess : Fail(cudaErrorInvalidDevice);
}

cudaError_t cudaGetDevice(int* pDevice)
{
    if (!pDevice)
        return Fail(cudaErrorInvalidValue);
    *pDevice = 0;
    return cudaSuccess;
}

// Frees plain blocks and arrays together, so pointers, array handles and textures bound to them
// must not be used afterwards. The thread pool and events are kept, and just the calling thread's
// error is cleared.
cudaError_t cudaDeviceReset()
{
    CpuDevice::Instance().Reset();
    LastError = cudaSuccess;
    return cudaSuccess;
}

cudaError_t cudaDriverGetVersion(int* pVersion)
{
    if (!pVersion)
        return Fail(cudaErrorInvalidValue);
    *pVersion = 1000;
    return cudaSuccess;
}

cudaError_t cudaRuntimeGetVersion(int* pVersion)
{
    return cudaDriverGetVersion(pVersion);
}

cudaError_t cudaMemGetInfo(size_t* pFree, size_t* pTotal)
{
    if (!pFree || !pTotal)
        return Fail(cudaErrorInvalidValue);
    const CpuDevice& device = CpuDevice::Instance();
    // The sum of the blocks may exceed the total, because Allocate compares each block with it on
    // its own; the unsigned difference would then wrap, hence the 0 below.
    const unsigned long long total = device.TotalBytes(), used = device.UsedBytes();
    *pTotal = size_t(total);
    *pFree = size_t(used < total ? total - used : 0);
    return cudaSuccess;
}

// A request of 0 bytes still yields a distinct block, as Allocate raises it to 1. When the
// allocation fails the caller's pointer is set to null.
cudaError_t cudaMalloc(void** pPointer, size_t Bytes)
{
    if (!pPointer)
        return Fail(cudaErrorInvalidValue);
    *pPointer = CpuDevice::Instance().Allocate(Bytes);
    return *pPointer ? cudaSuccess : Fail(cudaErrorMemoryAllocation);
}

cudaError_t cudaMallocPitch(void** pPointer, size_t* pPitch, size_t WidthBytes, size_t Height)
{
    if (!pPointer || !pPitch)
        return Fail(cudaErrorInvalidValue);
    // Rounds a row up to a multiple of 64 bytes: 100 gives 128, 64 stays 64, and 0 is taken as 1
    // and gives 64.
    const size_t pitch = (std::max<size_t>(WidthBytes, 1) + 63) / 64 * 64;
    size_t bytes = 0;
    if (!Multiply(pitch, std::max<size_t>(Height, 1), bytes))
        return Fail(cudaErrorMemoryAllocation);
    *pPointer = CpuDevice::Instance().Allocate(bytes);
    if (!*pPointer)
        return Fail(cudaErrorMemoryAllocation);
    *pPitch = pitch;
    return cudaSuccess;
}

// Freeing null succeeds. Other pointers must be the start of a live block; one into the middle of
// a block is an error and frees nothing.
cudaError_t cudaFree(void* Pointer)
{
    if (!Pointer)
        return cudaSuccess;
    return CpuDevice::Instance().Free(Pointer) ? cudaSuccess : Fail(cudaErrorInvalidDevicePointer);
}

cudaError_t cudaMemset(void* Pointer, int Value, size_t Bytes)
{
    // Tested before the pointer, so an empty clear succeeds even on null.
    if (Bytes == 0)
        return cudaSuccess;
    if (!CpuDevice::Instance().Contains(Pointer, Bytes))
        return Fail(cudaErrorInvalidValue);
    std::memset(Pointer, Value, Bytes);
    return cudaSuccess;
}

cudaError_t cudaMemcpy(void* pDst, const void* pSrc, size_t Bytes, cudaMemcpyKind Kind)
{
    if (Bytes == 0)
        return cudaSuccess;
    if (!pDst || !pSrc)
        return Fail(cudaErrorInvalidValue);
    const CpuDevice& device = CpuDevice::Instance();
    // Each device end must fit with its full length inside one block; a copy that runs from one
    // block into the next is refused even if the two are adjacent in memory.
    if (IsDeviceSide(Kind, true) && !device.Contains(pDst, Bytes))
        return Fail(cudaErrorInvalidValue);
    if (IsDeviceSide(Kind, false) && !device.Contains(pSrc, Bytes))
        return Fail(cudaErrorInvalidValue);
    // Both ends may lie in the same device block and overlap, which memcpy does not allow.
    std::memmove(pDst, pSrc, Bytes);
    return cudaSuccess;
}

cudaError_t cudaMalloc3DArray(cudaArray** pArray, const cudaChannelFormatDesc* pDesc, cudaExtent Extent)
{
    // NewArray would quietly turn these zeros into 1, so a 3-D request has to be rejected here. A
    // zero width is caught there.
    if (Extent.height == 0 || Extent.depth == 0)
        return Fail(cudaErrorInvalidValue);
    return NewArray(pArray, pDesc, Extent.width, Extent.height, Extent.depth);
}

// Height 0 is accepted and gives a one-dimensional array.
cudaError_t cudaMallocArray(cudaArray** pArray, const cudaChannelFormatDesc* pDesc, size_t Width, size_t Height)
{
    return NewArray(pArray, pDesc, Width, Height, 1);
}

cudaError_t cudaFreeArray(cudaArray* pArray)
{
    if (!pArray)
        return cudaSuccess;
    if (!IsArray(pArray))
        return Fail(cudaErrorInvalidResourceHandle);
    // The record lies in the block it describes, so it has to be destroyed before the block is
    // released.
    pArray->~cudaArray();
    CpuDevice::Instance().Free(pArray);
    return cudaSuccess;
}

cudaError_t cudaMemcpy3D(const cudaMemcpy3DParms* p)
{
    if (!p || !IsArray(p->dstArray) || !p->srcPtr.ptr || p->kind != cudaMemcpyHostToDevice)
        return Fail(cudaErrorInvalidValue);
    const cudaArray& a = *p->dstArray;
    const size_t element = size_t(a.Desc.Bytes());
    const cudaExtent e = p->extent;
    // The extent's width counts elements while the pitch counts bytes, hence the multiplication.
    // The copy may be smaller than the array but starts at its origin.
    if (e.width > a.Width || e.height > a.Height || e.depth > a.Depth || p->srcPtr.pitch < e.width * element ||
        p->srcPtr.ysize < e.height)
        return Fail(cudaErrorInvalidValue);
    const unsigned char* src = static_cast<const unsigned char*>(p->srcPtr.ptr);
    // Copied row by row because the two sides are spaced differently: array rows are packed,
    // source rows are a pitch apart and source slices ysize rows apart. In an array 4 wide and 3
    // high, row 2 of slice 1 starts at element (1 * 3 + 2) * 4 = 20.
    for (size_t z = 0; z < e.depth; ++z)
        for (size_t y = 0; y < e.height; ++y)
            std::memcpy(a.Data + ((z * a.Height + y) * a.Width) * element,
                        src + (z * p->srcPtr.ysize + y) * p->srcPtr.pitch, e.width * element);
    return cudaSuccess;
}

cudaError_t cudaMemcpyToArray(cudaArray* pDst, size_t WOffset, size_t HOffset, const void* pSrc, size_t Bytes,
                              cudaMemcpyKind Kind)
{
    if (!IsArray(pDst) || !pSrc || Kind != cudaMemcpyHostToDevice)
        return Fail(cudaErrorInvalidValue);
    const size_t element = size_t(pDst->Desc.Bytes());
    const size_t total = pDst->Width * pDst->Height * pDst->Depth * element;
    // The bytes form one linear run that may continue into the following rows, which works because
    // array rows have no padding. For a 4 x 3 array of 4-byte elements, WOffset 1 and HOffset 2
    // give offset 36 of 48, leaving room for 12 bytes.
    const size_t offset = (HOffset * pDst->Width + WOffset) * element;
    // offset > total is tested before the subtraction, which would otherwise wrap to a huge size.
    if (WOffset >= pDst->Width || HOffset >= pDst->Height || offset > total || Bytes > total - offset)
        return Fail(cudaErrorInvalidValue);
    std::memcpy(pDst->Data + offset, pSrc, Bytes);
    return cudaSuccess;
}

cudaError_t cudaBindTextureToArray(CpuTexture& Texture, const cudaArray* pArray, const cudaChannelFormatDesc& Desc)
{
    if (!IsArray(pArray))
        return Fail(cudaErrorInvalidResourceHandle);
    if (!(Desc == pArray->Desc) || !(Desc == Texture.Element))
        return Fail(cudaErrorInvalidChannelDescriptor);
    // An array may have fewer dimensions than the texture but not more: a single slice can be
    // bound to a 3-D texture, a volume cannot be bound to a 2-D one.
    const int dims = pArray->Depth > 1 ? 3 : (pArray->Height > 1 ? 2 : 1);
    if (dims > Texture.Dimensions)
        return Fail(cudaErrorInvalidTexture);
    const size_t element = size_t(Desc.Bytes());
    // The texture refers to the array's own elements, so later copies into the array show through
    // without binding again.
    Texture.Data = pArray->Data;
    Texture.Width = int(pArray->Width);
    Texture.Height = int(pArray->Height);
    Texture.Depth = int(pArray->Depth);
    Texture.RowPitch = pArray->Width * element;
    Texture.SlicePitch = pArray->Width * pArray->Height * element;
    return cudaSuccess;
}

cudaError_t cudaBindTexture2D(size_t* pOffset, CpuTexture& Texture, const void* pDevPtr,
                              const cudaChannelFormatDesc& Desc, size_t Width, size_t Height, size_t Pitch)
{
    if (Texture.Dimensions != 2)
        return Fail(cudaErrorInvalidTexture);
    if (!(Desc == Texture.Element))
        return Fail(cudaErrorInvalidChannelDescriptor);
    // The last row needs just its own bytes, not the padding after it: width 100 with 4-byte
    // elements, pitch 448 and height 10 need 448 * 9 + 400 = 4432 bytes.
    if (Width == 0 || Height == 0 || Pitch < Width * size_t(Desc.Bytes()) ||
        !CpuDevice::Instance().Contains(pDevPtr, Pitch * (Height - 1) + Width * size_t(Desc.Bytes())))
        return Fail(cudaErrorInvalidValue);
    // The texture takes the address as it is, so there is no leftover offset to report; the caller
    // may pass null.
    if (pOffset)
        *pOffset = 0;
    Texture.Data = static_cast<const unsigned char*>(pDevPtr);
    Texture.Width = int(Width);
    Texture.Height = int(Height);
    Texture.Depth = 1;
    Texture.RowPitch = Pitch;
    Texture.SlicePitch = Pitch * Height;
    return cudaSuccess;
}

// Element and Dimensions are left as they were, so the texture can be bound again.
cudaError_t cudaUnbindTexture(CpuTexture& Texture)
{
    Texture.Data = nullptr;
    Texture.Width = Texture.Height = Texture.Depth = 0;
    Texture.RowPitch = Texture.SlicePitch = 0;
    return cudaSuccess;
}

// Events live on the ordinary heap, not in device blocks: a device reset does not free them and
// cudaEventDestroy has to.
cudaError_t cudaEventCreate(cudaEvent_t* pEvent)
{
    if (!pEvent)
        return Fail(cudaErrorInvalidValue);
    *pEvent = new CpuEvent;
    return cudaSuccess;
}

cudaError_t cudaEventRecord(cudaEvent_t Event, int /*Stream*/)
{
    if (!Event)
        return Fail(cudaErrorInvalidResourceHandle);
    // The time is taken at once, in the calling thread. Recording an event again overwrites its
    // earlier time.
    Event->Time = std::chrono::steady_clock::now();
    Event->Recorded = true;
    return cudaSuccess;
}

cudaError_t cudaEventSynchronize(cudaEvent_t Event)
{
    return Event ? cudaSuccess : Fail(cudaErrorInvalidResourceHandle);
}

// Gives fractional milliseconds, negative if Stop was recorded before Start.
cudaError_t cudaEventElapsedTime(float* pMilliseconds, cudaEvent_t Start, cudaEvent_t Stop)
{
    if (!pMilliseconds)
        return Fail(cudaErrorInvalidValue);
    if (!Start || !Stop || !Start->Recorded || !Stop->Recorded)
        return Fail(cudaErrorInvalidResourceHandle);
    *pMilliseconds = std::chrono::duration<float, std::milli>(Stop->Time - Start->Time).count();
    return cudaSuccess;
}

cudaError_t cudaEventDestroy(cudaEvent_t Event)
{
    delete Event;
    return cudaSuccess;
}

// Has nothing to wait for, since launches do their work before they return.
cudaError_t cudaThreadSynchronize()
{
    return cudaSuccess;
}

cudaError_t cudaDeviceSynchronize()
{
    return cudaSuccess;
}

// Reading clears the error, so a second call returns cudaSuccess; cudaPeekAtLastError leaves it in
// place.
cudaError_t cudaGetLastError()
{
    const cudaError_t e = LastError;
    LastError = cudaSuccess;
    return e;
}

cudaError_t cudaPeekAtLastError()
{
    return LastError;
}

const char* cudaGetErrorString(cudaError_t Error)
{
    switch (Error) {
    case cudaSuccess: return "no error";
    case cudaErrorInvalidValue: return "invalid argument";
    case cudaErrorMemoryAllocation: return "out of memory";
    case cudaErrorInvalidDevice: return "invalid device ordinal";
    case cudaErrorInvalidDevicePointer: return "invalid device pointer";
    case cudaErrorInvalidConfiguration: return "invalid configuration argument";
    case cudaErrorInvalidTexture: return "invalid texture reference";
    case cudaErrorInvalidChannelDescriptor: return "invalid channel descriptor";
    case cudaErrorInvalidResourceHandle: return "invalid resource handle";
    case cudaErrorLaunchFailure: return "unspecified launch failure";
    }
    return "unknown error";
}

// Runs the kernel once for each block of the grid, in no fixed order and on several threads, so
// blocks must not depend on one another.
cudaError_t CpuLaunch(const dim3& Grid, const dim3& Block,
                      const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel)
{
    if (!LaunchFits(Grid, Block))
        return Fail(cudaErrorInvalidConfiguration);
    const int noBlocks = int(Grid.x * Grid.y * Grid.z);
    // Blocks are handed out in runs of consecutive blocks, from one atomic ticket: fewer
    // hand-outs, and a run keeps neighbouring pixels (and their volume samples) on one core.
    // The runs shrink as the launch goes on (guided): each is an eighth of an even share of
    // the blocks not yet handed out, down to a single block. The blocks that see the volume
    // cost tens of times more than those beside it, and the last runs handed out decide
    // when the launch ends; short last runs let every thread finish within about a block of
    // the others, and a thread that another program's load slows down takes fewer.
    CpuThreadPool& pool = CpuDevice::Instance().Pool();
    const int noThreads = pool.GetThreadCount();
    thread_local std::vector<int> runStarts;
    runStarts.clear();
    for (int next = 0; next < noBlocks;) {
        runStarts.push_back(next);
        // With 1000 blocks and 4 threads the first run has 1000 / 32 = 31 blocks and the next 969
        // / 32 = 30. Below 32 remaining blocks the quotient is 0, and max keeps the loop advancing
        // by one.
        next += std::max(1, (noBlocks - next) / (8 * noThreads));
    }
    const int noRuns = int(runStarts.size());
    // The closing entry lets run r end at starts[r + 1], the last run included.
    runStarts.push_back(noBlocks);
    // runStarts is thread-local, so naming it inside the lambda would give each pool thread its
    // own vector. The reference ties the lambda to the launching thread's one.
    const std::vector<int>& starts = runStarts;
    // The lambda uses locals of this function by reference, so it relies on Run returning after
    // the last run has finished.
    pool.Run(noRuns, [&](int run) {
        const CpuThreadPool::CPiece piece;
        for (int b = starts[size_t(run)]; b < starts[size_t(run) + 1]; ++b) {
            // Turns the block number into coordinates, x fastest: in a 4 x 3 x 2 grid, block 17 is
            // x = 17 % 4 = 1, y = 4 % 3 = 1, z = 17 / 12 = 1.
            const dim3 idx(unsigned(b) % Grid.x, (unsigned(b) / Grid.x) % Grid.y, unsigned(b) / (Grid.x * Grid.y));
            Kernel(idx, Block);
        }
    });
    return cudaSuccess;
}

namespace
{
// One core's range of blocks [front, back), packed into one word so that its owner (from
// the front) and the others (from the back) claim blocks with one compare-and-swap.
struct alignas(64) CBlockRange
{
    // Front sits in the low 32 bits and back in the high 32. During a run front only grows and
    // back only shrinks, so an old value cannot return and mislead a compare-and-swap.
    std::atomic<std::uint64_t> Span{ 0 };

    static std::uint64_t Pack(std::uint32_t Front, std::uint32_t Back) { return (std::uint64_t(Back) << 32) | Front; }
    // A snapshot that may be out of date when the caller acts on it; good enough to choose a
    // range, while Claim decides who gets a block.
    std::uint32_t Left() const
    {
        const std::uint64_t s = Span.load(std::memory_order_relaxed);
        const std::uint32_t front = std::uint32_t(s), back = std::uint32_t(s >> 32);
        return back > front ? back - front : 0;
    }
    // The next block from the front (FromFront) or the back; false when none is left.
    bool Claim(const bool FromFront, std::uint32_t& Block)
    {
        std::uint64_t s = Span.load(std::memory_order_relaxed);
        for (;;) {
            const std::uint32_t front = std::uint32_t(s), back = std::uint32_t(s >> 32);
            if (front >= back)
                return false;
            const std::uint64_t next = FromFront ? Pack(front + 1, back) : Pack(front, back - 1);
            // On failure s is reloaded with the current word and the emptiness test runs again.
            // Relaxed order suffices because the word carries just indices: what matters is that
            // each one is claimed once.
            if (Span.compare_exchange_weak(s, next, std::memory_order_relaxed, std::memory_order_relaxed)) {
                Block = FromFront ? front : back - 1;
                return true;
            }
        }
    }
};

// Splits units 0 .. Cost.size() - 1 into one contiguous range a thread, of equal cost.
std::unique_ptr<CBlockRange[]> SplitByCost(const std::vector<float>& Cost, const int NoThreads)
{
    std::unique_ptr<CBlockRange[]> ranges(new CBlockRange[size_t(NoThreads)]);
    double total = 0.0;
    for (const float c : Cost)
        total += double(c);
    const std::uint32_t noUnits = std::uint32_t(Cost.size());
    double sum = 0.0;
    std::uint32_t u = 0;
    for (int t = 0; t < NoThreads; ++t) {
        const std::uint32_t front = u;
        // The cumulative cost at which range t should end; measuring from the start rather than
        // from the previous range keeps rounding errors from adding up.
        const double end = total * double(t + 1) / double(NoThreads);
        // The last range takes whatever remains, so rounding in the sums cannot leave a unit out.
        if (t + 1 == NoThreads)
            u = noUnits;
        else
            while (u < noUnits && sum + 0.5 * double(Cost[u]) < end)
                sum += double(Cost[u++]);
        ranges[size_t(t)].Span.store(CBlockRange::Pack(front, u), std::memory_order_relaxed);
    }
    return ranges;
}

// Runs Unit(u) for every unit of the ranges: each thread of the pool its own range from the
// front, then units from the end of whichever range has the most left.
template <class F> void RunRanges(CpuThreadPool& Pool, CBlockRange* Ranges, const int NoThreads, F&& Unit)
{
    Pool.Run(NoThreads, [&](int) {
        // The range follows the thread that runs the task, not the task's number, so a thread gets
        // the same part of the image from launch to launch. The min keeps the index inside the
        // array.
        const int home = std::min(CpuThreadPool::CurrentThreadIndex(), NoThreads - 1);
        // Each unit is a piece of the run that no other thread can take over.
        const auto piece = [&](const std::uint32_t u) {
            const CpuThreadPool::CPiece marked;
            Unit(u);
        };
        std::uint32_t u;
        // Going from the front while helpers take from the back keeps the owner's units contiguous
        // for as long as possible.
        while (Ranges[size_t(home)].Claim(true, u))
            piece(u);
        for (;;) {
            int victim = -1;
            std::uint32_t most = 0;
            for (int t = 0; t < NoThreads; ++t) {
                const std::uint32_t left = Ranges[size_t(t)].Left();
                if (left > most) {
                    most = left;
                    victim = t;
                }
            }
            // No units are added during a run, so once a scan finds each range empty there is
            // nothing left to claim.
            if (victim < 0)
                return;
            // Another thread may have emptied the range since the scan; the claim then fails and
            // the loop scans again.
            if (Ranges[size_t(victim)].Claim(false, u))
                piece(u);
        }
    });
}

} // namespace

// Launches with the blocks divided by the times measured last time. The profile is rewritten while
// the kernels run, so two launches must not share one at the same moment.
cudaError_t CpuLaunch(const dim3& Grid, const dim3& Block,
                      const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel,
                      CpuLaunchProfile* Profile)
{
    if (!Profile)
        return CpuLaunch(Grid, Block, Kernel);
    if (!LaunchFits(Grid, Block))
        return Fail(cudaErrorInvalidConfiguration);
    CpuThreadPool& pool = CpuDevice::Instance().Pool();
    const int noThreads = pool.GetThreadCount();
    std::vector<float>& cost = Profile->Cost;
    if (!Profile->Fits(Grid, noThreads)) {
        // With nothing usable learnt, equal costs give the threads equal numbers of blocks; the
        // times of this launch then replace them.
        cost.assign(size_t(Grid.x) * Grid.y * Grid.z, 1.0f);
        Profile->Grid = Grid;
        Profile->Threads = noThreads;
    }
    // The ranges have to be fixed before the run starts, because the kernels' times overwrite the
    // costs they are computed from.
    const std::unique_ptr<CBlockRange[]> ranges = SplitByCost(cost, noThreads);
    RunRanges(pool, ranges.get(), noThreads, [&](const std::uint32_t b) {
        const dim3 idx(b % Grid.x, (b / Grid.x) % Grid.y, b / (Grid.x * Grid.y));
        const auto start = std::chrono::steady_clock::now();
        Kernel(idx, Block);
        // Each block is claimed by one thread, so the threads write different elements and need no
        // lock.
        cost[b] = std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count();
    });
    return cudaSuccess;
}

// Runs whole rows on the threads that would get the same rows in the profiled launch, so data they
// left in a core's cache may be reused. The profile is read, not updated.
cudaError_t CpuLaunchRows(const dim3& Grid, const dim3& Block,
                          const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel,
                          const CpuLaunchProfile& Follow)
{
    CpuThreadPool& pool = CpuDevice::Instance().Pool();
    const int noThreads = pool.GetThreadCount();
    const dim3 followed = Follow.LearntGrid();
    // The row counts must agree, since a row number stands for the same part of both grids; the
    // widths may differ. Otherwise the launch falls back to bands.
    if (!Follow.Fits(followed, noThreads) || Grid.y != followed.y || Grid.z != 1 || followed.z != 1)
        return CpuLaunchBands(Grid, Block, Kernel);
    if (!LaunchFits(Grid, Block))
        return Fail(cudaErrorInvalidConfiguration);
    // The rows where each thread's blocks began in the launch the profile learnt from.
    const std::unique_ptr<CBlockRange[]> ranges = SplitByCost(Follow.Cost, noThreads);
    const std::uint32_t width = followed.x;
    for (int t = 0; t < noThreads; ++t) {
        const std::uint64_t span = ranges[size_t(t)].Span.load(std::memory_order_relaxed);
        const std::uint32_t front = std::uint32_t(span), back = std::uint32_t(span >> 32);
        // Rounds block boundaries to the nearest row: with width 16, block 40 becomes row (40 + 8)
        // / 16 = 3. Neighbouring ranges share a boundary and round it alike, so rows are neither
        // skipped nor run twice. A range may end up empty; its thread then helps the others.
        ranges[size_t(t)].Span.store(CBlockRange::Pack((front + width / 2) / width, (back + width / 2) / width),
                                     std::memory_order_relaxed);
    }
    RunRanges(pool, ranges.get(), noThreads, [&](const std::uint32_t y) {
        for (unsigned x = 0; x < Grid.x; ++x)
            Kernel(dim3(x, y, 0), Block);
    });
    return cudaSuccess;
}

// Hands out half rows instead of single blocks, which means fewer hand-outs for cheap kernels
// while the kernel still sees its ordinary block indices.
cudaError_t CpuLaunchBands(const dim3& Grid, const dim3& Block,
                           const std::function<void(const dim3& BlockIdx, const dim3& BlockDim)>& Kernel)
{
    if (Grid.x == 0)
        return CpuLaunch(Grid, Block, Kernel); // reports the configuration error
    // The width is rounded up so that two bands cover an odd row: 5 blocks give width 3, bands 0
    // to 2 and 3 to 4. A row of one block stays a single band.
    const unsigned parts = Grid.x >= 2 ? 2u : 1u, width = (Grid.x + parts - 1) / parts;
    return CpuLaunch(dim3(parts, Grid.y, Grid.z), Block, [&](const dim3& Band, const dim3& BlockDim) {
        // The min ends the second band at the grid's edge when it is the shorter one.
        for (unsigned x = Band.x * width; x < std::min(Grid.x, (Band.x + 1) * width); ++x)
            Kernel(dim3(x, Band.y, Band.z), BlockDim);
    });
}
