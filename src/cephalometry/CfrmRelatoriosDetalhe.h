// CfrmRelatoriosDetalhe: the editor of the items of one report definition (a factor, a
// landmark, a text or a picture, each with its font). It lives inside the report
// definition window, which hands it every definition it shows; saving or deleting an item
// rewrites the whole definition file and asks that window to refresh.
#pragma once

#include <QMainWindow>
#include <QModelIndex>

class CBuildPST;
class CFatoresPST;
class CPontosPST;
class CProxyCatalogo;
class CRelatorios;
class CRelatoriosDetalhe;
class CRelatoriosDetalhePST;
class CRelatoriosPST;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;

class CfrmRelatoriosDetalhe : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmRelatoriosDetalhe(QWidget* pai = nullptr);
    ~CfrmRelatoriosDetalhe() override;

    void setControlador(CBuildPST* dados);
    void mostrarRegistro(CRelatoriosDetalhe* item);
    CRelatorios* relatorioAtual() const { return m_relatorio; }
    // The open study's report list takes a definition just written (the entry of its id is
    // replaced, or it is appended), unless that list is `jaTem`, the model written through.
    static void levarAoEstudo(const CRelatorios& relatorio, const CRelatoriosPST* jaTem);
    CRelatoriosDetalhe* itemAtual() const { return m_item; }

public slots:
    virtual void ListaRelatorioDetalhe();
    virtual void CarregarFatores();
    virtual void CarregarRelatorios();
    virtual void CarregarPontos();
    virtual void relatorioAlteraIndex(QString send);
    virtual void salvar();
    virtual void cancelar();
    virtual void novo();
    virtual void seleciona(QModelIndex index);
    void atualizaRelatorios();
    void setaRelatorio(CRelatorios* relatorio);
    virtual void contextMenuEvent(QPoint e);
    virtual void excluirRegistro();
    // Writes the definition with its items; false, with a warning, when the definition has
    // not been saved yet or the file could not be written.
    virtual bool salvaArquivo();

protected:
    using QMainWindow::contextMenuEvent;

private:
    // Writes the definition with `itens` as its items; false, with a warning, for the
    // placeholder and unsaved definitions and when the file could not be written. The items
    // in memory are left to the caller.
    bool gravarDefinicao(const QList<CRelatoriosDetalhe*>& itens);
    // After a write: the open study's report list, the item list and the registry window.
    void aposGravacao();
    void avisar(const QString& texto);
    // The blank item that "Novo" and an empty definition show (one, reused).
    CRelatoriosDetalhe* itemEmBranco();

    CRelatorios* m_relatorio = nullptr;
    CRelatoriosDetalhe* m_item = nullptr;
    CRelatoriosDetalhe* m_itemNovo = nullptr;   // the blank item "Novo" shows, owned until saved
    CRelatoriosDetalhePST* m_modeloItens = nullptr;
    CProxyCatalogo* m_proxy = nullptr;
    CBuildPST* m_dados = nullptr;

    QComboBox* cmbRelatorios = nullptr;
    QTableView* tableView = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbFatores = nullptr;
    QComboBox* cmbPontos = nullptr;
    QCheckBox* ckbExibePonto = nullptr;
    QTextEdit* txtTexto = nullptr;
    QComboBox* cmbFonte = nullptr;
    QLineEdit* txtTamanho = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
};
