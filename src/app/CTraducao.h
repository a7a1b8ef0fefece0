// CTraducao: one entry of a translation table (one "Traducao" element of the table file).
#pragma once

#include <QString>

class CTraducao
{
public:
    int Id = 0;             // entry number; the Arabic override file refers to it
    QString Controle;       // the key
    QString Texto;          // the text in the table's language
    QString Portugues;      // the Portuguese text; matched for "ltrPalavraFrase"
    QString English;        // the English text
    QString Descricao;
    int Sistema = 0;
    QString Idioma = QStringLiteral("pt-BR");
};
