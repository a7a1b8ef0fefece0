#include "ArquivoGravacao.h"

#include "DestinoGravacao.h"

ArquivoGravacao::ArquivoGravacao(const QString& nome, QObject* pai)
    : QSaveFile(nome, pai)
{
}

bool ArquivoGravacao::open(OpenMode modo)
{
    const QString problema = problemaDestinoGravacao(fileName());
    if (!problema.isEmpty()) {
        setErrorString(QStringLiteral("%1 %2").arg(fileName(), problema));
        return false;
    }
    return QSaveFile::open(modo);
}
