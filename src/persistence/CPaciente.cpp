/*
 * Converts a patient to and from its fixed binary record. The two methods must agree on offsets
 * and widths, because these are the file format.
 */
#include "CPaciente.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CPaciente::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, id);
    g.texto(4, 52, nome);
    g.data(56, dataNasc);
    g.caractere(64, sexo);
    // 55 bytes from 65 end exactly at 120, where the next date starts.
    g.texto(65, 55, indicacao);
    g.data(120, dataAtend);
    g.int32(128, idRaca);
    g.bytes(132, reservado, 4);
    return g.dados();
}

void CPaciente::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    id = r.int32(0);
    nome = r.texto(4, 52);
    dataNasc = r.data(56);
    sexo = r.caractere(64);
    indicacao = r.texto(65, 55);
    dataAtend = r.data(120);
    idRaca = r.int32(128);
    reservado = r.bytes(132, 4);
}
