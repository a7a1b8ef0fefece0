// The editable camera: the film's resized mark, assignment signals, the focus type that
// presets never replace, and the built-in preset.
#include "QCamera.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

// The film is marked even when SetWidth is given the width it already has: the mark follows the
// call, not a change of value. Clearing the mark emits no signal, so the count stays at 1.
TEST(QCamera, FilmSettersMarkItResized)
{
    QFilm film;
    QSignalSpy changed(&film, &QFilm::Changed);
    film.SetWidth(film.GetWidth());
    EXPECT_TRUE(film.IsResized());
    EXPECT_EQ(changed.size(), 1);
    film.ClearResized();
    EXPECT_FALSE(film.IsResized());
    EXPECT_EQ(changed.size(), 1);
}

TEST(QCamera, AssignmentSignalsEachPartOnceAndKeepsTheFocusType)
{
    QCamera camera;
    // The test wires the parts to the camera itself. All four parts signal during the assignment
    // below and reach these slots, yet the camera may emit its own Changed only once.
    QObject::connect(&camera.GetFilm(), &QFilm::Changed, &camera, &QCamera::OnFilmChanged);
    QObject::connect(&camera.GetAperture(), &QAperture::Changed, &camera, &QCamera::OnApertureChanged);
    QObject::connect(&camera.GetProjection(), &QProjection::Changed, &camera, &QCamera::OnProjectionChanged);
    QObject::connect(&camera.GetFocus(), &QFocus::Changed, &camera, &QCamera::OnFocusChanged);
    // Both values differ from the preset's (type 0, no noise reduction), so the assignment shows
    // which one is kept and which is replaced.
    camera.GetFocus().SetType(1);
    camera.GetFilm().SetNoiseReduction(true);
    // Cleared so that the dirty check after the assignment cannot pass on a mark left by the
    // set-up.
    camera.SetDirty(false);

    QCamera preset = QCamera::Default();
    preset.GetProjection().SetFieldOfView(35.0f);
    preset.SetFrom(Vec3f(0.0f, -2.0f, 0.5f));

    // The spies are attached after the set-up, so they count only what the assignment emits.
    QSignalSpy film(&camera.GetFilm(), &QFilm::Changed);
    QSignalSpy aperture(&camera.GetAperture(), &QAperture::Changed);
    QSignalSpy projection(&camera.GetProjection(), &QProjection::Changed);
    QSignalSpy focus(&camera.GetFocus(), &QFocus::Changed);
    QSignalSpy changed(&camera, &QCamera::Changed);
    camera = preset;
    EXPECT_EQ(film.size(), 1);
    EXPECT_EQ(aperture.size(), 1);
    EXPECT_EQ(projection.size(), 1);
    EXPECT_EQ(focus.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(camera.GetDirty());
    EXPECT_EQ(camera.GetFocus().GetType(), 1);
    EXPECT_FALSE(camera.GetFilm().GetNoiseReduction());
    EXPECT_FLOAT_EQ(camera.GetProjection().GetFieldOfView(), 35.0f);
    EXPECT_EQ(camera.GetFrom(), Vec3f(0.0f, -2.0f, 0.5f));

    // A copy starts from a new focus, and the type is not carried over: the source has 1, the copy
    // 0.
    const QCamera copy(camera);
    EXPECT_EQ(copy.GetFocus().GetType(), 0);
}

TEST(QCamera, BuiltInPreset)
{
    const QCamera camera = QCamera::Default();
    EXPECT_EQ(camera.GetName(), "Default");
    EXPECT_TRUE(camera.GetDirty());
    EXPECT_EQ(camera.GetFilm().GetWidth(), 800);
    EXPECT_EQ(camera.GetFilm().GetHeight(), 600);
    EXPECT_FLOAT_EQ(camera.GetFilm().GetExposure(), 0.75f);
    EXPECT_FLOAT_EQ(camera.GetProjection().GetFieldOfView(), 10.0f);
    EXPECT_FLOAT_EQ(camera.GetFocus().GetFocalDistance(), 0.75f);
    EXPECT_EQ(camera.GetFrom(), Vec3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(camera.GetTarget(), Vec3f(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(camera.GetUp(), Vec3f(0.0f, 1.0f, 0.0f));
}

// 1024.9 becomes 1024 by dropping the fraction, and "abc" becomes 0. Elements that are absent also
// give 0 rather than the built-in preset's values, and an absent From gives a zero vector.
TEST(QCamera, FilmSizesAreTruncatedAndMissingElementsReadAsZero)
{
    QDomDocument document;
    document.setContent(QString("<Preset Name=\"Hand\"><Film><Width Value=\"1024.9\"/>"
                                "<Height Value=\"abc\"/></Film></Preset>"));
    QDomElement element = document.documentElement();
    QCamera camera;
    camera.LoadFromXml(element);
    EXPECT_EQ(camera.GetFilm().GetWidth(), 1024);
    EXPECT_EQ(camera.GetFilm().GetHeight(), 0);
    EXPECT_FLOAT_EQ(camera.GetFilm().GetExposure(), 0.0f);
    EXPECT_FLOAT_EQ(camera.GetProjection().GetFieldOfView(), 0.0f);
    EXPECT_EQ(camera.GetFrom(), Vec3f(0.0f, 0.0f, 0.0f));
}
