// Host side of the path tracer's device renderer: the upload of the volume into 3-D
// textures, the per-frame upload of the constant bank and of the five transfer-function
// tables, one frame of kernel launches with its timings, the restart of the accumulation
// and the releases at the end of rendering. Everything here runs on the render thread,
// between its device selection and its device reset; every device call goes through
// HandleCudaError or HandleCudaKernelError, which log and raise CCudaError.
#pragma once

#include "CColorRgbLdr.h"
#include "CResolution2D.h"
#include "CResolution3D.h"
#include "CTransferFunction.h"

#include <cstddef>

class CScene;
class CTiming;

// Entries of a transfer-function table, sampled at i / 128.
const int TransferFunctionTableSize = 128;

void UploadDensityVolume(short* pDensityBuffer, const CResolution3D& Resolution);
void UploadGradientMagnitudes(short* pGradientMagnitudeBuffer, const CResolution3D& Resolution);

void UploadOpacityTable(const CTransferFunction& TransferFunction);
void UploadDiffuseTable(const CTransferFunction& TransferFunction);
void UploadSpecularTable(const CTransferFunction& TransferFunction);
void UploadRoughnessTable(const CTransferFunction& TransferFunction);
void UploadEmissionTable(const CTransferFunction& TransferFunction);

// Sizes the device view to the film and binds the tone-mapped estimate for the denoiser.
void BindRunningEstimateTexture(const CResolution2D& Resolution);
// Fills the constant bank from the scene copy.
void UploadConstants(const CScene* pScene);
// One frame: automatic focus, single scattering, blur, running estimate, tone map and
// noise reduction, with the four timings.
void Render(CScene& Scene, CTiming& RenderImage, CTiming& BlurImage, CTiming& PostProcessImage,
            CTiming& DenoiseImage);
void ResetFrameEstimates();
// Device pointer of the display image (film width x height x 3 bytes).
CColorRgbLdr* GetDisplayEstimate();
// Size of the display image in bytes (0 without one).
size_t DisplayEstimateBytes();
// Copies the display image into one or two host images of its size (a null one is left
// out), on all cores.
void CopyDisplayEstimate(unsigned char* pFirst, unsigned char* pSecond);

void ReleaseDensityVolume();
void ReleaseOpacityTable();
void ReleaseDiffuseTable();
void ReleaseSpecularTable();
void ReleaseRoughnessTable();
void ReleaseEmissionTable();
void FreeCudaView();

// Drops every cached device handle (volume and table arrays, the view's buffers, texture
// bindings) without freeing it: after a device reset the handles are dead, and reusing one
// would touch freed memory. ResetCudaDevice calls it; a new render thread may call it too.
void ForgetDeviceArrays();

// One channel (Channel 0 to 2) of a transfer function sampled at i / 128: linear between
// the enclosing pair of nodes, 0 outside the nodes.
float TransferFunctionTableValue(const CTransferFunction& TransferFunction, int Entry, int Channel);
