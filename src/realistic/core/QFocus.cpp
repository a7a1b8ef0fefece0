/*
 * Holds the focus type and the focal distance and emits Changed when either is set or the object
 * is assigned. Of the two, only the distance goes through assignment and the file.
 */
#include "QFocus.h"

QFocus::QFocus(QObject* pParent) : QPresetXML(pParent)
{
}

QFocus::QFocus(const QFocus& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QFocus& QFocus::operator=(const QFocus& Other)
{
    QPresetXML::operator=(Other);
    m_FocalDistance = Other.m_FocalDistance;
    emit Changed(*this);
    return *this;
}

void QFocus::SetType(const int& Type)
{
    m_Type = Type;
    emit Changed(*this);
}

void QFocus::SetFocalDistance(const float& FocalDistance)
{
    m_FocalDistance = FocalDistance;
    emit Changed(*this);
}

void QFocus::LoadFromXml(QDomElement& Element)
{
    // Neither the type nor the name is read here, and no Changed is emitted.
    m_FocalDistance = ReadFloat(Element, "FocalDistance");
}

QDomElement QFocus::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement focus = Document.createElement("Focus");
    Parent.appendChild(focus);
    WriteFloat(Document, focus, "FocalDistance", m_FocalDistance);
    return focus;
}
