/*
 * Maps a line style to its fixed record and back, and exports the same four values as JSON.
 */
#include "CVetor.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CVetor::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.texto(0, LARGURA_NOME, nome);
    g.int32(196, ordem);
    g.int32(200, cor);
    g.real(208, espessura);
    return g.dados();
}

void CVetor::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    nome = r.texto(0, LARGURA_NOME);
    ordem = r.int32(196);
    cor = r.int32(200);
    espessura = r.real(208);
}

// Converts before cutting, so the limit counts Latin-1 bytes; 195 of them leave one byte of the
// 196-byte field free.
void CVetor::setNome(const QString& texto) { nome = texto.toLatin1().left(LARGURA_NOME - 1); }

QJsonObject CVetor::gerarJson() const
{
    QJsonObject o;
    o.insert("nome", QString::fromLatin1(nome));
    o.insert("cor", cor);
    o.insert("espessura", espessura);
    o.insert("ordem", ordem);
    return o;
}
