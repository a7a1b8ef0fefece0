#include "ArquivoRegular.h"

#include "ArquivoMantido.h"

#include <QFileInfo>
#include <QLocale>

QString problemaArquivoRegular(const QString& caminho, qint64 limite)
{
    const QFileInfo info(caminho);
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    // isFile follows links: a link to a regular file is one, a link to a device is not.
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    return problemaArquivoMantido(caminho, limite);
}

QString lerArquivoRegular(const QString& caminho, QByteArray* dados, qint64 limite)
{
    return lerArquivoMantido(caminho, dados, limite);
}
