// The path-tracer preset files: one XML file per kind of preset ("Appearance", "Camera",
// "Lighting") in the preset folder, named <kind>Presets.xml. Reading returns new preset
// objects in file order; writing replaces the file with a list of presets, leaving out the
// built-in "Default". Errors go to the path-tracer log (type 2) and name the default file.
#pragma once

#include "QPresetXML.h"

#include <QDomDocument>
#include <QList>
#include <QString>

class QPresetFile
{
public:
    // "<preset folder>/<InternalName>Presets.xml".
    static QString DefaultPath(const QString& InternalName);
    // "<InternalName>Presets.xml", the name every message uses.
    static QString DefaultFileName(const QString& InternalName);

    // Every "Preset" element below the root, at any depth, in document order; false (with
    // a log line) when the file cannot be opened or parsed.
    static bool ReadElements(const QString& InternalName, const QString& Path, QList<QDomElement>& Elements);

    // The presets of a file as new objects without owner, in file order.
    template <class T>
    static QList<T*> Read(const QString& InternalName, const QString& Path)
    {
        QList<T*> presets;
        QList<QDomElement> elements;
        if (!ReadElements(InternalName, Path, elements))
            return presets;
        for (QDomElement& element : elements) {
            T* preset = new T(nullptr);
            presets.append(preset);
            preset->LoadFromXml(element);
        }
        return presets;
    }

    // Replaces the file with the presets of the list (those not named exactly "Default").
    // An empty list writes nothing and notes it in the application log. The file is
    // replaced only after it was written completely.
    static bool Write(const QString& InternalName, const QString& Path, const QString& DisplayName,
                      const QList<QPresetXML*>& Presets);

    template <class T>
    static bool Write(const QString& InternalName, const QString& Path, const QString& DisplayName,
                      const QList<T*>& Presets)
    {
        QList<QPresetXML*> base;
        for (T* preset : Presets)
            base.append(preset);
        return Write(InternalName, Path, DisplayName, base);
    }

    // The text of a preset document: the document type line, then one element per line
    // without indentation. Attributes come in a fixed order (Name, Value, R, G, B, X, Y,
    // Z, then any other alphabetically) so that equal presets give equal files.
    static QByteArray ToText(const QDomDocument& Document);
};
