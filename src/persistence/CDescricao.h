#pragma once
// A standard finding description: identifier, name, short reference, the drawing tool to
// offer with it and the text put into the report.
#include <QString>

class CDescricao
{
public:
    CDescricao() = default;

    qint32 id = 0;
    QString nome;
    QString referencia;
    QString ferramentaPadrao;
    QString texto;
};
