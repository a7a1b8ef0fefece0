/*
 * Multiplies sizes with overflow detection and compares the result with the free memory; the -1 of
 * produtoSeguro is what excedeMemoria reports as an overflow.
 */
#include "LimitesLeitura.h"

#include <QFile>

#include <limits>

QString excedeMemoria(qint64 bytes)
{
    const qint64 livre = memoriaDisponivel();
    if (bytes >= 0 && bytes <= livre)
        return QString();
    const double gb = 1024.0 * 1024.0 * 1024.0;
    if (bytes < 0)
        return QStringLiteral("the volume's size overflows");
    return QStringLiteral("the volume needs %1 GB, more than the %2 GB of free memory")
        .arg(bytes / gb, 0, 'f', 1)
        .arg(livre / gb, 0, 'f', 1);
}

qint64 produtoSeguro(std::initializer_list<qint64> fatores)
{
    qint64 r = 1;
    for (qint64 f : fatores) {
        if (f < 0)
            return -1;
        // Dividing the limit keeps the test itself from overflowing; a zero factor skips the
        // division.
        if (f != 0 && r > std::numeric_limits<qint64>::max() / f)
            return -1;
        r *= f;
    }
    return r;
}
