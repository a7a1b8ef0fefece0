// CfrmRelatorios: the registry window of the report definitions (evaluations) of the
// cephalometric analysis ("Relatorios/", ".rel"). It works on the report model of the
// project store it is bound to, so every user of that model sees its changes; the items of
// the current definition are edited in the embedded CfrmRelatoriosDetalhe.
#pragma once

#include "CJanelaCadastro.h"

class CBuildPST;
class CRelatorios;
class CRelatoriosPST;
class CfrmRelatoriosDetalhe;
class QCheckBox;
class QLabel;

class CfrmRelatorios : public CJanelaCadastro
{
    Q_OBJECT
public:
    explicit CfrmRelatorios(QWidget* pai = nullptr);
    ~CfrmRelatorios() override;

    void setControlador(CBuildPST* dados);
    void selecionaRelatorio(int id);
    void mostrarRegistro(CRelatorios* relatorio);
    CRelatorios* relatorioAtual() const { return m_atual; }
    CfrmRelatoriosDetalhe* detalhes() const { return m_detalhes; }

    // The filter name's limit: the 20-byte field of the record holds 19 bytes of UTF-8.
    static bool filtroCabe(const QString& filtro);

public slots:
    void salvar() override;
    void novo() override;
    void Buscar() override;
    void seleciona(QModelIndex index) override;
    virtual void abrirDetalhes();
    virtual void ListaLadosPlanos();
    void excluirRegistro() override;
    virtual void ListarPontos();
    void recarregar();

private:
    void atualizarListaPrincipal();

    CRelatorios* m_atual = nullptr;
    CRelatorios* m_novo = nullptr;              // the blank definition "Novo" shows, until saved
    CRelatoriosPST* m_modelo = nullptr;          // the project store's
    CRelatoriosPST* m_busca = nullptr;           // a search result, refilled in place
    CBuildPST* m_dados = nullptr;
    CfrmRelatoriosDetalhe* m_detalhes = nullptr;

    QLineEdit* txtNome = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbLado = nullptr;
    QComboBox* cmbPlano = nullptr;
    QComboBox* cmbPlanoV = nullptr;
    QComboBox* cmbFiltro = nullptr;
    QComboBox* cmbTipoImg = nullptr;
    QComboBox* cmbImgSE = nullptr;
    QComboBox* cmbImgID = nullptr;
    QComboBox* cmbImgPI = nullptr;
    QComboBox* cmbImgPF = nullptr;
    QLineEdit* txtCortesAntes = nullptr;
    QLineEdit* txtCortesDepois = nullptr;
    QCheckBox* chkEspelhado = nullptr;
    QLineEdit* txtOrdem = nullptr;
    QLineEdit* txtNomeEng = nullptr;
    QLineEdit* txtNomeEspa = nullptr;
    QLineEdit* txtAngH = nullptr;
    QLineEdit* txtAngV = nullptr;
    QLineEdit* txtAngE = nullptr;
    QComboBox* cmbPontoDir = nullptr;
    QComboBox* cmbPontoEsq = nullptr;
    QPushButton* btnDetalhes = nullptr;
    QWidget* widDetalhesHolder = nullptr;
};
