#include "CListaTraducoes.h"

CListaTraducoes::~CListaTraducoes()
{
    qDeleteAll(itens);
}

void CListaTraducoes::limpar()
{
    // Entries handed out earlier may still be referenced by callers that read a text;
    // texts are returned by value, so the entries can go.
    qDeleteAll(itens);
    itens.clear();
    indexado = false;
}

void CListaTraducoes::adicionar(CTraducao* entrada)
{
    itens.append(entrada);
    indexado = false;
}

CTraducao* CListaTraducoes::retirar(int i)
{
    indexado = false;
    return itens.takeAt(i);
}

void CListaTraducoes::indexar() const
{
    if (indexado)
        return;
    indiceControle.clear();
    indiceFrase.clear();
    indiceId.clear();
    indiceControle.reserve(itens.size());
    for (CTraducao* t : itens) {
        // insert only when absent: the first entry in list order wins
        if (!indiceControle.contains(t->Controle))
            indiceControle.insert(t->Controle, t);
        if (!t->Portugues.isEmpty()) {
            const QString frase = t->Portugues.trimmed();
            if (!indiceFrase.contains(frase))
                indiceFrase.insert(frase, t);
        }
        if (!indiceId.contains(t->Id))
            indiceId.insert(t->Id, t);
    }
    indexado = true;
}

CTraducao* CListaTraducoes::porControle(const QString& chave) const
{
    indexar();
    return indiceControle.value(chave, nullptr);
}

CTraducao* CListaTraducoes::porFrase(const QString& frase) const
{
    indexar();
    return indiceFrase.value(frase.trimmed(), nullptr);
}

CTraducao* CListaTraducoes::porId(int id) const
{
    indexar();
    return indiceId.value(id, nullptr);
}
