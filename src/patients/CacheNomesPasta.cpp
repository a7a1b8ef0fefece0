/*
 * Answers case-insensitive name lookups from a per-folder hash: the first question about a folder
 * lists it and stores lower-case name against name on disk, and later ones reuse that hash plus an
 * existence test for the exact spelling. The two-name form chains two such lookups, using the path
 * found first as the folder of the second.
 */
#include "CacheNomesPasta.h"

#include <QDir>
#include <QFileInfo>

QString CacheNomesPasta::achar(const QString& pasta, const QString& nome)
{
    const QString junto = pasta.endsWith(QLatin1Char('/')) ? pasta + nome : pasta + QLatin1Char('/') + nome;
    auto it = m_pastas.find(pasta);
    if (it == m_pastas.end()) {
        QHash<QString, QString> nomes;
        const QStringList entradas = QDir(pasta).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& e : entradas) {
            const QString chave = e.toLower();
            // The listing is sorted by name, so of "A.jpg" and "a.jpg" the one sorted first is
            // kept on each run.
            if (!nomes.contains(chave))
                nomes.insert(chave, e);
        }
        it = m_pastas.insert(pasta, nomes);
    }
    const QHash<QString, QString>& nomes = it.value();
    // An empty or unreadable folder is cached as an empty hash too, so it is not listed again and
    // its names read as absent.
    if (nomes.isEmpty())
        return QString();
    // The listing is the cache's view; an exact name that appeared since is still found.
    const QString achado = nomes.value(nome.toLower());
    if (achado == nome || (achado.isEmpty() && QFileInfo::exists(junto)))
        return junto;
    if (achado.isEmpty())
        return QString();
    // The listing has another spelling, but on a case-insensitive disk the asked one opens as well
    // and is returned unchanged.
    if (QFileInfo::exists(junto))
        return junto;
    return pasta.endsWith(QLatin1Char('/')) ? pasta + achado : pasta + QLatin1Char('/') + achado;
}

QString CacheNomesPasta::achar(const QString& pasta, const QString& nome1, const QString& nome2)
{
    const QString primeira = achar(pasta, nome1);
    // An empty folder name would make the second lookup list the current directory.
    if (primeira.isEmpty())
        return QString();
    return achar(primeira, nome2);
}
