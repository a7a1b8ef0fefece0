#pragma once
// Reads and writes a study's project file "paciente.cef": a 56-byte header with a version
// tag, the project record, then the two lists of marked-landmark drawing items.
#include "CProjeto.h"
#include "CRegistroDesenho.h"

#include <QList>
#include <QString>

class CProjetoPST
{
public:
    // Reads the file over `projeto` and appends its drawing items to `itens` and `segunda`
    // (when given; the caller empties them first). With `relativo` the name is taken
    // under the data folder's "Projeto/". Returns the problem of a file that does not read
    // whole (cut short, a count that is negative or larger than the bytes hold, bytes after
    // the lists, no regular file): what came before it is read, a list is taken whole or
    // not at all. Empty when the file read whole or is missing.
    QString lerProjeto(const QString& nome, bool relativo, CProjeto& projeto,
                    QList<CRegistroDesenho>* itens = nullptr,
                    QList<CRegistroDesenho>* segunda = nullptr) const;
    // Writes the current form ("versao4"); false when the file could not be written (an
    // old file stays as it was).
    bool salvarProjeto(const QString& nome, const QList<CRegistroDesenho>& itens,
                       const QList<CRegistroDesenho>& segunda, bool relativo,
                       const CProjeto& projeto) const;

    static constexpr int TAMANHO_CABECALHO = 56;
};
