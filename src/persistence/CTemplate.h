#pragma once
// A point list whose points may be attached to landmarks: element templates, the curves of
// scene elements and of the plan file. 232 bytes in files, followed by the counted items.
#include "CItemTemplate.h"

#include <QByteArray>
#include <QList>

class CTemplate
{
public:
    static constexpr int TAMANHO = 232;
    static constexpr int TAMANHO_ANTIGO = 16;

    CTemplate();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    void adicionarItem(int ponto, double x, double y, double z);
    void adicionarItemNaOrigem(int ponto);

    bool fechado = false;
    QList<CItemTemplate*>* itens;   // owned items, in order
    QByteArray reservado;            // 216 bytes at 16, written back as read
};
