// Bounds on what a file read may allocate: sizes read from a file are checked against the
// machine's memory before anything is allocated from them.
#pragma once

#include "MemoriaDisponivel.h"

#include <QString>

#include <initializer_list>

// Empty when `bytes` (negative: an overflow) can be allocated; otherwise a message such as
// "the volume needs 24.0 GB, more than the 7.5 GB of free memory".
QString excedeMemoria(qint64 bytes);

// a * b * c ... with overflow detection: -1 when the product overflows or a factor is
// negative.
qint64 produtoSeguro(std::initializer_list<qint64> fatores);
