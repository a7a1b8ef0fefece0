/*
 * Each reader fetches the member once and tests its JSON type before converting, so a number
 * stored as the text "12" reads as 0 instead of being parsed.
 */
#include "JsonCampos.h"

#include <QJsonValue>
#include <cmath>
#include <limits>

qint32 jsonInteiro(const QJsonObject& o, const QString& chave)
{
    const QJsonValue v = o.value(chave);
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // Out-of-range numbers are clamped rather than converted with undefined behaviour.
    if (std::isnan(d))
        return 0;
    if (d >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (d <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    // Past both clamps the cast is in range and cuts toward zero: 2.9 gives 2 and -2.9 gives -2,
    // while 3e9 has already returned 2147483647.
    return qint32(d);
}

double jsonReal(const QJsonObject& o, const QString& chave)
{
    const QJsonValue v = o.value(chave);
    return v.isDouble() ? v.toDouble() : 0.0;
}

QString jsonTexto(const QJsonObject& o, const QString& chave)
{
    const QJsonValue v = o.value(chave);
    return v.isString() ? v.toString() : QString();
}

bool jsonBooleano(const QJsonObject& o, const QString& chave)
{
    const QJsonValue v = o.value(chave);
    return v.isBool() && v.toBool();
}
