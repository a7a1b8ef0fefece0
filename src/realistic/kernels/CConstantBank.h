// The device constant bank: values derived from the scene copy before every frame and
// read by all kernels (box, intensity mapping, step sizes, film size, tone map, noise
// reduction, iteration count). The host fills it field by field with cudaMemcpyToSymbol.
#pragma once

#include "Vec3f.h"

#include <cstring>

class CConstantBank
{
public:
    CConstantBank()
    {
        YWeight[0] = 0.212671f;
        YWeight[1] = 0.715160f;
        YWeight[2] = 0.072169f;
        for (float& w : gFilterWeights)
            w = 0.0f;
    }

    // True when the host switched noise reduction on (it writes a boolean into the first
    // byte of the field, so the bits are tested rather than the float's value).
    bool DenoiseEnabled() const
    {
        unsigned int bits = 0;
        std::memcpy(&bits, &gDenoiseEnabled, sizeof(bits));
        return bits != 0;
    }

    float YWeight[3];
    Vec3f gAaBbMin;
    Vec3f gAaBbMax;
    Vec3f gInvAaBbMin;
    Vec3f gInvAaBbMax;
    float gIntensityMin = 0.0f;
    float gIntensityMax = 0.0f;
    float gIntensityRange = 0.0f;
    float gIntensityInvRange = 0.0f;
    float gStepSize = 0.0f;
    float gStepSizeShadow = 0.0f;
    float gDensityScale = 0.0f;
    float gGradientDelta = 0.0f;
    float gInvGradientDelta = 0.0f;
    Vec3f gGradientDeltaX;
    Vec3f gGradientDeltaY;
    Vec3f gGradientDeltaZ;
    unsigned int gFilmWidth = 0;
    unsigned int gFilmHeight = 0;
    unsigned int gFilmNoPixels = 0;
    unsigned int gFilterWidth = 0;
    float gFilterWeights[10];
    float gExposure = 0.0f;
    float gInvExposure = 0.0f;
    float gGamma = 0.0f;
    float gInvGamma = 0.0f;
    float gDenoiseEnabled = 0.0f;
    float gDenoiseWindowRadius = 0.0f;
    float gDenoiseInvWindowArea = 0.0f;
    float gDenoiseNoise = 0.0f;
    float gDenoiseWeightThreshold = 0.0f;
    float gDenoiseLerpThreshold = 0.0f;
    float gDenoiseLerpC = 0.0f;
    float gNoIterations = 0.0f;
    float gInvNoIterations = 0.0f;
};

extern CConstantBank gConstantBank;
