#pragma once
// The anatomical regions of the data folder's "regioes.json", sorted by abbreviation, and
// the pickers built from them. Nothing here changes the list or writes the file.
#include "CRegiao.h"

#include <QList>
#include <QString>

class QTableWidget;
class QWidget;

class CRegiaoPST
{
public:
    // Loads "regioes.json" (a missing or malformed file gives an empty list) and sorts.
    CRegiaoPST();

    // A new picker: the "Nenhum" row, then every region (columns "Nome", "Abreviado").
    QTableWidget* criarTabela(QWidget* pai) const;
    // Refills a picker with the "Nenhum" row and the regions whose name or abbreviation
    // contains the text in any letter case.
    void preencherTabela(QTableWidget* tabela, const QString& texto) const;
    // A copy of the first region whose abbreviation equals the text in any letter case or
    // whose name equals it exactly; an empty region when none does.
    CRegiao buscar(const QString& texto) const;

    QList<CRegiao> lista;
};
