#pragma once
// The shared pieces of the region and description lookups: reading a JSON array file of
// the data folder, the byte-wise key order, and the read-only picker tables whose first
// row ("Nenhum") stands for no choice.
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QTableWidget;
class QWidget;

// The top-level array of the JSON file `nome` of the data folder; empty when the file is
// missing, does not parse or holds no array.
QJsonArray lerArrayJsonDados(const QString& nome);
// True when `a` sorts before `b`: UTF-8 bytes compared as unsigned values, a text that
// begins the other first.
bool menorPorBytes(const QString& a, const QString& b);

// One row of a picker: its cells (2 or 3) and the status tip of its first two cells.
struct LinhaTabelaBusca
{
    QStringList celulas;
    QString dica;
};

// A new read-only picker (whole-row single selection, no grid, red selection) with the
// header labels and rows given.
QTableWidget* criarTabelaBusca(QWidget* pai, const QStringList& titulos, const QVector<LinhaTabelaBusca>& linhas,
                               bool comDicas);
// Clears the table and shows the rows with the three search headers; cell (0, 0) current.
void preencherTabelaBusca(QTableWidget* tabela, const QVector<LinhaTabelaBusca>& linhas);
