/*
 * Keeps the lens size, announces it through Changed when it is set or assigned, and reads and
 * writes it as the Size entry of an Aperture element.
 */
#include "QAperture.h"

QAperture::QAperture(QObject* pParent) : QPresetXML(pParent)
{
}

QAperture::QAperture(const QAperture& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QAperture& QAperture::operator=(const QAperture& Other)
{
    QPresetXML::operator=(Other);
    m_Size = Other.m_Size;
    emit Changed(*this);
    return *this;
}

void QAperture::SetSize(const float& Size)
{
    m_Size = Size;
    emit Changed(*this);
}

void QAperture::LoadFromXml(QDomElement& Element)
{
    // Stored without emitting Changed, unlike in SetSize.
    m_Size = ReadFloat(Element, "Size");
}

QDomElement QAperture::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement aperture = Document.createElement("Aperture");
    Parent.appendChild(aperture);
    WriteFloat(Document, aperture, "Size", m_Size);
    return aperture;
}
