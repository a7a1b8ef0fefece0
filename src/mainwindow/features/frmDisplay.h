// frmDisplay: the display settings and profiles window of the open study.
//
// It edits the exam controller's current display profile (CPerfilExibicao), which the
// overlay painters read on every paint, and keeps profiles as ".shw" files in the data
// folder, chosen from the list at the top. It also edits a few settings ("cortarPorCor",
// "ignorarRecorte", "FonteEndo", "DistanciaEndo", the toolbar schemes "Schema" and
// "VW<scheme>", CParametros::espCaptura) and live properties of the views that are not
// stored (backgrounds, gradient, stereo, orientation cube, logo, 3-D cursor sphere, colour
// of new measurements, slab anchor, noise-reduced 3-D rebuild, camera turn).
//
// One instance per main window: abrirDisplay(mainWindow) finds the child named
// "frmDisplay" or creates it, points it at the open study and shows it (nothing while no
// study is open). Closing hides it.
#pragma once

#include <QMainWindow>

#include <memory>

class CControleExame;
class CPerfilExibicao;
class QListWidgetItem;

namespace Ui {
class frmDisplay;
}

class frmDisplay : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmDisplay(QWidget* parent = nullptr);
    ~frmDisplay() override;

    Ui::frmDisplay* form() const { return ui.get(); }

    // Exam controller in use := the current one. The controls are not refreshed.
    void carregarPerfil(CPerfilExibicao* perfil);
    void montarListaControles();
    void adicionarControle(const QString& texto, int posicao);

    // Positions of the Customize list (1 to 38) and its size.
    static constexpr int TAMANHO_FLAGS = 64;
    // The flag of a toolbar position (1 shown, 0 hidden).
    int flag(int posicao) const;

public slots:
    void aplicar();
    void aplicar3d();
    void aplicar2d();
    void cancelar();
    void selecionaJanela(int j);
    void novoPerfil();
    void salvarPerfil();
    void excluirPerfil();
    void setFundo2d();
    void setFundo3d();
    void setOrientacao();
    void ligaLogomarca();
    void setZoomFonte(int valor);
    void setTamanhoEsfera(int valor);
    void setCorFerramenta();
    void toggleStereo();
    void btnCorEsferaClick();
    void alteraEspCap(double valor);
    void trocaFatiar(const QString& texto);
    void highlightChecked(QListWidgetItem* item);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // Body of choosing a profile (also run once by the constructor).
    void escolherPerfil();
    // The data folder's ".shw" file of the current entry.
    QString arquivoPerfilAtual() const;
    void mostrarObliquo(bool mostrar);
    void ligarDegrade(bool ligar);
    void renderizarTudo();
    CPerfilExibicao* perfil() const;

    // The study the settings act on: the one open now (the window may outlive the study it
    // was opened over), or none.
    CControleExame* controle() const;
    std::unique_ptr<Ui::frmDisplay> ui;
    unsigned char flags[TAMANHO_FLAGS] = {};
    // Filling the controls from a profile: the slider signals wait until all hold it.
    bool carregando = false;
    bool aplicarPendente = false;
};

// Shows the display window of `principal` (created on first use as its child), pointed at
// the open study; null while no study is open.
frmDisplay* abrirDisplay(QWidget* principal);
