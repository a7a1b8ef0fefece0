// CfrmVariavel: the registry window of the report variables ("Variavel/", ".var"), keyed by
// name: a variable's file is named after it. Names that would leave the folder are refused
// for saving and for deleting.
#pragma once

#include "CJanelaCadastro.h"
#include "CVariavel.h"

class CVariavelPST;

class CfrmVariavel : public CJanelaCadastro
{
    Q_OBJECT
public:
    explicit CfrmVariavel(QWidget* pai = nullptr);
    ~CfrmVariavel() override;

    void mostrarRegistro(const CVariavel& variavel);
    const CVariavel& registroAtual() const { return m_atual; }

public slots:
    void salvar() override;
    void novo() override;
    void seleciona(QModelIndex index) override;
    void excluirRegistro() override;

private:
    void recarregar();

    CVariavel m_atual;
    CVariavelPST* m_lista = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtTipo = nullptr;
};
