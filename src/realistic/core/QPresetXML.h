// Base of every path-tracer preset object (transfer function, lighting, camera and their
// parts): a name, a modified flag, and the pair of operations that write the object into
// an XML element of a preset file and read it back. Also holds the shared readers and
// writers of the file's property elements, so every preset class stores scalars, colours
// and vectors the same way. Preset objects live on the GUI thread only.
#pragma once

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QString>

class QPresetXML : public QObject
{
    Q_OBJECT

public:
    QPresetXML(QObject* pParent = nullptr, const QString& Name = QString());
    ~QPresetXML() override = default;

    // Copies the name only; the dirty flag and the owner stay as they are.
    QPresetXML& operator=(const QPresetXML& Other);

    virtual QString GetName() const;
    virtual void SetName(const QString& Name);
    virtual bool GetDirty() const;
    virtual void SetDirty(const bool& Dirty);
    virtual void LoadFromXml(QDomElement& Element);
    virtual QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent);

    // Property elements of the preset files. Scalars are <Name Value="..."/>, colours
    // <Name R=".." G=".." B=".."/> (0..255, no alpha), vectors <Name X=".." Y=".." Z=".."/>.
    // Floats are written with at most six significant digits; reading takes a point as the
    // decimal separator, and a missing element or attribute, or a text that is no number,
    // reads as 0 (false, black, empty).
    static QDomElement WriteFloat(QDomDocument& Document, QDomElement& Parent, const QString& Name, float Value);
    static QDomElement WriteInt(QDomDocument& Document, QDomElement& Parent, const QString& Name, int Value);
    static QDomElement WriteBool(QDomDocument& Document, QDomElement& Parent, const QString& Name, bool Value);
    static QDomElement WriteText(QDomDocument& Document, QDomElement& Parent, const QString& Name, const QString& Value);
    static QDomElement WriteColor(QDomDocument& Document, QDomElement& Parent, const QString& Name, const QColor& Color);
    static QDomElement WriteVector(QDomDocument& Document, QDomElement& Parent, const QString& Name,
                                   float X, float Y, float Z);

    static float ReadFloat(const QDomElement& Parent, const QString& Name);
    static double ReadDouble(const QDomElement& Parent, const QString& Name);
    static int ReadInt(const QDomElement& Parent, const QString& Name);
    static bool ReadBool(const QDomElement& Parent, const QString& Name);
    static QString ReadText(const QDomElement& Parent, const QString& Name);
    // Sets red, green and blue one by one on Color (alpha becomes 255).
    static void ReadColor(const QDomElement& Parent, const QString& Name, QColor& Color);
    static void ReadVector(const QDomElement& Parent, const QString& Name, float& X, float& Y, float& Z);

    static QString FloatText(float Value);
    static float FloatFromText(const QString& Text);
    static int IntFromText(const QString& Text);

private:
    QString m_Name;
    bool m_Dirty = false;
};
