/*
 * Reads and writes preset files by way of DOM documents. ReadElements parses a file and hands out
 * its Preset elements, which the Read template turns into objects. Write goes the other way: each
 * preset appends itself to a new document, ToText turns that into bytes, and the commit puts them
 * in place. ToText relies on the local helpers WriteNode, AttributeRank and Escape for its output.
 * A failure is logged and returned as false.
 */
#include "QPresetFile.h"
#include "ArquivoMantido.h"

#include "QLogger.h"
#include "RealisticServices.h"

#include <QDir>
#include <QFile>
#include "ArquivoGravacao.h"

#include <algorithm>

QString QPresetFile::DefaultFileName(const QString& InternalName)
{
    return InternalName + "Presets.xml";
}

QString QPresetFile::DefaultPath(const QString& InternalName)
{
    return RealisticServices::PresetFolder() + "/" + DefaultFileName(InternalName);
}

bool QPresetFile::ReadElements(const QString& InternalName, const QString& Path, QList<QDomElement>& Elements)
{
    const QString fileName = DefaultFileName(InternalName);
    QFile file(Path);
    if (!abrirLeituraRegular(file)) {
        Log("Failed to open " + fileName + " for reading: " + file.errorString(), 2);
        return false;
    }
    QDomDocument document;
    if (!document.setContent(&file)) {
        Log("Failed to parse " + fileName + ".xml into a DOM tree.", 2);
        file.close();
        return false;
    }
    const QDomNodeList presets = document.documentElement().elementsByTagName("Preset");
    // Appends to the caller's list without clearing it, so elements already there stay in front.
    for (int i = 0; i < presets.count(); ++i)
        Elements.append(presets.at(i).toElement());
    file.close();
    return true;
}

bool QPresetFile::Write(const QString& InternalName, const QString& Path, const QString& DisplayName,
                        const QList<QPresetXML*>& Presets)
{
    if (Presets.isEmpty()) {
        // Never replace a stored file by an empty one.
        RealisticServices::WriteApplicationLog("Erro ao salvar preset realistic" + DisplayName);
        return false;
    }
    const QString fileName = DefaultFileName(InternalName);
    // Creates missing parent folders, as on a first save; an existing folder is left as it is.
    QDir().mkpath(QFileInfo(Path).absolutePath());
    ArquivoGravacao file(Path, ArquivoGravacao::Link::Seguir);
    if (!file.open(QIODevice::WriteOnly)) {
        Log("Failed to open " + fileName + ".xml for writing: " + file.errorString(), 2);
        return false;
    }
    // The name given here becomes the document type, which ToText writes as the first line.
    QDomDocument document(InternalName);
    QDomElement root = document.createElement("Presets");
    // Null entries are skipped. Each preset appends its own element to the root, so the returned
    // element is not needed.
    for (QPresetXML* preset : Presets)
        if (preset && preset->GetName() != "Default")
            preset->SaveToXml(document, root);
    document.appendChild(root);

    // A failed write (a full disk) fails the commit and keeps the stored file.
    file.write(ToText(document));
    if (!file.commit()) {
        Log("Failed to write " + fileName + ": " + file.errorString(), 2);
        return false;
    }
    return true;
}

namespace
{
// In attributes an XML parser turns raw line feeds and tabs into spaces, so these are written as
// character references there and stay plain in text. A carriage return is escaped in both, because
// parsers normalise it to a line feed.
QString Escape(const QString& Text, bool Attribute)
{
    QString out;
    out.reserve(Text.size());
    // A single pass over the source characters keeps the ampersands of inserted entities from
    // being escaped again.
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += Attribute ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
        case '\n': out += Attribute ? QStringLiteral("&#xa;") : QStringLiteral("\n"); break;
        case '\r': out += "&#xd;"; break;
        case '\t': out += Attribute ? QStringLiteral("&#x9;") : QStringLiteral("\t"); break;
        default: out += c;
        }
    }
    return out;
}

// Name ranks 0, R 2 and Z 7; unlisted names all share rank 8, which leaves their order to the
// alphabetical comparison in WriteNode.
int AttributeRank(const QString& Name)
{
    static const QStringList order = {"Name", "Value", "R", "G", "B", "X", "Y", "Z"};
    const int index = order.indexOf(Name);
    return index < 0 ? order.size() : index;
}

// Writes a node and its subtree depth first. Nodes other than elements and text produce nothing;
// ToText writes the document type line separately.
void WriteNode(const QDomNode& Node, QString& Out)
{
    if (Node.isElement()) {
        const QDomElement element = Node.toElement();
        Out += '<' + element.tagName();
        const QDomNamedNodeMap attributes = element.attributes();
        QStringList names;
        for (int i = 0; i < attributes.count(); ++i)
            names.append(attributes.item(i).nodeName());
        // The attribute map promises no order, so names are sorted by rank and then by text: Z,
        // Id, Name come out as Name, Z, Id.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            const int ra = AttributeRank(a), rb = AttributeRank(b);
            return ra != rb ? ra < rb : a < b;
        });
        for (const QString& name : names)
            Out += ' ' + name + "=\"" + Escape(element.attribute(name), true) + '"';
        // Childless elements close themselves, which is the form of all value elements from the
        // QPresetXML write helpers.
        if (!element.hasChildNodes()) {
            Out += "/>\n";
            return;
        }
        Out += ">\n";
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            WriteNode(child, Out);
        Out += "</" + element.tagName() + ">\n";
    } else if (Node.isText()) {
        Out += Escape(Node.nodeValue(), false);
    }
}
}

QByteArray QPresetFile::ToText(const QDomDocument& Document)
{
    QString out;
    if (!Document.doctype().name().isEmpty())
        out += "<!DOCTYPE " + Document.doctype().name() + ">\n";
    for (QDomNode node = Document.firstChild(); !node.isNull(); node = node.nextSibling())
        WriteNode(node, out);
    // No encoding is declared in the text, and XML parsers then assume UTF-8, so the bytes must be
    // UTF-8.
    return out.toUtf8();
}
