/*
 * Fills gaps in one folder from another, deletes folder trees, and swaps a finished folder into
 * the place of an existing one. The swap relies on the deletion to free the reserve name, then
 * performs two renames, undoing the first if the second fails. Paths go to the system calls as the
 * bytes QFile::encodeName gives.
 */
#include "CopiaPastas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool copiarFaltantes(const QString& origem, const QString& destino, bool ligar)
{
    if (!QFileInfo(origem).isDir())
        return true;
    bool ok = true;
    QDirIterator it(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // The path relative to the source keeps the layout: /a/x/f.txt under /a, given to /b,
        // becomes /b/x/f.txt.
        const QString alvo = destino + QLatin1Char('/') + QDir(origem).relativeFilePath(arquivo);
        if (QFileInfo::exists(alvo))
            continue;
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        // A failed link, for instance across file systems, falls through to the copy. A linked
        // file shares its content under both names, so writing it in place would change both.
        if (ligar && ::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(alvo).constData()) == 0)
            continue;
        if (!QFile::copy(arquivo, alvo))
            ok = false;
    }
    return ok;
}

bool removerPasta(const QString& pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    struct stat st;
    if (::lstat(nome.constData(), &st) != 0)
        return errno == ENOENT;
    // A link, or anything else that is no folder, goes itself: QDir would empty what a link at
    // the top leads to (it never follows one inside).
    if (!S_ISDIR(st.st_mode))
        return ::unlink(nome.constData()) == 0;
    return QDir(pasta).removeRecursively();
}

TrocaPasta substituirPasta(const QString& nova, const QString& atual, const QString& reserva, bool manterReserva,
                           QString* erro)
{
    const auto falhar = [erro](const QString& texto, TrocaPasta r = TrocaPasta::AtualNaoSaiu) {
        if (erro)
            *erro = texto;
        return r;
    };
    const auto causa = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    struct stat st;
    // Checked before anything is touched, so a wrong new folder costs neither the current one nor
    // the reserve.
    if (::lstat(QFile::encodeName(nova).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return falhar(QStringLiteral("%1 is not a folder").arg(nova));
    if (!removerPasta(reserva))
        return falhar(QStringLiteral("%1 cannot be removed").arg(reserva));
    const QByteArray bytesAtual = QFile::encodeName(atual);
    const bool existia = ::lstat(bytesAtual.constData(), &st) == 0;
    QDir().mkpath(QFileInfo(atual).absolutePath());
    if (existia && std::rename(bytesAtual.constData(), QFile::encodeName(reserva).constData()) != 0)
        return falhar(QStringLiteral("%1 cannot be renamed to %2: %3").arg(atual, reserva, causa()));
    if (std::rename(QFile::encodeName(nova).constData(), bytesAtual.constData()) != 0) {
        // The text is built before the undo, whose rename could overwrite errno.
        const QString texto = QStringLiteral("%1 cannot be renamed to %2: %3").arg(nova, atual, causa());
        if (existia)
            std::rename(QFile::encodeName(reserva).constData(), bytesAtual.constData());
        return falhar(texto, TrocaPasta::NovaNaoEntrou);
    }
    if (!manterReserva)
        removerPasta(reserva);
    return TrocaPasta::Feita;
}
