#pragma once
// CFormatoXml: the shared text form of the XML files this system writes itself (drawing
// lists, the plan file): numbers in the C locale, doubles with six significant digits by
// the printf %g rule, and the document turned into UTF-8 bytes with CR LF line ends.
#include <QByteArray>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

class CFormatoXml
{
public:
    // Six significant digits, plain or exponent notation as printf %g (5000, 0.5, 1e-07).
    static QString real(double valor);
    // Decimal integer.
    static QString inteiro(qint64 valor);
    // "0" or "1".
    static QString flag(bool valor);

    // Prepares a writer built over a QString (so the declaration carries no encoding
    // attribute): automatic formatting with four blanks per level, declaration of 1.0.
    static void iniciar(QXmlStreamWriter& escritor);
    // The finished document as UTF-8 bytes, every line feed turned into CR LF.
    static QByteArray finalizar(const QString& texto);

    // Parses a decimal integer / C-locale double; text that does not parse gives 0.
    static qint32 lerInteiro(const QString& texto);
    static double lerReal(const QString& texto);
    // The same for a file's values: a text that does not parse (letters, a number with
    // something after it, one out of range) sets *valido to false and gives 0; *valido is
    // never set to true, so one flag collects every value of a record.
    static qint32 lerInteiro(const QString& texto, bool* valido);
    static double lerReal(const QString& texto, bool* valido);
    // Stops the reader with an error naming the value that does not parse: the file is
    // damaged and is reported as such, never read with a 0 in its place.
    static void recusarNumero(QXmlStreamReader& leitor, const QString& texto);
};
