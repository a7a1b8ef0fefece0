/*
 * Keeps its record as raw bytes, cut to TAMANHO on reading and written back uninterpreted.
 */
#include "CSlideRegistroA.h"

#include "CGravadorRegistro.h"

QByteArray CSlideRegistroA::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.bytes(0, dados, TAMANHO);
    return g.dados();
}

void CSlideRegistroA::ler(const QByteArray& lidos) { dados = lidos.left(TAMANHO); }
