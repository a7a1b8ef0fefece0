// CfrmFatoresNormalidade: the registry window of the normal values of the factors
// ("FatoresNormalidade/", ".ftn"). One page: a factor chooser with its search, the filters
// (table, sex, population group), the list of the normal values of that choice and the
// details of one of them. Saving can also write copies for the opposite sex and for every
// other population group; a list can be copied to the opposite sex, deleted whole, or
// cloned onto another factor.
#pragma once

#include "CFatoresNormalidade.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>

class CFatoresNormalidadePST;
class CFatoresPST;
class CProxyCatalogo;
class CRacaPST;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QTextEdit;

class CfrmFatoresNormalidade : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmFatoresNormalidade(QWidget* pai = nullptr);
    ~CfrmFatoresNormalidade() override;

    void mostrarRegistro(const CFatoresNormalidade& registro);
    const CFatoresNormalidade& registroAtual() const { return m_atual; }
    // The records the list shows (the current factor, group, sex and table).
    QList<CFatoresNormalidade*> listados() const;

public slots:
    virtual void ListaParametros();
    virtual void CarregarFatoresRaca();
    virtual void AlteraCor();
    virtual void fatorAlteraIndex(QString send);
    virtual void racaAlteraIndex(QString send);
    virtual void sexoAlteraIndex(QString send);
    virtual void tabelaAlteraIndex(QString send);
    virtual void salvar();
    virtual void cancelar();
    virtual void Buscar();
    virtual void novo();
    virtual void setaFator(int fator);
    virtual void seleciona(QModelIndex index);
    virtual void contextMenuEvent(QPoint e);
    virtual void excluirRegistro();
    virtual void excluirTodas();
    virtual void copiarParaSexoOposto();
    virtual void clonarFator();

protected:
    using QMainWindow::contextMenuEvent;

private:
    // Writes one record under "<id>.ftn"; false (with a warning naming the file) when it
    // could not be written.
    bool gravar(const CFatoresNormalidade& registro);
    static QByteArray sexoOposto(const QByteArray& sexo);
    void avisar(const QString& texto);
    void pintarCor(const QColor& cor);
    // Reads the catalogue again and keeps the records of the current choice.
    void recarregarModelo();

    CFatoresNormalidade m_atual;
    CFatoresNormalidadePST* m_modelo = nullptr;   // refilled in place
    CRacaPST* m_racas = nullptr;
    CFatoresPST* m_fatores = nullptr;
    bool m_preenchido = false;
    QColor m_cor = Qt::black;

    QTabWidget* tabWidget = nullptr;
    QComboBox* cmbFatores = nullptr;
    QLineEdit* txtBusca = nullptr;
    QPushButton* btnBusca = nullptr;
    QComboBox* cmbTabela = nullptr;
    QComboBox* cmbSexo = nullptr;
    QComboBox* cmbRaca = nullptr;
    QCheckBox* ckbSexoOposto = nullptr;
    QCheckBox* ckbTodasRacas = nullptr;
    QTableView* tableView = nullptr;
    CProxyCatalogo* proxy = nullptr;
    QGroupBox* groupBox = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtIdadeIni = nullptr;
    QLineEdit* txtIdadeFim = nullptr;
    QLineEdit* txtValorIni = nullptr;
    QLineEdit* txtValorFim = nullptr;
    QLineEdit* txtVariacao = nullptr;
    QLineEdit* txtNormal = nullptr;
    QTextEdit* txtDescricao = nullptr;
    QPushButton* btnCor = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnClone = nullptr;
};
