#pragma once
// The frame of the catalogues whose record files hold one JSON document each (video
// definitions, measurement styles): a read-only table over a list of record pointers,
// filled from one catalogue folder of the data folder (one file per record, named after its
// id), searched by id or name. Columns: 0 the id as text, 1 the name.
//
// R is the record class: it gives the members `id` (int) and `nome` (QString), toJson() and
// fromJson(QJsonObject).
//
// A model never deletes a record: refilling only drops pointers, so that a record handed
// out stays valid for the life of the process.
#include "CCatalogoPST.h"   // buscarPorId serves these models too
#include "CGravadorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListarArquivos.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QtGlobal>
#include <algorithm>

template <class R>
class CCatalogoJsonPST : public QAbstractTableModel
{
public:
    CCatalogoJsonPST(const QString& pasta, const QString& extensao, QObject* pai = nullptr)
        : QAbstractTableModel(pai), m_pasta(pasta), m_extensao(extensao)
    {
    }
    ~CCatalogoJsonPST() override = default;

    // Under the data folder and the catalogue folder when `relativo` is set, else as given.
    QString caminho(const QString& nome, bool relativo) const
    {
        return CParametros::getInstancia()->caminhoCadastro(m_pasta, nome, relativo);
    }
    QString pastaCatalogo() const { return CParametros::getInstancia()->caminhoDados(m_pasta); }

    // A new record from one file; never null. A missing, empty or malformed file (or one
    // whose top level is not an object) gives a record with its defaults.
    R* lerArquivo(const QString& nome, bool relativo = true) const
    {
        QJsonObject objeto;
        QFile arquivo(caminhoParaLer(caminho(nome, relativo)));
        if (arquivo.open(QIODevice::ReadOnly))
            objeto = QJsonDocument::fromJson(arquivo.readAll()).object();
        auto* registro = new R;
        registro->fromJson(objeto);
        return registro;
    }

    // Writes the record's indented JSON document. A file that cannot be written keeps its
    // old content and is reported in the message log only.
    bool salvarArquivo(const QString& nome, const R& registro, bool relativo = true) const
    {
        const QByteArray texto = QJsonDocument(registro.toJson()).toJson(QJsonDocument::Indented);
        if (CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminho(nome, relativo)), texto))
            return true;
        qWarning("Couldn't open save file.");
        return false;
    }

    // 1 + the highest id over every file of the catalogue; 1 for an empty one.
    int proximoId() const
    {
        int maior = 0;
        for (const QString& nome : arquivosCatalogo()) {
            R* r = lerArquivo(nome, true);
            maior = std::max(maior, int(r->id));
            delete r;   // never handed out
        }
        return maior + 1;
    }

    // Clears the list, then appends every record file of `pasta`, in listing order.
    void carregar(const QString& pasta)
    {
        registros.clear();
        for (const QString& nome : listarArquivos(pasta, "*." + m_extensao))
            registros.append(lerArquivo(nome, true));
    }

    int rowCount(const QModelIndex& = QModelIndex()) const override { return registros.size(); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 2; }
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override
    {
        if (papel != Qt::DisplayRole || indice.row() < 0 || indice.row() >= registros.size())
            return QVariant();
        const R* r = registros.at(indice.row());
        switch (indice.column()) {
        case 0: return QStringLiteral("%1").arg(r->id);
        case 1: return r->nome;
        default: return QVariant();
        }
    }

    // The record list, in display order.
    QList<R*> registros;

protected:
    // Refills the list with the record files whose id equals the text (when it is a decimal
    // integer) or whose name contains it in any letter case (an empty text takes all).
    void filtrar(const QString& texto)
    {
        registros.clear();
        bool inteiro = false;
        const int id = texto.toInt(&inteiro);
        const QString procurado = texto.toLower();
        for (const QString& nome : arquivosCatalogo()) {
            R* r = lerArquivo(nome, true);
            const bool fica = inteiro ? r->id == id : r->nome.toLower().contains(procurado);
            if (fica)
                registros.append(r);
            else
                delete r;   // never handed out
        }
    }

    QStringList arquivosCatalogo() const { return listarArquivos(pastaCatalogo(), "*." + m_extensao); }

    QString m_pasta;
    QString m_extensao;
};
