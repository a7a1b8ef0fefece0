/*
 * Holds the values of one area light and reports each edit made through a setter. A setter stores
 * its value without checking or clamping it, then emits the signal of that property followed by
 * the general LightPropertiesChanged, which QLighting turns into its own Changed. Copying and
 * loading from XML write the members directly, so they emit neither signal.
 */
#include "QLight.h"

QLight::QLight(QObject* pParent) : QPresetXML(pParent)
{
}

QLight::QLight(const QLight& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QLight& QLight::operator=(const QLight& Other)
{
    // The base assignment brings over the name only; the parent, dirty flag and connections of
    // this light stay as they were.
    QPresetXML::operator=(Other);
    m_Theta = Other.m_Theta;
    m_Phi = Other.m_Phi;
    m_Distance = Other.m_Distance;
    m_Width = Other.m_Width;
    m_Height = Other.m_Height;
    m_LockSize = Other.m_LockSize;
    m_Color = Other.m_Color;
    m_Intensity = Other.m_Intensity;
    return *this;
}

bool QLight::operator==(const QLight& Other) const
{
    return GetName() == Other.GetName();
}

// Emits even when the value is unchanged, as the other setters here do, so a slot that sets the
// same property back would recurse.
void QLight::SetTheta(const float& Theta)
{
    m_Theta = Theta;
    emit ThetaChanged(this);
    emit LightPropertiesChanged(this);
}

void QLight::SetPhi(const float& Phi)
{
    m_Phi = Phi;
    emit PhiChanged(this);
    emit LightPropertiesChanged(this);
}

void QLight::SetDistance(const float& Distance)
{
    m_Distance = Distance;
    emit DistanceChanged(this);
    emit LightPropertiesChanged(this);
}

void QLight::SetWidth(const float& Width)
{
    m_Width = Width;
    emit WidthChanged(this);
    emit LightPropertiesChanged(this);
}

void QLight::SetHeight(const float& Height)
{
    m_Height = Height;
    emit HeightChanged(this);
    emit LightPropertiesChanged(this);
}

void QLight::SetLockSize(const bool& LockSize)
{
    m_LockSize = LockSize;
    emit LockSizeChanged(this);
    emit LightPropertiesChanged(this);
}

void QLight::SetColor(const QColor& Color)
{
    m_Color = Color;
    emit ColorChanged(this);
    emit LightPropertiesChanged(this);
}

void QLight::SetIntensity(const float& Intensity)
{
    m_Intensity = Intensity;
    emit IntensityChanged(this);
    emit LightPropertiesChanged(this);
}

// LockSize is not set here and keeps its initial value true.
QLight QLight::Default()
{
    QLight light;
    light.SetTheta(180.0f);
    light.SetPhi(45.0f);
    light.SetName("Default");
    light.SetColor(QColor(255, 228, 165));
    light.SetWidth(0.7f);
    light.SetHeight(0.7f);
    light.SetIntensity(50.0f);
    light.SetDistance(3.25f);
    return light;
}

void QLight::LoadFromXml(QDomElement& Element)
{
    // A missing number element reads as 0, not as the member's initial value: a preset without
    // Distance gets 0, not 5.
    QPresetXML::LoadFromXml(Element);
    m_Theta = ReadFloat(Element, "Theta");
    m_Phi = ReadFloat(Element, "Phi");
    m_Distance = ReadFloat(Element, "Distance");
    m_Width = ReadFloat(Element, "Width");
    m_Height = ReadFloat(Element, "Height");
    m_LockSize = ReadBool(Element, "LockSize");
    ReadColor(Element, "Color", m_Color);
    m_Intensity = ReadFloat(Element, "Intensity");
}

QDomElement QLight::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement light = Document.createElement("Light");
    Parent.appendChild(light);
    // The base puts the name on the element it is given, so it must receive the new Light element
    // and not Parent.
    QPresetXML::SaveToXml(Document, light);
    WriteFloat(Document, light, "Theta", m_Theta);
    WriteFloat(Document, light, "Phi", m_Phi);
    WriteFloat(Document, light, "Distance", m_Distance);
    WriteFloat(Document, light, "Width", m_Width);
    WriteFloat(Document, light, "Height", m_Height);
    WriteBool(Document, light, "LockSize", m_LockSize);
    WriteColor(Document, light, "Color", m_Color);
    WriteFloat(Document, light, "Intensity", m_Intensity);
    return light;
}
