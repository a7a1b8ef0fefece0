// Services around the compute device shared by the render thread and the hardware panel:
// selecting and resetting the device, choosing the device with the most throughput,
// querying device memory, and turning a failed device call into a logged error that is
// raised as a CCudaError exception (the render thread catches it and ends).
#pragma once

#include "CpuDeviceRuntime.h"

#include <QString>

#include <stdexcept>

// A failed device call; what() and Message() give the logged text.
class CCudaError : public std::runtime_error
{
public:
    explicit CCudaError(const QString& Message) : std::runtime_error(Message.toStdString()), Text(Message) {}
    const QString& Message() const { return Text; }

private:
    QString Text;
};

// Cores per multiprocessor for a compute capability (key major * 16 + minor); -1 when the
// table has no row for it (a line is printed then).
int MapSMtoCores(int Major, int Minor);

bool SetCudaDevice(const int& DeviceID);
void ResetCudaDevice();
int GetOptimalCudaDevice();
unsigned long long GetTotalCudaMemory();
unsigned long long GetUsedCudaMemory();

// Nothing for success; otherwise logs "Encountered a critical CUDA error: " + context + " "
// + the error text and raises CCudaError with that message.
void HandleCudaError(const cudaError_t CudaError, const char* pDescription = "");
// The same for a kernel launch, with the kernel's label.
void HandleCudaKernelError(const cudaError_t CudaError, const char* pName = "");

extern "C" {
extern int NvOptimusEnablementCuda;
}
