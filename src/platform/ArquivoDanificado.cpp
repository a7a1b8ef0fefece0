/*
 * Picks a free dated name beside the file, then copies or renames the file to it.
 */
#include "ArquivoDanificado.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

QString guardarDanificado(const QString& arquivo, bool mover)
{
    const QFileInfo info(arquivo);
    if (!info.exists() && !info.isSymLink())
        return QString();
    const QString base = arquivo + QStringLiteral(".damaged-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString destino = base;
    // exists() follows links, so a dangling link would look like a free name without the second
    // test; numbering starts at "-2".
    for (int i = 2; QFileInfo::exists(destino) || QFileInfo(destino).isSymLink(); ++i)
        destino = base + QStringLiteral("-%1").arg(i);
    const bool ok = !mover && info.isFile() && !info.isSymLink() ? QFile::copy(arquivo, destino) : QFile::rename(arquivo, destino);
    return ok ? destino : QString();
}
