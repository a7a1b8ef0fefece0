#pragma once
// The report-definition catalogue ("Relatorios/", ".rel"): each file holds a definition
// and its items. A freshly built model ends with the placeholder definition -1 "Nenhum".
#include "CCatalogoPST.h"
#include "CRelatorios.h"

class CRelatoriosPST : public CCatalogoPST<CRelatorios>
{
    Q_OBJECT
public:
    explicit CRelatoriosPST(QObject* pai = nullptr);
    ~CRelatoriosPST() override;

    // Appends every report file of `pasta`, then sorts the list by id.
    void carregar(const QString& pasta);
    // A new definition with its items; never null. A file without the current marker is
    // read in the old form (240-byte items).
    CRelatorios* lerArquivo(const QString& nome, bool relativo = true, bool formaAntiga = false) const;
    // Writes the current form; false when the file could not be written.
    bool salvarArquivo(const QString& nome, CRelatorios& registro, bool relativo = true) const;
    // The listed definition with the id, or a new unlisted default one.
    CRelatorios* getRelatorio(int id) const;
    void buscar(const QString& texto);
    // 0 by id, 1 by ordem; other codes do nothing.
    void ordenar(int codigo);
    bool salvarLista(const QString& nome, bool relativo) const;
    // As the catalogue frame's: the problem of a list file that does not read whole.
    QString carregarLista(const QString& nome, bool relativo);
    static void normalizar(CRelatorios& registro);
    // The name a list shows: the placeholder in the interface's language, the English name of a
    // definition that has one (and may be translated) under any other language than Portuguese,
    // else the name stored.
    static QString nomeExibido(const CRelatorios& registro);

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    static void lerItens(CArquivoRegistros& arquivo, CRelatorios& registro, int tamanhoItem);
    static QByteArray bytesComItens(const CRelatorios& registro);
};
