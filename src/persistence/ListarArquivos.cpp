#include "ListarArquivos.h"

#include "ResolvedorCaminho.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

static const QDir::SortFlags kOrdem = QDir::Name | QDir::IgnoreCase;

QStringList listarPastas(const QString& pasta)
{
    QDir dir(ResolvedorCaminho::resolver(pasta));
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, kOrdem);
}

QStringList listarArquivos(const QString& pasta, const QString& padroes)
{
    return listarArquivosRecursivo(pasta, padroes, false);
}

namespace {

// `visitadas` holds the real paths of the folders listed above this one: a link back to one
// of them (a loop) is not entered again, so each file is listed once.
QStringList listarEm(const QString& pasta, const QString& padroes, bool recursivo, QSet<QString>& visitadas)
{
    const QString real = ResolvedorCaminho::resolver(pasta);
    QDir dir(real);
    if (!dir.exists())
        return QStringList();
    const QString canonica = QFileInfo(real).canonicalFilePath();
    if (recursivo && (canonica.isEmpty() || visitadas.contains(canonica)))
        return QStringList();
    visitadas.insert(canonica);
    QStringList filtros;
    for (const QString& p : padroes.split(';')) {
        // An empty pattern matches nothing (no file has an empty name).
        if (!p.isEmpty())
            filtros << p;
    }
    QStringList resultado;
    if (!filtros.isEmpty())
        resultado = dir.entryList(filtros, QDir::Files, kOrdem);
    if (recursivo) {
        const QString base = real.endsWith('/') ? real : real + '/';
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, kOrdem)) {
            if (sub.startsWith('.'))
                continue;
            for (const QString& e : listarEm(base + sub + '/', padroes, true, visitadas))
                resultado << sub + '/' + e;
        }
    }
    visitadas.remove(canonica);
    return resultado;
}

} // namespace

QStringList listarArquivosRecursivo(const QString& pasta, const QString& padroes, bool recursivo)
{
    QSet<QString> visitadas;
    return listarEm(pasta, padroes, recursivo, visitadas);
}
