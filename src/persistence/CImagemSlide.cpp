/*
 * Packs one slide picture entry into its fixed-size record and unpacks it again. The offsets are
 * written out in both directions, so a layout change must be made in gravar() and ler() alike.
 */
#include "CImagemSlide.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CImagemSlide::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    // A title or path keeps at most 199 bytes here, because texto() reserves the last byte for the
    // terminator.
    g.texto(0, 200, titulo);
    g.texto(200, 200, caminho);
    g.bytes(400, texto, 504);
    g.int32(904, posicaoTabela);
    g.int32(908, w);
    g.int32(912, h);
    g.int32(916, idRel);
    g.real(920, x);
    g.real(928, y);
    g.bytes(936, naoUsado, 8);
    return g.dados();
}

void CImagemSlide::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    titulo = r.texto(0, 200);
    caminho = r.texto(200, 200);
    texto = r.bytes(400, 504);
    posicaoTabela = r.int32(904);
    w = r.int32(908);
    h = r.int32(912);
    idRel = r.int32(916);
    x = r.real(920);
    y = r.real(928);
    naoUsado = r.bytes(936, 8);
}
