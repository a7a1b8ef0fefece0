/*
 * Holds the background settings and moves them between memory and a Background element. The
 * setters store one value and emit Changed without comparing it with the old one, so setting an
 * equal value notifies too. The signal carries no value; a listener reads the state back through
 * the getters.
 */
#include "QBackground.h"

QBackground::QBackground(QObject* pParent) : QPresetXML(pParent)
{
}

// Starts without a parent and takes the rest from the assignment, whose Changed reaches nobody:
// nothing is connected to an object still under construction.
QBackground::QBackground(const QBackground& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QBackground& QBackground::operator=(const QBackground& Other)
{
    QPresetXML::operator=(Other);
    m_Enable = Other.m_Enable;
    m_TopColor = Other.m_TopColor;
    m_MiddleColor = Other.m_MiddleColor;
    m_BottomColor = Other.m_BottomColor;
    m_Intensity = Other.m_Intensity;
    m_UseTexture = Other.m_UseTexture;
    m_File = Other.m_File;
    // One signal after all the values, so a listener sees the complete copy.
    emit Changed();
    return *this;
}

void QBackground::SetEnable(const bool& Enable)
{
    m_Enable = Enable;
    emit Changed();
}

void QBackground::SetTopColor(const QColor& TopColor)
{
    m_TopColor = TopColor;
    emit Changed();
}

void QBackground::SetMiddleColor(const QColor& MiddleColor)
{
    m_MiddleColor = MiddleColor;
    emit Changed();
}

void QBackground::SetBottomColor(const QColor& BottomColor)
{
    m_BottomColor = BottomColor;
    emit Changed();
}

void QBackground::SetIntensity(const float& Intensity)
{
    m_Intensity = Intensity;
    emit Changed();
}

void QBackground::SetUseTexture(const bool& UseTexture)
{
    m_UseTexture = UseTexture;
    emit Changed();
}

void QBackground::SetFile(const QString& File)
{
    m_File = File;
    emit Changed();
}

void QBackground::LoadFromXml(QDomElement& Element)
{
    // The element carries no name, so the name reads as empty.
    QPresetXML::LoadFromXml(Element);
    // Each value is followed by its own Changed, so a directly connected listener runs seven times
    // and first sees the new Enable with the old colours; only the last signal comes with
    // everything read.
    m_Enable = ReadBool(Element, "Enable");
    emit Changed();
    ReadColor(Element, "TopColor", m_TopColor);
    emit Changed();
    ReadColor(Element, "MiddleColor", m_MiddleColor);
    emit Changed();
    ReadColor(Element, "BottomColor", m_BottomColor);
    emit Changed();
    m_Intensity = ReadFloat(Element, "Intensity");
    emit Changed();
    m_UseTexture = ReadBool(Element, "UseTexture");
    emit Changed();
    m_File = ReadText(Element, "File");
    emit Changed();
}

QDomElement QBackground::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement background = Document.createElement("Background");
    Parent.appendChild(background);
    // The entry names must stay the same as in LoadFromXml.
    WriteBool(Document, background, "Enable", m_Enable);
    WriteColor(Document, background, "TopColor", m_TopColor);
    WriteColor(Document, background, "MiddleColor", m_MiddleColor);
    WriteColor(Document, background, "BottomColor", m_BottomColor);
    WriteFloat(Document, background, "Intensity", m_Intensity);
    WriteBool(Document, background, "UseTexture", m_UseTexture);
    WriteText(Document, background, "File", m_File);
    return background;
}
