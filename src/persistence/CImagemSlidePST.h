#pragma once
// The picture entries of one slide, with the name of the report definition shown beside
// each picture. Columns: "Titulo" and "Relatorio" ("Title" and "Report" under English).
#include <QAbstractTableModel>
#include <QList>

class CImagemSlide;
class CRelatorios;
class CRelatoriosPST;

class CImagemSlidePST : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Two columns, a report model of its own (filled from "Relatorios/"), no entries.
    explicit CImagemSlidePST(QObject* pai = nullptr);
    ~CImagemSlidePST() override;

    // The report definition with the id, or a new one with defaults.
    CRelatorios* getRelatorio(int id) const;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    QList<CImagemSlide*>* itens = nullptr;   // a slide's entries, set by the caller; not owned
    CRelatoriosPST* relatorios;
    qint32 colunas = 2;
};
