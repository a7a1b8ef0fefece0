/*
 * Shows a caller's list of picture entries as a read-only table, one row per entry, joining each
 * entry to its report definition through the report model held here. Without a list the table is
 * empty.
 */
#include "CImagemSlidePST.h"

#include "CImagemSlide.h"
#include "CParametros.h"
#include "CRelatoriosPST.h"

CImagemSlidePST::CImagemSlidePST(QObject* pai) : QAbstractTableModel(pai), relatorios(new CRelatoriosPST) {}

CImagemSlidePST::~CImagemSlidePST() = default;

CRelatorios* CImagemSlidePST::getRelatorio(int id) const { return relatorios->getRelatorio(id); }

int CImagemSlidePST::rowCount(const QModelIndex&) const { return itens ? itens->size() : 0; }

int CImagemSlidePST::columnCount(const QModelIndex&) const { return colunas; }

QVariant CImagemSlidePST::data(const QModelIndex& indice, int papel) const
{
    // The row is checked against the list before at(), which requires an index inside it.
    if (papel != Qt::DisplayRole || !itens || indice.row() < 0 || indice.row() >= itens->size())
        return QVariant();
    const CImagemSlide* imagem = itens->at(indice.row());
    switch (indice.column()) {
    case 0:
        return imagem->titulo.isEmpty() ? QStringLiteral("Sem t\u00edtulo") : QString::fromUtf8(imagem->titulo);
    case 1: {
        // Looked up without creating a record: cells are read on every paint.
        const CRelatorios* relatorio = buscarPorId(relatorios, imagem->idRel);
        // An id that finds no definition leaves the cell empty. The name is decoded as Latin-1,
        // while the title above is UTF-8.
        return relatorio ? QString::fromLatin1(relatorio->nome) : QString();
    }
    default:
        return QVariant();
    }
}

QVariant CImagemSlidePST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QVariant();
    // Both language forms are passed, and textoIdioma() picks one.
    if (secao == 0)
        return textoIdioma(QStringLiteral("Titulo"), QStringLiteral("Title"));
    if (secao == 1)
        return textoIdioma(QStringLiteral("Relatorio"), QStringLiteral("Report"));
    return QVariant();
}
