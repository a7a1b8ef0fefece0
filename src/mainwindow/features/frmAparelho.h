// frmAparelho: the scanner setting window. The user moves a slider while the 3-D view of
// the open study follows the transfer-function shift live, compares with an acceptable and
// a wrong example picture and, on "Ok" answered Yes, stores the shift as the scanner's
// default: key "shift" of group "Config" of "Filtros/<scanner>.ini" in the data folder
// (the scanner identifier made one safe file-name component), then reports the event
// "shift Aparelho <scanner>=<shift>" to the maker's message service.
//
// Opened by the main window (command "btnShiftPadrao", and after a study's patient data
// when the scanner has no settings file yet) through abrirAparelho(mainWindow); it needs
// an open study. The live shift goes through the main window's slot
// setShiftFiltroGUI(int) when the parent has one, else straight to the 3-D view.
#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class frmAparelho;
}

class frmAparelho : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmAparelho(QWidget* parent = nullptr);
    ~frmAparelho() override;

    Ui::frmAparelho* form() const { return ui.get(); }

    // The per-scanner settings file of a scanner identifier.
    static QString arquivoAparelho(const QString& aparelho);

public slots:
    void Salvar();
    void setShiftFiltroAp(int n);
    void ajusteFino();

private:
    std::unique_ptr<Ui::frmAparelho> ui;
};

// Creates the scanner setting window with `pai` as parent and shows it; nothing (null)
// while no study is open.
frmAparelho* abrirAparelho(QWidget* pai);
