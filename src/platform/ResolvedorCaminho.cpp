#include "ResolvedorCaminho.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString ResolvedorCaminho::resolver(const QString& caminho)
{
    if (caminho.isEmpty() || QFileInfo::exists(caminho))
        return caminho;

    const bool absoluto = caminho.startsWith('/');
    const bool barraFinal = caminho.endsWith('/');
    const QStringList partes = caminho.split('/', Qt::SkipEmptyParts);

    QString atual = absoluto ? QStringLiteral("/") : QString();
    for (int i = 0; i < partes.size(); ++i) {
        const QString& parte = partes.at(i);
        const QString pasta = atual.isEmpty() ? QStringLiteral(".") : atual;
        const QString junto = atual.isEmpty() ? parte
                              : (atual.endsWith('/') ? atual + parte : atual + '/' + parte);
        if (parte == QLatin1String(".") || parte == QLatin1String("..") || QFileInfo::exists(junto)) {
            atual = junto;
            continue;
        }
        // No exact match: the first entry (sorted by name) equal without regard to case.
        const QStringList entradas = QDir(pasta).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString achado;
        for (const QString& e : entradas) {
            if (e.compare(parte, Qt::CaseInsensitive) == 0) {
                achado = e;
                break;
            }
        }
        if (achado.isEmpty()) {
            // Not on disk from here on: the folders found so far keep their spelling on disk
            // and the rest stays as given, so that a file or folder made there lands in the
            // folder that exists ("Filtros/novo.ini" goes into an existing "filtros").
            for (int j = i; j < partes.size(); ++j)
                atual = atual.isEmpty() ? partes.at(j)
                        : (atual.endsWith('/') ? atual + partes.at(j) : atual + '/' + partes.at(j));
            break;
        }
        atual = atual.isEmpty() ? achado
                : (atual.endsWith('/') ? atual + achado : atual + '/' + achado);
    }
    if (barraFinal && !atual.endsWith('/'))
        atual += '/';
    return atual;
}
