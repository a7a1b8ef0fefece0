#pragma once
// The frame shared by the catalogue table models: a read-only table over a list of record
// pointers, filled from one catalogue folder of the data folder (one record file per
// record, named after its id), searched by id or name, stored as a list file (a 32-bit
// count followed by the records).
//
// R is the record class: it gives TAMANHO, gravar(), ler(), the members `id` and `nome`,
// and the catalogue's folder and extension through the model's constructor.
//
// A model never deletes a record: refilling only drops pointers, so that a record handed
// out (by buscarPorId, a search or a selected row) stays valid for the life of the process.
#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListarArquivos.h"
#include "ListasRegistros.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QList>
#include <algorithm>

template <class R>
class CCatalogoPST : public QAbstractTableModel
{
public:
    CCatalogoPST(const QString& pasta, const QString& extensao, QObject* pai = nullptr)
        : QAbstractTableModel(pai), m_pasta(pasta), m_extensao(extensao)
    {
    }
    ~CCatalogoPST() override = default;

    // The path of a record file or list file: under the data folder and the catalogue
    // folder when `relativo` is set, the name itself otherwise.
    QString caminho(const QString& nome, bool relativo) const
    {
        return CParametros::getInstancia()->caminhoCadastro(m_pasta, nome, relativo);
    }
    QString pastaCatalogo() const { return CParametros::getInstancia()->caminhoDados(m_pasta); }

    // A new record read from one record file; never null. A missing or short file leaves
    // the bytes it does not hold at the record's defaults.
    R* lerArquivo(const QString& nome, bool relativo = true) const
    {
        CArquivoRegistros arquivo;
        arquivo.abrir(caminhoParaLer(caminho(nome, relativo)), R::TAMANHO);
        R* registro = lerNovoRegistro<R>(arquivo);
        aposLeitura(*registro, arquivo.tamanhoArquivo());
        return registro;
    }

    // Writes one record file; false when it could not be written (an old file stays).
    bool salvarArquivo(const QString& nome, const R& registro, bool relativo = true) const
    {
        return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminho(nome, relativo)),
                                                registro.gravar());
    }

    // 1 + the highest id over every record file of the catalogue; 1 for an empty one.
    int proximoId() const
    {
        int maior = 0;
        for (const QString& nome : arquivosCatalogo()) {
            R* r = lerArquivo(nome, true);
            maior = std::max<int>(maior, r->id);
            delete r;   // never handed out
        }
        return maior + 1;
    }

    // Clears the list, then appends every record file of `pasta`.
    void carregar(const QString& pasta)
    {
        m_lista().clear();
        for (const QString& nome : listarArquivos(pasta, "*." + m_extensao))
            m_lista().append(lerArquivo(nome, true));
    }

    // Refills the list with the record files whose id equals the text (when it is a
    // decimal integer) or whose name contains it in any letter case.
    void buscar(const QString& texto)
    {
        m_lista().clear();
        bool inteiro = false;
        const int id = texto.toInt(&inteiro);
        const QString procurado = texto.toLower();
        for (const QString& nome : arquivosCatalogo()) {
            R* r = lerArquivo(nome, true);
            const bool fica = inteiro ? r->id == id
                                      : QString::fromLatin1(r->nome).toLower().contains(procurado);
            if (fica)
                m_lista().append(r);
            else
                delete r;   // never handed out
        }
    }

    // Writes the list file of the current list; false when it could not be written.
    bool salvarLista(const QString& nome, bool relativo) const
    {
        return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminho(nome, relativo)),
                                                bytesRegistrosContados(m_lista()));
    }

    // Replaces the list by the records of a list file, when the file exists and reads whole.
    // Returns the problem of a file that does not (empty, a count that is negative or larger
    // than the bytes hold, a record cut short, bytes after the last record, not a regular
    // file): the list then stays as it was. Empty when the list was read or the file is
    // missing.
    QString carregarLista(const QString& nome, bool relativo)
    {
        const QString arquivoLista = caminhoParaLer(caminho(nome, relativo));
        if (!QFileInfo::exists(arquivoLista) && !QFileInfo(arquivoLista).isSymLink())
            return QString();
        CArquivoRegistros arquivo;
        if (!arquivo.abrir(arquivoLista))
            return arquivo.erro();
        QList<R*> lidos;
        QString problema;
        if (lerRegistrosContadosInteiros(arquivo, lidos, &problema) && !arquivo.fim())
            problema = QStringLiteral("%1 bytes after the last record").arg(arquivo.restante());
        if (!problema.isEmpty()) {
            qDeleteAll(lidos);   // never handed out
            return problema;
        }
        m_lista() = lidos;
        return QString();
    }

    QJsonArray toJson() const
    {
        QJsonArray a;
        for (const R* r : m_lista())
            a.append(r->toJson());
        return a;
    }

    int rowCount(const QModelIndex& = QModelIndex()) const override { return linhas().size(); }

    // The record list, in display order.
    QList<R*> registros;

protected:
    // What a catalogue repairs or upgrades after a record file was read.
    virtual void aposLeitura(R&, qint64 /*tamanhoArquivo*/) const {}
    // The records shown as rows (the record list, unless a catalogue filters it).
    virtual const QList<R*>& linhas() const { return registros; }

    QStringList arquivosCatalogo() const { return listarArquivos(pastaCatalogo(), "*." + m_extensao); }
    R* registroDaLinha(int linha) const
    {
        return linha >= 0 && linha < linhas().size() ? linhas().at(linha) : nullptr;
    }

    QList<R*>& m_lista() { return registros; }
    const QList<R*>& m_lista() const { return registros; }

    QString m_pasta;
    QString m_extensao;
};

// The first record of the model's list whose id equals `id`; null when there is none.
template <class M>
auto buscarPorId(const M* modelo, int id) -> decltype(modelo->registros.value(0))
{
    if (!modelo)
        return nullptr;
    for (auto* r : modelo->registros)
        if (r->id == id)
            return r;
    return nullptr;
}
