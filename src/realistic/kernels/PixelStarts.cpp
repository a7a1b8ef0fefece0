/*
 * Fills, lazily and square by square, the table that tells primary marches which stretches of
 * their rays are empty. Prepare packs the inputs into a byte key and starts a new generation when
 * the key differs; At then calls Fill for a square with an old stamp, and FillEnd once a later
 * launch returns to it. Generation, Launch and the per-square arrays carry this state between
 * launches.
 */
#include "PixelStarts.h"

#include "CEmptySpaceMap.h"
#include "DeviceTextures.h"
#include "RayMarching.h"

#include <algorithm>
#include <cstring>

CPixelStarts gPixelStarts;

namespace
{
template <class T> void Append(std::vector<unsigned char>& Key, const T& Value)
{
    const size_t at = Key.size();
    Key.resize(at + sizeof(T));
    std::memcpy(Key.data() + at, &Value, sizeof(T));
}

// Goes component by component, so only the three floats enter the key.
void AppendVector(std::vector<unsigned char>& Key, const Vec3f& v)
{
    Append(Key, v.x);
    Append(Key, v.y);
    Append(Key, v.z);
}
} // namespace

void CPixelStarts::Prepare(const CScene& Scene, const CConstantBank& c)
{
    const CCamera& camera = Scene.Camera;
    const int w = std::max(0, camera.Film.GetWidth()), h = std::max(0, camera.Film.GetHeight());
    // Everything a pixel's value depends on, bit for bit.
    std::vector<unsigned char> key;
    AppendVector(key, camera.From);
    AppendVector(key, camera.N);
    AppendVector(key, camera.U);
    AppendVector(key, camera.V);
    Append(key, camera.Film.ScreenXMin);
    Append(key, camera.Film.ScreenYMin);
    Append(key, camera.Film.PixelWidth);
    Append(key, camera.Film.PixelHeight);
    Append(key, camera.Aperture.Size);
    Append(key, w);
    Append(key, h);
    AppendVector(key, c.gAaBbMin);
    AppendVector(key, c.gAaBbMax);
    AppendVector(key, c.gInvAaBbMax);
    Append(key, gEmptySpaceMap.Generation);
    Append(key, gEmptySpaceMap.Identity);
    Append(key, static_cast<const void*>(gTexDensity.Data));
    if (w != Width || h != Height) {
        Width = w;
        Height = h;
        // Rounds up so an odd film edge still gets a square: width 5 gives (5 + 1) / 2 = 3
        // columns.
        Columns = (w + Square - 1) / Square;
        Rows = (h + Square - 1) / Square;
        Start.assign(size_t(Columns) * size_t(Rows), CStart());
        Stamp.assign(size_t(Columns) * size_t(Rows), 0u);
        FilledIn.assign(size_t(Columns) * size_t(Rows), 0u);
    }
    // A new generation outdates every square at once, without touching the arrays.
    if (key != Key) {
        Key = key;
        // Stamps of the new generation are never those of an earlier one (0 is never used).
        if (++Generation == 0)
            Generation = 1;
        if (Generation == 1)
            std::fill(Stamp.begin(), Stamp.end(), 0u);
    }
    // With a lens the rays of a square no longer share one origin, which the pyramid bounds need.
    Enabled = camera.Aperture.Size == 0.0f && gEmptySpaceMap.Usable(gTexDensity);
    // Launch numbers skip the one that marks ends as known.
    if (++Launch == EndKnown)
        ++Launch;
}

void CPixelStarts::Fill(const CScene& Scene, const CConstantBank& c, const int Column, const int Row,
                        const size_t Index)
{
    CStart& s = Start[Index];
    const int x = Column * Square, y = Row * Square;
    // Drops the old view's EmptyFrom, which would otherwise cut marches short until FillEnd runs.
    s = CStart();
    s.MissesBox = RayMarching::SquareMissesBox(Scene.Camera, c, x, y, Square);
    if (!s.MissesBox)
        s.EmptyUntil = RayMarching::PixelSafeStart(Scene.Camera, c, x, y, Square);
    Stamp[Index] = Generation;
    // A square that misses the box needs no end, so FillEnd is never called for it.
    FilledIn[Index] = s.MissesBox ? EndKnown : Launch;
}

void CPixelStarts::FillEnd(const CScene& Scene, const CConstantBank& c, const int Column, const int Row,
                           const size_t Index)
{
    Start[Index].EmptyFrom = RayMarching::PixelSafeEnd(Scene.Camera, c, Column * Square, Row * Square, Square);
    FilledIn[Index] = EndKnown;
}

// The emptied key matches no key Prepare builds, so the next call starts a new generation.
void CPixelStarts::Clear()
{
    Width = Height = Columns = Rows = 0;
    Enabled = false;
    Start.clear();
    Stamp.clear();
    FilledIn.clear();
    Key.clear();
}
