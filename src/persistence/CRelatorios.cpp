/*
 * Converts a report definition to and from its fixed 600-byte record and to JSON. The binary form
 * holds only the definition's own fields: the items in detalhes are neither written by gravar()
 * nor touched by ler(), while toJson() nests them. gravar() and ler() mirror each other offset by
 * offset and must be changed together.
 */
#include "CRelatorios.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

#include <QJsonArray>
#include <QString>

// A new record starts with the current form's marker, so formaAtual() is true until ler() replaces
// it. The list is allocated here and a plain copy of the record copies only the pointer, so both
// copies then share one list.
CRelatorios::CRelatorios()
    : detalhes(new QList<CRelatoriosDetalhe*>), reservado("reservado"), reservadoFinal(323, '\0')
{
}

QByteArray CRelatorios::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, id);
    g.texto(4, 52, nome);
    g.int32(56, tipo);
    g.texto(60, 4, lado);
    g.int32(64, plano);
    g.texto(68, 20, filtro);
    // 88: the item list's pointer slot, written as zeros.
    g.texto(96, 16, reservado);
    g.int32(112, planoV);
    g.int32(116, tipoImagem);
    g.int32(120, superiorEsquerdo);
    g.int32(124, inferiorDireito);
    g.int32(128, profInicial);
    g.int32(132, profFinal);
    g.int32(136, quadrosAntes);
    g.int32(140, quadrosDepois);
    g.texto(144, 4, espelhar);
    g.int32(148, ordem);
    g.caractere(152, traduzir);
    g.texto(153, 50, nomeeng);
    g.texto(203, 50, nomeespa);
    g.caractere(253, versao);
    // versao is a single byte at 253; the angles start again at the four-byte boundary 256,
    // leaving 254 and 255 without a field.
    g.int32(256, angh);
    g.int32(260, angv);
    g.int32(264, ange);
    g.int32(268, pontoEsquerdo);
    g.int32(272, pontoDireito);
    // 277 + 323 = 600, so this block ends exactly at TAMANHO; a longer block would run past the
    // record.
    g.bytes(277, reservadoFinal, 323);
    return g.dados();
}

// The marker is read like any other field, so formaAtual() speaks about the loaded bytes only
// after this call.
void CRelatorios::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    id = r.int32(0);
    nome = r.texto(4, 52);
    tipo = r.int32(56);
    lado = r.texto(60, 4);
    plano = r.int32(64);
    filtro = r.texto(68, 20);
    reservado = r.texto(96, 16);
    planoV = r.int32(112);
    tipoImagem = r.int32(116);
    superiorEsquerdo = r.int32(120);
    inferiorDireito = r.int32(124);
    profInicial = r.int32(128);
    profFinal = r.int32(132);
    quadrosAntes = r.int32(136);
    quadrosDepois = r.int32(140);
    espelhar = r.texto(144, 4);
    ordem = r.int32(148);
    traduzir = r.caractere(152);
    nomeeng = r.texto(153, 50);
    nomeespa = r.texto(203, 50);
    versao = r.caractere(253);
    angh = r.int32(256);
    angv = r.int32(260);
    ange = r.int32(264);
    pontoEsquerdo = r.int32(268);
    pontoDireito = r.int32(272);
    reservadoFinal = r.bytes(277, 323);
}

QJsonObject CRelatorios::toJson() const
{
    QJsonObject o;
    o.insert("id", id);
    o.insert("nome", QString::fromLatin1(nome));
    o.insert("tipo", tipo);
    o.insert("lado", QString::fromLatin1(lado));
    o.insert("plano", plano);
    o.insert("filtro", QString::fromLatin1(filtro));
    QJsonArray itens;
    // Each item is dereferenced, so the list must hold no null entries.
    for (const CRelatoriosDetalhe* d : *detalhes)
        itens.append(d->toJson());
    o.insert("detalhes", itens);
    o.insert("planoV", planoV);
    o.insert("tipoImagem", tipoImagem);
    o.insert("superiorEsquerdo", superiorEsquerdo);
    o.insert("inferiorDireito", inferiorDireito);
    o.insert("profInicial", profInicial);
    o.insert("profFinal", profFinal);
    o.insert("quadrosAntes", quadrosAntes);
    o.insert("quadrosDepois", quadrosDepois);
    o.insert("espelhar", QString::fromLatin1(espelhar));
    o.insert("ordem", ordem);
    // Going through uchar keeps bytes above 127 positive; the default 'S' is written as 83.
    o.insert("traduzir", int(uchar(traduzir)));
    o.insert("nomeeng", QString::fromLatin1(nomeeng));
    o.insert("nomeespa", QString::fromLatin1(nomeespa));
    o.insert("versao", int(uchar(versao)));
    o.insert("angh", angh);
    o.insert("angv", angv);
    o.insert("ange", ange);
    return o;
}
