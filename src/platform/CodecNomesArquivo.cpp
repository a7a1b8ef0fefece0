/*
 * Supplies a UTF-8 text codec for Qt that carries bytes which are not valid UTF-8 through a
 * QString and back unchanged, and makes it the locale's codec. Decoding checks each position with
 * sequenciaUtf8 and turns a byte that fits no sequence into a lone low surrogate; encoding
 * recognises that surrogate and writes the byte again. Text split between calls is joined through
 * the caller's ConverterState, which both directions use in their own way. Installation takes
 * place only where the locale's codec is plain UTF-8 or there is none.
 */
#include "CodecNomesArquivo.h"

#include <QTextCodec>

namespace {

// Length of the valid UTF-8 sequence starting at p (n bytes available): 0 when invalid,
// -1 when it is a valid beginning cut by the end of the input.
int sequenciaUtf8(const unsigned char* p, int n, uint& ponto)
{
    const unsigned char b = p[0];
    int tamanho;
    uint minimo;
    if (b < 0x80) {
        ponto = b;
        return 1;
    } else if (b >= 0xc2 && b <= 0xdf) {
        // C0 and C1 are left out because they could only begin overlong forms of ASCII.
        tamanho = 2;
        ponto = b & 0x1f;
        minimo = 0x80;
    } else if (b >= 0xe0 && b <= 0xef) {
        tamanho = 3;
        ponto = b & 0x0f;
        minimo = 0x800;
    } else if (b >= 0xf0 && b <= 0xf4) {
        tamanho = 4;
        ponto = b & 0x07;
        minimo = 0x10000;
    } else {
        return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (int i = 1; i < tamanho; ++i) {
        if (i >= n)
            return -1;
        if ((p[i] & 0xc0) != 0x80)
            return 0;
        ponto = (ponto << 6) | (p[i] & 0x3f);
    }
    // Overlong forms and encoded surrogates are refused. Were ED B3 A9 accepted as U+DCE9, it
    // would look like the escape of byte E9 and come back as one byte instead of three.
    if (ponto < minimo || ponto > 0x10ffff || (ponto >= 0xd800 && ponto <= 0xdfff))
        return 0;
    return tamanho;
}

class Codec : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 with byte escapes"); }
    int mibEnum() const override { return -4106; }

protected:
    QString convertToUnicode(const char* entrada, int tamanho, ConverterState* estado) const override
    {
        // Bytes of a sequence cut by the previous chunk come first.
        QByteArray pendente;
        if (estado && estado->remainingChars > 0) {
            for (int i = 0; i < estado->remainingChars && i < 3; ++i)
                pendente.append(char(estado->state_data[i]));
            estado->remainingChars = 0;
        }
        QByteArray todos = pendente;
        todos.append(entrada, tamanho);
        const auto* p = reinterpret_cast<const unsigned char*>(todos.constData());
        const int n = todos.size();
        QString saida;
        saida.reserve(n);
        for (int i = 0; i < n;) {
            uint ponto = 0;
            const int t = sequenciaUtf8(p + i, n - i, ponto);
            // A cut sequence holds at most three bytes, which fits state_data. Without a state
            // there is no next chunk, so its bytes are escaped below.
            if (t == -1 && estado) {
                // Keep the cut sequence for the next chunk.
                estado->remainingChars = n - i;
                for (int k = 0; k < n - i && k < 3; ++k)
                    estado->state_data[k] = p[i + k];
                break;
            }
            if (t <= 0) {
                // ASCII is accepted above, so only bytes from 0x80 up get here and the result
                // stays within DC80 to DCFF: E9 becomes U+DCE9. Advancing by one byte lets
                // decoding resume at the next valid sequence.
                saida.append(QChar(ushort(0xdc00 + p[i])));
                ++i;
                continue;
            }
            if (ponto >= 0x10000) {
                saida.append(QChar(QChar::highSurrogate(ponto)));
                saida.append(QChar(QChar::lowSurrogate(ponto)));
            } else {
                saida.append(QChar(ushort(ponto)));
            }
            i += t;
        }
        return saida;
    }

    QByteArray convertFromUnicode(const QChar* entrada, int tamanho, ConverterState* estado) const override
    {
        QByteArray saida;
        saida.reserve(tamanho * 3);
        // When encoding, state_data[0] holds a high surrogate that ended the previous chunk, 0
        // when none.
        uint alto = estado ? estado->state_data[0] : 0;
        if (estado)
            estado->state_data[0] = 0;
        for (int i = 0; i < tamanho; ++i) {
            const ushort u = entrada[i].unicode();
            uint ponto = u;
            // This test precedes the escape test because the second half of a real pair may also
            // lie in DC80 to DCFF.
            if (alto) {
                if (QChar::isLowSurrogate(u)) {
                    ponto = QChar::surrogateToUcs4(ushort(alto), u);
                    alto = 0;
                } else {
                    saida.append('?');
                    alto = 0;
                }
            } else if (QChar::isHighSurrogate(u)) {
                if (i + 1 == tamanho && estado) {
                    estado->state_data[0] = u;
                    break;
                }
                alto = u;
                continue;
            } else if (u >= 0xdc80 && u <= 0xdcff) {
                saida.append(char(u - 0xdc00));   // an escaped byte
                continue;
            } else if (QChar::isLowSurrogate(u)) {
                saida.append('?');
                continue;
            }
            if (ponto < 0x80) {
                saida.append(char(ponto));
            } else if (ponto < 0x800) {
                saida.append(char(0xc0 | (ponto >> 6)));
                saida.append(char(0x80 | (ponto & 0x3f)));
            } else if (ponto < 0x10000) {
                saida.append(char(0xe0 | (ponto >> 12)));
                saida.append(char(0x80 | ((ponto >> 6) & 0x3f)));
                saida.append(char(0x80 | (ponto & 0x3f)));
            } else {
                saida.append(char(0xf0 | (ponto >> 18)));
                saida.append(char(0x80 | ((ponto >> 12) & 0x3f)));
                saida.append(char(0x80 | ((ponto >> 6) & 0x3f)));
                saida.append(char(0x80 | (ponto & 0x3f)));
            }
        }
        // With a state, a trailing high surrogate was saved for the next call instead.
        if (alto && !estado)
            saida.append('?');
        return saida;
    }
};

} // namespace

QTextCodec* codecNomesArquivo()
{
    static Codec* codec = new Codec;   // codecs are owned by Qt's registry for the process' life
    return codec;
}

// A repeated call changes nothing, since the installed codec's mibEnum is not 106, the number of
// UTF-8.
void instalarCodecNomesArquivo()
{
    QTextCodec* atual = QTextCodec::codecForLocale();
    if (atual && atual->mibEnum() != 106)
        return;   // not UTF-8: leave the locale's codec alone
    QTextCodec::setCodecForLocale(codecNomesArquivo());
}
