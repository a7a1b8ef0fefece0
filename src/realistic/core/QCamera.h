// The editable camera of the path tracer: film, aperture, projection and focus parts and
// the viewpoint (From, Target, Up). The global instance gCamera is what the camera panels
// edit; its Changed signal makes the render thread copy exposure, film size, aperture,
// field of view and focus into the scene camera.
#pragma once

#include "QAperture.h"
#include "QFilm.h"
#include "QFocus.h"
#include "QPresetXML.h"
#include "QProjection.h"

#include "Vec3f.h"

class QCamera : public QPresetXML
{
    Q_OBJECT

public:
    QCamera(QObject* pParent = nullptr);
    // Parts with their construction values and zero vectors, then an assignment: the
    // focus type of a copy is therefore 0.
    QCamera(const QCamera& Other);
    QCamera& operator=(const QCamera& Other);

    QFilm& GetFilm() { return m_Film; }
    QAperture& GetAperture() { return m_Aperture; }
    QProjection& GetProjection() { return m_Projection; }
    QFocus& GetFocus() { return m_Focus; }
    const QFilm& GetFilm() const { return m_Film; }
    const QAperture& GetAperture() const { return m_Aperture; }
    const QProjection& GetProjection() const { return m_Projection; }
    const QFocus& GetFocus() const { return m_Focus; }

    Vec3f GetFrom() const { return m_From; }
    Vec3f GetTarget() const { return m_Target; }
    Vec3f GetUp() const { return m_Up; }
    void SetFrom(const Vec3f& From);
    void SetTarget(const Vec3f& Target);
    void SetUp(const Vec3f& Up);

    static QCamera Default();

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed();

public slots:
    void OnFilmChanged();
    void OnApertureChanged();
    void OnProjectionChanged();
    void OnFocusChanged();

private:
    QFilm m_Film;
    QAperture m_Aperture;
    QProjection m_Projection;
    QFocus m_Focus;
    Vec3f m_From = Vec3f(1.0f, 1.0f, 1.0f);
    Vec3f m_Target = Vec3f(0.5f, 0.5f, 0.5f);
    Vec3f m_Up = Vec3f(0.0f, 1.0f, 0.0f);
};

extern QCamera gCamera;
