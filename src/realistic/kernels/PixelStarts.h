// Cache of where the primary marches may start and end: for each square of 2 x 2 pixels,
// the distances before and after which every sample of the rays through it lies in empty
// cells (RayMarching::PixelSafeStart and PixelSafeEnd), and whether its rays miss the
// volume's box altogether (RayMarching::SquareMissesBox).
// It depends only on the camera, the film, the volume's box and the empty-space map, so it
// is worked out once per square after any of them changes and serves every later
// iteration: the marches then skip the air and clear tissue in front of the volume's
// material and behind it. The start is worked out at the square's first use, where it
// pays in the first frame of a new view already; the end only at its first use in a later
// frame, so that a drag, which starts a new view every frame, does not pay for it.
#pragma once

#include "CConstantBank.h"
#include "CScene.h"
#include "CpuDeviceRuntime.h"

#include <vector>

class CPixelStarts
{
public:
    // Host side, before each launch of the single-scattering kernel: sizes the cache to the
    // film and forgets every pixel's value when the camera, the film, the box or the
    // empty-space map changed since the last call.
    void Prepare(const CScene& Scene, const CConstantBank& Constants);

    static constexpr int Square = 2;
    // The launch number that marks a square's end as known.
    static constexpr unsigned EndKnown = 0xffffffffu;

    struct CStart
    {
        // Samples before this distance lie in empty cells (-3.4e38: nothing known).
        float EmptyUntil = -3.4028235e38f;
        // Samples after this distance lie in empty cells (3.4e38: nothing known).
        float EmptyFrom = 3.4028235e38f;
        // No ray through the square meets the volume's box.
        bool MissesBox = false;
    };

    // Kernel side: what is known for pixel (X, Y), worked out at the first use of its square
    // since Prepare last forgot it (the end at the first use in a later launch); nothing
    // outside the film or without a prepared cache. A launch's blocks must be whole squares
    // (BlockDim multiples of Square, else nothing is known), so one thread at a time works
    // on a square's entry.
    CStart At(const CScene& Scene, const CConstantBank& Constants, const int X, const int Y, const dim3& BlockDim)
    {
        if (!Enabled || X < 0 || Y < 0 || X >= Width || Y >= Height || BlockDim.x % Square != 0 ||
            BlockDim.y % Square != 0)
            return CStart();
        const int column = X / Square, row = Y / Square;
        const size_t i = size_t(row) * size_t(Columns) + size_t(column);
        if (Stamp[i] != Generation)
            Fill(Scene, Constants, column, row, i);
        else if (FilledIn[i] != EndKnown && FilledIn[i] != Launch)
            FillEnd(Scene, Constants, column, row, i);
        return Start[i];
    }

    void Clear();

private:
    void Fill(const CScene& Scene, const CConstantBank& Constants, int Column, int Row, size_t Index);
    void FillEnd(const CScene& Scene, const CConstantBank& Constants, int Column, int Row, size_t Index);

    int Width = 0, Height = 0, Columns = 0, Rows = 0;
    bool Enabled = false;
    unsigned Generation = 1;
    // Counts the launches (Prepare calls).
    unsigned Launch = 0;
    std::vector<CStart> Start;
    std::vector<unsigned> Stamp;
    // The launch that worked out a square's start, while its end is still to be worked out
    // (then a value no launch has: the end is known).
    std::vector<unsigned> FilledIn;
    std::vector<unsigned char> Key;
};

extern CPixelStarts gPixelStarts;
