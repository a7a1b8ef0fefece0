// The complete description of one path-traced image: camera, lights, volume geometry, the
// five transfer functions, tracer and noise-reduction settings and the iteration count.
// gScene is edited on the GUI thread under the scene mutex and copied by the render thread
// at the start of every iteration; the copy is what the kernels read.
#pragma once

#include "CBoundingBox.h"
#include "CCamera.h"
#include "CDenoiseParams.h"
#include "CFlags.h"
#include "CLighting.h"
#include "CRange.h"
#include "CResolution3D.h"
#include "CTransferFunctions.h"
#include "Vec3f.h"

// Bits of CScene::DirtyFlags.
enum EDirtyFlag
{
    CameraChanged = 0x0004,
    TracerSettingsChanged = 0x0100,
    FilmResized = 0x0400,
    LightingChanged = 0x2000,
    TransferFunctionChanged = 0x8000,
    // Any of these restarts the accumulation.
    RestartFlags = CameraChanged | TracerSettingsChanged | LightingChanged | TransferFunctionChanged
};

class CScene
{
public:
    CScene()
        : DensityScale(5000.0f), ShadingType(2), StepSizePrimaryRay(3.0f), StepSizeSecondaryRay(3.0f),
          GradientDelta(4.0f), GradientFactor(4.0f), MeanGradientMagnitude(1.0f), NoIterations(0) {}
    CScene(const CScene& Other) : CScene() { *this = Other; }
    CScene& operator=(const CScene& Other) = default;
    ~CScene() {}

    int GetNoIterations() const { return NoIterations; }
    void SetNoIterations(const int& No) { NoIterations = No; }

    CCamera Camera;
    CLighting Lighting;
    CResolution3D Resolution;
    CFlags DirtyFlags;
    Vec3f Spacing;
    CBoundingBox BoundingBox;
    CTransferFunctions TransferFunctions;
    CRange IntensityRange;
    CRange GradientMagnitudeRange;
    float DensityScale;
    CDenoiseParams DenoiseParams;
    int ShadingType;
    float StepSizePrimaryRay;
    float StepSizeSecondaryRay;
    float GradientDelta;
    float GradientFactor;
    float MeanGradientMagnitude;
    int NoIterations;
};

// The one scene of the process.
extern CScene gScene;
