#pragma once
// CListaDesenhos: a holder of drawing items. The exam controller keeps two (the marked
// landmarks and the auxiliary points); every slice pane of the panoramic window, every
// oblique section and the slice-series export keep one. The lists hold plain pointers:
// clearing a list does not delete its items, which belong to whoever created them.
#include <QList>

class CDesenho;
class CRegistroDesenho;

class CListaDesenhos
{
public:
    static constexpr int MAX_VALORES = 500;

    CListaDesenhos();

    void adicionar(CDesenho* item);
    // Empties `desenhos` and sets `quantidade` to 0; `pontosCurva` and `valores` stay.
    void limpar();

    // Value of item i; false (nothing stored) outside 0 .. MAX_VALORES - 1.
    bool setValor(int indice, double valor);

    // The two lists in their project-file form, in list order.
    QList<CRegistroDesenho> registros() const;
    QList<CRegistroDesenho> registrosCurva() const;
    // Appends one new item per record to `desenhos` and to `pontosCurva`.
    void adicionarRegistros(const QList<CRegistroDesenho>& itens, const QList<CRegistroDesenho>& curva);

    QList<CDesenho*> desenhos;
    QList<CDesenho*> pontosCurva;   // the panoramic curve's points in the landmark list
    double valores[MAX_VALORES] = {};
    qint32 quantidade = 0;
};
