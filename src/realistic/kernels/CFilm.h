// The camera's film: resolution, the screen window on the plane at distance 1 along the
// viewing direction, the size of one pixel in that window, and the tone-map settings.
#pragma once

#include "CResolution2D.h"

#include <cmath>

class CFilm
{
public:
    CFilm()
        : ScreenXMin(0.0f), ScreenXMax(0.0f), ScreenYMin(0.0f), ScreenYMax(0.0f), PixelWidth(0.0f),
          PixelHeight(0.0f), Exposure(10.0f), Gamma(2.2f) {}
    CFilm(const CFilm& Other) = default;
    CFilm& operator=(const CFilm& Other) = default;

    int GetWidth() const { return Resolution.GetResX(); }
    int GetHeight() const { return Resolution.GetResY(); }

    // Recomputes the screen window for a field of view in degrees: the vertical one for a
    // film wider than tall, the horizontal one for a taller film.
    void Update(const float& FieldOfView, float& /*Unused*/)
    {
        const float h = tanf(FieldOfView / 57.29578f * 0.5f);
        const float a = Resolution.GetAspectRatio();
        if (a > 1.0f) {
            ScreenXMin = -h;
            ScreenXMax = h;
            ScreenYMin = -h * a;
            ScreenYMax = h * a;
        } else {
            ScreenXMin = -h / a;
            ScreenXMax = h / a;
            ScreenYMin = -h;
            ScreenYMax = h;
        }
        PixelWidth = (ScreenXMax - ScreenXMin) / float(Resolution.GetResX());
        PixelHeight = (ScreenYMax - ScreenYMin) / float(Resolution.GetResY());
        Resolution.Update();
    }

    CResolution2D Resolution;
    float ScreenXMin;
    float ScreenXMax;
    float ScreenYMin;
    float ScreenYMax;
    float PixelWidth;
    float PixelHeight;
    float Exposure;
    float Gamma;
};
