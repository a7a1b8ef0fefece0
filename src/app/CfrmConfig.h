// CfrmConfig: the settings window (form "frmConfig"): four tabs (general, options,
// integration, colours) over the configuration singleton's values. "Salvar" stores every
// control, writes the configuration file and closes; "Fechar" closes without storing.
// The main window's settings command opens it: abrirConfiguracoes(parent).
//
// The configuration file is replaced only once the new one is written whole; when that
// fails the user is told and the window stays open, the old file unchanged. The
// administrator password is shown unscrambled and stored scrambled (codificarSenha).
#pragma once

#include <QMainWindow>

#include <memory>

class QPushButton;

namespace Ui {
class frmConfig;
}

class CfrmConfig : public QMainWindow
{
    Q_OBJECT

public:
    explicit CfrmConfig(QWidget* parent = nullptr);
    ~CfrmConfig() override;

    // The generated form (tests read the controls through it).
    Ui::frmConfig* form() const { return ui.get(); }

public slots:
    virtual void salvar();
    virtual void btnDPI4K_Click();
    virtual void cancelar();
    virtual void popular();
    virtual void dados_click();
    virtual void img_click();
    virtual void selecionaCor();

private:
    // Runs the colour picker for one colour button.
    void escolherCor(QPushButton* botao);

    std::unique_ptr<Ui::frmConfig> ui;
};

// Creates a settings window with `pai` as parent and shows it (not modal).
CfrmConfig* abrirConfiguracoes(QWidget* pai);
