/*
 * Checks that a failing CUDA status becomes both a log signal and a thrown CCudaError with the
 * same text, while success causes neither. Selecting a device that does not exist also throws, and
 * the runtime's last-error state is read to see what outlives a throw or a reset.
 */
#include "CudaUtilities.h"
#include "QLogger.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(CudaUtilitiesTest, FailuresAreLoggedAndRaised)
{
    QSignalSpy spy(&gLogger, qOverload<const QString&, const int&>(&QLogger::Log));
    EXPECT_NO_THROW(HandleCudaError(cudaSuccess, "anything"));
    EXPECT_EQ(spy.count(), 0);
    try {
        HandleCudaError(cudaErrorMemoryAllocation, "");
        FAIL() << "no exception";
    } catch (const CCudaError& e) {
        // An empty context leaves two blanks before the error text.
        EXPECT_EQ(e.Message(), QString("Encountered a critical CUDA error:  out of memory"));
    }
    // Still one entry in total: the success call above emitted nothing, and the failure was logged
    // once before its exception arrived here.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString("Encountered a critical CUDA error:  out of memory"));
    EXPECT_EQ(spy.at(0).at(1).toInt(), 0);
    try {
        HandleCudaKernelError(cudaErrorInvalidConfiguration, "Tone Map");
        FAIL() << "no exception";
    } catch (const CCudaError& e) {
        EXPECT_EQ(e.Message(),
                  QString("The 'Tone Map' kernel caused the following CUDA runtime error: invalid configuration argument"));
    }
    EXPECT_THROW(SetCudaDevice(5), CCudaError);
    // The throw leaves the runtime's error pending; this read returns and clears it.
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidDevice);
    EXPECT_TRUE(SetCudaDevice(0));
    // A device reset clears the calling thread's error state.
    cudaSetDevice(5);
    ResetCudaDevice();
    EXPECT_EQ(cudaGetLastError(), cudaSuccess);
}

TEST(CudaUtilitiesTest, DeviceChoiceAndMemory)
{
    EXPECT_EQ(MapSMtoCores(2, 0), 32);
    EXPECT_EQ(MapSMtoCores(2, 1), 48);
    EXPECT_EQ(MapSMtoCores(1, 3), 8);
    // An unlisted version pair gives -1, so callers must check before multiplying.
    EXPECT_EQ(MapSMtoCores(7, 5), -1);
    EXPECT_EQ(GetOptimalCudaDevice(), 0);
    EXPECT_GT(GetTotalCudaMemory(), 0u);
    const unsigned long long used = GetUsedCudaMemory();
    void* p = nullptr;
    ASSERT_EQ(cudaMalloc(&p, 4096), cudaSuccess);
    // Compared with the earlier reading, so blocks still held elsewhere do not matter.
    EXPECT_EQ(GetUsedCudaMemory(), used + 4096);
    cudaFree(p);
    EXPECT_EQ(NvOptimusEnablementCuda, 1);
}
