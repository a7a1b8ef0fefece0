/*
 * Creates the process list and appends entries to it; a null list is ignored.
 */
#include "CItemProcesso.h"

QList<CItemProcesso*>* novaListaProcessos() { return new QList<CItemProcesso*>; }

void adicionarItemProcesso(QList<CItemProcesso*>* lista, qint32 id, const QString& nome, qint32 chave)
{
    if (lista)
        lista->append(new CItemProcesso(id, nome, chave));
}
