/*
 * Carries the record's first 208 bytes through uninterpreted and writes the point list as a
 * separate block.
 */
#include "CSlideRegistroC.h"

#include "CGravadorRegistro.h"
#include "CPonto3d.h"

CSlideRegistroC::CSlideRegistroC() : pontos(new QList<CPonto3d*>) {}

QByteArray CSlideRegistroC::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.bytes(0, dados, 208);
    return g.dados();
}

void CSlideRegistroC::ler(const QByteArray& lidos) { dados = lidos.left(208); }

QByteArray CSlideRegistroC::gravarPontos() const
{
    // Two points take 4 + 24 * 2 = 52 bytes, starting at offsets 4 and 28.
    CGravadorRegistro g(4 + TAMANHO_PONTO * pontos->size());
    g.int32(0, pontos->size());
    int offset = 4;
    for (const CPonto3d* p : *pontos) {
        g.ponto(offset, *p);
        offset += TAMANHO_PONTO;
    }
    return g.dados();
}
