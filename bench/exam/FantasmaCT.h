// The CT-like phantom series of the exam benchmarks: `fatias` uncompressed `lado` x `lado`
// signed 16-bit slices (Rescale Intercept -1024): air, an ellipsoid of soft tissue with a
// bone shell.
#pragma once

#include "SerieDicomTeste.h"

#include <cmath>

inline void escreverFantasmaCT(const QString& pasta, int lado, int fatias)
{
    SerieDicomTeste serie;
    serie.colunas = lado;
    serie.linhas = lado;
    serie.fatias = fatias;
    serie.intercepto = "-1024";
    serie.espacamentoLinha = serie.espacamentoColuna = 0.4;
    serie.z0 = 0;
    serie.dz = 0.4;
    serie.espessura = "0.4";
    serie.prefixo = "IM";
    serie.gerador = [lado, fatias](int x, int y, int z) {
        const double dx = (x - lado / 2.0) / (lado * 0.4), dy = (y - lado / 2.0) / (lado * 0.45);
        const double dz = (z - fatias / 2.0) / (fatias * 0.45);
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        const int hu = r > 1.0 ? -1000 : (r > 0.92 ? 1200 : 40 + ((x * 7 + y * 13 + z * 3) % 31));
        return hu + 1024;
    };
    serie.escrever(pasta);
}
