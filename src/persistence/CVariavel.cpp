/*
 * Maps a variable to its record and back: 100 bytes of name, 4 of type and 208 carried along
 * uninterpreted.
 */
#include "CVariavel.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CVariavel::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.texto(0, 100, nome);
    g.int32(100, tipo);
    g.bytes(104, reservado, 208);
    return g.dados();
}

void CVariavel::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    nome = r.texto(0, 100);
    tipo = r.int32(100);
    reservado = r.bytes(104, 208);
}
