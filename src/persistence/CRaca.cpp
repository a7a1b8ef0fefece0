/*
 * Both methods use the same two offsets, 0 for id and 4 for nome, so a layout change must touch
 * both.
 */
#include "CRaca.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CRaca::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, id);
    g.texto(4, 52, nome);
    return g.dados();
}

void CRaca::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    id = r.int32(0);
    nome = r.texto(4, 52);
}
