/*
 * Converts the drawing lists to value records and back. Reading out copies each item into a
 * record; loading allocates a new item for each record and appends it, so loading twice without
 * clearing first leaves duplicates.
 */
#include "CListaDesenhos.h"

#include "CDesenho.h"
#include "CRegistroDesenho.h"

namespace {

QList<CRegistroDesenho> paraRegistros(const QList<CDesenho*>& itens)
{
    QList<CRegistroDesenho> r;
    r.reserve(itens.size());
    for (const CDesenho* d : itens)
        r.append(d->paraRegistro());
    return r;
}

void anexar(QList<CDesenho*>& destino, const QList<CRegistroDesenho>& registros)
{
    // The new items are held by plain pointers in `destino`, and emptying that list does not free
    // them.
    for (const CRegistroDesenho& r : registros) {
        auto* d = new CDesenho;
        d->deRegistro(r);
        destino.append(d);
    }
}

} // namespace

CListaDesenhos::CListaDesenhos() = default;

void CListaDesenhos::adicionar(CDesenho* item)
{
    desenhos.append(item);
}

void CListaDesenhos::limpar()
{
    desenhos.clear();
    quantidade = 0;
}

bool CListaDesenhos::setValor(int indice, double valor)
{
    // Index 499 is the last one stored and 500 is refused; `quantidade` is not changed here.
    if (indice < 0 || indice >= MAX_VALORES)
        return false;
    valores[indice] = valor;
    return true;
}

QList<CRegistroDesenho> CListaDesenhos::registros() const
{
    return paraRegistros(desenhos);
}

QList<CRegistroDesenho> CListaDesenhos::registrosCurva() const
{
    return paraRegistros(pontosCurva);
}

void CListaDesenhos::adicionarRegistros(const QList<CRegistroDesenho>& itens,
                                        const QList<CRegistroDesenho>& curva)
{
    anexar(desenhos, itens);
    anexar(pontosCurva, curva);
}
