#pragma once
// The landmark catalogue ("Pontos/", ".pto"). In list mode it shows every point by id; in
// icon mode (the main window's point grid) the points the user marks, in marking order,
// with an icon telling whether each is marked in the open study.
#include "CCatalogoPST.h"
#include "CPontos.h"

#include <QIcon>

class CPontosPST : public CCatalogoPST<CPontos>
{
    Q_OBJECT
public:
    // List mode: every point of the catalogue, by id.
    explicit CPontosPST(QObject* pai = nullptr);
    // Icon mode (when a study is open): the points of type 0 in groups up to 2.
    explicit CPontosPST(bool modoIcone, QObject* pai = nullptr);
    ~CPontosPST() override;

    // Writes the XML copy of a point.
    bool salvarXml(const QString& nome, const CPontos& ponto, bool relativo = true) const;
    static QByteArray textoXml(const CPontos& ponto);

    // Appends the registration points (pairs "Reg Left k"/"Reg Right k", ids from 10000)
    // unless the list already holds id 10000.
    void adicionarPontosRegistro(int quantidade);
    // The row of the first point with the id; 0 when there is none.
    int linhaPorId(int id) const;
    void buscar(const QString& texto, int tipo);
    void carregarPorTipo(int tipo);
    void carregarTodos();
    void ordenar();
    // A point saved or deleted in the registry reaches a model in use at once (views are
    // told with a model reset): saved, it replaces the point of its id or, when it
    // belongs to the model (in icon mode: type 0, group up to 2), joins it in marking
    // order; deleted, or no longer belonging, it leaves the list. The model keeps its
    // own copy.
    void atualizarPonto(const CPontos& ponto);
    void removerPonto(int id);

    bool modoIcone() const { return m_modoIcone; }

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    static bool passaTipo(const CPontos& p, int tipo);

    QIcon m_iconeMarcado;
    QIcon m_iconeNaoMarcado;
    QIcon m_iconeForaDasFases;
    bool m_modoIcone = false;
};
