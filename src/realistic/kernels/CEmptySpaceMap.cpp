#include "CEmptySpaceMap.h"

#include <algorithm>
#include <cmath>

CEmptySpaceMap gEmptySpaceMap;

void CEmptySpaceMap::Clear()
{
    Width = Height = Depth = 0;
    Bricks[0] = Bricks[1] = Bricks[2] = 0;
    MinValue.clear();
    MaxValue.clear();
    EmptyBrick.clear();
    Distance.clear();
    Identity = nullptr;
    Classified = false;
    ClassifiedTable.clear();
}

void CEmptySpaceMap::Build(const short* pVoxels, int W, int H, int D, const void* Data)
{
    Clear();
    if (!pVoxels || W <= 0 || H <= 0 || D <= 0)
        return;
    Width = W;
    Height = H;
    Depth = D;
    const int dims[3] = { W, H, D };
    for (int i = 0; i < 3; ++i)
        Bricks[i] = (dims[i] - 1) / BrickSize + 1;
    const size_t n = size_t(Bricks[0]) * Bricks[1] * Bricks[2];
    MinValue.assign(n, 32767);
    MaxValue.assign(n, -32768);
    EmptyBrick.assign(n, 0);
    Distance.assign(n, 0);

    // Brick b spans voxels [b * 8 - 1, b * 8 + 9] on each axis: the voxels that linear
    // filtering blends for samples inside it, plus one voxel either side so that rounding in
    // the sample's position can never reach a voxel the brick does not know.
    auto bricksOf = [](int v, int count, int& first, int& last) {
        first = count;
        last = -1;
        for (int b = v / BrickSize - 1; b <= v / BrickSize + 1; ++b)
            if (b >= 0 && b < count && b * BrickSize - 1 <= v && v <= b * BrickSize + BrickSize + 1) {
                first = std::min(first, b);
                last = std::max(last, b);
            }
    };
    for (int z = 0; z < D; ++z) {
        int bz0, bz1;
        bricksOf(z, Bricks[2], bz0, bz1);
        for (int y = 0; y < H; ++y) {
            int by0, by1;
            bricksOf(y, Bricks[1], by0, by1);
            const short* row = pVoxels + (size_t(z) * H + y) * W;
            for (int bx = 0; bx < Bricks[0]; ++bx) {
                const int x0 = std::max(0, bx * BrickSize - 1), x1 = std::min(W - 1, bx * BrickSize + BrickSize + 1);
                short lo = row[x0], hi = row[x0];
                for (int x = x0 + 1; x <= x1; ++x) {
                    lo = std::min(lo, row[x]);
                    hi = std::max(hi, row[x]);
                }
                for (int bz = bz0; bz <= bz1; ++bz)
                    for (int by = by0; by <= by1; ++by) {
                        const size_t i = size_t(bx) + size_t(Bricks[0]) * (size_t(by) + size_t(Bricks[1]) * bz);
                        MinValue[i] = std::min(MinValue[i], lo);
                        MaxValue[i] = std::max(MaxValue[i], hi);
                    }
            }
        }
    }
    Identity = Data;
}

void CEmptySpaceMap::Classify(const CpuTexture& Opacity, const CConstantBank& c)
{
    if (MinValue.empty() || !Opacity.Data || Opacity.Width <= 0 || !Opacity.normalized) {
        Classified = false;
        ClassifiedTable.clear();
        return;
    }
    const float* table = reinterpret_cast<const float*>(Opacity.Data);
    const int n = Opacity.Width;
    const float scale = c.gIntensityInvRange;
    if (!std::isfinite(scale) || !std::isfinite(c.gIntensityMin)) {
        Classified = false;
        ClassifiedTable.clear();
        return;
    }
    // The render loop uploads the same table frame after frame: classify only on a change.
    if (Classified && c.gIntensityMin == ClassifiedMin && scale == ClassifiedInvRange &&
        ClassifiedTable.size() == size_t(n) && std::equal(table, table + n, ClassifiedTable.begin()))
        return;
    Classified = false;
    // Prefix counts of the non-zero entries answer "is any entry in [i, j] non-zero" at once.
    std::vector<int> nonZero(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        nonZero[size_t(i) + 1] = nonZero[size_t(i)] + (table[i] != 0.0f ? 1 : 0);
    const float margin = 1.0e-3f;
    for (size_t b = 0; b < MinValue.size(); ++b) {
        float i0 = (float(MinValue[b]) - c.gIntensityMin) * scale;
        float i1 = (float(MaxValue[b]) - c.gIntensityMin) * scale;
        if (i0 > i1)
            std::swap(i0, i1);
        // Table entries the linear filter (or a point fetch) may touch for I in [i0, i1].
        const float x0 = (i0 - margin) * float(n) - 0.5f, x1 = (i1 + margin) * float(n) - 0.5f;
        const int e0 = std::max(0, std::min(n - 1, int(floorf(std::max(-1.0f, std::min(x0, float(n)))))));
        const int e1 = std::max(0, std::min(n - 1, int(floorf(std::max(-1.0f, std::min(x1, float(n))))) + 1));
        EmptyBrick[b] = (nonZero[size_t(e1) + 1] - nonZero[size_t(e0)]) == 0 ? 1 : 0;
    }
    MeasureDistances();
    ClassifiedTable.assign(table, table + n);
    ClassifiedMin = c.gIntensityMin;
    ClassifiedInvRange = scale;
    Classified = true;
}

void CEmptySpaceMap::MeasureDistances()
{
    // Chebyshev distance transform over the brick grid, one axis at a time: the distance
    // along x to the nearest full brick of the row, then for y the smallest
    // max(|y - y'|, distance of (x, y')), then the same for z. Distances stop at MaxDistance.
    const int nx = Bricks[0], ny = Bricks[1], nz = Bricks[2];
    const size_t n = size_t(nx) * ny * nz;
    std::vector<int> d(n), e(n);
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y) {
            int* row = &d[(size_t(z) * ny + y) * nx];
            const unsigned char* empty = &EmptyBrick[(size_t(z) * ny + y) * nx];
            int run = MaxDistance;
            for (int x = 0; x < nx; ++x) {
                run = empty[x] ? std::min(run + 1, MaxDistance) : 0;
                row[x] = run;
            }
            run = MaxDistance;
            for (int x = nx - 1; x >= 0; --x) {
                run = empty[x] ? std::min(run + 1, MaxDistance) : 0;
                row[x] = std::min(row[x], run);
            }
        }
    // One pass along an axis with the given count and element stride, from In to Out.
    const auto pass = [&](const std::vector<int>& In, std::vector<int>& Out, int Count, size_t Stride) {
        for (size_t base = 0; base < n; ++base) {
            // The pass runs over every line along the axis once: start at the line's first element.
            if ((base / Stride) % size_t(Count) != 0)
                continue;
            for (int i = 0; i < Count; ++i) {
                int best = In[base + size_t(i) * Stride];
                for (int r = 1; r < best && (i - r >= 0 || i + r < Count); ++r) {
                    if (i - r >= 0)
                        best = std::min(best, std::max(r, In[base + size_t(i - r) * Stride]));
                    if (i + r < Count)
                        best = std::min(best, std::max(r, In[base + size_t(i + r) * Stride]));
                }
                Out[base + size_t(i) * Stride] = best;
            }
        }
    };
    pass(d, e, ny, size_t(nx));
    pass(e, d, nz, size_t(nx) * ny);
    for (size_t i = 0; i < n; ++i)
        Distance[i] = (unsigned char)std::min(d[i], MaxDistance);
}
