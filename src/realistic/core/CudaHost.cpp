/*
 * Host side of the path tracer: it moves volumes, transfer-function tables and scene constants
 * into the device's textures and constant bank, then runs the kernels over them. Render takes one
 * iteration from focus through scattering, blur and tone map to noise reduction, and leaves the
 * image in the display buffer of gCudaView, where CopyDisplayEstimate picks it up. Arrays,
 * textures, bank and view are globals shared by all these functions, so the uploads and the sizing
 * of the view have to come before Render.
 */
#include "CudaHost.h"

#include "CCudaTimer.h"
#include "CCudaView.h"
#include "CConstantBank.h"
#include "CEmptySpaceMap.h"
#include "PixelStarts.h"
#include "CScene.h"
#include "CTiming.h"
#include "CpuDeviceRuntime.h"
#include "CudaUtilities.h"
#include "DeviceTextures.h"
#include "ImageKernels.h"
#include "KrnlSingleScattering.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace
{
// Null means not uploaded. Each array is bound to its texture, so the two are set and released
// together.
cudaArray* gpDensityArray = nullptr;
cudaArray* gpGradientMagnitudeArray = nullptr;
cudaArray* gpOpacityArray = nullptr;
cudaArray* gpDiffuseArray = nullptr;
cudaArray* gpSpecularArray = nullptr;
cudaArray* gpRoughnessArray = nullptr;
cudaArray* gpEmissionArray = nullptr;

// The tone map divides by the exposure: an exposure at the end of its range (0, or below)
// is taken as this smallest one, which shows every lit pixel at full brightness.
const float MinExposure = 1.0e-4f;

// Coordinates run from 0 to 1 on each axis, and a lookup outside the volume gives the value at its
// edge.
void SetVolumeSampling(CpuTexture& Texture)
{
    Texture.normalized = 1;
    Texture.filterMode = cudaFilterModeLinear;
    Texture.addressMode[0] = Texture.addressMode[1] = Texture.addressMode[2] = cudaAddressModeClamp;
}

// Makes a new array on each upload, since the resolution may differ from the last one. The texture
// is bound last, when the voxels are in place.
void UploadVolume(short* pVoxels, const CResolution3D& Resolution, cudaArray*& pArray, CpuTexture& Texture)
{
    if (pArray) {
        // A second upload replaces the first instead of leaking it.
        cudaUnbindTexture(Texture);
        cudaArray* old = pArray;
        pArray = nullptr;
        HandleCudaError(cudaFreeArray(old));
    }
    const cudaChannelFormatDesc desc = cudaCreateChannelDesc<short>();
    // A negative size would turn into a huge size_t, so it is taken as 0.
    const cudaExtent extent = make_cudaExtent(size_t(std::max(0, Resolution.GetResX())),
                                              size_t(std::max(0, Resolution.GetResY())),
                                              size_t(std::max(0, Resolution.GetResZ())));
    HandleCudaError(cudaMalloc3DArray(&pArray, &desc, extent));
    cudaMemcpy3DParms copy;
    // The source rows are packed without gaps: 512 voxels of 2 bytes make a pitch of 1024 bytes.
    copy.srcPtr = make_cudaPitchedPtr(pVoxels, extent.width * sizeof(short), extent.width, extent.height);
    copy.dstArray = pArray;
    copy.extent = extent;
    copy.kind = cudaMemcpyHostToDevice;
    HandleCudaError(cudaMemcpy3D(&copy));
    SetVolumeSampling(Texture);
    HandleCudaError(cudaBindTextureToArray(Texture, pArray, desc));
}

// Allocates the array at the first upload and writes over it afterwards. This needs each table for
// one array to have the same length, which holds because the callers use TransferFunctionTableSize
// entries.
template <class T> void UploadTable(const std::vector<T>& Table, cudaArray*& pArray, CpuTexture& Texture)
{
    const cudaChannelFormatDesc desc = cudaCreateChannelDesc<T>();
    if (!pArray)
        HandleCudaError(cudaMallocArray(&pArray, &desc, Table.size(), 1));
    HandleCudaError(cudaMemcpyToArray(pArray, 0, 0, Table.data(), Table.size() * sizeof(T), cudaMemcpyHostToDevice));
    Texture.normalized = 1;
    Texture.filterMode = cudaFilterModeLinear;
    Texture.addressMode[0] = cudaAddressModeClamp;
    HandleCudaError(cudaBindTextureToArray(Texture, pArray, desc));
}

void UploadScalarTable(const CTransferFunction& Tf, cudaArray*& pArray, CpuTexture& Texture)
{
    std::vector<float> table(TransferFunctionTableSize);
    for (int i = 0; i < TransferFunctionTableSize; ++i)
        table[size_t(i)] = TransferFunctionTableValue(Tf, i, 0);
    UploadTable(table, pArray, Texture);
}

// The three colour channels fill the first components of a texel; the fourth is padding and stays
// 0.
void UploadColorTable(const CTransferFunction& Tf, cudaArray*& pArray, CpuTexture& Texture)
{
    std::vector<Vec4f> table(TransferFunctionTableSize);
    for (int i = 0; i < TransferFunctionTableSize; ++i)
        table[size_t(i)] = Vec4f(TransferFunctionTableValue(Tf, i, 0), TransferFunctionTableValue(Tf, i, 1),
                                 TransferFunctionTableValue(Tf, i, 2), 0.0f);
    UploadTable(table, pArray, Texture);
}

// The global pointer and the texture let go of the array before it is freed, so neither is left
// pointing at freed memory. A null array only unbinds the texture.
void ReleaseArray(cudaArray*& pArray, CpuTexture& Texture)
{
    cudaArray* p = pArray;
    pArray = nullptr;
    cudaUnbindTexture(Texture);
    if (p)
        HandleCudaError(cudaFreeArray(p));
}

// Symbol and value must have exactly the same type, or T cannot be deduced. That is why callers
// write 1u or cast to unsigned: the copy is byte for byte and converts nothing.
template <class T> void ToSymbol(T& Symbol, const T& Value)
{
    HandleCudaError(cudaMemcpyToSymbol(Symbol, &Value, sizeof(T)));
}

// A device copy of the scene record, built by copy construction in device memory.
class CDeviceScene
{
public:
    explicit CDeviceScene(const CScene& Scene)
    {
        void* p = nullptr;
        HandleCudaError(cudaMalloc(&p, sizeof(CScene)));
        pScene = new (p) CScene(Scene);
    }
    ~CDeviceScene()
    {
        // The scene was built by placement new, so its destructor is called by hand before the raw
        // block is freed.
        if (pScene) {
            pScene->~CScene();
            cudaFree(pScene);
        }
    }
    // Assigns to the existing copy, so pointers to the device scene stay valid.
    void Update(const CScene& Scene) { *pScene = Scene; }
    CScene* pScene = nullptr;
};

// The single-scattering kernel's block costs in the last iteration: the next one gives each
// core the same part of the image, with the volume samples it needs still in its caches.
CpuLaunchProfile gSingleScatteringProfile;

// Rounds up so that a partly filled block at the edge is still launched: 100 pixels in blocks of
// 16 give 6.25, hence 7 blocks.
unsigned int Blocks(const int Pixels, const float BlockSize)
{
    return unsigned(ceilf(float(Pixels) / BlockSize));
}

// Runs a kernel that needs only the view, waits for it and then reports an error under the given
// label.
void Launch(const dim3& Grid, const dim3& Block, void (*pKernel)(const dim3&, const dim3&, CCudaView*),
            const char* pLabel)
{
    CpuLaunchBands(Grid, Block, [&](const dim3& b, const dim3& d) { pKernel(b, d, &gCudaView); });
    cudaThreadSynchronize();
    HandleCudaKernelError(cudaGetLastError(), pLabel);
}
} // namespace

float TransferFunctionTableValue(const CTransferFunction& Tf, int Entry, int Channel)
{
    const float x = float(Entry) / float(TransferFunctionTableSize);
    const int n = Tf.GetNoNodes();
    for (int j = 0; j + 1 < n; ++j) {
        // The half-open test also skips two nodes at the same position, so the division below
        // never has a zero width.
        if (Tf.Position[j] <= x && x < Tf.Position[j + 1]) {
            const float t = (x - Tf.Position[j]) / (Tf.Position[j + 1] - Tf.Position[j]);
            return (1.0f - t) * Tf.Color[j][Channel] + t * Tf.Color[j + 1][Channel];
        }
    }
    return 0.0f;
}

// The empty-space map is built from the same voxels and takes the texture's data pointer, so the
// upload has to come first.
void UploadDensityVolume(short* pDensityBuffer, const CResolution3D& Resolution)
{
    UploadVolume(pDensityBuffer, Resolution, gpDensityArray, gTexDensity);
    gEmptySpaceMap.Build(pDensityBuffer, Resolution.GetResX(), Resolution.GetResY(), Resolution.GetResZ(),
                         gTexDensity.Data);
}

void UploadGradientMagnitudes(short* pGradientMagnitudeBuffer, const CResolution3D& Resolution)
{
    UploadVolume(pGradientMagnitudeBuffer, Resolution, gpGradientMagnitudeArray, gTexGradientMagnitude);
}

// The empty-space map is not touched here: Render classifies it from this table in each iteration
// that has pixels.
void UploadOpacityTable(const CTransferFunction& Tf)
{
    UploadScalarTable(Tf, gpOpacityArray, gTexOpacity);
}

void UploadRoughnessTable(const CTransferFunction& Tf)
{
    UploadScalarTable(Tf, gpRoughnessArray, gTexRoughness);
}

void UploadDiffuseTable(const CTransferFunction& Tf)
{
    UploadColorTable(Tf, gpDiffuseArray, gTexDiffuse);
}

void UploadSpecularTable(const CTransferFunction& Tf)
{
    UploadColorTable(Tf, gpSpecularArray, gTexSpecular);
}

void UploadEmissionTable(const CTransferFunction& Tf)
{
    UploadColorTable(Tf, gpEmissionArray, gTexEmission);
}

// Resizes the view before binding, because a resize may replace the buffer that the texture points
// to. Call it again after a change of film size.
void BindRunningEstimateTexture(const CResolution2D& Resolution)
{
    gCudaView.Resize(Resolution);
    const auto& buffer = gCudaView.RunningEstimateRgbaLdr;
    if (!buffer.Data) {
        // A film without pixels has nothing to bind.
        cudaUnbindTexture(gTexRunningEstimateRgba);
        return;
    }
    size_t offset = 0;
    HandleCudaError(cudaBindTexture2D(&offset, gTexRunningEstimateRgba, buffer.Data,
                                      cudaCreateChannelDesc<CColorRgbaLdr>(), size_t(gCudaView.Resolution.GetResX()),
                                      size_t(gCudaView.Resolution.GetResY()), buffer.Pitch));
}

// Copies the scene's values into the constant bank that the kernels read. Many go in together with
// their reciprocal, so a value changed elsewhere must have its partner changed too.
void UploadConstants(const CScene* pScene)
{
    const CScene& s = *pScene;
    CConstantBank& c = gConstantBank;
    const Vec3f minP = s.BoundingBox.GetMinP(), maxP = s.BoundingBox.GetMaxP();
    ToSymbol(c.gAaBbMin, minP);
    ToSymbol(c.gAaBbMax, maxP);
    ToSymbol(c.gInvAaBbMin, Vec3f(1.0f / minP.x, 1.0f / minP.y, 1.0f / minP.z));
    ToSymbol(c.gInvAaBbMax, Vec3f(1.0f / maxP.x, 1.0f / maxP.y, 1.0f / maxP.z));
    ToSymbol(c.gIntensityMin, s.IntensityRange.GetMin());
    ToSymbol(c.gIntensityMax, s.IntensityRange.GetMax());
    ToSymbol(c.gIntensityRange, s.IntensityRange.GetRange());
    ToSymbol(c.gIntensityInvRange, 1.0f / s.IntensityRange.GetRange());
    // The scene gives step sizes as multiples of the gradient delta: a delta of 0.01 and a step of
    // 3 make 0.03.
    ToSymbol(c.gStepSize, s.GradientDelta * s.StepSizePrimaryRay);
    ToSymbol(c.gStepSizeShadow, s.GradientDelta * s.StepSizeSecondaryRay);
    ToSymbol(c.gDensityScale, s.DensityScale);
    ToSymbol(c.gGradientDelta, s.GradientDelta);
    ToSymbol(c.gInvGradientDelta, 1.0f / s.GradientDelta);
    ToSymbol(c.gGradientDeltaX, Vec3f(s.GradientDelta, 0.0f, 0.0f));
    ToSymbol(c.gGradientDeltaY, Vec3f(0.0f, s.GradientDelta, 0.0f));
    ToSymbol(c.gGradientDeltaZ, Vec3f(0.0f, 0.0f, s.GradientDelta));
    const CResolution2D& film = s.Camera.Film.Resolution;
    // Clamped before the conversion, as -1 would become 4294967295 when unsigned.
    ToSymbol(c.gFilmWidth, unsigned(std::max(0, film.GetResX())));
    ToSymbol(c.gFilmHeight, unsigned(std::max(0, film.GetResY())));
    ToSymbol(c.gFilmNoPixels, unsigned(std::max(0, film.GetResX())) * unsigned(std::max(0, film.GetResY())));
    ToSymbol(c.gFilterWidth, 1u);
    const float weights[10] = { 0.1141146f, 0.08176668f, 0.030080281f, 0.01f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    HandleCudaError(cudaMemcpyToSymbol(c.gFilterWeights, weights, sizeof(weights)));
    const float exposure = s.Camera.Film.Exposure;
    ToSymbol(c.gExposure, exposure);
    // Only the reciprocal is limited: an exposure of 0 gives 10000 here, while gExposure keeps the
    // 0.
    ToSymbol(c.gInvExposure, 1.0f / (exposure > MinExposure ? exposure : MinExposure));
    ToSymbol(c.gGamma, s.Camera.Film.Gamma);
    ToSymbol(c.gInvGamma, 1.0f / s.Camera.Film.Gamma);
    const unsigned char enabled = s.DenoiseParams.Enabled ? 1 : 0;
    HandleCudaError(cudaMemcpyToSymbol(c.gDenoiseEnabled, &enabled, 1));
    ToSymbol(c.gDenoiseWindowRadius, s.DenoiseParams.WindowRadius);
    ToSymbol(c.gDenoiseInvWindowArea, s.DenoiseParams.InvWindowArea);
    ToSymbol(c.gDenoiseNoise, s.DenoiseParams.Noise);
    ToSymbol(c.gDenoiseWeightThreshold, s.DenoiseParams.WeightThreshold);
    ToSymbol(c.gDenoiseLerpThreshold, s.DenoiseParams.LerpThreshold);
    ToSymbol(c.gDenoiseLerpC, s.DenoiseParams.LerpC);
    ToSymbol(c.gNoIterations, float(s.NoIterations));
    // Before the first iteration the count is 0 and its reciprocal is taken as 1, which avoids a
    // division by zero.
    ToSymbol(c.gInvNoIterations, 1.0f / float(std::max(1, s.NoIterations)));
}

// Runs one iteration and adds one duration to each of the four timings, except for a film without
// pixels, which returns before any timing. It reads the constant bank and gCudaView as they stand,
// so UploadConstants and the sizing of the view must already match this scene.
void Render(CScene& Scene, CTiming& RenderImage, CTiming& BlurImage, CTiming& PostProcessImage, CTiming& DenoiseImage)
{
    const int W = Scene.Camera.Film.Resolution.GetResX();
    const int H = Scene.Camera.Film.Resolution.GetResY();

    CDeviceScene deviceScene(Scene);

    // Focus type 0 finds the focal distance from the volume: a grid of one block with one element
    // runs the intersection kernel once.
    if (Scene.Camera.Focus.Type == 0) {
        void* p = nullptr;
        HandleCudaError(cudaMalloc(&p, sizeof(float)));
        float* pFocus = static_cast<float*>(p);
        // A centre ray that misses the volume leaves the value as it was: start from the
        // current focal distance rather than from whatever the block held.
        HandleCudaError(cudaMemcpy(pFocus, &Scene.Camera.Focus.FocalDistance, sizeof(float), cudaMemcpyHostToDevice));
        const CScene* pDeviceScene = deviceScene.pScene;
        CpuLaunch(dim3(1, 1, 1), dim3(1, 1, 1),
                  [&](const dim3& b, const dim3& d) { KrnlNearestIntersection(b, d, pDeviceScene, pFocus); });
        HandleCudaError(cudaGetLastError());
        cudaThreadSynchronize();
        float focalDistance = Scene.Camera.Focus.FocalDistance;
        HandleCudaError(cudaMemcpy(&focalDistance, pFocus, sizeof(float), cudaMemcpyDeviceToHost));
        HandleCudaError(cudaFree(pFocus));
        // Written to the caller's scene, so the distance outlasts this call and is the starting
        // value of the next one.
        Scene.Camera.Focus.FocalDistance = focalDistance;
    }
    // The device copy was made before the focal distance was known; without this the kernels would
    // render with the old one.
    deviceScene.Update(Scene);

    // On this device the view record is read where it lives; the kernels get gCudaView.
    if (W <= 0 || H <= 0)
        return;

    // The opacity table may have changed since the last iteration, so the map is classified again
    // before any ray uses it.
    gEmptySpaceMap.Classify(gTexOpacity, gConstantBank);

    // A film of 200 by 100 gives 13 by 13 blocks, which cover 208 by 104 pixels, so the last
    // blocks reach past the image.
    const dim3 block16(16, 8, 1), grid16(Blocks(W, 16.0f), Blocks(H, 8.0f), 1);
    const dim3 block8(8, 8, 1), grid8(Blocks(W, 8.0f), Blocks(H, 8.0f), 1);

    CCudaTimer timer1;
    const CScene* pDeviceScene = deviceScene.pScene;
    // Runs after the timer has started, so its time counts as rendering. It takes the updated
    // device scene, with the new focal distance.
    gPixelStarts.Prepare(*pDeviceScene, gConstantBank);
    CpuLaunch(grid16, block16,
              [&](const dim3& b, const dim3& d) { KrnlSingleScattering(b, d, pDeviceScene, &gCudaView); },
              &gSingleScatteringProfile);
    // The work must have ended before its error and its time are read.
    cudaThreadSynchronize();
    HandleCudaKernelError(cudaGetLastError(), "Single Scattering");
    RenderImage.AddDuration(timer1.ElapsedTime());

    // Blur, estimate and tone map run as one pass over the image (the same bytes as the
    // kernels one after the other, without writing the intermediate images); its time
    // counts as the blur's. The noise reduction needs the tone-mapped neighbours of every
    // pixel and runs after it, unless it would only copy (the pass has copied then).
    CCudaTimer timer2;
    // Each core blurs the rows it has just rendered.
    CpuLaunchRows(grid16, block16, [&](const dim3& b, const dim3& d) { KrnlBlurEstimateToneMap(b, d, &gCudaView); },
                  gSingleScatteringProfile);
    cudaThreadSynchronize();
    HandleCudaKernelError(cudaGetLastError(), "Blur Estimate H");
    BlurImage.AddDuration(timer2.ElapsedTime());
    // No separate pass is left to measure, but the timing still gets one entry per iteration.
    PostProcessImage.AddDuration(0.0f);

    CCudaTimer timer4;
    if (DenoiseFilters())
        Launch(grid8, block8, KrnlDenoise, "Noise Reduction");
    // Added even when the filter is skipped, so the mean falls towards zero while noise reduction
    // is off.
    DenoiseImage.AddDuration(timer4.ElapsedTime());
}

// Clears the frame estimate and both 8-bit images. The seed buffers are left alone, so the random
// sequences go on from where they were.
void ResetFrameEstimates()
{
    const auto clear = [](void* p, size_t bytes) {
        if (p && bytes > 0)
            HandleCudaError(cudaMemset(p, 0, bytes));
    };
    clear(gCudaView.FrameEstimateXyza.Data, gCudaView.FrameEstimateXyza.GetSize());
    clear(gCudaView.RunningEstimateRgbaLdr.Data, gCudaView.RunningEstimateRgbaLdr.GetSize());
    clear(gCudaView.DisplayEstimateRgbLdr.Data, gCudaView.DisplayEstimateRgbLdr.GetSize());
}

// Gives the view's own buffer, not a copy: the pointer is null without a film and must not be kept
// across a resize or FreeCudaView.
CColorRgbLdr* GetDisplayEstimate()
{
    return gCudaView.DisplayEstimateRgbLdr.Data;
}

// The number of bytes that each target of CopyDisplayEstimate must have room for; 0 when there is
// no image.
size_t DisplayEstimateBytes()
{
    const auto& display = gCudaView.DisplayEstimateRgbLdr;
    return display.Data ? size_t(std::max(0, display.GetWidth())) * size_t(std::max(0, display.GetHeight())) *
                              sizeof(CColorRgbLdr)
                        : 0;
}

// Copies the image to one or two targets in a single pass; either pointer may be null. Without an
// image the targets stay unchanged.
void CopyDisplayEstimate(unsigned char* pFirst, unsigned char* pSecond)
{
    const auto& display = gCudaView.DisplayEstimateRgbLdr;
    const int w = display.GetWidth(), h = display.GetHeight();
    if (!display.Data || w <= 0 || h <= 0)
        return;
    // Rows of 8 pixels, each copied by the core that rendered it.
    const size_t rowBytes = size_t(w) * sizeof(CColorRgbLdr);
    const unsigned char* pSource = reinterpret_cast<const unsigned char*>(display.Data);
    // The 8 rows match the block height of the scattering launch, whose profile is used here.
    CpuLaunchRows(dim3(1, Blocks(h, 8.0f)), dim3(1, 8), [&](const dim3& b, const dim3&) {
        // The last band may be shorter: with 100 rows, band 12 starts at row 96 and copies 4.
        // Bands do not overlap, so they can be copied in parallel.
        const size_t first = size_t(b.y) * 8, rows = std::min<size_t>(8, size_t(h) - first);
        for (unsigned char* pTarget : { pFirst, pSecond })
            if (pTarget)
                std::memcpy(pTarget + first * rowBytes, pSource + first * rowBytes, rows * rowBytes);
    }, gSingleScatteringProfile);
}

// The empty-space map and the pixel starts are cleared along with the volume, before its array
// goes.
void ReleaseDensityVolume()
{
    gEmptySpaceMap.Clear();
    gPixelStarts.Clear();
    ReleaseArray(gpDensityArray, gTexDensity);
}

// The pointer is null afterwards, so the next upload allocates the table again.
void ReleaseOpacityTable()
{
    ReleaseArray(gpOpacityArray, gTexOpacity);
}

void ReleaseDiffuseTable()
{
    ReleaseArray(gpDiffuseArray, gTexDiffuse);
}

void ReleaseSpecularTable()
{
    ReleaseArray(gpSpecularArray, gTexSpecular);
}

void ReleaseRoughnessTable()
{
    ReleaseArray(gpRoughnessArray, gTexRoughness);
}

void ReleaseEmissionTable()
{
    ReleaseArray(gpEmissionArray, gTexEmission);
}

void FreeCudaView()
{
    // The texture points into a buffer of the view, so it is unbound before that buffer is freed.
    cudaUnbindTexture(gTexRunningEstimateRgba);
    gCudaView.Free();
}

// Drops every array pointer, binding and view buffer without freeing any device memory, unlike the
// release functions. Later uploads then allocate anew instead of writing to or freeing the old
// arrays. The device memory has to be reclaimed by other means.
void ForgetDeviceArrays()
{
    gpDensityArray = gpGradientMagnitudeArray = nullptr;
    gpOpacityArray = gpDiffuseArray = gpSpecularArray = gpRoughnessArray = gpEmissionArray = nullptr;
    for (CpuTexture* t : { &gTexDensity, &gTexGradientMagnitude, &gTexExtinction, &gTexOpacity, &gTexRoughness,
                           &gTexDiffuse, &gTexSpecular, &gTexEmission, &gTexRunningEstimateRgba })
        cudaUnbindTexture(*t);
    gEmptySpaceMap.Clear();
    gPixelStarts.Clear();
    gCudaView.Forget();
}
