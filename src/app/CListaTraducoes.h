// CListaTraducoes: a translation table, the list of its entries in file order.
//
// Lookups by key, by phrase and by id go through hash indexes that give the first entry
// in list order, exactly as a linear search would. The indexes are rebuilt on the first
// lookup after the list changed; change the list only through limpar()/adicionar().
// The list owns its entries.
#pragma once

#include "CTraducao.h"

#include <QHash>
#include <QList>
#include <QString>

class CListaTraducoes
{
public:
    CListaTraducoes() = default;
    ~CListaTraducoes();
    CListaTraducoes(const CListaTraducoes&) = delete;
    CListaTraducoes& operator=(const CListaTraducoes&) = delete;

    void limpar();
    // Appends an entry and takes it over.
    void adicionar(CTraducao* entrada);
    // Takes entry i out of the list; the caller owns it.
    CTraducao* retirar(int i);

    int size() const { return itens.size(); }
    bool isEmpty() const { return itens.isEmpty(); }
    CTraducao* at(int i) const { return itens.at(i); }
    QList<CTraducao*>::const_iterator begin() const { return itens.cbegin(); }
    QList<CTraducao*>::const_iterator end() const { return itens.cend(); }

    // First entry whose Controle equals the key exactly, or null.
    CTraducao* porControle(const QString& chave) const;
    // First entry with a non-empty Portugues whose trimmed form equals the trimmed phrase.
    CTraducao* porFrase(const QString& frase) const;
    // First entry with the id, or null.
    CTraducao* porId(int id) const;

private:
    void indexar() const;

    QList<CTraducao*> itens;
    mutable bool indexado = false;
    mutable QHash<QString, CTraducao*> indiceControle;
    mutable QHash<QString, CTraducao*> indiceFrase;
    mutable QHash<int, CTraducao*> indiceId;
};
