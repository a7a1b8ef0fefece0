#include "CopiaPastas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

bool copiarFaltantes(const QString& origem, const QString& destino, bool ligar)
{
    if (!QFileInfo(origem).isDir())
        return true;
    bool ok = true;
    QDirIterator it(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + QLatin1Char('/') + QDir(origem).relativeFilePath(arquivo);
        if (QFileInfo::exists(alvo))
            continue;
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (ligar && ::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(alvo).constData()) == 0)
            continue;
        if (!QFile::copy(arquivo, alvo))
            ok = false;
    }
    return ok;
}
