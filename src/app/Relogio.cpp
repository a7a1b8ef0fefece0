/*
 * Gives the current time from one shared moment when that is valid, otherwise from the system
 * clock.
 */
#include "Relogio.h"

namespace {
QDateTime& momentoFixo()
{
    // Starts invalid, which means that no time is fixed.
    static QDateTime momento;
    return momento;
}
} // namespace

QDateTime Relogio::agora()
{
    const QDateTime& fixo = momentoFixo();
    return fixo.isValid() ? fixo : QDateTime::currentDateTime();
}

void Relogio::fixar(const QDateTime& momento) { momentoFixo() = momento; }
