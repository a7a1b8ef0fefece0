/*
 * Carries 32 bytes through a read and a write without interpreting any of them.
 */
#include "CSlideRegistroB.h"

#include "CGravadorRegistro.h"

QByteArray CSlideRegistroB::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.bytes(0, dados, TAMANHO);
    return g.dados();
}

void CSlideRegistroB::ler(const QByteArray& lidos) { dados = lidos.left(TAMANHO); }
