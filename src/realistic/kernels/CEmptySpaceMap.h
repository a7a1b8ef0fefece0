// Empty-space skipping for the ray marches. The volume is cut into bricks of 8 voxels a
// side; for each brick the map keeps the smallest and largest voxel value that any linearly
// filtered sample inside it can blend (the brick plus one voxel on its upper sides). Before
// a frame, Classify marks a brick empty when every opacity-table entry that those values
// can reach is exactly 0. A sample in an empty brick then has opacity 0 exactly, so a march
// may step through the brick without sampling and accumulates the same optical depth at
// the same positions: the image does not change, only the time it takes.
//
// For every brick the map also keeps its distance to the nearest brick that is not empty,
// counted in bricks along the farthest axis (a brick that is not empty has distance 0; one
// next to it, sides or corners, 1). Every brick within distance - 1 of an empty brick is
// empty too, so one look-up lets a march pass the whole cube of those bricks.
//
// A second, finer level answers for single samples inside bricks that are not empty: the
// volume is also cut into cells of 2 voxels a side, each knowing the smallest and largest
// of the voxels (3 a side) that a linear fetch whose lower corner lies in the cell blends.
// Classify keeps one bit per cell, set when the opacity is exactly 0 for every value
// between them. A march asks with the very voxel indices its fetch works out, so a sample
// in an empty cell is known to add nothing without reading the volume.
#pragma once

#include "CConstantBank.h"
#include "CpuTexture.h"
#include "Vec3f.h"

#include <cstdint>
#include <vector>

class CEmptySpaceMap
{
public:
    static constexpr int BrickSize = 8;
    static constexpr int CellSize = 2;
    // Distances are kept up to this many bricks.
    static constexpr int MaxDistance = 255;

    // Measures the bricks of a volume (x fastest, then y, then z). Data identifies the
    // device memory the density texture will be bound to.
    void Build(const short* pVoxels, int Width, int Height, int Depth, const void* Data);
    // Marks the empty bricks for the current opacity table and intensity mapping and
    // measures their distances. Nothing is recomputed while the table and the mapping stay
    // as they were at the last call.
    void Classify(const CpuTexture& Opacity, const CConstantBank& Constants);
    void Clear();

    // True when the map describes the volume bound to the texture and has been classified.
    bool Usable(const CpuTexture& Density) const
    {
        return Classified && Density.Data == Identity && Density.Width == Width && Density.Height == Height &&
               Density.Depth == Depth && Density.normalized && Density.filterMode == cudaFilterModeLinear;
    }

    // Per-ray helper: the brick of a scene point and the ray distance up to which later
    // samples stay inside bricks of the same kind.
    class CRayWalker
    {
    public:
        CRayWalker(const CEmptySpaceMap& Map, const CConstantBank& c, const Vec3f& O, const Vec3f& D) : M(Map)
        {
            const float s[3] = { c.gInvAaBbMax.x * float(Map.Width), c.gInvAaBbMax.y * float(Map.Height),
                                 c.gInvAaBbMax.z * float(Map.Depth) };
            for (int i = 0; i < 3; ++i) {
                Scale[i] = s[i];
                const float a = O[i] * s[i] - 0.5f, b = D[i] * s[i];
                Dir[i] = b > 0.0f ? 1 : (b < 0.0f ? -1 : 0);
                InvB[i] = Dir[i] != 0 ? 1.0f / b : 0.0f;
                // Exits of an empty region come slightly early (every skipped sample lies
                // well inside it), exits of a full brick slightly late (the next look-up may
                // come a sample late: that sample is taken anyway).
                AEmpty[i] = a + (Dir[i] > 0 ? Margin : -Margin);
                AFull[i] = a - (Dir[i] > 0 ? Margin : -Margin);
                Last[i] = Map.Bricks[i] - 1;
            }
            Stride[0] = 1;
            Stride[1] = Map.Bricks[0];
            Stride[2] = Map.Bricks[0] * Map.Bricks[1];
        }

        // Whether the sample at scene point p lies in an empty brick. ExitT receives the
        // distance up to which later samples stay in empty bricks (for an empty brick: the
        // cube of bricks its distance vouches for) or in the same full brick.
        bool Empty(const Vec3f& p, float& ExitT) const
        {
            int b[3];
            for (int i = 0; i < 3; ++i) {
                const float xb = p[i] * Scale[i] - 0.5f;
                if (!(xb > -1.0e9f && xb < 1.0e9f)) {
                    // Not a number, or far outside: no skipping here.
                    ExitT = -3.4028235e38f;
                    return false;
                }
                const float f = FloorOf(xb * (1.0f / float(BrickSize)));
                b[i] = f < 0.0f ? 0 : (f >= float(Last[i]) ? Last[i] : int(f));
            }
            const int d = M.Distance[size_t(b[0]) + size_t(Stride[1]) * size_t(b[1]) + size_t(Stride[2]) * size_t(b[2])];
            const bool empty = d > 0;
            // The cube of bricks [b - r, b + r] (r = d - 1; for a full brick the brick itself).
            const int r = empty ? d - 1 : 0;
            const float* a = empty ? AEmpty : AFull;
            float exitT = 3.4028235e38f;
            for (int i = 0; i < 3; ++i) {
                float t = 3.4028235e38f;
                if (Dir[i] > 0) {
                    if (b[i] + r < Last[i])
                        t = (float((b[i] + r + 1) * BrickSize) - a[i]) * InvB[i];
                } else if (Dir[i] < 0) {
                    if (b[i] - r > 0)
                        t = (float((b[i] - r) * BrickSize) - a[i]) * InvB[i];
                }
                exitT = t < exitT ? t : exitT;
            }
            ExitT = exitT;
            return empty;
        }

    private:
        // floorf for values well inside the int range.
        static float FloorOf(const float x)
        {
            const float f = float(int(x));
            return f > x ? f - 1.0f : f;
        }

        // Distance in voxels kept from a region's boundary.
        static constexpr float Margin = 0.01f;
        const CEmptySpaceMap& M;
        float Scale[3], InvB[3], AEmpty[3], AFull[3];
        int Dir[3], Last[3], Stride[3];
    };

    // Whether a linear fetch whose lower corner voxel is (X, Y, Z) (the floor of the
    // texel position less one half, before clamping) blends only voxels whose opacity is
    // exactly 0. Only for a classified map (Usable).
    bool CellEmpty(const int X, const int Y, const int Z) const
    {
        const int c[3] = { X, Y, Z };
        size_t i = 0;
        for (int a = 2; a >= 0; --a) {
            int k = c[a] < 0 ? 0 : c[a] / CellSize;
            k = k >= Cells[a] ? Cells[a] - 1 : k;
            i = i * size_t(Cells[a]) + size_t(k);
        }
        return (EmptyCell[i >> 6] >> (i & 63)) & 1u;
    }

    int Width = 0, Height = 0, Depth = 0;
    int Bricks[3] = { 0, 0, 0 };
    int Cells[3] = { 0, 0, 0 };
    std::vector<short> CellMinValue, CellMaxValue;
    // One bit per cell (x fastest, then y, then z), set for an empty cell.
    std::vector<std::uint64_t> EmptyCell;
    std::vector<short> MinValue, MaxValue;
    std::vector<unsigned char> EmptyBrick;
    // Distance of each brick to the nearest brick that is not empty (0 for those).
    std::vector<unsigned char> Distance;
    const void* Identity = nullptr;
    bool Classified = false;
    // Whether the classified opacity table has no negative entry (nor one that is not a
    // number): every sample then adds a non-negative amount to a march's optical depth.
    bool NonNegativeTable = false;

private:
    void MeasureDistances();
    void MeasureCells(const short* pVoxels);

    // What the last classification was made for.
    std::vector<float> ClassifiedTable;
    float ClassifiedMin = 0.0f, ClassifiedInvRange = 0.0f;
};

extern CEmptySpaceMap gEmptySpaceMap;
