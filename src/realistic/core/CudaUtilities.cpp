/*
 * Wraps the CUDA runtime calls that choose, select and reset a device and read its memory.
 * Selecting and resetting pass their result to HandleCudaError, which logs and throws CCudaError;
 * the choice skips a device it cannot query, and the memory queries answer 0 on failure. Devices
 * are ranked with the core counts of MapSMtoCores.
 */
#include "CudaUtilities.h"

#include "CudaHost.h"
#include "QLogger.h"

#include <cstdio>

extern "C" {
// Asks a hybrid-graphics driver to run the process on the discrete GPU.
int NvOptimusEnablementCuda = 1;
}

// Packs the version into one key: 2.1 gives 2 * 16 + 1 = 0x21 and so 48 cores. A version outside
// the table returns -1, which turns the score in GetOptimalCudaDevice negative.
int MapSMtoCores(int Major, int Minor)
{
    struct SMtoCores
    {
        int SM;
        int Cores;
    };
    static const SMtoCores table[] = { { 0x10, 8 }, { 0x11, 8 }, { 0x12, 8 }, { 0x13, 8 }, { 0x20, 32 }, { 0x21, 48 } };
    const int key = Major * 16 + Minor;
    for (const SMtoCores& row : table)
        if (row.SM == key)
            return row.Cores;
    printf("MapSMtoCores undefined SMversion %d.%d!\n", Major, Minor);
    return -1;
}

bool SetCudaDevice(const int& DeviceID)
{
    const cudaError_t e = cudaSetDevice(DeviceID);
    HandleCudaError(e, "set Cuda device");
    return e == cudaSuccess;
}

void ResetCudaDevice()
{
    const cudaError_t e = cudaDeviceReset();
    // The reset frees every device allocation: cached handles must not outlive it.
    ForgetDeviceArrays();
    // Checked last because a failed reset throws here, and the handles must be dropped in that
    // case too.
    HandleCudaError(e, "reset device");
}

int GetOptimalCudaDevice()
{
    int count = 0;
    cudaGetDeviceCount(&count);

    int bestMajor = 0;
    for (int i = 0; i < count; ++i) {
        cudaDeviceProp p;
        if (cudaGetDeviceProperties(&p, i) != cudaSuccess)
            continue;
        if (p.major > 0 && p.major < 9999 && p.major > bestMajor)
            bestMajor = p.major;
    }
    if (count <= 0)
        return 0;

    int best = 0, bestScore = 0;
    for (int i = 0; i < count; ++i) {
        cudaDeviceProp p;
        if (cudaGetDeviceProperties(&p, i) != cudaSuccess)
            continue;
        const int cores = (p.major == 9999 && p.minor == 9999) ? 1 : MapSMtoCores(p.major, p.minor);
        const int score = int((long long)p.multiProcessorCount * p.clockRate * cores);
        // With a major version above 2 present, only devices of the highest major compete;
        // otherwise the score alone decides. The strict comparison keeps the lower index on a tie,
        // and index 0 stays when no score is above 0.
        if (score > bestScore && (bestMajor <= 2 || p.major == bestMajor)) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

unsigned long long GetTotalCudaMemory()
{
    size_t available = 0, total = 0;
    if (cudaMemGetInfo(&available, &total) != cudaSuccess)
        return 0;
    return total;
}

unsigned long long GetUsedCudaMemory()
{
    size_t available = 0, total = 0;
    if (cudaMemGetInfo(&available, &total) != cudaSuccess)
        return 0;
    // Counts everything taken on the device, by other processes too.
    return total - available;
}

void HandleCudaError(const cudaError_t CudaError, const char* pDescription)
{
    if (CudaError == cudaSuccess)
        return;
    const QString message = "Encountered a critical CUDA error: " + QString::fromLatin1(pDescription ? pDescription : "") +
                            " " + QString::fromLatin1(cudaGetErrorString(CudaError));
    Log(message, 0);
    throw CCudaError(message);
}

void HandleCudaKernelError(const cudaError_t CudaError, const char* pName)
{
    if (CudaError == cudaSuccess)
        return;
    const QString message = "The '" + QString::fromLatin1(pName ? pName : "") +
                            "' kernel caused the following CUDA runtime error: " +
                            QString::fromLatin1(cudaGetErrorString(CudaError));
    Log(message, 0);
    throw CCudaError(message);
}
