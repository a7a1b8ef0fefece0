#pragma once
// EscapeXml: the one text escaper of every XML file this system writes. Element text and
// attribute values pass through it, whatever builds the document (a hand-built text or a
// QXmlStreamWriter), so that no value can make the file unreadable:
// - "&", "<" and ">" (and the quotes in attribute values) become entities;
// - the characters XML 1.0 forbids are replaced: a control character U+0000..U+001F other
//   than tab, line feed and carriage return becomes its visible picture U+2400..U+241F
//   (ESC of an ISO 2022 name becomes U+241B), so nothing is silently dropped and
//   `restaurar` gives the original back; a lone surrogate, U+FFFE and U+FFFF become U+FFFD.
#include <QString>

class EscapeXml
{
public:
    // Element text: entities and forbidden characters replaced.
    static QString texto(const QString& valor);
    // An attribute value: as `texto`, with both quotes as entities too.
    static QString atributo(const QString& valor);
    // Only the forbidden characters replaced: for writers that make the entities themselves
    // (QXmlStreamWriter).
    static QString caracteresValidos(const QString& valor);
    // The text as it was before `caracteresValidos`: the control pictures back to controls.
    static QString restaurar(const QString& valor);
    // Element text in 7-bit form, for files that other programs read whatever encoding they
    // assume: as `atributo` (both quotes as entities too), then every character outside
    // U+0020..U+007F as a decimal character reference ("&#231;" for a c cedilla), tab, line
    // feed and carriage return included ("&#9;", "&#10;", "&#13;"), so a value's line breaks
    // come back as they were. The control pictures come back through `restaurar`.
    static QString textoAscii(const QString& valor);
};
