/*
 * Formats and parses the values of XML files and frames the document: iniciar comes before the
 * first element, finalizar after the last. The parsers with a flag let a caller gather failures
 * and then stop the reader through recusarNumero.
 */
#include "CFormatoXml.h"

#include <QtNumeric>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Digits past the sixth are lost: 1234567 becomes "1.23457e+06".
QString CFormatoXml::real(double valor)
{
    // QString::number is locale-independent and follows the %g rule (two-digit exponent).
    return QString::number(valor, 'g', 6);
}

QString CFormatoXml::inteiro(qint64 valor)
{
    return QString::number(valor);
}

QString CFormatoXml::flag(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

void CFormatoXml::iniciar(QXmlStreamWriter& escritor)
{
    escritor.setAutoFormatting(true);
    escritor.setAutoFormattingIndent(4);
    escritor.writeStartDocument(QStringLiteral("1.0"));
}

QByteArray CFormatoXml::finalizar(const QString& texto)
{
    QString crlf = texto;
    // Existing CR LF pairs are folded first, else the next step would turn them into CR CR LF.
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return crlf.toUtf8();
}

qint32 CFormatoXml::lerInteiro(const QString& texto)
{
    bool ok = false;
    const qint32 v = texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

double CFormatoXml::lerReal(const QString& texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

qint32 CFormatoXml::lerInteiro(const QString& texto, bool* valido)
{
    bool ok = false;
    const qint32 v = texto.trimmed().toInt(&ok);
    // A null flag is allowed; the failure then shows only as 0.
    if (!ok && valido)
        *valido = false;
    return ok ? v : 0;
}

double CFormatoXml::lerReal(const QString& texto, bool* valido)
{
    bool ok = false;
    const QString t = texto.trimmed();
    double v = t.toDouble(&ok);
    // "nan" and "inf" are what this system writes for such values; a finite text that does
    // not fit a double (1e40010) is no number.
    if (ok && !qIsFinite(v)) {
        // Compares the text itself, because an infinite value alone does not tell a written "inf"
        // from an overflow.
        const QString minusculo = t.toLower();
        ok = minusculo == QLatin1String("nan") || minusculo == QLatin1String("inf")
             || minusculo == QLatin1String("-inf") || minusculo == QLatin1String("+inf");
    }
    if (!ok && valido)
        *valido = false;
    return ok ? v : 0.0;
}

void CFormatoXml::recusarNumero(QXmlStreamReader& leitor, const QString& texto)
{
    // The first error stays, since a later one would hide where the damage began.
    if (!leitor.hasError())
        leitor.raiseError(QStringLiteral("'%1' is not a number").arg(texto.trimmed().left(40)));
}
