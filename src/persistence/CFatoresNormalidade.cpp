/*
 * Packs a normal value into its fixed 1120-byte layout and reads it back, using the same offsets
 * in both directions.
 */
#include "CFatoresNormalidade.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

// A new record starts with sex "M" and a reserved block of full size.
CFatoresNormalidade::CFatoresNormalidade() : sexo("M"), reservado(500, '\0') {}

QByteArray CFatoresNormalidade::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, id);
    g.int32(4, idFator);
    g.texto(8, 12, sexo);
    g.int32(20, tabela);
    g.int32(24, idRaca);
    g.cor(28, cor);
    // The colour slot takes bytes 28 to 43, so the description starts at 44.
    g.texto(44, 500, descricao);
    g.real(544, idadeInicio);
    g.real(552, idadeFim);
    g.real(560, valorInicio);
    g.real(568, valorFim);
    g.texto(576, 20, variacao);
    g.texto(596, 20, normal);
    g.int32(616, codigo);
    // Ends the record exactly: 620 + 500 = 1120.
    g.bytes(620, reservado, 500);
    return g.dados();
}

void CFatoresNormalidade::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    id = r.int32(0);
    idFator = r.int32(4);
    sexo = r.texto(8, 12);
    tabela = r.int32(20);
    idRaca = r.int32(24);
    cor = r.cor(28);
    descricao = r.texto(44, 500);
    idadeInicio = r.real(544);
    idadeFim = r.real(552);
    valorInicio = r.real(560);
    valorFim = r.real(568);
    variacao = r.texto(576, 20);
    normal = r.texto(596, 20);
    codigo = r.int32(616);
    reservado = r.bytes(620, 500);
}
