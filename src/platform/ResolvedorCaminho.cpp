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
    for (const QString& parte : partes) {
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
        if (achado.isEmpty())
            return caminho;
        atual = atual.isEmpty() ? achado
                : (atual.endsWith('/') ? atual + achado : atual + '/' + achado);
    }
    if (barraFinal && !atual.endsWith('/'))
        atual += '/';
    return atual;
}
