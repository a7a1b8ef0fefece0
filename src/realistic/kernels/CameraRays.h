// The camera ray of a pixel with the random numbers it draws: the image position's two
// (the column's offset first, then the row's) and the lens sample's two, in that order.
// Eight neighbouring pixels of a camera without a lens can be worked out at once.
#pragma once

#include "CCamera.h"
#include "CRNG.h"
#include "FloatMath.h"
#include "Vec3f.h"

#include <cstring>

namespace CameraRays
{

// The ray of pixel (X, Y) through a random point of it and of the lens.
inline void One(const CCamera& Camera, CRNG& Rng, const unsigned X, const unsigned Y, Vec3f& O, Vec3f& D)
{
    const float u = Rng.Get1();
    const float v = Rng.Get1();
    const Vec2f image(float(X) + u, float(Y) + v);
    const Vec2f lens = Rng.Get2();
    Camera.GenerateRay(image, lens, O, D);
}

typedef unsigned V8u __attribute__((vector_size(32)));

// The camera rays of the eight pixels (X, Y) to (X + 7, Y), for a camera without a lens
// (which takes no part of the lens sample), from their seeds at pZ and pW (eight words
// each, stored back): lane by lane what One gives each pixel.
inline void Eight(const CCamera& Camera, unsigned* pZ, unsigned* pW, const unsigned X, const unsigned Y, Vec3f* pO,
                  Vec3f* pD)
{
    using FloatMath::V8f;
    V8u z, w;
    std::memcpy(&z, pZ, sizeof z);
    std::memcpy(&w, pW, sizeof w);
    const auto get1 = [&] {
        z = 36969u * (z & 65535u) + (z >> 16);
        w = 18000u * (w & 65535u) + (w >> 16);
        const V8u bits = (((z << 16) + w) & 0x007FFFFFu) | 0x40000000u;
        return ((V8f)bits - 2.0f) * 0.5f;
    };
    // The image position's two numbers (the column's offset first), then the lens sample's two.
    const V8f u = get1();
    const V8f v = get1();
    get1();
    get1();
    std::memcpy(pZ, &z, sizeof z);
    std::memcpy(pW, &w, sizeof w);
    const V8u x = V8u{ 0, 1, 2, 3, 4, 5, 6, 7 } + X;
    const V8f imageX = __builtin_convertvector(x, V8f) + u;
    const V8f imageY = float(Y) + v;
    const CFilm& film = Camera.Film;
    const V8f sx = imageX * film.PixelWidth + film.ScreenXMin;
    const V8f sy = imageY * film.PixelHeight + film.ScreenYMin;
    const Vec3f &N = Camera.N, &U = Camera.U, &V = Camera.V;
    V8f dx = N.x - U.x * sx - V.x * sy;
    V8f dy = N.y - U.y * sx - V.y * sy;
    V8f dz = N.z - U.z * sx - V.z * sy;
    const V8f l = FloatMath::Sqrt(dx * dx + dy * dy + dz * dz);
    dx /= l;
    dy /= l;
    dz /= l;
    for (int k = 0; k < 8; ++k) {
        pO[k] = Camera.From;
        pD[k] = Vec3f(dx[k], dy[k], dz[k]);
    }
}

} // namespace CameraRays
