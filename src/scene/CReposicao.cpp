/*
 * Flattens the repositioning fields into a vector and back. Both functions list the fields in the
 * same order and must be changed together, or values would return in other fields.
 */
#include "CReposicao.h"

QVector<double> CReposicao::valores() const
{
    return {cirurgicoSupX, cirurgicoSupY, cirurgicoInfX, cirurgicoInfY,
            terapeuticoSupX, terapeuticoSupY, terapeuticoInfX, terapeuticoInfY,
            giroCirurgicoSup, giroCirurgicoInf, giroTerapeuticoSup, giroTerapeuticoInf};
}

void CReposicao::setValores(const QVector<double>& v)
{
    double* campos[QUANTIDADE] = {&cirurgicoSupX, &cirurgicoSupY, &cirurgicoInfX, &cirurgicoInfY,
                                  &terapeuticoSupX, &terapeuticoSupY, &terapeuticoInfX, &terapeuticoInfY,
                                  &giroCirurgicoSup, &giroCirurgicoInf, &giroTerapeuticoSup,
                                  &giroTerapeuticoInf};
    // A vector of 8 values fills the eight offsets and zeroes the four turns.
    for (int i = 0; i < QUANTIDADE; ++i)
        *campos[i] = i < v.size() ? v.at(i) : 0.0;
}
