#pragma once
// One entry of the remote process list that the data store keeps for the remote case
// manager (memory only): the process id and name from the clinic server, and the
// access-mode key for which the list was fetched.
#include <QList>
#include <QString>

class CItemProcesso
{
public:
    CItemProcesso() = default;
    CItemProcesso(qint32 id, const QString& nome, qint32 chave) : id(id), nome(nome), chave(chave) {}

    qint32 id = 0;
    QString nome;
    qint32 chave = 0;
};

// A new, empty process list.
QList<CItemProcesso*>* novaListaProcessos();
// Appends a new entry with these values.
void adicionarItemProcesso(QList<CItemProcesso*>* lista, qint32 id, const QString& nome, qint32 chave);
