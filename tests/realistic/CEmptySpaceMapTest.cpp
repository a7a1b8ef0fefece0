#include "CEmptySpaceMap.h"
#include "CpuDeviceRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
const int B = CEmptySpaceMap::BrickSize;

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

// Distance of every brick to the nearest full one, by brute force.
std::vector<int> BruteDistances(const CEmptySpaceMap& m)
{
    const int nx = m.Bricks[0], ny = m.Bricks[1], nz = m.Bricks[2];
    std::vector<int> d(size_t(nx) * ny * nz, CEmptySpaceMap::MaxDistance);
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                for (int cz = 0; cz < nz; ++cz)
                    for (int cy = 0; cy < ny; ++cy)
                        for (int cx = 0; cx < nx; ++cx)
                            if (!m.EmptyBrick[size_t(cx) + size_t(nx) * (size_t(cy) + size_t(ny) * cz)]) {
                                const int r = std::max(std::abs(x - cx), std::max(std::abs(y - cy), std::abs(z - cz)));
                                int& v = d[size_t(x) + size_t(nx) * (size_t(y) + size_t(ny) * z)];
                                v = std::min(v, r);
                            }
    return d;
}
} // namespace

TEST(CEmptySpaceMapTest, DistancesCountBricksToTheNearestFullOne)
{
    // Bone in two bricks of a 9 x 7 x 5 grid, one at a corner, one inside.
    BrickVolume v(9, 7, 5, { 0, 0, 0, 6, 3, 2 });
    CEmptySpaceMap map;
    map.Build(v.Voxels.data(), v.Nx, v.Ny, v.Nz, v.Voxels.data());
    map.Classify(v.Opacity, v.Constants);
    ASSERT_TRUE(map.Classified);
    // A bone brick and the bricks next to it (which blend its voxels) are full.
    EXPECT_EQ(map.EmptyBrick[0], 0);
    EXPECT_EQ(map.EmptyBrick[1], 0);
    EXPECT_EQ(map.EmptyBrick[3], 1);
    const std::vector<int> expected = BruteDistances(map);
    ASSERT_EQ(map.Distance.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(int(map.Distance[i]), expected[i]) << i;
    EXPECT_EQ(int(map.Distance[8 + 9 * 6]), 2); // corner (8, 6, 0): 2 bricks from the full (5..7, 2..4, 1..3)

    // A new table is classified again; the same table again changes nothing.
    std::fill(v.Table.begin(), v.Table.end(), 0.0f);
    map.Classify(v.Opacity, v.Constants);
    EXPECT_TRUE(std::all_of(map.EmptyBrick.begin(), map.EmptyBrick.end(), [](unsigned char e) { return e == 1; }));
    EXPECT_TRUE(std::all_of(map.Distance.begin(), map.Distance.end(),
                            [](unsigned char d) { return d == CEmptySpaceMap::MaxDistance; }));
    v.Table[40] = 0.5f; // an intensity between air and bone
    map.Classify(v.Opacity, v.Constants);
    EXPECT_EQ(map.EmptyBrick[0], 0);
    EXPECT_EQ(BruteDistances(map), std::vector<int>(map.Distance.begin(), map.Distance.end()));
}

TEST(CEmptySpaceMapTest, WalkerNeverSkipsASampleOfAFullBrick)
{
    // Rays in many directions through a grid with scattered bone: wherever the walker
    // reports an empty stretch, every point of it lies in an empty brick.
    BrickVolume v(10, 9, 8, { 2, 2, 2, 7, 6, 1, 4, 7, 6, 9, 0, 7 });
    CEmptySpaceMap map;
    map.Build(v.Voxels.data(), v.Nx, v.Ny, v.Nz, v.Voxels.data());
    map.Classify(v.Opacity, v.Constants);
    CConstantBank c = v.Constants;
    // A box of 1 x 0.9 x 0.8 scene units: one voxel is 1 / (10 B).
    c.gInvAaBbMax = Vec3f(1.0f, 1.0f / 0.9f, 1.0f / 0.8f);
    const float scale = float(v.Nx);
    const auto brickEmpty = [&](const Vec3f& p) {
        int b[3];
        for (int i = 0; i < 3; ++i)
            b[i] = std::max(0, std::min(map.Bricks[i] - 1, int(std::floor((p[i] * scale - 0.5f) / float(B)))));
        return map.EmptyBrick[size_t(b[0]) + size_t(map.Bricks[0]) * (size_t(b[1]) + size_t(map.Bricks[1]) * b[2])] != 0;
    };
    unsigned state = 7;
    const auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    int skipped = 0;
    for (int ray = 0; ray < 300; ++ray) {
        const Vec3f O(uniform() * 1.4f - 0.2f, uniform() * 1.3f - 0.2f, -0.3f);
        Vec3f D(uniform() - 0.5f, uniform() - 0.5f, 0.3f + uniform());
        D.Normalize();
        const CEmptySpaceMap::CRayWalker walker(map, c, O, D);
        float t = 0.0f;
        while (t < 3.0f) {
            float exitT;
            const Vec3f p = O + D * t;
            if (walker.Empty(p, exitT)) {
                // Just past an early exit (the sample still in the margin before the
                // boundary) the stretch may be empty: the sample itself is skipped.
                ASSERT_TRUE(brickEmpty(p)) << ray << " at " << t;
                for (float u = t; u < exitT && u < 3.0f; u += 0.002f) {
                    ASSERT_TRUE(brickEmpty(O + D * u)) << ray << " at " << u << " of [" << t << ", " << exitT << ")";
                    ++skipped;
                }
                t = std::max(t, exitT) + 0.001f;
            } else {
                t += 0.004f;
            }
        }
    }
    EXPECT_GT(skipped, 1000);
}

TEST(CEmptySpaceMapTest, CellsAnswerForSamplesInsideFullBricks)
{
    // Single bone voxels in a 3 x 2 x 2 brick grid of air (one at the volume's edge): their
    // bricks are full, but a fetch counts as empty exactly when none of the voxels it
    // blends (clamped at the edges) is bone, up to the cells' conservative size.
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
    EXPECT_EQ(map.EmptyBrick[0], 0);
    int empty = 0, full = 0;
    for (int z = -2; z <= v.Nz + 1; ++z)
        for (int y = -2; y <= v.Ny + 1; ++y)
            for (int x = -2; x <= v.Nx + 1; ++x) {
                bool bone = false;
                for (int k = 0; k < 8; ++k) {
                    const auto clamp = [](int i, int n) { return std::max(0, std::min(n - 1, i)); };
                    bone |= at(clamp(x + (k & 1), v.Nx), clamp(y + (k >> 1 & 1), v.Ny), clamp(z + (k >> 2), v.Nz)) == 4000;
                }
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
