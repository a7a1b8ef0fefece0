/*
 * Turns a slide's id and title into its fixed-size record and back. The four lists are created
 * empty here but are read and written by CSlidePST, after the record.
 */
#include "CSlide.h"

#include "CGravadorRegistro.h"
#include "CImagemSlide.h"
#include "CLeitorRegistro.h"
#include "CSlideRegistroA.h"
#include "CSlideRegistroB.h"
#include "CSlideRegistroC.h"

CSlide::CSlide()
    : imagens(new QList<CImagemSlide*>),
      registrosA(new QList<CSlideRegistroA*>),
      registrosB(new QList<CSlideRegistroB*>),
      registrosC(new QList<CSlideRegistroC*>)
{
}

QByteArray CSlide::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, id);
    // The title takes bytes 4 to 207 and ends where the first list slot begins.
    g.texto(4, 204, titulo);
    return g.dados();
}

void CSlide::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    id = r.int32(0);
    titulo = r.texto(4, 204);
}
