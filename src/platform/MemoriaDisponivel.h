#pragma once
// How much memory this process can still take: what the machine says it can give
// (MemAvailable of /proc/meminfo), and no more than the process's own address-space limit
// (RLIMIT_AS, as `prlimit` or a container sets it) leaves beside what it already maps.
#include <QtGlobal>

// Bytes this process can still allocate (a large figure where the system does not say).
qint64 memoriaDisponivel();
