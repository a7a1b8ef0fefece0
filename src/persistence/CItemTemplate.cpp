/*
 * Converts a template point to and from its fixed record, using the same offsets both ways.
 */
#include "CItemTemplate.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

CItemTemplate::CItemTemplate() : reservado(208, '\0') {}

QByteArray CItemTemplate::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    // The id fills bytes 0 to 3; bytes 4 to 7 stay zero and x starts at 8.
    g.int32(0, ponto);
    g.real(8, x);
    g.real(16, y);
    g.real(24, z);
    g.bytes(32, reservado, 208);
    return g.dados();
}

void CItemTemplate::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    ponto = r.int32(0);
    x = r.real(8);
    y = r.real(16);
    z = r.real(24);
    reservado = r.bytes(32, 208);
}
