#pragma once
// One entry of a server file list: a file of a data folder as the maker's data server
// lists it. The downloads use name, date and size; the rest is kept for the callers.
#include <QString>

class CArquivoServidor
{
public:
    QString name;      // path relative to the target folder ("/sub/a.dcm"; may end in ".deploy")
    QString versao;    // version text of the file
    QString date;      // server modification date, "dd/MM/yyyy HH:mm"
    qint32 size = 0;   // size in bytes
    qint32 Id = 0;     // server identifier
    QString mensagem;  // message attached to the file
};
