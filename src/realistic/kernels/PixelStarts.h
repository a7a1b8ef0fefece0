// Per-pixel cache of where the primary marches may start: for each pixel, the distance
// before which every sample of its rays lies in empty cells (RayMarching::PixelSafeStart).
// It depends only on the camera, the film, the volume's box and the empty-space map, so it
// is worked out once per pixel after any of them changes and serves every later iteration:
// the marches then skip the air and clear tissue in front of the volume's material.
#pragma once

#include "CConstantBank.h"
#include "CScene.h"

#include <vector>

class CPixelStarts
{
public:
    // Host side, before each launch of the single-scattering kernel: sizes the cache to the
    // film and forgets every pixel's value when the camera, the film, the box or the
    // empty-space map changed since the last call.
    void Prepare(const CScene& Scene, const CConstantBank& Constants);

    // Kernel side: the value of pixel (X, Y), worked out at its first use since Prepare last
    // forgot it; -3.4e38 (nothing known) outside the film or without a prepared cache. Each
    // pixel is rendered by one thread at a time, so pixels never share an entry.
    float At(const CScene& Scene, const CConstantBank& Constants, int X, int Y);

    void Clear();

private:
    int Width = 0, Height = 0;
    bool Enabled = false;
    unsigned Generation = 1;
    std::vector<float> Start;
    std::vector<unsigned> Stamp;
    std::vector<unsigned char> Key;
};

extern CPixelStarts gPixelStarts;
