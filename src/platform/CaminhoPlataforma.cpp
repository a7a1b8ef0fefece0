#include "CaminhoPlataforma.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString semBarraFinal(QString caminho)
{
    while (caminho.size() > 1 && caminho.endsWith('/'))
        caminho.chop(1);
    return caminho;
}

// When `caminho` begins with the Windows folder `raiz` (compared without regard to case
// or slash direction) followed by the end or a separator, returns the rest (starting
// with '/' or empty) in `resto`. The rest is a Windows path: its backslashes are
// separators. A rest that climbs out of the folder ("..\\..\\x") is no path of that folder
// and is not mapped.
bool comecaCom(const QString& caminho, const QString& raiz, QString* resto)
{
    QString inicio = caminho.left(raiz.size());
    inicio.replace('\\', '/');
    if (inicio.compare(raiz, Qt::CaseInsensitive) != 0)
        return false;
    QString depois = caminho.mid(raiz.size());
    depois.replace('\\', '/');
    if (!depois.isEmpty() && !depois.startsWith('/'))
        return false;
    int profundidade = 0;
    for (const QString& parte : depois.split('/', Qt::SkipEmptyParts)) {
        if (parte == QLatin1String(".."))
            --profundidade;
        else if (parte != QLatin1String("."))
            ++profundidade;
        if (profundidade < 0)
            return false;
    }
    *resto = depois;
    return true;
}

} // namespace

QString CaminhoPlataforma::pastaBase()
{
    const QString base = qEnvironmentVariable("TAVUKO_BASE");
    if (!base.isEmpty())
        return semBarraFinal(QDir::fromNativeSeparators(base));
    QString dados = qEnvironmentVariable("XDG_DATA_HOME");
    if (dados.isEmpty())
        dados = QDir::homePath() + "/.local/share";
    return semBarraFinal(QDir::fromNativeSeparators(dados)) + "/tavuko";
}

QString CaminhoPlataforma::pastaTemporaria()
{
    return pastaBase() + "/temp";
}

QString CaminhoPlataforma::mapear(const QString& caminho)
{
    QString resto;
    if (comecaCom(caminho, QStringLiteral("c:/vux"), &resto))
        return pastaBase() + resto;
    if (comecaCom(caminho, QStringLiteral("c:/temp"), &resto))
        return pastaTemporaria() + resto;
    return caminho;
}
