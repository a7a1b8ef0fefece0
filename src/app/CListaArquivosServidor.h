#pragma once
// The result of a file-list request: the listed files in the order of the list file, the
// data server's base address the list came from, and whether the list held an "arqs"
// element (a list the server really produced).
#include "CArquivoServidor.h"

#include <QList>
#include <QString>

class CListaArquivosServidor
{
public:
    QList<CArquivoServidor> arquivos;
    QString urlBase;       // the data server's base address, ending in "/cli/p/"
    bool temArqs = false;  // the last list read contained an element "arqs"
};
