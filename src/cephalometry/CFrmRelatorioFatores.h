// CFrmRelatorioFatores: the factors of one evaluation with the values computed for the open
// study and their standing against the normal values. It only shows: the table follows the
// study's landmarks (a moved landmark changes its cells at once) and a chooser at the top
// switches to another definition of the study's report list.
#pragma once

#include <QMainWindow>

#include <memory>

class CProxyCatalogo;
class CRelatorios;
class CRelatoriosDetalhe;
class CRelatoriosDetalhePST;
class CRelatoriosPST;
class QComboBox;
class QTableView;
class QTimer;

class CFrmRelatorioFatores : public QMainWindow
{
    Q_OBJECT
public:
    // Needs an open study (its report list, factors and normal values).
    explicit CFrmRelatorioFatores(QWidget* pai = nullptr);
    ~CFrmRelatorioFatores() override;

    void mostrarValores();
    // Shows the definition's factors. The window keeps copies of the definition's items, so
    // a later choice in the main window (which replaces the study's current evaluation)
    // leaves the table whole.
    void listarFatores(const CRelatorios* relatorio);
    CRelatoriosDetalhePST* modeloItens() const { return m_modeloItens; }

public slots:
    virtual void relatorioAlteraIndex(QString send);
    // Redraws the cells when the study's landmarks, catalogues or patient changed.
    void acompanharEstudo();

private:
    void liberarItens();

    CRelatorios* m_primeiro = nullptr;
    CRelatoriosPST* m_modelo = nullptr;
    bool m_calcular = false;
    QList<CRelatoriosDetalhe*> m_itens;   // owned copies
    CRelatoriosDetalhePST* m_modeloItens = nullptr;
    CProxyCatalogo* m_proxy = nullptr;
    QComboBox* cmbRelatorios = nullptr;
    QTableView* grdLista = nullptr;
    QTimer* m_acompanhamento = nullptr;
};
