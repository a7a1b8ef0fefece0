/*
 * Combines the four camera parts and the viewpoint into one preset. Copying, loading and saving go
 * through the parts' own methods, while the three vectors are handled here. Once a part's signal
 * is connected to its slot, the slot passes the change on as the camera's Changed and then calls
 * SetDirty.
 */
#include "QCamera.h"

QCamera gCamera;

QCamera::QCamera(QObject* pParent) : QPresetXML(pParent)
{
}

QCamera::QCamera(const QCamera& Other)
    : QPresetXML(nullptr), m_From(0.0f, 0.0f, 0.0f), m_Target(0.0f, 0.0f, 0.0f), m_Up(0.0f, 0.0f, 0.0f)
{
    *this = Other;
}

QCamera& QCamera::operator=(const QCamera& Other)
{
    QPresetXML::operator=(Other);
    // Mutes the camera's own signals only: the parts still emit theirs, and a slot connected to
    // them still runs, but the Changed it emits is dropped. The emit at the end then comes with
    // parts and vectors all copied.
    blockSignals(true);
    m_Film = Other.m_Film;
    m_Aperture = Other.m_Aperture;
    m_Projection = Other.m_Projection;
    m_Focus = Other.m_Focus;
    m_From = Other.m_From;
    m_Target = Other.m_Target;
    m_Up = Other.m_Up;
    blockSignals(false);
    emit Changed();
    return *this;
}

void QCamera::SetFrom(const Vec3f& From)
{
    m_From = From;
    emit Changed();
}

void QCamera::SetTarget(const Vec3f& Target)
{
    m_Target = Target;
    emit Changed();
}

void QCamera::SetUp(const Vec3f& Up)
{
    m_Up = Up;
    emit Changed();
}

void QCamera::OnFilmChanged()
{
    emit Changed();
    SetDirty(true);
}

void QCamera::OnApertureChanged()
{
    emit Changed();
    SetDirty(true);
}

void QCamera::OnProjectionChanged()
{
    emit Changed();
    SetDirty(true);
}

void QCamera::OnFocusChanged()
{
    emit Changed();
    SetDirty(true);
}

QCamera QCamera::Default()
{
    QCamera camera;
    camera.SetName("Default");
    return camera;
}

void QCamera::LoadFromXml(QDomElement& Element)
{
    QPresetXML::LoadFromXml(Element);
    // Kept in a variable because LoadFromXml takes a non-const reference, to which a temporary
    // cannot bind. A missing child gives a null element, which is passed on all the same.
    QDomElement film = Element.firstChildElement("Film");
    m_Film.LoadFromXml(film);
    QDomElement aperture = Element.firstChildElement("Aperture");
    m_Aperture.LoadFromXml(aperture);
    QDomElement projection = Element.firstChildElement("Projection");
    m_Projection.LoadFromXml(projection);
    QDomElement focus = Element.firstChildElement("Focus");
    m_Focus.LoadFromXml(focus);
    ReadVector(Element, "From", m_From.x, m_From.y, m_From.z);
    ReadVector(Element, "Target", m_Target.x, m_Target.y, m_Target.z);
    ReadVector(Element, "Up", m_Up.x, m_Up.y, m_Up.z);
}

QDomElement QCamera::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement preset = Document.createElement("Preset");
    Parent.appendChild(preset);
    QPresetXML::SaveToXml(Document, preset);
    // The film, aperture and focus each append their own child element to the preset, under the
    // name that LoadFromXml looks up.
    m_Film.SaveToXml(Document, preset);
    m_Aperture.SaveToXml(Document, preset);
    m_Projection.SaveToXml(Document, preset);
    m_Focus.SaveToXml(Document, preset);
    WriteVector(Document, preset, "From", m_From.x, m_From.y, m_From.z);
    WriteVector(Document, preset, "Target", m_Target.x, m_Target.y, m_Target.z);
    WriteVector(Document, preset, "Up", m_Up.x, m_Up.y, m_Up.z);
    return preset;
}
