// CfrmMedida: the registry window of the measurement styles ("MedidaProp/", JSON ".mdp"):
// line thickness, rod, font size, decimals, suffix, linked number and the colours that
// successive measurements take in turn. Bilingual; the id is editable (saving under another
// id writes a copy).
//
// CfrmSelMedida: the small chooser the measuring tool opens at the cursor; a click makes a
// style the open study's current one, the last entry opens the registry.
#pragma once

#include "CJanelaCadastro.h"
#include "CMedidaProp.h"

class CMedidaPropPST;
class QCheckBox;
class QListWidget;
class QListWidgetItem;

class CfrmMedida : public CJanelaCadastro
{
    Q_OBJECT
public:
    explicit CfrmMedida(QWidget* pai = nullptr);
    ~CfrmMedida() override;

    void mostrarRegistro(const CMedidaProp& estilo);
    const CMedidaProp& registroAtual() const { return m_atual; }

public slots:
    void salvar() override;
    void novo() override;
    void Buscar() override;
    virtual void AddCor();
    virtual void DelCor();
    void seleciona(QModelIndex index) override;
    void excluirRegistro() override;
    virtual void chkAnguloClick();

private:
    void recarregar();
    void adicionarCor(const QColor& cor);

    CMedidaProp m_atual;
    CMedidaPropPST* m_lista = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtCasas = nullptr;
    QLineEdit* txtHaste = nullptr;
    QLineEdit* txtEspessura = nullptr;
    QLineEdit* txtTamFonte = nullptr;
    QLineEdit* txtSufixo = nullptr;
    QCheckBox* ckbLinque = nullptr;
    QCheckBox* chkAngulo = nullptr;
    QListWidget* lstCores = nullptr;
    QPushButton* btnCorAdd = nullptr;
    QPushButton* btnCorDel = nullptr;
};

class CfrmSelMedida : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmSelMedida(QWidget* pai = nullptr);
    ~CfrmSelMedida() override;

    void carregaMedidas();

public slots:
    void seleciona(QListWidgetItem* item);

private:
    QListWidget* lwMedida = nullptr;
    CMedidaPropPST* m_modelo = nullptr;
};
