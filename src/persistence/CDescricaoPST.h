#pragma once
// The standard finding descriptions of the data folder's "descricoes.json", sorted by
// name, and the pickers built from them. Nothing here changes the list or writes the file.
#include "CDescricao.h"

#include <QList>
#include <QString>

class QTableWidget;
class QWidget;

class CDescricaoPST
{
public:
    // Loads "descricoes.json" (a missing or malformed file gives an empty list) and sorts.
    CDescricaoPST();

    // A new picker: the "Nenhum" row, then every description (columns "Nome",
    // "Abreviado", "ferramenta"); the first two cells carry the reference as status tip.
    QTableWidget* criarTabela(QWidget* pai) const;
    // Refills a picker with the "Nenhum" row and the descriptions whose name (accents
    // folded) contains the text (accents folded) or whose reference contains the text, in
    // any letter case.
    void preencherTabela(QTableWidget* tabela, const QString& texto) const;
    // A copy of the first description whose reference equals the text in any letter case or
    // whose name equals it exactly; an empty description when none does.
    CDescricao buscar(const QString& texto) const;

    QList<CDescricao> lista;
};
