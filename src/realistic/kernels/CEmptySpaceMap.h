// Empty-space skipping for the ray marches. The volume is cut into bricks of 8 voxels a
// side; for each brick the map keeps the smallest and largest voxel value that any linearly
// filtered sample inside it can blend (the brick plus one voxel on its upper sides). Before
// a frame, Classify marks a brick empty when every opacity-table entry that those values
// can reach is exactly 0. A sample in an empty brick then has opacity 0 exactly, so a march
// may step through the brick without sampling and accumulates the same optical depth at
// the same positions: the image does not change, only the time it takes.
#pragma once

#include "CConstantBank.h"
#include "CpuTexture.h"
#include "Vec3f.h"

#include <cmath>
#include <vector>

class CEmptySpaceMap
{
public:
    static constexpr int BrickSize = 8;

    // Measures the bricks of a volume (x fastest, then y, then z). Data identifies the
    // device memory the density texture will be bound to.
    void Build(const short* pVoxels, int Width, int Height, int Depth, const void* Data);
    // Marks the empty bricks for the current opacity table and intensity mapping.
    void Classify(const CpuTexture& Opacity, const CConstantBank& Constants);
    void Clear();

    // True when the map describes the volume bound to the texture and has been classified.
    bool Usable(const CpuTexture& Density) const
    {
        return Classified && Density.Data == Identity && Density.Width == Width && Density.Height == Height &&
               Density.Depth == Depth && Density.normalized && Density.filterMode == cudaFilterModeLinear;
    }

    // Per-ray helper: the brick of a scene point and the ray distance at which the ray
    // leaves that brick (slightly early, so every skipped sample lies well inside it).
    class CRayWalker
    {
    public:
        CRayWalker(const CEmptySpaceMap& Map, const CConstantBank& c, const Vec3f& O, const Vec3f& D) : M(Map)
        {
            const float s[3] = { c.gInvAaBbMax.x * float(Map.Width), c.gInvAaBbMax.y * float(Map.Height),
                                 c.gInvAaBbMax.z * float(Map.Depth) };
            for (int i = 0; i < 3; ++i) {
                Scale[i] = s[i];
                A[i] = O[i] * s[i] - 0.5f;
                B[i] = D[i] * s[i];
            }
        }

        // Whether the sample at scene point p lies in an empty brick. ExitT receives the
        // distance up to which later samples stay in the same brick (for an empty brick
        // slightly early, so every skipped sample lies well inside it).
        bool Empty(const Vec3f& p, float& ExitT) const
        {
            int b[3];
            for (int i = 0; i < 3; ++i) {
                const float xb = p[i] * Scale[i] - 0.5f;
                if (!(xb == xb)) {
                    ExitT = -3.4028235e38f;
                    return false;
                }
                const float f = floorf(xb * (1.0f / float(BrickSize)));
                b[i] = f < 0.0f ? 0 : (f >= float(M.Bricks[i]) ? M.Bricks[i] - 1 : int(f));
            }
            const bool empty =
                M.EmptyBrick[size_t(b[0]) + size_t(M.Bricks[0]) * (size_t(b[1]) + size_t(M.Bricks[1]) * size_t(b[2]))] != 0;
            // Inside an empty brick the exit comes early; a full brick is sampled anyway, so
            // the next look-up may come late.
            const float margin = empty ? Margin : -Margin;
            float exitT = 3.4028235e38f;
            for (int i = 0; i < 3; ++i) {
                if (B[i] > 0.0f && b[i] < M.Bricks[i] - 1) {
                    const float bound = float((b[i] + 1) * BrickSize);
                    exitT = fminf(exitT, (bound - A[i] - margin) / B[i]);
                } else if (B[i] < 0.0f && b[i] > 0) {
                    const float bound = float(b[i] * BrickSize);
                    exitT = fminf(exitT, (bound - A[i] + margin) / B[i]);
                }
            }
            ExitT = exitT;
            return empty;
        }

    private:
        // Distance in voxels kept from a brick's boundary.
        static constexpr float Margin = 0.01f;
        const CEmptySpaceMap& M;
        float Scale[3], A[3], B[3];
    };

    int Width = 0, Height = 0, Depth = 0;
    int Bricks[3] = { 0, 0, 0 };
    std::vector<short> MinValue, MaxValue;
    std::vector<unsigned char> EmptyBrick;
    const void* Identity = nullptr;
    bool Classified = false;
};

extern CEmptySpaceMap gEmptySpaceMap;
