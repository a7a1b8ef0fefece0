// CfrmPontosCalculados: the registry window of the calculated landmarks (tipo 1 of the
// catalogue "Pontos/"): points the evaluation constructs from other landmarks, a factor's
// plane and offsets. The construction kind decides which inputs are enabled and how the
// three offsets are captioned.
#pragma once

#include "CJanelaCadastro.h"
#include "CPontos.h"

class CFatoresPST;
class CPontosPST;
class QTextEdit;

class CfrmPontosCalculados : public CJanelaCadastro
{
    Q_OBJECT
public:
    explicit CfrmPontosCalculados(QWidget* pai = nullptr);
    ~CfrmPontosCalculados() override;

    void mostrarRegistro(const CPontos& ponto);
    const CPontos& registroAtual() const { return m_atual; }

public slots:
    virtual void CarregarPontos();
    virtual void tipoAlteraIndex(QString send);
    void salvar() override;
    void novo() override;
    void Buscar() override;
    void seleciona(QModelIndex index) override;
    virtual void ListaPontos();
    void excluirRegistro() override;

private:
    CPontos m_atual;
    CPontosPST* m_lista = nullptr;
    CPontosPST* m_todos = nullptr;
    CFatoresPST* m_fatores = nullptr;

    QLineEdit* txtNome = nullptr;
    QLineEdit* txtSigla = nullptr;
    QTextEdit* txtDescricao = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbPonto[4] = {};
    QComboBox* cmbFator1 = nullptr;
    QLineEdit* txtAux[3] = {};
    QLabel* lblAux[3] = {};
    QLineEdit* txtSx = nullptr;
    QLineEdit* txtSy = nullptr;
    QLineEdit* txtSz = nullptr;
};
