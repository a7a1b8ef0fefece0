#include "ImageKernels.h"

#include "CColorSpace.h"
#include "CConstantBank.h"
#include "CpuSampler.h"
#include "DeviceTextures.h"
#include "realistic/core/CCudaView.h"

#include <algorithm>
#include <cmath>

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

// One blur pass along x (Dx 1) or y (Dy 1), reading Src and writing Dst.
void Blur(const dim3& b, const dim3& d, const CCudaBuffer2D<CColorXyza, true>& Src, CCudaBuffer2D<CColorXyza, true>& Dst,
          const int Dx, const int Dy)
{
    const CConstantBank c = gConstantBank;
    const int fw = int(c.gFilterWidth);
    ForEachPixel(b, d, c, [&](int x, int y) {
        const int pos = Dx ? x : y;
        const int last = int(Dx ? c.gFilmWidth : c.gFilmHeight) - 1;
        const int first = std::max(0, pos - fw), end = std::min(last, pos + fw);
        float sx = 0.0f, sy = 0.0f, sz = 0.0f, sw = 0.0f;
        for (int p = first; p <= end; ++p) {
            const int k = std::abs(p - pos);
            const float w = k < 10 ? c.gFilterWeights[k] : 0.0f;
            const CColorXyza* s = Src.GetPtr(Dx ? p : x, Dx ? y : p);
            if (s) {
                sx += w * s->X;
                sy += w * s->Y;
                sz += w * s->Z;
            }
            sw += w;
        }
        CColorXyza* o = Dst.GetPtr(x, y);
        if (!o)
            return;
        if (sw > 0.0f) {
            o->X = sx / sw;
            o->Y = sy / sw;
            o->Z = sz / sw;
        } else {
            o->X = o->Y = o->Z = 0.0f;
        }
    });
}

// Largest window radius read through the direct path of the noise reduction.
const int MaxDirectRadius = 32;

// Integer part of a value in [0, 1] times 255; 0 for anything below 0 or not a number.
inline unsigned char ToByte(const float t)
{
    if (!(t >= 0.0f))
        return 0;
    return (unsigned char)int(std::min(t, 1.0f) * 255.0f);
}
} // namespace

void KrnlBlurH(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    Blur(BlockIdx, BlockDim, pView->FrameEstimateXyza, pView->FrameBlurXyza, 1, 0);
}

void KrnlBlurV(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    Blur(BlockIdx, BlockDim, pView->FrameBlurXyza, pView->FrameEstimateXyza, 0, 1);
}

void KrnlEstimate(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    const float n = float(std::max(1, int(c.gNoIterations)));
    ForEachPixel(BlockIdx, BlockDim, c, [&](int x, int y) {
        const CColorXyza* f = pView->FrameEstimateXyza.GetPtr(x, y);
        CColorXyza* r = pView->RunningEstimateXyza.GetPtr(x, y);
        if (!f || !r)
            return;
        r->X = r->X + (f->X - r->X) / n;
        r->Y = r->Y + (f->Y - r->Y) / n;
        r->Z = r->Z + (f->Z - r->Z) / n;
    });
}

void KrnlToneMap(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    ForEachPixel(BlockIdx, BlockDim, c, [&](int x, int y) {
        const CColorXyza* r = pView->RunningEstimateXyza.GetPtr(x, y);
        CColorRgbaLdr* o = pView->RunningEstimateRgbaLdr.GetPtr(x, y);
        if (!o)
            return;
        float rgb[3] = { 0.0f, 0.0f, 0.0f };
        if (r)
            XyzToRgb(r->X, r->Y, r->Z, rgb[0], rgb[1], rgb[2]);
        unsigned char bytes[3];
        for (int i = 0; i < 3; ++i) {
            const float t = std::min(1.0f - expf(-rgb[i] * c.gInvExposure), 1.0f);
            bytes[i] = ToByte(t);
        }
        o->r = bytes[0];
        o->g = bytes[1];
        o->b = bytes[2];
        o->a = 0;
    });
}

void KrnlDenoise(const dim3& BlockIdx, const dim3& BlockDim, CCudaView* pView)
{
    const CConstantBank c = gConstantBank;
    const CpuTexture& tex = gTexRunningEstimateRgba;
    const bool filter = c.DenoiseEnabled() && c.gDenoiseLerpC > 0.0f && c.gDenoiseLerpC < 1.0f;
    const bool direct = tex.Data && tex.filterMode == cudaFilterModePoint && !tex.normalized;
    ForEachPixel(BlockIdx, BlockDim, c, [&](int x, int y) {
        CColorRgbLdr* o = pView->DisplayEstimateRgbLdr.GetPtr(x, y);
        if (!o)
            return;
        if (!filter) {
            const CColorRgbaLdr* s = pView->RunningEstimateRgbaLdr.GetPtr(x, y);
            if (s) {
                o->r = s->r;
                o->g = s->g;
                o->b = s->b;
            } else {
                *o = CColorRgbLdr();
            }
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
        if (direct && R >= 0.0f && R <= float(MaxDirectRadius)) {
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

void KrnlSpecularBloom(const dim3&, const dim3&, CCudaView*)
{
}
