/*
 * Gives presets a name, a dirty flag and the helpers that turn values into child elements and
 * back. A write helper appends a child element and stores the value in its attributes; the
 * matching read helper takes the first child of that name, so saving and loading must use equal
 * names. Reading reports no errors: a missing or malformed number becomes 0 and a missing text an
 * empty string.
 */
#include "QPresetXML.h"

QPresetXML::QPresetXML(QObject* pParent, const QString& Name) : QObject(pParent), m_Name(Name)
{
}

// Only the name is copied, as a QObject cannot be assigned; the dirty flag of this object stays.
QPresetXML& QPresetXML::operator=(const QPresetXML& Other)
{
    m_Name = Other.m_Name;
    return *this;
}

QString QPresetXML::GetName() const
{
    return m_Name;
}

void QPresetXML::SetName(const QString& Name)
{
    m_Name = Name;
    // SetDirty is virtual, so a class with its own flag, such as QNode, gets that one set.
    SetDirty(true);
}

bool QPresetXML::GetDirty() const
{
    return m_Dirty;
}

void QPresetXML::SetDirty(const bool& Dirty)
{
    m_Dirty = Dirty;
}

// Goes through SetName, so a freshly loaded preset counts as dirty. Without the attribute the name
// becomes empty.
void QPresetXML::LoadFromXml(QDomElement& Element)
{
    SetName(Element.attribute("Name"));
}

// Creates no element, unlike the overrides: it names Parent itself and returns it. An override
// therefore creates its element first and passes that one in.
QDomElement QPresetXML::SaveToXml(QDomDocument& /*Document*/, QDomElement& Parent)
{
    Parent.setAttribute("Name", GetName());
    return Parent;
}

// Digits beyond the sixth are rounded away, so 0.1234567 is saved as 0.123457 and reads back
// slightly different.
QString QPresetXML::FloatText(float Value)
{
    // 'g' with six digits: the shorter of plain and exponent notation (0.7, 1000, 1e-05).
    return QString::number(double(Value), 'g', 6);
}

// Surrounding spaces are accepted, but a decimal comma as in 0,5 is not a number here and gives 0.
float QPresetXML::FloatFromText(const QString& Text)
{
    bool ok = false;
    const float value = Text.trimmed().toFloat(&ok);   // QString conversions use the C locale
    return ok ? value : 0.0f;
}

// A fraction such as 1.5 is rejected and gives 0; it is not truncated to 1.
int QPresetXML::IntFromText(const QString& Text)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The returned handle shares the node in the tree, so attributes set on it afterwards end up in
// the document.
static QDomElement AppendElement(QDomDocument& Document, QDomElement& Parent, const QString& Name)
{
    QDomElement element = Document.createElement(Name);
    Parent.appendChild(element);
    return element;
}

QDomElement QPresetXML::WriteFloat(QDomDocument& Document, QDomElement& Parent, const QString& Name, float Value)
{
    QDomElement element = AppendElement(Document, Parent, Name);
    element.setAttribute("Value", FloatText(Value));
    return element;
}

QDomElement QPresetXML::WriteInt(QDomDocument& Document, QDomElement& Parent, const QString& Name, int Value)
{
    QDomElement element = AppendElement(Document, Parent, Name);
    element.setAttribute("Value", QString::number(Value));
    return element;
}

QDomElement QPresetXML::WriteBool(QDomDocument& Document, QDomElement& Parent, const QString& Name, bool Value)
{
    return WriteInt(Document, Parent, Name, Value ? 1 : 0);
}

QDomElement QPresetXML::WriteText(QDomDocument& Document, QDomElement& Parent, const QString& Name, const QString& Value)
{
    QDomElement element = AppendElement(Document, Parent, Name);
    element.setAttribute("Value", Value);
    return element;
}

// Alpha is not written; ReadColor makes every colour opaque again.
QDomElement QPresetXML::WriteColor(QDomDocument& Document, QDomElement& Parent, const QString& Name, const QColor& Color)
{
    QDomElement element = AppendElement(Document, Parent, Name);
    element.setAttribute("R", QString::number(Color.red()));
    element.setAttribute("G", QString::number(Color.green()));
    element.setAttribute("B", QString::number(Color.blue()));
    return element;
}

QDomElement QPresetXML::WriteVector(QDomDocument& Document, QDomElement& Parent, const QString& Name,
                                    float X, float Y, float Z)
{
    QDomElement element = AppendElement(Document, Parent, Name);
    element.setAttribute("X", FloatText(X));
    element.setAttribute("Y", FloatText(Y));
    element.setAttribute("Z", FloatText(Z));
    return element;
}

float QPresetXML::ReadFloat(const QDomElement& Parent, const QString& Name)
{
    return FloatFromText(Parent.firstChildElement(Name).attribute("Value"));
}

// Parses as double directly, since going through FloatFromText would cut the value to float
// precision.
double QPresetXML::ReadDouble(const QDomElement& Parent, const QString& Name)
{
    bool ok = false;
    const double value = Parent.firstChildElement(Name).attribute("Value").trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

int QPresetXML::ReadInt(const QDomElement& Parent, const QString& Name)
{
    return IntFromText(Parent.firstChildElement(Name).attribute("Value"));
}

// Any integer but 0 is true. The word true is not a number, reads as 0 and so gives false.
bool QPresetXML::ReadBool(const QDomElement& Parent, const QString& Name)
{
    return ReadInt(Parent, Name) != 0;
}

QString QPresetXML::ReadText(const QDomElement& Parent, const QString& Name)
{
    return Parent.firstChildElement(Name).attribute("Value");
}

void QPresetXML::ReadColor(const QDomElement& Parent, const QString& Name, QColor& Color)
{
    // If the element is missing, its attributes are empty and the colour becomes opaque black; the
    // earlier value of Color is not kept.
    const QDomElement element = Parent.firstChildElement(Name);
    // Components outside 0..255 would make QColor invalid; keep them in range.
    const auto component = [&](const char* Attribute) {
        // A component of 300 becomes 255 and -5 becomes 0.
        return qBound(0, IntFromText(element.attribute(Attribute)), 255);
    };
    Color.setRed(component("R"));
    Color.setGreen(component("G"));
    Color.setBlue(component("B"));
    Color.setAlpha(255);
}

// Each coordinate falls back to 0 on its own, so a vector lacking only Y still gets its X and Z.
void QPresetXML::ReadVector(const QDomElement& Parent, const QString& Name, float& X, float& Y, float& Z)
{
    const QDomElement element = Parent.firstChildElement(Name);
    X = FloatFromText(element.attribute("X"));
    Y = FloatFromText(element.attribute("Y"));
    Z = FloatFromText(element.attribute("Z"));
}
