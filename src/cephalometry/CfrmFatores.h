// CfrmFatores: the registry window of the cephalometric factors ("Fatores/", ".ftr"). The
// calculation kind decides which landmark and factor inputs are offered; the type decides
// between the factor options (directions, sign, print position, offset, text) and the
// drawing options (two lines, parameters, style, thickness). In selection mode (the list
// only) a double click adds the factor to the evaluation shown for the open study.
#pragma once

#include "CFatores.h"
#include "CJanelaCadastro.h"

class CFatoresPST;
class CPontosPST;
class QCheckBox;
class QGroupBox;
class QLabel;

class CfrmFatores : public CJanelaCadastro
{
    Q_OBJECT
public:
    explicit CfrmFatores(QWidget* pai = nullptr);
    ~CfrmFatores() override;

    void mostrarRegistro(const CFatores& fator);
    const CFatores& registroAtual() const { return m_atual; }
    void modoSelecao();
    bool emModoSelecao() const { return m_selecao; }

public slots:
    virtual void CarregarPontosFatores();
    virtual void tipoAlteraIndex(QString send);
    virtual void tipoCalculoAlteraIndex(QString send);
    void salvar() override;
    void novo() override;
    void Buscar() override;
    virtual void normalidades();
    virtual void exportarAI();
    void seleciona(QModelIndex index) override;
    virtual void clickHeader(int coluna);
    void excluirRegistro() override;
    virtual void escondePontosFatores();

private:
    void mostrarLista();

    CFatores m_atual;
    CFatoresPST* m_lista = nullptr;    // the table's model, refilled in place
    CFatoresPST* m_todos = nullptr;    // every factor, for the factor lists
    CPontosPST* m_pontos = nullptr;    // every landmark, for the landmark lists
    bool m_selecao = false;
    int m_colunaOrdem = -1;
    Qt::SortOrder m_ordem = Qt::AscendingOrder;

    QLineEdit* txtNome = nullptr;
    QLineEdit* txtNomeEng = nullptr;
    QLineEdit* txtNomeEspa = nullptr;
    QLineEdit* txtSequencia = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbTipoCalculo = nullptr;
    QGroupBox* groupPontos = nullptr;
    QGroupBox* groupFator2 = nullptr;
    QGroupBox* groupGrafico = nullptr;
    QComboBox* cmbPonto[4] = {};
    QComboBox* cmbFator[4] = {};
    QLabel* lblPonto[4] = {};
    QLabel* lblFator[4] = {};
    QCheckBox* ckbConsideraDE = nullptr;
    QCheckBox* ckbConsideraAcAb = nullptr;
    QCheckBox* ckbConsideraZ = nullptr;
    QCheckBox* ckbInverteSinal = nullptr;
    QComboBox* cmbPosicaoImp = nullptr;
    QLineEdit* txtDesvioX = nullptr;
    QLineEdit* txtDesvioY = nullptr;
    QLineEdit* txtDesvioZ = nullptr;
    QLineEdit* txtTexto = nullptr;
    QComboBox* cmbP1R1 = nullptr;
    QComboBox* cmbP2R1 = nullptr;
    QComboBox* cmbP1R2 = nullptr;
    QComboBox* cmbP2R2 = nullptr;
    QLineEdit* txtParametro1 = nullptr;
    QLineEdit* txtParametro2 = nullptr;
    QComboBox* cmbEstilo = nullptr;
    QCheckBox* ckbVertical = nullptr;
    QLineEdit* txtEspessura = nullptr;
    QPushButton* btnNormalidade = nullptr;
    QPushButton* btnExportar = nullptr;
};
