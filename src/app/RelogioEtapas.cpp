/*
 * Writes a named time mark to the error stream when an environment variable is set.
 */
#include "RelogioEtapas.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdio>

void marcarEtapa(const char* nome)
{
    // Read once, at the first call: setting the variable later in the process changes nothing.
    static const bool ligado = qEnvironmentVariableIsSet("TAVUKO_REGISTRO_RENDER");
    if (!ligado)
        return;
    QElapsedTimer relogio;   // CLOCK_MONOTONIC, as the benchmark reads it
    relogio.start();
    std::fprintf(stderr, "etapa %s %lld\n", nome, static_cast<long long>(relogio.msecsSinceReference()));
}
