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
    // The owner and mode of the file replaced (a link's target included) pass to the
    // temporary file before it is renamed into place.
    const DonoArquivo dono = donoArquivo(fileName());
    if (!QSaveFile::open(modo))
        return false;
    aplicarDono(dono, handle());
    return true;
}
