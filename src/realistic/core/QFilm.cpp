/*
 * Holds the image size, exposure and noise-reduction switch and announces changes through Changed.
 * Loading passes the size through PixelCount and the setters, so it also marks the film resized;
 * the noise-reduction switch is neither read nor written and keeps its value.
 */
#include "QFilm.h"

#include <cmath>
#include <limits>

QFilm::QFilm(QObject* pParent) : QPresetXML(pParent)
{
}

QFilm::QFilm(const QFilm& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QFilm& QFilm::operator=(const QFilm& Other)
{
    QPresetXML::operator=(Other);
    m_Width = Other.m_Width;
    m_Height = Other.m_Height;
    m_Exposure = Other.m_Exposure;
    m_NoiseReduction = Other.m_NoiseReduction;
    m_Resized = Other.m_Resized;
    emit Changed(*this);
    return *this;
}

void QFilm::SetWidth(const int& Width)
{
    m_Width = Width;
    m_Resized = true;
    emit Changed(*this);
}

void QFilm::SetHeight(const int& Height)
{
    m_Height = Height;
    m_Resized = true;
    emit Changed(*this);
}

void QFilm::SetExposure(const float& Exposure)
{
    m_Exposure = Exposure;
    emit Changed(*this);
}

void QFilm::SetNoiseReduction(const bool& NoiseReduction)
{
    m_NoiseReduction = NoiseReduction;
    emit Changed(*this);
}

// A pixel count read as a number and truncated toward zero (1024.9 reads as 1024).
static int PixelCount(double Value)
{
    // The checks come before the cast because converting a double that int cannot hold is
    // undefined. NaN and the infinities give 0, while 3e9 is clamped to 2147483647.
    if (!std::isfinite(Value))
        return 0;
    if (Value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (Value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(Value);
}

void QFilm::LoadFromXml(QDomElement& Element)
{
    // Loading emits three times in all: the first Changed comes with the new width and still the
    // old height.
    SetWidth(PixelCount(ReadDouble(Element, "Width")));
    SetHeight(PixelCount(ReadDouble(Element, "Height")));
    m_Exposure = ReadFloat(Element, "Exposure");
    emit Changed(*this);
}

QDomElement QFilm::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement film = Document.createElement("Film");
    Parent.appendChild(film);
    WriteInt(Document, film, "Width", m_Width);
    WriteInt(Document, film, "Height", m_Height);
    WriteFloat(Document, film, "Exposure", m_Exposure);
    return film;
}
