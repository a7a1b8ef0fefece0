/*
 * Keeps the camera's field of view, emits Changed when it is set or assigned, and stores it as a
 * FieldOfView child of a Projection element.
 */
#include "QProjection.h"

QProjection::QProjection(QObject* pParent) : QPresetXML(pParent)
{
}

QProjection::QProjection(const QProjection& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QProjection& QProjection::operator=(const QProjection& Other)
{
    QPresetXML::operator=(Other);
    m_FieldOfView = Other.m_FieldOfView;
    emit Changed(*this);
    return *this;
}

void QProjection::SetFieldOfView(const float& FieldOfView)
{
    m_FieldOfView = FieldOfView;
    emit Changed(*this);
}

// Sets the member directly, so loading emits no Changed; a missing element gives 0, not the
// default of 10.
void QProjection::LoadFromXml(QDomElement& Element)
{
    m_FieldOfView = ReadFloat(Element, "FieldOfView");
}

QDomElement QProjection::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement projection = Document.createElement("Projection");
    Parent.appendChild(projection);
    WriteFloat(Document, projection, "FieldOfView", m_FieldOfView);
    return projection;
}
