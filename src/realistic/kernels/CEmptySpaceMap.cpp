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
    Cells[0] = Cells[1] = Cells[2] = 0;
    CellMinValue.clear();
    CellMaxValue.clear();
    EmptyCell.clear();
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
    MeasureCells(pVoxels);
    Identity = Data;
}

void CEmptySpaceMap::MeasureCells(const short* pVoxels)
{
    // Cell k of an axis of n voxels holds the lower corners 2k and 2k + 1, so its fetches
    // blend voxels 2k to 2k + 2 (clamped to the volume); the last cell also holds every
    // corner beyond it (which clamps to the last voxel), the first every corner below 0.
    const int dims[3] = { Width, Height, Depth };
    for (int i = 0; i < 3; ++i)
        Cells[i] = dims[i] >= 3 ? (dims[i] - 2) / CellSize + 1 : 1;
    const auto span = [](int k, int n, int& first, int& last) {
        first = k * CellSize;
        last = std::min(n - 1, k * CellSize + CellSize);
    };
    // Smallest and largest value over each cell's span, one axis at a time.
    const int W = Width, H = Height, D = Depth, cx = Cells[0], cy = Cells[1], cz = Cells[2];
    std::vector<short> lo1(size_t(cx) * H * D), hi1(lo1.size());
    for (size_t row = 0; row < size_t(H) * D; ++row) {
        const short* v = pVoxels + row * size_t(W);
        for (int k = 0; k < cx; ++k) {
            int first, last;
            span(k, W, first, last);
            short lo = v[first], hi = v[first];
            for (int x = first + 1; x <= last; ++x) {
                lo = std::min(lo, v[x]);
                hi = std::max(hi, v[x]);
            }
            lo1[row * size_t(cx) + size_t(k)] = lo;
            hi1[row * size_t(cx) + size_t(k)] = hi;
        }
    }
    std::vector<short> lo2(size_t(cx) * cy * D), hi2(lo2.size());
    for (int z = 0; z < D; ++z)
        for (int k = 0; k < cy; ++k) {
            int first, last;
            span(k, H, first, last);
            short* lo = &lo2[(size_t(z) * cy + size_t(k)) * size_t(cx)];
            short* hi = &hi2[(size_t(z) * cy + size_t(k)) * size_t(cx)];
            for (int x = 0; x < cx; ++x) {
                lo[x] = lo1[(size_t(z) * H + size_t(first)) * size_t(cx) + size_t(x)];
                hi[x] = hi1[(size_t(z) * H + size_t(first)) * size_t(cx) + size_t(x)];
            }
            for (int y = first + 1; y <= last; ++y)
                for (int x = 0; x < cx; ++x) {
                    lo[x] = std::min(lo[x], lo1[(size_t(z) * H + size_t(y)) * size_t(cx) + size_t(x)]);
                    hi[x] = std::max(hi[x], hi1[(size_t(z) * H + size_t(y)) * size_t(cx) + size_t(x)]);
                }
        }
    const size_t plane = size_t(cx) * cy;
    CellMinValue.assign(plane * cz, 0);
    CellMaxValue.assign(plane * cz, 0);
    for (int k = 0; k < cz; ++k) {
        int first, last;
        span(k, D, first, last);
        short* lo = &CellMinValue[size_t(k) * plane];
        short* hi = &CellMaxValue[size_t(k) * plane];
        std::copy(lo2.begin() + ptrdiff_t(size_t(first) * plane), lo2.begin() + ptrdiff_t(size_t(first + 1) * plane), lo);
        std::copy(hi2.begin() + ptrdiff_t(size_t(first) * plane), hi2.begin() + ptrdiff_t(size_t(first + 1) * plane), hi);
        for (int z = first + 1; z <= last; ++z)
            for (size_t i = 0; i < plane; ++i) {
                lo[i] = std::min(lo[i], lo2[size_t(z) * plane + i]);
                hi[i] = std::max(hi[i], hi2[size_t(z) * plane + i]);
            }
    }
    EmptyCell.assign((plane * cz + 63) / 64, 0);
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
    // For every stored value, the first and last table entry that the linear filter (or a
    // point fetch) may touch for intensities around it: values between two voxels' reach
    // the entries between theirs. The margin covers rounding in the kernels' arithmetic.
    const float margin = 1.0e-3f;
    std::vector<int> firstEntry(65536), lastEntry(65536);
    for (int v = -32768; v <= 32767; ++v) {
        const float i = (float(v) - c.gIntensityMin) * scale;
        const float x0 = (i - margin) * float(n) - 0.5f, x1 = (i + margin) * float(n) - 0.5f;
        firstEntry[size_t(v + 32768)] = std::max(0, std::min(n - 1, int(floorf(std::max(-1.0f, std::min(x0, float(n)))))));
        lastEntry[size_t(v + 32768)] =
            std::max(0, std::min(n - 1, int(floorf(std::max(-1.0f, std::min(x1, float(n))))) + 1));
    }
    // A negative scale reverses the order of the intensities.
    const auto empty = [&](short Lo, short Hi) {
        const int a = firstEntry[size_t(Lo + 32768)], b = lastEntry[size_t(Hi + 32768)];
        const int a2 = firstEntry[size_t(Hi + 32768)], b2 = lastEntry[size_t(Lo + 32768)];
        const int e0 = std::min(a, a2), e1 = std::max(b, b2);
        return nonZero[size_t(e1) + 1] - nonZero[size_t(e0)] == 0;
    };
    for (size_t b = 0; b < MinValue.size(); ++b)
        EmptyBrick[b] = empty(MinValue[b], MaxValue[b]) ? 1 : 0;
    std::fill(EmptyCell.begin(), EmptyCell.end(), 0);
    for (size_t i = 0; i < CellMinValue.size(); ++i)
        if (empty(CellMinValue[i], CellMaxValue[i]))
            EmptyCell[i >> 6] |= std::uint64_t(1) << (i & 63);
    MeasureDistances();
    ClassifiedTable.assign(table, table + n);
    ClassifiedMin = c.gIntensityMin;
    ClassifiedInvRange = scale;
    NonNegativeTable = std::all_of(table, table + n, [](float v) { return v >= 0.0f; });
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
