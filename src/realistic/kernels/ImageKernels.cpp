#include "ImageKernels.h"

#include "CColorSpace.h"
#include "CConstantBank.h"
#include "CpuKernelTarget.h"
#include "CpuSampler.h"
#include "DeviceTextures.h"
#include "FloatMath.h"
#include "realistic/kernels/CCudaView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Calls F(x, y) for every pixel of the block that lies on the film.
template <class F> inline void ForEachPixel(const dim3& b, const dim3& d, const CConstantBank& c, F&& f)
{
    for (unsigned ty = 0; ty < d.y; ++ty) {
        const unsigned y = b.y * d.y + ty;
        if (y >= c.gFilmHeight)
            continue;
        for (unsigned tx = 0; tx < d.x; ++tx) {
            const unsigned x = b.x * d.x + tx;
            if (x < c.gFilmWidth)
                f(int(x), int(y));
        }
    }
}

// Blur of one pixel along x (Dx 1) or y (Dy 1): Read(p) gives the pointer to the source
// texel at position p along that axis (null outside the buffer). False when the weights
// sum to 0 (the pixel is then black).
template <class R>
inline bool BlurPixel(const CConstantBank& c, const int x, const int y, const int Dx, R&& Read, float& X, float& Y,
                      float& Z)
{
    const int fw = int(c.gFilterWidth);
    const int pos = Dx ? x : y;
    const int last = int(Dx ? c.gFilmWidth : c.gFilmHeight) - 1;
    const int first = std::max(0, pos - fw), end = std::min(last, pos + fw);
    float sx = 0.0f, sy = 0.0f, sz = 0.0f, sw = 0.0f;
    for (int p = first; p <= end; ++p) {
        const int k = std::abs(p - pos);
        const float w = k < 10 ? c.gFilterWeights[k] : 0.0f;
        const CColorXyza* s = Read(p);
        if (s) {
            sx += w * s->X;
            sy += w * s->Y;
            sz += w * s->Z;
        }
        sw += w;
    }
    if (sw > 0.0f) {
        X = sx / sw;
        Y = sy / sw;
        Z = sz / sw;
        return true;
    }
    X = Y = Z = 0.0f;
    return false;
}

// One blur pass along x (Dx 1) or y (Dy 1), reading Src and writing Dst.
void Blur(const dim3& b, const dim3& d, const CCudaBuffer2D<CColorXyza, true>& Src, CCudaBuffer2D<CColorXyza, true>& Dst,
          const int Dx, const int Dy)
{
    const CConstantBank c = gConstantBank;
    ForEachPixel(b, d, c, [&](int x, int y) {
        float X, Y, Z;
        BlurPixel(c, x, y, Dx, [&](int p) { return Src.GetPtr(Dx ? p : x, Dy ? p : y); }, X, Y, Z);
        CColorXyza* o = Dst.GetPtr(x, y);
        if (!o)
            return;
        o->X = X;
        o->Y = Y;
        o->Z = Z;
    });
}

// Largest window radius read through the direct path of the noise reduction.
const int MaxDirectRadius = 32;

// Integer part of a value in [0, 1] times 255; 0 for anything below 0 or not a number.
// Written without a branch (the value is first brought into [0, 1], then converted), so
// that loops over pixels vectorise.
inline int ByteValue(const float t)
{
    const float s = t >= 0.0f ? std::min(t, 1.0f) : 0.0f;
    return int(s * 255.0f);
}

inline unsigned char ToByte(const float t)
{
    return (unsigned char)ByteValue(t);
}

inline void BlurH(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    Blur(BlockIdx, BlockDim, pView->FrameEstimateXyza, pView->FrameBlurXyza, 1, 0);
}

inline void BlurV(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    Blur(BlockIdx, BlockDim, pView->FrameBlurXyza, pView->FrameEstimateXyza, 0, 1);
}

// Running mean of one value: frame value F into running value R, over N frames.
inline float Estimated(const float N, const float F, const float R)
{
    return R + (F - R) / N;
}

// Running mean of one pixel: frame F (X, Y, Z) into running estimate R, over N frames.
inline void EstimatePixel(const float N, const float FX, const float FY, const float FZ, CColorXyza& R)
{
    R.X = Estimated(N, FX, R.X);
    R.Y = Estimated(N, FY, R.Y);
    R.Z = Estimated(N, FZ, R.Z);
}

inline void Estimate(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    const float n = float(std::max(1, int(c.gNoIterations)));
    ForEachPixel(BlockIdx, BlockDim, c, [&](int x, int y) {
        const CColorXyza* f = pView->FrameEstimateXyza.GetPtr(x, y);
        CColorXyza* r = pView->RunningEstimateXyza.GetPtr(x, y);
        if (!f || !r)
            return;
        EstimatePixel(n, f->X, f->Y, f->Z, *r);
    });
}

using FloatMath::ExpFloat;

// Tone map of one running-estimate colour (X, Y, Z): the byte values R, G and B (0 to
// 255, as ints so that loops over pixels keep one vector width).
inline void ToneMapBytes(const float InvExposure, const float X, const float Y, const float Z, int& R, int& G,
                         int& B)
{
    float rgb[3];
    XyzToRgb(X, Y, Z, rgb[0], rgb[1], rgb[2]);
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        // ByteValue of min(1 - e^-x, 1): as e^-x >= 0, neither clamp at 1 changes a value
        // (NaN stays NaN and gives 0), so only the one below 0 is made.
        const float t = 1.0f - ExpFloat(-rgb[i] * InvExposure);
        bytes[i] = int((t >= 0.0f ? t : 0.0f) * 255.0f);
    }
    R = bytes[0];
    G = bytes[1];
    B = bytes[2];
}

// The bytes R, G, B and 0 of a tone-mapped pixel (CColorRgbaLdr) as one int whose bytes lie
// in memory in that order.
inline unsigned PackedRgba(const unsigned R, const unsigned G, const unsigned B)
{
    static_assert(sizeof(CColorRgbaLdr) == 4 && sizeof(CColorRgbLdr) == 3, "bytes of the 8-bit pixels");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return R << 24 | G << 16 | B << 8;
#else
    return R | G << 8 | B << 16;
#endif
}

// Tone map of one running-estimate pixel (null: black) into O.
inline void ToneMapPixel(const CConstantBank& c, const CColorXyza* R, CColorRgbaLdr& O)
{
    int r, g, b;
    ToneMapBytes(c.gInvExposure, R ? R->X : 0.0f, R ? R->Y : 0.0f, R ? R->Z : 0.0f, r, g, b);
    O = CColorRgbaLdr((unsigned char)r, (unsigned char)g, (unsigned char)b, 0);
}

inline void ToneMap(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    ForEachPixel(BlockIdx, BlockDim, c, [&](int x, int y) {
        CColorRgbaLdr* o = pView->RunningEstimateRgbaLdr.GetPtr(x, y);
        if (o)
            ToneMapPixel(c, pView->RunningEstimateXyza.GetPtr(x, y), *o);
    });
}

// Whether the noise reduction filters (otherwise it copies the tone-mapped estimate).
inline bool DenoiseFilters(const CConstantBank& c)
{
    return c.DenoiseEnabled() && c.gDenoiseLerpC > 0.0f && c.gDenoiseLerpC < 1.0f;
}

// The copy the noise reduction makes when it does not filter.
inline void CopyToDisplay(const CColorRgbaLdr* S, CColorRgbLdr& O)
{
    if (S) {
        O.r = S->r;
        O.g = S->g;
        O.b = S->b;
    } else {
        O = CColorRgbLdr();
    }
}

// Blur H, blur V, estimate and tone map of one block in one pass (and the noise
// reduction's copy when it does not filter), with the arithmetic of the separate kernels:
// the horizontally blurred rows of the block and one row either side are kept in a
// scratch area, so every new sample is read once and the intermediate images are never
// written. The blurred frame is not stored back into the frame estimate.
const int MaxFusedBlock = 128;

// The fused pass for the usual case: a three-tap filter, a film of at least 3 x 3 pixels,
// buffers that cover it and a block of at most 32 x 16 pixels. Interior rows and columns
// are blurred as plain loops over the four floats of each pixel (the compiler vectorises
// them; the fourth float never becomes a result), with each pixel's arithmetic in the
// order of BlurPixel; the image edges go through BlurPixel itself. False when the case
// does not apply (nothing written).
inline bool FastBlurEstimateToneMap(const CConstantBank& c, const int x0, const int y0, const int bw, const int bh,
                                    CCudaView* v)
{
    const int W = int(c.gFilmWidth), H = int(c.gFilmHeight);
    // The checks are marked unlikely to fail: the compiler would otherwise take the loops
    // below for rarely run code and leave them unvectorised.
    if (__builtin_expect(c.gFilterWidth != 1u || W < 3 || H < 3 || bw > 32 || bh > 16 || bw <= 0 || bh <= 0, 0))
        return false;
    const auto covers = [&](const auto& Buffer) {
        return Buffer.Data && Buffer.Resolution.GetResX() >= W && Buffer.Resolution.GetResY() >= H;
    };
    if (__builtin_expect(!covers(v->FrameEstimateXyza) || !covers(v->FrameBlurXyza) ||
                             !covers(v->RunningEstimateXyza) || !covers(v->RunningEstimateRgbaLdr) ||
                             !covers(v->DisplayEstimateRgbLdr),
                         0))
        return false;
    const float w0 = c.gFilterWeights[0], w1 = c.gFilterWeights[1];
    // The weight sum of an interior pixel, added as BlurPixel adds it.
    float sw3 = 0.0f;
    sw3 += w1;
    sw3 += w0;
    sw3 += w1;
    if (__builtin_expect(!(sw3 > 0.0f), 0))
        return false;
    const int xe = std::min(x0 + bw, W), ye = std::min(y0 + bh, H);
    if (__builtin_expect(xe <= x0 || ye <= y0, 0))
        return true; // the block lies beside the film
    const int n = xe - x0;
    // Horizontally blurred rows ya .. yb of the block's columns, four floats a pixel as in
    // the buffers (plain floats: nothing to construct for each block).
    const int ya = std::max(0, y0 - 1), yb = std::min(H - 1, ye);
    alignas(32) float rows[18][4 * 32];
    const int ia = std::max(x0, 1), ib = std::min(xe, W - 1); // interior columns [ia, ib)
    for (int y = ya; y <= yb; ++y) {
        float* out = rows[y - ya];
        const float* in = reinterpret_cast<const float*>(v->FrameEstimateXyza.GetPtr(0, y));
        for (int j = 4 * ia; j < 4 * ib; ++j) {
            float sum = 0.0f;
            sum += w1 * in[j - 4];
            sum += w0 * in[j];
            sum += w1 * in[j + 4];
            out[j - 4 * x0] = sum / sw3;
        }
        // The film's first and last columns, where they lie in the block.
        for (const int x : { x0, xe - 1 })
            if (x < ia || x >= ib) {
                float* o = out + 4 * (x - x0);
                BlurPixel(c, x, y, 1, [&](int p) { return v->FrameEstimateXyza.GetPtr(p, y); }, o[0], o[1], o[2]);
                o[3] = 0.0f;
            }
    }
    const float frames = float(std::max(1, int(c.gNoIterations)));
    const bool copy = !DenoiseFilters(c);
    const float invExposure = c.gInvExposure;
    alignas(32) float blurred[4 * 32];
    for (int y = y0; y < ye; ++y) {
        if (y >= 1 && y <= H - 2) {
            const float* r0 = rows[y - 1 - ya];
            const float* r1 = rows[y - ya];
            const float* r2 = rows[y + 1 - ya];
            float* out = blurred;
            for (int j = 0; j < 4 * n; ++j) {
                float sum = 0.0f;
                sum += w1 * r0[j];
                sum += w0 * r1[j];
                sum += w1 * r2[j];
                out[j] = sum / sw3;
            }
        } else {
            // Each tap is read before the next one is asked for.
            CColorXyza tap;
            for (int i = 0; i < n; ++i) {
                float* o = blurred + 4 * i;
                BlurPixel(c, x0 + i, y, 0,
                          [&](int p) {
                              const float* t = rows[p - ya] + 4 * i;
                              tap = CColorXyza(t[0], t[1], t[2]);
                              return &tap;
                          },
                          o[0], o[1], o[2]);
                o[3] = 0.0f;
            }
        }
        // The running estimate as four floats a pixel (the fourth one kept as it is), also
        // into a local row; the tone map from that row into local byte values, then the
        // bytes into the images. Each is a plain loop the compiler vectorises: local rows
        // alias nothing, and the row of means has room after its last pixel, so reading
        // it in groups of four needs no scalar tail.
        float* running = reinterpret_cast<float*>(v->RunningEstimateXyza.GetPtr(x0, y));
        const float* frame = blurred;
        alignas(32) float mean[4 * 32 + 8];
        for (int j = 0; j < 4 * n; ++j) {
            const float m = Estimated(frames, frame[j], running[j]);
            running[j] = (j & 3) == 3 ? running[j] : m;
            mean[j] = m;
        }
        // The four bytes of each tone-mapped pixel as one int, in the order they lie in
        // memory: copied as a whole row into the image, and three bytes of each into the
        // display when the noise reduction only copies (one spare int, as for the means).
        unsigned packed[32 + 1];
        for (int i = 0; i < n; ++i) {
            int r, g, b;
            ToneMapBytes(invExposure, mean[4 * i], mean[4 * i + 1], mean[4 * i + 2], r, g, b);
            packed[i] = PackedRgba(unsigned(r), unsigned(g), unsigned(b));
        }
        std::memcpy(static_cast<void*>(v->RunningEstimateRgbaLdr.GetPtr(x0, y)), packed, size_t(n) * 4);
        if (copy) {
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(packed);
            unsigned char* display = reinterpret_cast<unsigned char*>(v->DisplayEstimateRgbLdr.GetPtr(x0, y));
            for (int i = 0; i < n; ++i) {
                display[3 * i] = bytes[4 * i];
                display[3 * i + 1] = bytes[4 * i + 1];
                display[3 * i + 2] = bytes[4 * i + 2];
            }
        }
    }
    return true;
}

inline void BlurEstimateToneMap(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    if (FastBlurEstimateToneMap(gConstantBank, int(BlockIdx.x * BlockDim.x), int(BlockIdx.y * BlockDim.y),
                                int(BlockDim.x), int(BlockDim.y), pView))
        return;
    const CConstantBank c = gConstantBank;
    const int fw = int(c.gFilterWidth);
    const int bw = int(BlockDim.x), bh = int(BlockDim.y);
    const int x0 = int(BlockIdx.x) * bw, y0 = int(BlockIdx.y) * bh;
    const int rows = bh + 2 * fw;
    const CCudaBuffer2D<CColorXyza, true>& frame = pView->FrameEstimateXyza;
    // Rows y0 - fw .. y0 + bh - 1 + fw of the horizontally blurred frame, with a flag for
    // the texels a vertical pass would find in the blur buffer (its GetPtr not null).
    struct CTexel
    {
        CColorXyza Value;
        bool Valid;
    };
    CTexel scratch[MaxFusedBlock * 3];
    const bool fits = fw >= 0 && fw <= 1 && bw * rows <= MaxFusedBlock * 3 && bw > 0;
    if (fits) {
        for (int j = 0; j < rows; ++j) {
            const int y = y0 - fw + j;
            for (int i = 0; i < bw; ++i) {
                const int x = x0 + i;
                CTexel& t = scratch[j * bw + i];
                t.Valid = y >= 0 && unsigned(y) < c.gFilmHeight && unsigned(x) < c.gFilmWidth &&
                          pView->FrameBlurXyza.GetPtr(x, y) != nullptr;
                if (!t.Valid)
                    continue;
                // A row that covers the film is read through its start (GetPtr of every
                // texel of the window would give the same addresses).
                const CColorXyza* row = frame.GetPtr(0, y);
                if (row && frame.Resolution.GetResX() >= int(c.gFilmWidth))
                    BlurPixel(c, x, y, 1, [&](int p) { return row + p; }, t.Value.X, t.Value.Y, t.Value.Z);
                else
                    BlurPixel(c, x, y, 1, [&](int p) { return frame.GetPtr(p, y); }, t.Value.X, t.Value.Y, t.Value.Z);
            }
        }
    }
    const float n = float(std::max(1, int(c.gNoIterations)));
    const bool copy = !DenoiseFilters(c);
    ForEachPixel(BlockIdx, BlockDim, c, [&](int x, int y) {
        float X, Y, Z;
        if (fits) {
            const int i = x - x0;
            BlurPixel(c, x, y, 0,
                      [&](int p) {
                          const CTexel& t = scratch[(p - (y0 - fw)) * bw + i];
                          return t.Valid ? &t.Value : nullptr;
                      },
                      X, Y, Z);
        } else {
            // A filter wider than the scratch area: blur the rows around the pixel here
            // (each row is used before the next one is blurred).
            CColorXyza row;
            BlurPixel(c, x, y, 0,
                      [&](int p) -> const CColorXyza* {
                          if (!pView->FrameBlurXyza.GetPtr(x, p))
                              return nullptr;
                          BlurPixel(c, x, p, 1, [&](int q) { return frame.GetPtr(q, p); }, row.X, row.Y, row.Z);
                          return &row;
                      },
                      X, Y, Z);
        }
        // The vertical pass writes only where the frame estimate has the pixel; the
        // estimate then reads it there.
        CColorXyza* r = pView->RunningEstimateXyza.GetPtr(x, y);
        if (frame.GetPtr(x, y) && r)
            EstimatePixel(n, X, Y, Z, *r);
        CColorRgbaLdr* o = pView->RunningEstimateRgbaLdr.GetPtr(x, y);
        if (o)
            ToneMapPixel(c, r, *o);
        if (copy) {
            CColorRgbLdr* d = pView->DisplayEstimateRgbLdr.GetPtr(x, y);
            if (d)
                CopyToDisplay(o, *d);
        }
    });
}

inline void Denoise(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    const CpuTexture& tex = gTexRunningEstimateRgba;
    const bool filter = DenoiseFilters(c);
    const bool direct = tex.Data && tex.filterMode == cudaFilterModePoint && !tex.normalized;
    // For the texture's declared state (8-bit texels read at pixel centres) and a window of
    // at most MaxDirectRadius the weight e^-(noise |s - c|^2 + d^2 / area) is taken apart
    // into e^-(noise dr^2) e^-(noise dg^2) e^-(noise db^2) e^-(d^2 / area): four table
    // entries instead of one exponential per window texel.
    const float R0 = c.gDenoiseWindowRadius;
    const bool separable = filter && direct && R0 >= 0.0f && R0 <= float(MaxDirectRadius) &&
                           std::isfinite(c.gDenoiseNoise) && c.gDenoiseNoise >= 0.0f &&
                           std::isfinite(c.gDenoiseInvWindowArea) && c.gDenoiseInvWindowArea >= 0.0f &&
                           tex.Element == cudaCreateChannelDesc<CColorRgbaLdr>();
    float offsets[2 * MaxDirectRadius + 2];
    int noOffsets = 0;
    float colourWeight[256];
    float distanceWeight[(2 * MaxDirectRadius + 2) * (2 * MaxDirectRadius + 2)];
    if (separable) {
        for (float d = -R0; d <= R0; d += 1.0f)
            offsets[noOffsets++] = d;
        for (int j = 0; j < noOffsets; ++j)
            for (int i = 0; i < noOffsets; ++i)
                distanceWeight[j * noOffsets + i] =
                    expf(-((offsets[i] * offsets[i] + offsets[j] * offsets[j]) * c.gDenoiseInvWindowArea));
        for (int d = 0; d < 256; ++d) {
            const float e = float(d) * (1.0f / 255.0f);
            colourWeight[d] = expf(-(c.gDenoiseNoise * (e * e)));
        }
    }
    ForEachPixel(BlockIdx, BlockDim, c, [&](int x, int y) {
        CColorRgbLdr* o = pView->DisplayEstimateRgbLdr.GetPtr(x, y);
        if (!o)
            return;
        if (!filter) {
            CopyToDisplay(pView->RunningEstimateRgbaLdr.GetPtr(x, y), *o);
            return;
        }
        const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
        const float R = c.gDenoiseWindowRadius;
        float sum[3] = { 0.0f, 0.0f, 0.0f }, sumW = 0.0f, coverage = 0.0f;
        const auto add = [&](const Vec4f& s, const Vec4f& cc, const float dx, const float dy) {
            const float er = s.x - cc.x, eg = s.y - cc.y, eb = s.z - cc.z;
            const float w = expf(-(c.gDenoiseNoise * (er * er + eg * eg + eb * eb) +
                                   (dx * dx + dy * dy) * c.gDenoiseInvWindowArea));
            sum[0] += w * s.x;
            sum[1] += w * s.y;
            sum[2] += w * s.z;
            sumW += w;
            if (w > c.gDenoiseWeightThreshold)
                coverage += c.gDenoiseInvWindowArea;
        };
        Vec4f cc;
        if (separable) {
            // The texels are bytes: the colour factor of the weight is a product of one
            // table entry per channel, the distance factor one entry per window offset.
            const auto at = [&](const int Row, const int Column) {
                return reinterpret_cast<const CColorRgbaLdr*>(tex.Data + size_t(Row) * tex.RowPitch) + Column;
            };
            int columns[2 * MaxDirectRadius + 2];
            for (int i = 0; i < noOffsets; ++i)
                columns[i] = CpuSampler::ClampIndex(CpuSampler::FloorToInt(fx + offsets[i]), tex.Width);
            const CColorRgbaLdr* own = at(CpuSampler::ClampIndex(CpuSampler::FloorToInt(fy), tex.Height),
                                          CpuSampler::ClampIndex(CpuSampler::FloorToInt(fx), tex.Width));
            cc = Vec4f(own->r * (1.0f / 255.0f), own->g * (1.0f / 255.0f), own->b * (1.0f / 255.0f), 0.0f);
            float sr = 0.0f, sg = 0.0f, sb = 0.0f;
            for (int j = 0; j < noOffsets; ++j) {
                const int row = CpuSampler::ClampIndex(CpuSampler::FloorToInt(fy + offsets[j]), tex.Height);
                const CColorRgbaLdr* line = at(row, 0);
                const float* distance = distanceWeight + j * noOffsets;
                for (int i = 0; i < noOffsets; ++i) {
                    const CColorRgbaLdr& s = line[columns[i]];
                    const float w = distance[i] * colourWeight[std::abs(int(s.r) - int(own->r))] *
                                    colourWeight[std::abs(int(s.g) - int(own->g))] *
                                    colourWeight[std::abs(int(s.b) - int(own->b))];
                    sr += w * float(s.r);
                    sg += w * float(s.g);
                    sb += w * float(s.b);
                    sumW += w;
                    if (w > c.gDenoiseWeightThreshold)
                        coverage += c.gDenoiseInvWindowArea;
                }
            }
            sum[0] = sr * (1.0f / 255.0f);
            sum[1] = sg * (1.0f / 255.0f);
            sum[2] = sb * (1.0f / 255.0f);
        } else if (direct && R >= 0.0f && R <= float(MaxDirectRadius)) {
            // The texture's declared state (point filtering, pixel coordinates, clamping)
            // read directly: the window's columns are found once per pixel.
            int columns[2 * MaxDirectRadius + 2];
            float offsets[2 * MaxDirectRadius + 2];
            int n = 0;
            for (float dx = -R; dx <= R; dx += 1.0f, ++n) {
                offsets[n] = dx;
                columns[n] = CpuSampler::ClampIndex(CpuSampler::FloorToInt(fx + dx), tex.Width);
            }
            const auto texel = [&](const unsigned char* row, const int column) {
                const CColorRgbaLdr& t = reinterpret_cast<const CColorRgbaLdr*>(row)[column];
                return Vec4f(t.r * (1.0f / 255.0f), t.g * (1.0f / 255.0f), t.b * (1.0f / 255.0f), t.a * (1.0f / 255.0f));
            };
            cc = texel(tex.Data + size_t(CpuSampler::ClampIndex(CpuSampler::FloorToInt(fy), tex.Height)) * tex.RowPitch,
                       CpuSampler::ClampIndex(CpuSampler::FloorToInt(fx), tex.Width));
            for (float dy = -R; dy <= R; dy += 1.0f) {
                const unsigned char* row =
                    tex.Data + size_t(CpuSampler::ClampIndex(CpuSampler::FloorToInt(fy + dy), tex.Height)) * tex.RowPitch;
                for (int i = 0; i < n; ++i)
                    add(texel(row, columns[i]), cc, offsets[i], dy);
            }
        } else {
            cc = CpuSampler::Tex2D<CColorRgbaLdr>(tex, fx, fy);
            for (float dy = -R; dy <= R; dy += 1.0f)
                for (float dx = -R; dx <= R; dx += 1.0f)
                    add(CpuSampler::Tex2D<CColorRgbaLdr>(tex, fx + dx, fy + dy), cc, dx, dy);
        }
        const float q = coverage > c.gDenoiseLerpThreshold ? c.gDenoiseLerpC : 1.0f - c.gDenoiseLerpC;
        const float own[3] = { cc.x, cc.y, cc.z };
        unsigned char bytes[3];
        for (int i = 0; i < 3; ++i) {
            const float f = sum[i] / sumW;
            bytes[i] = ToByte(f + (own[i] - f) * q);
        }
        o->r = bytes[0];
        o->g = bytes[1];
        o->b = bytes[2];
    });
}

// Each kernel in every build.
#define IMAGE_KERNEL_BUILDS(Name)                                                                    \
    CPU_KERNEL_AVX512 void Name##Avx512(const dim3& b, const dim3& d, CCudaView* v) { Name(b, d, v); } \
    CPU_KERNEL_AVX2 void Name##Avx2(const dim3& b, const dim3& d, CCudaView* v) { Name(b, d, v); }     \
    CPU_KERNEL_BASE void Name##Base(const dim3& b, const dim3& d, CCudaView* v) { Name(b, d, v); }
IMAGE_KERNEL_BUILDS(BlurH)
IMAGE_KERNEL_BUILDS(BlurV)
IMAGE_KERNEL_BUILDS(Estimate)
IMAGE_KERNEL_BUILDS(ToneMap)
IMAGE_KERNEL_BUILDS(Denoise)
IMAGE_KERNEL_BUILDS(BlurEstimateToneMap)
#undef IMAGE_KERNEL_BUILDS

CPU_KERNEL_AVX512 void ToneMapExponentialAvx512(const float* In, float* Out, const int Count)
{
    for (int i = 0; i < Count; ++i)
        Out[i] = ExpFloat(In[i]);
}

CPU_KERNEL_AVX2 void ToneMapExponentialAvx2(const float* In, float* Out, const int Count)
{
    for (int i = 0; i < Count; ++i)
        Out[i] = ExpFloat(In[i]);
}

CPU_KERNEL_BASE void ToneMapExponentialBase(const float* In, float* Out, const int Count)
{
    for (int i = 0; i < Count; ++i)
        Out[i] = ExpFloat(In[i]);
}
} // namespace

void KrnlBlurH(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    CpuKernelTarget::Pick(BlurHBase, BlurHAvx2, BlurHAvx512)(BlockIdx, BlockDim, pView);
}

void KrnlBlurV(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    CpuKernelTarget::Pick(BlurVBase, BlurVAvx2, BlurVAvx512)(BlockIdx, BlockDim, pView);
}

void KrnlEstimate(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    CpuKernelTarget::Pick(EstimateBase, EstimateAvx2, EstimateAvx512)(BlockIdx, BlockDim, pView);
}

void KrnlToneMap(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    CpuKernelTarget::Pick(ToneMapBase, ToneMapAvx2, ToneMapAvx512)(BlockIdx, BlockDim, pView);
}

void KrnlDenoise(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    CpuKernelTarget::Pick(DenoiseBase, DenoiseAvx2, DenoiseAvx512)(BlockIdx, BlockDim, pView);
}

void KrnlBlurEstimateToneMap(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    CpuKernelTarget::Pick(BlurEstimateToneMapBase, BlurEstimateToneMapAvx2,
                          BlurEstimateToneMapAvx512)(BlockIdx, BlockDim, pView);
}

void ToneMapExponential(const float* In, float* Out, const int Count)
{
    CpuKernelTarget::Pick(ToneMapExponentialBase, ToneMapExponentialAvx2, ToneMapExponentialAvx512)(In, Out,
                                                                                                    Count);
}

bool DenoiseFilters()
{
    return DenoiseFilters(gConstantBank);
}

void KrnlSpecularBloom(const dim3&, const dim3&, CCudaView*)
{
}
