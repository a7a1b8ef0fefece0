// CFrmRaca: the registry window of the population groups ("Raca/", ".rca"): id and name.
#pragma once

#include "CJanelaCadastro.h"
#include "CRaca.h"

class CRacaPST;

class CFrmRaca : public CJanelaCadastro
{
    Q_OBJECT
public:
    explicit CFrmRaca(QWidget* pai = nullptr);
    ~CFrmRaca() override;

    void mostrarRegistro(const CRaca& raca);
    const CRaca& registroAtual() const { return m_atual; }

public slots:
    void salvar() override;
    void novo() override;
    void seleciona(QModelIndex index) override;
    void excluirRegistro() override;

private:
    void recarregar();

    CRaca m_atual;
    CRacaPST* m_lista = nullptr;
    QLineEdit* txtNome = nullptr;
};
