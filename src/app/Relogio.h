// The program's wall clock for names and stamps that carry the time (picture names,
// evaluation pictures). Tests set a fixed time; the program reads the system clock.
// GUI thread only.
#pragma once

#include <QDateTime>

namespace Relogio {
// The current local date and time: the fixed time when one is set, else the system's.
QDateTime agora();
// Fixes the time that agora() returns; an invalid QDateTime goes back to the system clock.
void fixar(const QDateTime& momento);
} // namespace Relogio
