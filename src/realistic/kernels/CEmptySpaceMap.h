// Empty-space skipping for the ray marches. The volume is cut into cells of 2 voxels a
// side; each cell knows the smallest and largest of the voxels (3 a side) that a linear
// fetch whose lower corner lies in the cell blends. Before a frame, Classify marks a cell
// empty when the opacity is exactly 0 for every value between them: a sample whose fetch
// corner lies in an empty cell has opacity 0 exactly and adds nothing to a march's optical
// depth, so a march may pass it without reading the volume. The image does not change,
// only the time it takes.
//
// For every cell the map keeps its distance to the nearest cell that is not empty, counted
// in cells along the farthest axis (a cell that is not empty has distance 0; an empty one
// next to it, sides or corners, 1). Every cell within distance - 1 of a cell is empty, so
// one look-up lets a march pass the whole cube of those cells. The distances are stored in
// blocks of 4 x 4 x 4 cells (one cache line), so that a ray in any direction finds the
// next few cells in the line it has just read.
//
// Long stretches of air are passed block by block: for every block, and for each of the 8
// octants a direction can point into, the map keeps how many blocks on from it, that way
// along all three axes, stay free of material. A ray asks with its own octant, so the
// material it leaves behind does not hold it back.
//
// A march asks with the very voxel indices its fetch works out (the floor of the texel
// position less one half, before clamping); corners beyond the volume belong to the cells
// at its faces, as the fetch clamps them to the faces' voxels.
#pragma once

#include "CConstantBank.h"
#include "CpuTexture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CEmptySpaceMap
{
public:
    static constexpr int CellSize = 2;
    // Distances are kept up to this many cells.
    static constexpr int MaxDistance = 255;

    // Measures the cells of a volume (x fastest, then y, then z). Data identifies the
    // device memory the density texture will be bound to.
    void Build(const short* pVoxels, int Width, int Height, int Depth, const void* Data);
    // Marks the empty cells for the current opacity table and intensity mapping and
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

    // The cell along an axis of a fetch whose lower corner on that axis is Corner.
    int CellOf(const int Corner, const int Axis) const
    {
        const int k = Corner < 0 ? 0 : Corner / CellSize;
        return k >= Cells[Axis] ? Cells[Axis] - 1 : k;
    }

    // Distance of cell (X, Y, Z) (each inside the cell grid).
    int DistanceOfCell(const int X, const int Y, const int Z) const
    {
        const size_t block =
            (size_t(Z >> 2) * size_t(Blocks[1]) + size_t(Y >> 2)) * size_t(Blocks[0]) + size_t(X >> 2);
        return Distance[block * 64 + size_t(((Z & 3) << 4) | ((Y & 3) << 2) | (X & 3))];
    }

    // The octant of a direction: bit 0 set where it goes towards lower x, bit 1 lower y,
    // bit 2 lower z (an axis along which it keeps its position counts as going up).
    static int OctantOf(const bool DownX, const bool DownY, const bool DownZ)
    {
        return (DownX ? 1 : 0) | (DownY ? 2 : 0) | (DownZ ? 4 : 0);
    }

    // Distance of block (X, Y, Z) (each inside the block grid) looking into an octant: d
    // such that the blocks from it to d - 1 blocks on along each axis, in the octant's
    // direction, are empty (0 for a block that is not).
    int OctantDistanceOfBlock(const int Octant, const int X, const int Y, const int Z) const
    {
        return OctantBlockDistance[size_t(Octant) * BlockCount() +
                                   (size_t(Z) * size_t(Blocks[1]) + size_t(Y)) * size_t(Blocks[0]) + size_t(X)];
    }

    size_t BlockCount() const { return size_t(Blocks[0]) * size_t(Blocks[1]) * size_t(Blocks[2]); }

    // Distance of the cell of a fetch whose lower corner is (X, Y, Z); 0 when the fetch may
    // see material. Only for a classified map (Usable).
    int DistanceAt(const int X, const int Y, const int Z) const
    {
        return DistanceOfCell(CellOf(X, 0), CellOf(Y, 1), CellOf(Z, 2));
    }

    // Whether a fetch whose lower corner is (X, Y, Z) blends only voxels whose opacity is
    // exactly 0.
    bool CellEmpty(const int X, const int Y, const int Z) const { return DistanceAt(X, Y, Z) > 0; }

    int Width = 0, Height = 0, Depth = 0;
    int Cells[3] = { 0, 0, 0 };
    // The cell grid in blocks of 4 cells a side.
    int Blocks[3] = { 0, 0, 0 };
    // Smallest and largest value of each cell (x fastest, then y, then z).
    std::vector<short> CellMinValue, CellMaxValue;
    // Distance of each cell to the nearest cell that is not empty (0 for those), by blocks
    // (x fastest, then y, then z), and within a block by cells (the same order).
    std::vector<unsigned char> Distance;
    // For the blocks of 4 x 4 x 4 cells (x fastest, then y, then z), the distance in blocks
    // to the nearest block with a cell that is not empty, looking into each of the 8
    // octants in turn (as OctantDistanceOfBlock gives them). A ray goes one way along each
    // axis, so material behind it (the surface a shadow ray leaves) does not shorten the
    // stretches ahead of it. Each octant's table is small and stays in a near cache, where
    // long marches find the wide empty stretches.
    std::vector<unsigned char> OctantBlockDistance;
    const void* Identity = nullptr;
    bool Classified = false;
    // Changes whenever what the map says may have changed (a new volume or table).
    unsigned Generation = 0;
    // Whether the classified opacity table has no negative entry (nor one that is not a
    // number): every sample then adds a non-negative amount to a march's optical depth.
    bool NonNegativeTable = false;

private:
    void MeasureCells(const short* pVoxels);
    void MeasureDistances(std::vector<unsigned char>& Linear) const;
    void MeasureOctantDistances();

    std::vector<unsigned char> LinearDistance;
    // What the last classification was made for.
    std::vector<float> ClassifiedTable;
    float ClassifiedMin = 0.0f, ClassifiedInvRange = 0.0f;
};

extern CEmptySpaceMap gEmptySpaceMap;
