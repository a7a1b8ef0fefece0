/*
 * Loads JSON arrays from the data folder, orders texts by their UTF-8 bytes, and builds or refills
 * picker tables. Creating and refilling share one row filler, which takes the column count from
 * the table, so the columns must be set before it runs. A refill sets three columns and gives
 * status tips whatever the table had before.
 */
#include "TabelaBusca.h"
#include "ArquivoMantido.h"

#include "CParametros.h"
#include "CaminhoArquivo.h"

#include <QAbstractItemView>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QTableWidget>
#include <algorithm>

QJsonArray lerArrayJsonDados(const QString& nome)
{
    QFile arquivo(caminhoParaLer(CParametros::getInstancia()->caminhoDados(nome)));
    if (!abrirLeituraRegular(arquivo, nullptr, QIODevice::Text))
        return QJsonArray();
    return QJsonDocument::fromJson(arquivo.readAll()).array();
}

bool menorPorBytes(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // The cast to uchar matters where char is signed: "é" begins with byte 0xC3, which as a
    // negative char would sort before "z" (0x7A).
    return std::lexicographical_compare(reinterpret_cast<const uchar*>(x.constData()),
                                        reinterpret_cast<const uchar*>(x.constData()) + x.size(),
                                        reinterpret_cast<const uchar*>(y.constData()),
                                        reinterpret_cast<const uchar*>(y.constData()) + y.size());
}

namespace {
void preencherLinhas(QTableWidget* tabela, const QVector<LinhaTabelaBusca>& linhas, bool comDicas)
{
    tabela->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaTabelaBusca& linha = linhas.at(i);
        for (int c = 0; c < tabela->columnCount(); ++c) {
            // A row with fewer cells than the table has columns gets an empty text here, so two
            // cells in a three-column table leave the last one blank.
            auto* item = new QTableWidgetItem(linha.celulas.value(c));
            if (comDicas && c < 2)
                item->setStatusTip(linha.dica);
            // The table takes ownership of the item and deletes the one it replaces.
            tabela->setItem(i, c, item);
        }
    }
}
} // namespace

QTableWidget* criarTabelaBusca(QWidget* pai, const QStringList& titulos, const QVector<LinhaTabelaBusca>& linhas,
                               bool comDicas)
{
    auto* tabela = new QTableWidget(pai);
    tabela->setRowCount(linhas.size());
    tabela->setColumnCount(titulos.size());
    tabela->setHorizontalHeaderLabels(titulos);
    tabela->verticalHeader()->setVisible(false);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setShowGrid(false);
    tabela->setStyleSheet(QStringLiteral("QTableView {selection-background-color: red;}"));
    preencherLinhas(tabela, linhas, comDicas);
    return tabela;
}

void preencherTabelaBusca(QTableWidget* tabela, const QVector<LinhaTabelaBusca>& linhas)
{
    if (!tabela)
        return;
    // clear() drops items and headers but keeps the row and column counts, so both are set again
    // afterwards.
    tabela->clear();
    tabela->setColumnCount(3);
    tabela->setHorizontalHeaderLabels({textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")),
                                       textoIdioma(QStringLiteral("Abreviado"), QStringLiteral("Abbreviation")),
                                       textoIdioma(QStringLiteral("ferramenta"), QStringLiteral("tool"))});
    preencherLinhas(tabela, linhas, true);
    tabela->setCurrentCell(0, 0);
}
