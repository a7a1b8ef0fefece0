/*
 * Converts a drawing item to and from its fixed record; both methods must keep the same offsets.
 */
#include "CRegistroDesenho.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CRegistroDesenho::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.ponto(0, ponto1);
    g.ponto(24, ponto2);
    // The points end at 48, so 48 to 55 is the label pointer's slot, skipped here and in ler().
    g.int32(56, tipo);
    g.int32(60, fase);
    g.texto(64, 20, rotulo);
    g.int32(84, lado);
    return g.dados();
}

void CRegistroDesenho::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    ponto1 = r.ponto(0);
    ponto2 = r.ponto(24);
    tipo = r.int32(56);
    fase = r.int32(60);
    rotulo = r.texto(64, 20);
    lado = r.int32(84);
}
