// IEventListener: the main window's callback interface, as far as the foundation and
// its callers use it. The exam model, the views, the interactor styles and the forms
// report to the main window through it; the main window registers itself with
// CParametros::registrarJanela.
#pragma once

#include <QString>

class CAtor;
class CCorte2d;
class CFases;

class IEventListener
{
public:
    virtual ~IEventListener() = default;

    // A scene element was appended to the open study's element list (the main window adds
    // its row to the element panel).
    virtual void atorAdicionado(CAtor* ator) { (void)ator; }

    // Shows a warning box; passes the three texts on to CParametros::mostrarMensagem.
    virtual void showMessage(const QString& msg, const QString& controle, const QString& parametro) = 0;
    // Refreshes which tool buttons are pressed, enabled and shown.
    virtual void atualizaEstadoToolbar() = 0;
    // Sets the mouse cursor shape of the slice views for the given kind.
    virtual void setCursorCorte(int tipo, CCorte2d* corte) = 0;
    // The command dispatcher: acts on the object name of an action, button or dialog button.
    virtual void menuController(const QString& ch, const QString& parametros) = 0;

    // The operations below do nothing unless the main window overrides them.
    // The overlay painter marked a landmark: select row `indice` of the point grid.
    virtual void PontoSelecionado(int tipo, int indice) { (void)tipo; (void)indice; }
    // An object was selected (kind 2: an evaluation, by its id).
    virtual void objetoSelecionado(int tipo, int id) { (void)tipo; (void)id; }
    // Appends the text and a line break to the log box; the kind is not used.
    virtual void addLog(const QString& texto, int tipo) { (void)texto; (void)tipo; }
    // 1 before a saved position changes a pinned arrangement, 0 at its end.
    virtual void setVisualizacao(int tipo) { (void)tipo; }
    // Activates a phase: its saved view position, or the evaluation it stands for.
    virtual void ativaPosicaoGUI(CFases* fase) { (void)fase; }
    // An object was added (kind 5: a new phase, by its number).
    virtual void objetoAdicionado(int tipo, int id) { (void)tipo; (void)id; }
    virtual void contextMenuVTK(int lado) { (void)lado; }
    // Adds a saved picture to the gallery; names containing "nada.jpg" are ignored.
    virtual void addGaleria(const QString& arquivo) { (void)arquivo; }
    virtual void salvarImagemAtual(int tipo) { (void)tipo; }
    // True while the panoramic view is shown.
    virtual bool isPanVisible() { return false; }
    // Sets the slice scroll bars from the slice positions, without emitting signals.
    virtual void atualizaSBR() {}
    // Refreshes the window/level of the 2-D filter panel.
    virtual void atualizaWL() {}
    // Stores the pane-arrangement code in the controller.
    virtual void setDisposicao(int codigo) { (void)codigo; }
    // Takes the container of a pinned or floating view window of that kind back into the
    // main window's pane layout.
    virtual void setContainer(int lado) { (void)lado; }
    // Passes the 3-D camera on to the realistic renderer.
    virtual void atualizaCameraRealistic() {}
    // A key typed in a view.
    virtual void teclaVTK(int tecla, int tipo) { (void)tecla; (void)tipo; }
    // A double click in the view or pane of that kind.
    virtual void duploClick(int tipo) { (void)tipo; }
    // A press in a slice view's border on a slice line (starts tracking that slice).
    virtual void ligarRastreamento() {}
    // A user option by number (1: apply the current evaluation after marking a landmark).
    virtual bool getOption(int opcao) { (void)opcao; return false; }
    // The calibrate (a distance) or angulate (an angle) tool measured a value.
    virtual void solicitaCalibragem(double valor) { (void)valor; }
};
