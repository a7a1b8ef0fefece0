/*
 * Turns a point list's fixed record into bytes and back, and collects its items in memory. The
 * items are not part of gravar's bytes, so whoever writes the file has to append them.
 */
#include "CTemplate.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

CTemplate::CTemplate() : itens(new QList<CItemTemplate*>), reservado(216, '\0') {}

QByteArray CTemplate::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, 0);
    g.booleano(4, fechado);
    // 8: the item list's pointer slot, written as zeros.
    g.bytes(16, reservado, 216);
    return g.dados();
}

void CTemplate::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    fechado = r.booleano(4);
    reservado = r.bytes(16, 216);
}

void CTemplate::adicionarItem(int ponto, double x, double y, double z)
{
    // The list keeps this pointer, so the item must outlive the call.
    auto* item = new CItemTemplate;
    item->ponto = ponto;
    item->x = x;
    item->y = y;
    item->z = z;
    itens->append(item);
}

void CTemplate::adicionarItemNaOrigem(int ponto) { adicionarItem(ponto, 0, 0, 0); }
