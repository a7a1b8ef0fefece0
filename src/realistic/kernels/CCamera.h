// The path tracer's thin-lens camera: eye, target and up vector, the orthonormal view
// frame derived from them, the film, the focus and the aperture, with the interactive
// moves of the render view. GenerateRay is the one ray formula of host and kernels.
#pragma once

#include "CAperture.h"
#include "CBoundingBox.h"
#include "CFilm.h"
#include "CFocus.h"
#include "ConcentricSampleDisk.h"
#include "Vec2f.h"
#include "Vec3f.h"

// Preset views of SetViewMode: 1 keeps the camera, the others look at the box centre from
// a face, an edge or a corner.
enum EViewMode
{
    ViewModeUser = 1,
    ViewModeFront = 2,
    ViewModeBack = 3,
    ViewModeLeft = 4,
    ViewModeRight = 5,
    ViewModeTop = 6,
    ViewModeBottom = 7,
    ViewModeIsometric = 8,
    ViewModeCorner9 = 9,
    ViewModeCorner10 = 10,
    ViewModeCorner11 = 11,
    ViewModeCorner12 = 12,
    ViewModeCorner13 = 13,
    ViewModeCorner14 = 14,
    ViewModeCorner15 = 15
};

class CCamera
{
public:
    CCamera()
        : From(500.0f, 500.0f, 500.0f), Target(0.0f, 0.0f, 0.0f), Up(0.0f, 1.0f, 0.0f), FieldOfView(55.0f),
          N(0.0f, 0.0f, 1.0f), U(1.0f, 0.0f, 0.0f), V(0.0f, 1.0f, 0.0f) {}
    CCamera(const CCamera& Other) = default;
    CCamera& operator=(const CCamera& Other) = default;

    // Rebuilds the view frame and the film window after a change.
    void Update();

    // Primary ray through a film position (pixels) and a lens sample in [0, 1)^2; the
    // direction is a unit vector. Row 0 looks towards +V and column 0 towards +U.
    void GenerateRay(const Vec2f& ImageXY, const Vec2f& LensUV, Vec3f& RayO, Vec3f& RayD) const
    {
        const float sx = ImageXY.x * Film.PixelWidth + Film.ScreenXMin;
        const float sy = ImageXY.y * Film.PixelHeight + Film.ScreenYMin;
        RayO = From;
        RayD = Normalize(N - U * sx - V * sy);
        if (Aperture.Size != 0.0f) {
            const Vec2f d = ConcentricSampleDisk(LensUV) * Aperture.Size;
            const Vec3f offset = U * d.x + V * d.y;
            RayO += offset;
            RayD = Normalize(RayD * Focus.FocalDistance - offset);
        }
    }

    // Rotates the eye about the target: a degrees about Up x (From - Target), then b degrees
    // about the world y axis (Orbit) or z axis (Azimute). The caller runs Update.
    void Orbit(const float& a, const float& b);
    void Azimute(const float& a, const float& b);
    // Moves eye and target together by a fraction of the distance per film pixel.
    void Pan(const float& First, const float& Second);
    // Scales the eye's distance from the target by 1 + Amount (out) or 1 - Amount (in).
    void Zoom(const float& Direction, const float& Amount);
    void SetViewMode(const int& ViewMode);

    CBoundingBox BoundingBox;
    Vec3f From;
    Vec3f Target;
    Vec3f Up;
    float FieldOfView;
    Vec3f N;
    Vec3f U;
    Vec3f V;
    CFilm Film;
    CFocus Focus;
    CAperture Aperture;

private:
    void Rotate(const float& a, const float& b, const Vec3f& WorldAxis);
};
