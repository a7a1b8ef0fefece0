// CfrmProporcao: the proportion list window (form "frmProporcao"): a list to pick, a
// proportion to type, the views it concerns ("Todas", "3D", "MPR") and the buttons
// "Novo", "Salvar" and "Fechar". Only "Fechar" acts (it closes the window); nothing is read
// or stored. The main window's action actionCadastro_Prop opens a new one each time:
// abrirProporcao(parent).
#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class frmProporcao;
}

class CfrmProporcao : public QMainWindow
{
    Q_OBJECT

public:
    explicit CfrmProporcao(QWidget* parent = nullptr);
    ~CfrmProporcao() override;

    Ui::frmProporcao* form() const { return ui.get(); }

public slots:
    void salvar();
    void cancelar();
    void novo();
    void excluirRegistro();
    void seleciona(const QString& send);

private:
    std::unique_ptr<Ui::frmProporcao> ui;
};

// Creates a proportion window with `pai` as parent and shows it.
CfrmProporcao* abrirProporcao(QWidget* pai);
