// Keys and typed text of the main window: the word before the cursor that F3 expands in a
// phase description, the expansion itself, and the wrap-around search of the landmark and
// evaluation grids.
#pragma once

#include <QString>
#include <QStringList>

class CDescricaoPST;
class CRegiaoPST;
class QTextEdit;

// The word that ends at `posicao` of `texto`: it starts just after the nearest character
// before `posicao` that is a blank, a full stop, a comma or a character of code 20 or
// below, or at the start of the text.
QString palavraAntesDoCursor(const QString& texto, int posicao);

// What F3 puts in place of `palavra`: the display text of the finding description whose
// reference (any case) or name equals it; when that has at most one character, the name of
// the region whose abbreviation (any case) or name equals it; empty when neither does.
QString expansaoAbreviacao(const QString& palavra, const CDescricaoPST& descricoes, const CRegiaoPST& regioes);

// Replaces the word before the cursor of `campo` by its expansion; false (text unchanged)
// when the word or its expansion is empty.
bool expandirAbreviacao(QTextEdit* campo, const CDescricaoPST& descricoes, const CRegiaoPST& regioes);

// The row of the first name, from `inicio` to the end and then once more from row 0, that
// contains `texto` in any letter case; -1 when none does.
int linhaBuscaGrade(const QStringList& nomes, int inicio, const QString& texto);
