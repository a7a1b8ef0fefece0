// Settings of the edge-aware noise-reduction kernel.
#pragma once

class CDenoiseParams
{
public:
    // The default area matches the default radius: (2 * 6 + 1) squared is 169.
    CDenoiseParams()
        : Enabled(true), Noise(0.05f), LerpC(0.01f), WindowRadius(6.0f), WindowArea(169.0f),
          InvWindowArea(1.0f / 169.0f), WeightThreshold(0.1f), LerpThreshold(0.0f) {}
    CDenoiseParams(const CDenoiseParams& Other) = default;
    CDenoiseParams& operator=(const CDenoiseParams& Other) = default;

    // Keeps the area and its inverse in step with the radius, which a direct write to WindowRadius
    // would not do. A radius of 3 gives 49 and 1/49.
    void SetWindowRadius(const float& Radius)
    {
        WindowRadius = Radius;
        WindowArea = (2.0f * Radius + 1.0f) * (2.0f * Radius + 1.0f);
        InvWindowArea = 1.0f / WindowArea;
    }

    bool Enabled;
    float Noise;
    float LerpC;
    float WindowRadius;
    float WindowArea;
    float InvWindowArea;
    float WeightThreshold;
    float LerpThreshold;
};
