#include "ListarArquivos.h"

#include "ResolvedorCaminho.h"

#include <QDir>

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

QStringList listarArquivosRecursivo(const QString& pasta, const QString& padroes, bool recursivo)
{
    const QString real = ResolvedorCaminho::resolver(pasta);
    QDir dir(real);
    if (!dir.exists())
        return QStringList();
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
            for (const QString& e : listarArquivosRecursivo(base + sub + '/', padroes, true))
                resultado << sub + '/' + e;
        }
    }
    return resultado;
}
