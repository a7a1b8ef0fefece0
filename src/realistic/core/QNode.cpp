/*
 * Keeps the values of one transfer-function node and tells listeners when they change. A setter
 * returns early for an equal value; otherwise it stores the value, marks the node dirty and emits
 * the general NodeChanged before the signal of the property, or RangeChanged alone for a limit.
 * Intensity and opacity are clamped to the node's ranges on the way in, so the limits should be
 * set before the values. The constructor and the assignment write the members directly, without
 * clamping or signals.
 */
#include "QNode.h"

#include "QTransferFunction.h"

// The transfer function becomes the QObject parent and deletes the node with itself; this
// conversion needs its full type, hence the include. The ID starts at 0 and both ranges at 0 to 1.
QNode::QNode(QTransferFunction* pTransferFunction, const float& Intensity, const float& Opacity,
             const QColor& Diffuse, const QColor& Specular, const QColor& Emission, const float& Glossiness)
    : QPresetXML(pTransferFunction),
      m_Intensity(Intensity),
      m_Opacity(Opacity),
      m_Diffuse(Diffuse),
      m_Specular(Specular),
      m_Emission(Emission),
      m_Glossiness(Glossiness)
{
}

QNode::QNode(const QNode& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QNode& QNode::operator=(const QNode& Other)
{
    m_Intensity = Other.m_Intensity;
    m_Opacity = Other.m_Opacity;
    m_Diffuse = Other.m_Diffuse;
    m_Specular = Other.m_Specular;
    m_Emission = Other.m_Emission;
    m_Glossiness = Other.m_Glossiness;
    m_MinX = Other.m_MinX;
    m_MaxX = Other.m_MaxX;
    m_MinY = Other.m_MinY;
    m_MaxY = Other.m_MaxY;
    m_ID = Other.m_ID;
    return *this;
}

// Meaningful only within one transfer function, since nodes with ID 2 in two different functions
// compare equal.
bool QNode::operator==(const QNode& Other) const
{
    return m_ID == Other.m_ID;
}

void QNode::SetIntensity(const float& Intensity)
{
    // Compared before clamping: with a maximum of 0.6 and a stored 0.6, a request for 0.9 passes
    // this test, is clamped to 0.6 and still emits.
    if (Intensity == m_Intensity)
        return;
    float value = Intensity;
    if (value < m_MinX)
        value = m_MinX;
    if (value > m_MaxX)
        value = m_MaxX;   // with MinX > MaxX the upper bound wins
    m_Intensity = value;
    // Set before emitting, because directly connected slots run inside the emit and may read the
    // flag.
    SetDirty(true);
    emit NodeChanged(this);
    emit IntensityChanged(this);
}

void QNode::SetOpacity(const float& Opacity)
{
    if (Opacity == m_Opacity)
        return;
    float value = Opacity;
    // The Y limits have no setter, so the range is 0 to 1 and an opacity of 1.4 is stored as 1.
    if (value < m_MinY)
        value = m_MinY;
    if (value > m_MaxY)
        value = m_MaxY;
    m_Opacity = value;
    SetDirty(true);
    emit NodeChanged(this);
    emit OpacityChanged(this);
}

void QNode::SetDiffuse(const QColor& Diffuse)
{
    if (Diffuse == m_Diffuse)
        return;
    m_Diffuse = Diffuse;
    SetDirty(true);
    emit NodeChanged(this);
    emit DiffuseChanged(this);
}

void QNode::SetSpecular(const QColor& Specular)
{
    if (Specular == m_Specular)
        return;
    m_Specular = Specular;
    SetDirty(true);
    emit NodeChanged(this);
    emit SpecularChanged(this);
}

void QNode::SetEmission(const QColor& Emission)
{
    if (Emission == m_Emission)
        return;
    m_Emission = Emission;
    SetDirty(true);
    emit NodeChanged(this);
    emit EmissionChanged(this);
}

// The value is not clamped. It is announced as RoughnessChanged and stored in XML under Roughness
// without conversion, so that tag must stay for saved presets to load.
void QNode::SetGlossiness(const float& Glossiness)
{
    if (Glossiness == m_Glossiness)
        return;
    m_Glossiness = Glossiness;
    SetDirty(true);
    emit NodeChanged(this);
    emit RoughnessChanged(this);
}

// Does not clamp the stored intensity again; the new limit takes effect at the next SetIntensity
// with a different value.
void QNode::SetMinX(const float& MinX)
{
    if (MinX == m_MinX)
        return;
    m_MinX = MinX;
    SetDirty(true);
    emit RangeChanged(this);
}

void QNode::SetMaxX(const float& MaxX)
{
    if (MaxX == m_MaxX)
        return;
    m_MaxX = MaxX;
    SetDirty(true);
    emit RangeChanged(this);
}

void QNode::LoadFromXml(QDomElement& Element)
{
    // Stored directly: no clamping, no signals (the transfer function sorts and ranges).
    m_Intensity = ReadFloat(Element, "NormalizedIntensity");
    m_Opacity = ReadFloat(Element, "Opacity");
    ReadColor(Element, "Diffuse", m_Diffuse);
    ReadColor(Element, "Specular", m_Specular);
    ReadColor(Element, "Emission", m_Emission);
    m_Glossiness = ReadFloat(Element, "Roughness");
}

// Name, ID and ranges are not written, so they have to be assigned again after loading.
QDomElement QNode::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement node = Document.createElement("Node");
    Parent.appendChild(node);
    WriteFloat(Document, node, "NormalizedIntensity", m_Intensity);
    WriteFloat(Document, node, "Opacity", m_Opacity);
    WriteColor(Document, node, "Diffuse", m_Diffuse);
    WriteColor(Document, node, "Specular", m_Specular);
    WriteColor(Document, node, "Emission", m_Emission);
    WriteFloat(Document, node, "Roughness", m_Glossiness);
    return node;
}
