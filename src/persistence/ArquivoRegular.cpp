#include "ArquivoRegular.h"

#include <QFile>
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
    if (info.size() > limite) {
        const QLocale c = QLocale::c();
        return QStringLiteral("%1, more than the %2 such a file may hold")
            .arg(c.formattedDataSize(info.size()), c.formattedDataSize(limite));
    }
    return QString();
}

QString lerArquivoRegular(const QString& caminho, QByteArray* dados, qint64 limite)
{
    dados->clear();
    const QString problema = problemaArquivoRegular(caminho, limite);
    if (!problema.isEmpty())
        return problema;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be opened: %1").arg(arquivo.errorString());
    const qint64 tamanho = arquivo.size();
    // One byte more than the limit tells a file that grew since it was looked at.
    *dados = arquivo.read(qMin(tamanho, limite) + 1);
    if (dados->size() > limite) {
        dados->clear();
        return QStringLiteral("grew beyond %1 while it was read").arg(QLocale::c().formattedDataSize(limite));
    }
    if (dados->size() < tamanho) {
        const QString erro = arquivo.error() != QFileDevice::NoError ? arquivo.errorString()
                                                                      : QStringLiteral("short read");
        dados->clear();
        return QStringLiteral("could not be read whole: %1").arg(erro);
    }
    return QString();
}
