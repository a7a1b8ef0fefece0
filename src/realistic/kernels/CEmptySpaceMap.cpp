#include "CEmptySpaceMap.h"

#include <algorithm>
#include <cmath>

CEmptySpaceMap gEmptySpaceMap;

void CEmptySpaceMap::Clear()
{
    Width = Height = Depth = 0;
    Cells[0] = Cells[1] = Cells[2] = 0;
    Blocks[0] = Blocks[1] = Blocks[2] = 0;
    CellMinValue.clear();
    CellMaxValue.clear();
    Distance.clear();
    OctantBlockDistance.clear();
    LinearDistance.clear();
    Identity = nullptr;
    Classified = false;
    ClassifiedTable.clear();
    ++Generation;
}

void CEmptySpaceMap::Build(const short* pVoxels, int W, int H, int D, const void* Data)
{
    Clear();
    if (!pVoxels || W <= 0 || H <= 0 || D <= 0)
        return;
    Width = W;
    Height = H;
    Depth = D;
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
    for (int i = 0; i < 3; ++i)
        Blocks[i] = (Cells[i] + 3) / 4;
    Distance.assign(size_t(Blocks[0]) * size_t(Blocks[1]) * size_t(Blocks[2]) * 64, 0);
    OctantBlockDistance.assign(BlockCount() * 8, 0);
}

void CEmptySpaceMap::Classify(const CpuTexture& Opacity, const CConstantBank& c)
{
    if (CellMinValue.empty() || !Opacity.Data || Opacity.Width <= 0 || !Opacity.normalized) {
        Classified = false;
        ClassifiedTable.clear();
        ++Generation;
        return;
    }
    const float* table = reinterpret_cast<const float*>(Opacity.Data);
    const int n = Opacity.Width;
    const float scale = c.gIntensityInvRange;
    if (!std::isfinite(scale) || !std::isfinite(c.gIntensityMin)) {
        Classified = false;
        ClassifiedTable.clear();
        ++Generation;
        return;
    }
    // The render loop uploads the same table frame after frame: classify only on a change.
    if (Classified && c.gIntensityMin == ClassifiedMin && scale == ClassifiedInvRange &&
        ClassifiedTable.size() == size_t(n) && std::equal(table, table + n, ClassifiedTable.begin()))
        return;
    Classified = false;
    ++Generation;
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
    // Distances in plain order first (a buffer kept from one classification to the next).
    std::vector<unsigned char>& linear = LinearDistance;
    linear.resize(CellMinValue.size());
    for (size_t i = 0; i < CellMinValue.size(); ++i)
        linear[i] = empty(CellMinValue[i], CellMaxValue[i]) ? (unsigned char)MaxDistance : 0;
    MeasureDistances(linear);
    // Blocks whose cells are all empty (in the first octant's table), and their distances.
    std::fill(OctantBlockDistance.begin(), OctantBlockDistance.begin() + ptrdiff_t(BlockCount()),
              (unsigned char)MaxDistance);
    for (size_t i = 0, z = 0; z < size_t(Cells[2]); ++z)
        for (size_t y = 0; y < size_t(Cells[1]); ++y)
            for (size_t x = 0; x < size_t(Cells[0]); ++x, ++i)
                if (linear[i] == 0)
                    OctantBlockDistance[((z >> 2) * size_t(Blocks[1]) + (y >> 2)) * size_t(Blocks[0]) + (x >> 2)] = 0;
    MeasureOctantDistances();
    size_t i = 0;
    for (int z = 0; z < Cells[2]; ++z)
        for (int y = 0; y < Cells[1]; ++y) {
            const size_t row = ((size_t(z >> 2) * size_t(Blocks[1]) + size_t(y >> 2)) * size_t(Blocks[0])) * 64 +
                               size_t(((z & 3) << 4) | ((y & 3) << 2));
            for (int x = 0; x < Cells[0]; ++x)
                Distance[row + size_t(x >> 2) * 64 + size_t(x & 3)] = linear[i++];
        }
    ClassifiedTable.assign(table, table + n);
    ClassifiedMin = c.gIntensityMin;
    ClassifiedInvRange = scale;
    NonNegativeTable = std::all_of(table, table + n, [](float v) { return v >= 0.0f; });
    Classified = true;
}

void CEmptySpaceMap::MeasureDistances(std::vector<unsigned char>& Linear) const
{
    // Chebyshev distance transform by two raster passes over the cell grid (empty cells
    // start at MaxDistance, the others at 0). The forward pass takes one plus the smallest
    // distance of the 13 neighbours met before a cell (the 9 of the plane below, the 3 of
    // the row below, the one to the left), the backward pass the same in reverse order. A
    // shortest chain of steps to any neighbour can be ordered so that the forward pass's
    // steps come first, so the two passes give the exact distance (up to MaxDistance).
    const int nx = Cells[0], ny = Cells[1], nz = Cells[2];
    unsigned char* d = Linear.data();
    const auto row = [&](int y, int z) { return d + (size_t(z) * size_t(ny) + size_t(y)) * size_t(nx); };
    // m: the smallest distance among a cell's earlier neighbours in other rows, plus one.
    std::vector<unsigned char> m(static_cast<size_t>(nx));
    const auto onePlus = [](int v) { return (unsigned char)(v < MaxDistance ? v + 1 : MaxDistance); };
    for (const int dir : { 1, -1 }) {
        const int z0 = dir > 0 ? 0 : nz - 1, y0 = dir > 0 ? 0 : ny - 1, x0 = dir > 0 ? 0 : nx - 1;
        for (int z = z0; z >= 0 && z < nz; z += dir)
            for (int y = y0; y >= 0 && y < ny; y += dir) {
                std::fill(m.begin(), m.end(), (unsigned char)MaxDistance);
                unsigned char* mm = m.data();
                const auto take = [&](int Y, int Z) {
                    if (Y < 0 || Y >= ny || Z < 0 || Z >= nz)
                        return;
                    const unsigned char* r = row(Y, Z);
                    // Interior cells as a plain loop over three shifted rows (vectorised),
                    // the two ends on their own.
                    for (int x = 1; x + 1 < nx; ++x) {
                        const unsigned char a = r[x - 1], b = r[x], c = r[x + 1];
                        const unsigned char v = a < b ? (a < c ? a : c) : (b < c ? b : c);
                        mm[x] = v < mm[x] ? v : mm[x];
                    }
                    for (const int x : { 0, nx - 1 }) {
                        unsigned char v = r[x];
                        if (x > 0 && r[x - 1] < v)
                            v = r[x - 1];
                        if (x + 1 < nx && r[x + 1] < v)
                            v = r[x + 1];
                        if (v < mm[x])
                            mm[x] = v;
                    }
                };
                take(y - dir, z);
                for (int dy = -1; dy <= 1; ++dy)
                    take(y + dy, z - dir);
                unsigned char* r = row(y, z);
                for (int x = x0; x >= 0 && x < nx; x += dir) {
                    if (r[x] == 0)
                        continue;
                    int v = std::min(int(r[x]), int(onePlus(m[size_t(x)])));
                    const int before = x - dir;
                    if (before >= 0 && before < nx)
                        v = std::min(v, int(onePlus(r[before])));
                    r[x] = (unsigned char)v;
                }
            }
    }
}

void CEmptySpaceMap::MeasureOctantDistances()
{
    // The first octant's table holds 0 for blocks that are not empty. The blocks from b to
    // d - 1 on along each axis are b itself and the blocks from each of the 7 neighbours
    // ahead of it to d - 2 on, so an empty block's distance is one more than the smallest
    // of those neighbours'. Beyond the grid every position clamps to its face's blocks,
    // which a stretch bounds on its own: no neighbour there limits the distance.
    const int nx = Blocks[0], ny = Blocks[1], nz = Blocks[2];
    const size_t count = BlockCount();
    const unsigned char* occupied = OctantBlockDistance.data();
    for (int octant = 7; octant >= 0; --octant) {
        unsigned char* d = OctantBlockDistance.data() + size_t(octant) * count;
        const int sx = (octant & 1) ? -1 : 1, sy = (octant & 2) ? -1 : 1, sz = (octant & 4) ? -1 : 1;
        const auto at = [&](int x, int y, int z) -> int {
            if (x < 0 || x >= nx || y < 0 || y >= ny || z < 0 || z >= nz)
                return MaxDistance;
            return d[(size_t(z) * size_t(ny) + size_t(y)) * size_t(nx) + size_t(x)];
        };
        // Ahead of a block comes first: walk each axis against the octant's direction.
        for (int iz = 0; iz < nz; ++iz) {
            const int z = sz > 0 ? nz - 1 - iz : iz;
            for (int iy = 0; iy < ny; ++iy) {
                const int y = sy > 0 ? ny - 1 - iy : iy;
                for (int ix = 0; ix < nx; ++ix) {
                    const int x = sx > 0 ? nx - 1 - ix : ix;
                    const size_t b = (size_t(z) * size_t(ny) + size_t(y)) * size_t(nx) + size_t(x);
                    if (occupied[b] == 0) {
                        d[b] = 0;
                        continue;
                    }
                    int m = MaxDistance;
                    for (int e = 1; e < 8; ++e)
                        m = std::min(m, at(x + ((e & 1) ? sx : 0), y + ((e & 2) ? sy : 0), z + ((e & 4) ? sz : 0)));
                    d[b] = (unsigned char)std::min(MaxDistance, m + 1);
                }
            }
        }
    }
}
