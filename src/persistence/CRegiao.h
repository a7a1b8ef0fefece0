#pragma once
// An anatomical region of the findings lookup: a name and an abbreviation.
#include <QString>

class CRegiao
{
public:
    CRegiao() = default;

    QString nome;
    QString abreviado;
};
