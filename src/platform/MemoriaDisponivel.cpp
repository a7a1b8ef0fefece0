/*
 * Estimates the bytes this process can still allocate: the system-wide figure, lowered to what the
 * address-space limit leaves free when one is set.
 */
#include "MemoriaDisponivel.h"

#include <QFile>

#include <algorithm>

#include <sys/resource.h>

namespace {

// A "<key>: <n> kB" line of a /proc file, in bytes; -1 when it is not there.
qint64 linhaKb(const QString& arquivo, const QByteArray& chave)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (!linha.startsWith(chave))
            continue;
        bool ok = false;
        const qint64 kb = linha.mid(chave.size()).trimmed().split(' ').first().toLongLong(&ok);
        return ok && kb >= 0 ? kb * 1024 : -1;
    }
    return -1;
}

} // namespace

qint64 memoriaDisponivel()
{
    qint64 livre = linhaKb(QStringLiteral("/proc/meminfo"), "MemAvailable:");
    // Covers both a missing line (-1) and a reported 0: 64 GiB then stands in.
    if (livre <= 0)
        livre = qint64(64) << 30;
    struct rlimit limite;
    if (::getrlimit(RLIMIT_AS, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
        const qint64 usado = std::max<qint64>(linhaKb(QStringLiteral("/proc/self/status"), "VmSize:"), 0);
        // With a limit of 4 GiB and 3 GiB mapped, at most 1 GiB is reported; usage beyond the
        // limit gives 0, not a negative number.
        livre = std::min(livre, std::max<qint64>(qint64(limite.rlim_cur) - usado, 0));
    }
    return livre;
}
