#pragma once
// The factor catalogue ("Fatores/", ".ftr"), listed by calculation code.
#include "CCatalogoPST.h"
#include "CFatores.h"

class CFatoresNormalidadePST;

class CFatoresPST : public CCatalogoPST<CFatores>
{
    Q_OBJECT
public:
    explicit CFatoresPST(QObject* pai = nullptr);
    // A model that is not filled: for reading single factor files.
    enum SemCarga { Vazio };
    explicit CFatoresPST(SemCarga, QObject* pai = nullptr);
    ~CFatoresPST() override;

    // Fills the list from `pasta`, sorted by tipoCalculo.
    void carregar(const QString& pasta);

    // The first listed factor whose name equals `nome` exactly; otherwise a new default
    // factor that is not listed. Never null.
    CFatores* buscarPorNome(const QString& nome) const;

    // Writes "normalidades.json" in the data folder: for every listed factor with normal
    // values, its name and its normal values. False when the file could not be written.
    bool exportarNormalidadesJson(CFatoresNormalidadePST* normalidades) const;
    // The text of that file.
    QByteArray textoNormalidadesJson(CFatoresNormalidadePST* normalidades) const;

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

protected:
    void aposLeitura(CFatores& fator, qint64 tamanhoArquivo) const override;
};
