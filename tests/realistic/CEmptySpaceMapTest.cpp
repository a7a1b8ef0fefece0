#include "CEmptySpaceMap.h"
#include "CpuDeviceRuntime.h"
#include "RayMarching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
// Bone comes in cubes of 8 voxels a side.
const int B = 8;

// A volume of whole bricks, air (-1000) except in a few bricks of bone (4000), and an
// opacity table that is 0 below normalised intensity 0.3 and 1 above.
struct BrickVolume
{
    BrickVolume(int Bx, int By, int Bz, const std::vector<int>& Bone) : Nx(Bx * B), Ny(By * B), Nz(Bz * B)
    {
        Voxels.assign(size_t(Nx) * Ny * Nz, -1000);
        for (size_t i = 0; i < Bone.size(); i += 3)
            for (int z = 0; z < B; ++z)
                for (int y = 0; y < B; ++y)
                    for (int x = 0; x < B; ++x)
                        Voxels[size_t(Bone[i] * B + x) + size_t(Nx) * (size_t(Bone[i + 1] * B + y) +
                                                                        size_t(Ny) * size_t(Bone[i + 2] * B + z))] = 4000;
        Table.assign(128, 0.0f);
        for (int i = 0; i < 128; ++i)
            Table[size_t(i)] = i >= 38 ? 1.0f : 0.0f;
        Opacity.normalized = 1;
        Opacity.filterMode = cudaFilterModeLinear;
        Opacity.Data = reinterpret_cast<const unsigned char*>(Table.data());
        Opacity.Width = 128;
        Constants.gIntensityMin = -1500;
        Constants.gIntensityInvRange = 1.0f / 9000.0f;
    }

    int Nx, Ny, Nz;
    std::vector<short> Voxels;
    std::vector<float> Table;
    CpuTexture Opacity{ 1, cudaCreateChannelDesc<float>(), cudaReadModeElementType };
    CConstantBank Constants;
};

// Distance of every cell to the nearest one that is not empty, by brute force, from the
// cells' own emptiness (a cell is empty when the fetches of its corners see no material).
std::vector<int> BruteDistances(const CEmptySpaceMap& m, const std::vector<bool>& Empty)
{
    const int nx = m.Cells[0], ny = m.Cells[1], nz = m.Cells[2];
    std::vector<int> d(size_t(nx) * ny * nz, CEmptySpaceMap::MaxDistance);
    std::vector<int> full;
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                if (!Empty[size_t(x) + size_t(nx) * (size_t(y) + size_t(ny) * z)])
                    full.insert(full.end(), { x, y, z });
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                for (size_t i = 0; i < full.size(); i += 3) {
                    const int r = std::max(std::abs(x - full[i]), std::max(std::abs(y - full[i + 1]), std::abs(z - full[i + 2])));
                    int& v = d[size_t(x) + size_t(nx) * (size_t(y) + size_t(ny) * z)];
                    v = std::min(v, r);
                }
    return d;
}

// For every block of 4 x 4 x 4 cells (x fastest, then y, then z) and every octant, by brute
// force: the distance in blocks to the nearest block holding a cell that is not empty among
// the blocks that lie that way along all three axes (itself included).
std::vector<std::vector<int>> BruteOctantBlockDistances(const CEmptySpaceMap& m, const std::vector<bool>& Empty)
{
    const int* n = m.Blocks;
    std::vector<bool> emptyBlock(size_t(n[0]) * n[1] * n[2], true);
    for (int z = 0; z < m.Cells[2]; ++z)
        for (int y = 0; y < m.Cells[1]; ++y)
            for (int x = 0; x < m.Cells[0]; ++x)
                if (!Empty[size_t(x) + size_t(m.Cells[0]) * (size_t(y) + size_t(m.Cells[1]) * z)])
                    emptyBlock[size_t(x / 4) + size_t(n[0]) * (size_t(y / 4) + size_t(n[1]) * (z / 4))] = false;
    std::vector<std::vector<int>> d(8, std::vector<int>(emptyBlock.size(), CEmptySpaceMap::MaxDistance));
    for (int octant = 0; octant < 8; ++octant) {
        // Offsets along an axis the octant goes down on count the other way.
        const int s[3] = { octant & 1 ? -1 : 1, octant & 2 ? -1 : 1, octant & 4 ? -1 : 1 };
        for (int z = 0; z < n[2]; ++z)
            for (int y = 0; y < n[1]; ++y)
                for (int x = 0; x < n[0]; ++x)
                    for (int Z = 0; Z < n[2]; ++Z)
                        for (int Y = 0; Y < n[1]; ++Y)
                            for (int X = 0; X < n[0]; ++X) {
                                const int dx = (X - x) * s[0], dy = (Y - y) * s[1], dz = (Z - z) * s[2];
                                if (dx < 0 || dy < 0 || dz < 0 ||
                                    emptyBlock[size_t(X) + size_t(n[0]) * (size_t(Y) + size_t(n[1]) * Z)])
                                    continue;
                                int& v = d[size_t(octant)][size_t(x) + size_t(n[0]) * (size_t(y) + size_t(n[1]) * z)];
                                v = std::min(v, std::max(dx, std::max(dy, dz)));
                            }
    }
    return d;
}

// The map's distances over a grid of Size cells or blocks (x fastest, then y, then z).
template <class F> std::vector<int> GridDistances(const int* Size, F&& DistanceOf)
{
    std::vector<int> d;
    for (int z = 0; z < Size[2]; ++z)
        for (int y = 0; y < Size[1]; ++y)
            for (int x = 0; x < Size[0]; ++x)
                d.push_back(DistanceOf(x, y, z));
    return d;
}

std::vector<std::vector<int>> OctantBlockDistances(const CEmptySpaceMap& m)
{
    std::vector<std::vector<int>> d;
    for (int octant = 0; octant < 8; ++octant)
        d.push_back(GridDistances(m.Blocks, [&](int x, int y, int z) { return m.OctantDistanceOfBlock(octant, x, y, z); }));
    return d;
}

std::vector<int> Distances(const CEmptySpaceMap& m)
{
    return GridDistances(m.Cells, [&](int x, int y, int z) { return m.DistanceOfCell(x, y, z); });
}

// How many of the voxels a fetch with lower corner (x, y, z) blends (clamped at the edges)
// are bone.
int BoneVoxels(const BrickVolume& v, int x, int y, int z)
{
    const auto clamp = [](int i, int n) { return std::max(0, std::min(n - 1, i)); };
    int bone = 0;
    for (int k = 0; k < 8; ++k)
        bone += v.Voxels[size_t(clamp(x + (k & 1), v.Nx)) +
                         size_t(v.Nx) * (size_t(clamp(y + (k >> 1 & 1), v.Ny)) + size_t(v.Ny) * size_t(clamp(z + (k >> 2), v.Nz)))] ==
                4000;
    return bone;
}

bool SeesBone(const BrickVolume& v, int x, int y, int z)
{
    return BoneVoxels(v, x, y, z) > 0;
}

// The emptiness of every cell: none of the fetches whose corner it holds sees bone (or,
// with Mixed, blends bone and air: only values between the two have opacity).
std::vector<bool> CellEmptiness(const CEmptySpaceMap& m, const BrickVolume& v, bool Mixed = false)
{
    std::vector<bool> empty(size_t(m.Cells[0]) * m.Cells[1] * m.Cells[2], true);
    for (int z = -1; z <= v.Nz; ++z)
        for (int y = -1; y <= v.Ny; ++y)
            for (int x = -1; x <= v.Nx; ++x)
                if (Mixed ? BoneVoxels(v, x, y, z) % 8 != 0 : SeesBone(v, x, y, z))
                    empty[size_t(m.CellOf(x, 0)) + size_t(m.Cells[0]) * (size_t(m.CellOf(y, 1)) + size_t(m.Cells[1]) * m.CellOf(z, 2))] =
                        false;
    return empty;
}
} // namespace

TEST(CEmptySpaceMapTest, DistancesCountCellsToTheNearestFullOne)
{
    // Bone in two bricks of a 3 x 2 x 2 brick grid (12 x 8 x 8 cells), one at a corner,
    // one inside, and a single voxel at an odd position.
    BrickVolume v(3, 2, 2, { 0, 0, 0, 2, 1, 1 });
    v.Voxels[size_t(13) + size_t(v.Nx) * (size_t(3) + size_t(v.Ny) * 9)] = 4000;
    CEmptySpaceMap map;
    map.Build(v.Voxels.data(), v.Nx, v.Ny, v.Nz, v.Voxels.data());
    map.Classify(v.Opacity, v.Constants);
    ASSERT_TRUE(map.Classified);
    ASSERT_EQ(map.Cells[0], 12);
    const std::vector<bool> empty = CellEmptiness(map, v);
    const std::vector<int> expected = BruteDistances(map, empty);
    const std::vector<int> measured = Distances(map);
    ASSERT_EQ(measured.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(measured[i], expected[i]) << i;
    EXPECT_EQ(map.DistanceAt(0, 0, 0), 0);
    EXPECT_GE(*std::max_element(map.Distance.begin(), map.Distance.end()), 3);
    EXPECT_EQ(BruteOctantBlockDistances(map, empty), OctantBlockDistances(map));

    // A new table is classified again; the same table again changes nothing.
    std::fill(v.Table.begin(), v.Table.end(), 0.0f);
    map.Classify(v.Opacity, v.Constants);
    EXPECT_TRUE(std::all_of(map.Distance.begin(), map.Distance.end(),
                            [](unsigned char d) { return d == CEmptySpaceMap::MaxDistance; }));
    v.Table[40] = 0.5f; // an intensity between air and bone: all bone is clear now
    map.Classify(v.Opacity, v.Constants);
    EXPECT_GT(map.DistanceAt(0, 0, 0), 0);
    EXPECT_EQ(map.DistanceAt(6, 0, 0), 0);
    EXPECT_EQ(BruteDistances(map, CellEmptiness(map, v, true)), Distances(map));
    EXPECT_EQ(BruteOctantBlockDistances(map, CellEmptiness(map, v, true)), OctantBlockDistances(map));
}

TEST(CEmptySpaceMapTest, StretchesNeverPassASampleThatSeesMaterial)
{
    // Rays in many directions (and from far away, as shadow rays from the sky) through a
    // grid with scattered bone: every sample a march passes lies in an empty cell. The
    // second volume drops the last three slices, so that its last cells and blocks are
    // partial and bone touches its face.
    BrickVolume v(10, 9, 8, { 2, 2, 2, 7, 6, 1, 4, 7, 6, 9, 0, 7 });
    v.Voxels[size_t(41) + size_t(v.Nx) * (size_t(33) + size_t(v.Ny) * 20)] = 4000;
    unsigned state = 7;
    const auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    // Samples passed forwards and backwards, and those passed through cubes of blocks.
    long long passed[2] = { 0, 0 }, throughBlocks = 0;
    for (const int depth : { 64, 61 }) {
        CEmptySpaceMap map;
        v.Nz = depth;
        map.Build(v.Voxels.data(), v.Nx, v.Ny, v.Nz, v.Voxels.data());
        map.Classify(v.Opacity, v.Constants);
        CConstantBank c = v.Constants;
        // A box of 1 x 0.9 x 0.8 scene units: one voxel is 1 / 80.
        c.gInvAaBbMax = Vec3f(1.0f, 1.0f / 0.9f, 1.0f / 0.8f);
        CpuTexture texture{ 3, cudaCreateChannelDesc<short>(), cudaReadModeNormalizedFloat };
        texture.normalized = 1;
        texture.filterMode = cudaFilterModeLinear;
        texture.Data = reinterpret_cast<const unsigned char*>(v.Voxels.data());
        texture.Width = v.Nx;
        texture.Height = v.Ny;
        texture.Depth = v.Nz;
        texture.RowPitch = size_t(v.Nx) * sizeof(short);
        texture.SlicePitch = texture.RowPitch * size_t(v.Ny);
        const RayMarching::CVolumeFetch fetch(texture, c.gInvAaBbMax);
        ASSERT_EQ(BruteOctantBlockDistances(map, CellEmptiness(map, v)), OctantBlockDistances(map));
        for (int ray = 0; ray < 600; ++ray) {
            Vec3f D(uniform() - 0.5f, uniform() - 0.5f, 0.3f + uniform());
            D.Normalize();
            const bool far = ray % 3 == 0;
            const float back = far ? 900.0f + 300.0f * uniform() : 0.3f;
            const Vec3f O = Vec3f(uniform() * 1.2f - 0.1f, uniform() * 1.1f - 0.1f, 0.4f) - D * back;
            const float step = (0.3f + uniform() * 3.0f) / 80.0f;
            const float t0 = back - 0.6f + step * uniform(), end = back + 1.5f;
            int last = 0;
            while (RayMarching::SampleT(t0, last + 1, step) <= end)
                ++last;
            // Forwards from the first sample, then backwards from the last one with the stretch
            // of the reversed direction; through cubes of blocks and cells (Skip), and of cells
            // alone (Reach).
            for (int pass = 0; pass < 4; ++pass) {
                const bool forwards = pass % 2 == 0, blocks = pass < 2;
                const Vec3f way = forwards ? D : -D;
                const RayMarching::CEmptyStretch stretch(map, c, O, way, end, step);
                const int octant = CEmptySpaceMap::OctantOf(way.x < 0.0f, way.y < 0.0f, way.z < 0.0f);
                const int dir = forwards ? 1 : -1;
                for (int k = forwards ? 0 : last; k >= 0 && k <= last;) {
                    RayMarching::CVolumeFetch::CCell cell;
                    ASSERT_TRUE(fetch.Locate(O + D * RayMarching::SampleT(t0, k, step), cell));
                    const int distance = map.DistanceAt(cell.Corner[0], cell.Corner[1], cell.Corner[2]);
                    const int reach = blocks ? stretch.Skip(cell) : (distance > 0 ? stretch.Reach(cell, distance) : 0);
                    ASSERT_EQ(reach == 0, distance == 0) << ray;
                    if (reach == 0) {
                        k += dir;
                        continue;
                    }
                    const int beyond = k + dir * std::min(reach, last + 2);
                    for (int j = k; j != beyond && j >= 0 && j <= last; j += dir) {
                        RayMarching::CVolumeFetch::CCell inside;
                        ASSERT_TRUE(fetch.Locate(O + D * RayMarching::SampleT(t0, j, step), inside));
                        ASSERT_FALSE(SeesBone(v, inside.Corner[0], inside.Corner[1], inside.Corner[2]))
                            << ray << " pass " << pass << " sample " << j << " passed from " << k;
                        ++passed[forwards ? 0 : 1];
                        if (blocks && j != k) {
                            const int bx = map.CellOf(cell.Corner[0], 0) / 4, by = map.CellOf(cell.Corner[1], 1) / 4,
                                      bz = map.CellOf(cell.Corner[2], 2) / 4;
                            throughBlocks += map.OctantDistanceOfBlock(octant, bx, by, bz) > 0 ? 1 : 0;
                        }
                    }
                    if (reach >= RayMarching::MaxSamples)
                        break;
                    k = beyond;
                }
            }
        }
    }
    EXPECT_GT(passed[0], 20000);
    EXPECT_GT(passed[1], 20000);
    EXPECT_GT(throughBlocks, 10000);
}

TEST(CEmptySpaceMapTest, CellsAnswerForSingleSamples)
{
    // Single bone voxels in air (one at the volume's edge): a fetch counts as empty exactly
    // when none of the voxels it blends (clamped at the edges) is bone, up to the cells'
    // conservative size.
    BrickVolume v(3, 2, 2, {});
    const auto at = [&](int x, int y, int z) -> short& {
        return v.Voxels[size_t(x) + size_t(v.Nx) * (size_t(y) + size_t(v.Ny) * size_t(z))];
    };
    at(5, 6, 7) = 4000;
    at(v.Nx - 1, 3, 0) = 4000;
    CEmptySpaceMap map;
    map.Build(v.Voxels.data(), v.Nx, v.Ny, v.Nz, v.Voxels.data());
    map.Classify(v.Opacity, v.Constants);
    ASSERT_TRUE(map.Classified);
    int empty = 0, full = 0;
    for (int z = -2; z <= v.Nz + 1; ++z)
        for (int y = -2; y <= v.Ny + 1; ++y)
            for (int x = -2; x <= v.Nx + 1; ++x) {
                const bool bone = SeesBone(v, x, y, z);
                const bool cellEmpty = map.CellEmpty(x, y, z);
                if (bone)
                    ASSERT_FALSE(cellEmpty) << x << " " << y << " " << z;
                (cellEmpty ? empty : full) += 1;
            }
    // Only the neighbourhood of the two voxels is full: at most 4 corners a side each.
    EXPECT_LE(full, 2 * 4 * 4 * 4);
    EXPECT_GT(empty, 0);

    // A table without zeros leaves no cell empty; all zeros leaves every cell empty.
    std::fill(v.Table.begin(), v.Table.end(), 0.25f);
    map.Classify(v.Opacity, v.Constants);
    EXPECT_FALSE(map.CellEmpty(20, 10, 10));
    std::fill(v.Table.begin(), v.Table.end(), 0.0f);
    map.Classify(v.Opacity, v.Constants);
    EXPECT_TRUE(map.CellEmpty(5, 6, 7));
}
