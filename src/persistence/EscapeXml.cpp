/*
 * Makes text fit for XML by replacing what XML forbids and, on request, escaping markup. One
 * private pass serves the public variants, which differ in the two flags they give it; textoAscii
 * adds a second pass that leaves only 7-bit characters. restaurar turns the control pictures back
 * into controls but does not undo entities.
 */
#include "EscapeXml.h"

namespace {

constexpr ushort kFigurasControle = 0x2400;   // U+2400 SYMBOL FOR NULL ... U+241F

bool controleProibido(ushort c)
{
    // Tab, line feed and carriage return are the three controls below 0x20 that XML 1.0 accepts.
    return c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D;
}

// Entities for the markup characters (and the quotes when `aspas`), forbidden characters
// replaced, in one pass.
QString escapar(const QString& valor, bool entidades, bool aspas)
{
    QString r;
    r.reserve(valor.size() + valor.size() / 8);
    const int n = valor.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = valor.at(i);
        const ushort c = ch.unicode();
        if (controleProibido(c)) {
            // An ESC (0x1B) becomes U+241B, a visible character that restaurar can map back.
            r += QChar(ushort(kFigurasControle + c));
        } else if (ch.isHighSurrogate()) {
            // A complete pair is copied whole, and ++i steps over its second half, which would
            // otherwise be met alone and replaced.
            if (i + 1 < n && valor.at(i + 1).isLowSurrogate()) {
                r += ch;
                r += valor.at(++i);
            } else {
                r += QChar(QChar::ReplacementCharacter);
            }
        } else if (ch.isLowSurrogate() || c == 0xFFFE || c == 0xFFFF) {
            r += QChar(QChar::ReplacementCharacter);
        } else if (entidades && c == '&') {
            // Each input character is looked at once, so the ampersand of an inserted entity is
            // not escaped again.
            r += QLatin1String("&amp;");
        } else if (entidades && c == '<') {
            r += QLatin1String("&lt;");
        } else if (entidades && c == '>') {
            r += QLatin1String("&gt;");
        } else if (aspas && c == '"') {
            r += QLatin1String("&quot;");
        } else if (aspas && c == '\'') {
            r += QLatin1String("&apos;");
        } else {
            r += ch;
        }
    }
    return r;
}

} // namespace

QString EscapeXml::texto(const QString& valor) { return escapar(valor, true, false); }

QString EscapeXml::atributo(const QString& valor) { return escapar(valor, true, true); }

QString EscapeXml::caracteresValidos(const QString& valor) { return escapar(valor, false, false); }

QString EscapeXml::textoAscii(const QString& valor)
{
    // Escaping has to come first: its entities are plain ASCII and pass through the loop, whereas
    // afterwards the ampersand of each numeric reference would itself be escaped.
    const QString valido = escapar(valor, true, true);
    QString r;
    r.reserve(valido.size() + valido.size() / 4);
    const int n = valido.size();
    for (int i = 0; i < n; ++i) {
        const ushort c = valido.at(i).unicode();
        if (c >= 0x20 && c <= 0x7F) {
            r += QChar(c);
            continue;
        }
        uint ponto = c;
        // Lone surrogates were replaced above: a high one here always has its pair.
        if (valido.at(i).isHighSurrogate() && i + 1 < n) {
            // Joins the pair into one code point, so U+1F600 gives 128512; two separate references
            // would name surrogates, which XML does not allow.
            ponto = QChar::surrogateToUcs4(valido.at(i), valido.at(i + 1));
            ++i;
        }
        r += QLatin1String("&#") + QString::number(ponto) + QLatin1Char(';');
    }
    return r;
}

QString EscapeXml::restaurar(const QString& valor)
{
    QString r = valor;
    for (QChar& ch : r) {
        const ushort c = ch.unicode();
        // Tab, line feed and carriage return were never turned into pictures, so U+2409, U+240A
        // and U+240D are left as they are.
        if (c >= kFigurasControle && c < kFigurasControle + 0x20 && controleProibido(ushort(c - kFigurasControle)))
            ch = QChar(ushort(c - kFigurasControle));
    }
    return r;
}
