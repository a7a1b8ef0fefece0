// IEventListener: the main window's callback interface.
//
// The one channel through which the rest of the viewer talks back to the main window:
// the exam controller, the views, the interactor styles, the panes, the view-window
// builders and the forms hold a pointer of this type, never the main window class. The
// main window registers itself with CParametros::registrarJanela and gContexto while it
// is built, and gives itself to every exam controller it creates.
//
// The 37 operations are all pure and keep this order (every caller and the implementer
// are built against it). GUI thread only.
#pragma once

#include <QString>

class CAtor;
class CCorte2d;
class CDescricao;
class CFases;
class CRegiao;

class IEventListener
{
public:
    virtual ~IEventListener() = default;

    // 0: a scene element was appended to the open study's element list.
    virtual void atorAdicionado(CAtor* ator) = 0;
    // 1: idPonto not 0 selects that landmark's row; idPonto 0 makes landmark `seq` of the
    // current analysis the one to mark next.
    virtual void PontoSelecionado(int idPonto, int seq) = 0;
    // 2: kind 2 an evaluation (4 panoramic, 7 MIP panoramic), 3 element selection (-2
    // clears), 4 shows the pane of kind `id` alone.
    virtual void objetoSelecionado(int tipo, int id) = 0;
    // 3: shows the text as a warning box while the system log is switched on.
    virtual void empilhaLog(QString* msg) = 0;
    // 4: appends the text and a line feed to the log box; `tipo` is not used.
    virtual void addLog(const QString& msg, int tipo) = 0;
    // 5: a measuring drag ended with the calibration (9) or angulation (10) tool.
    virtual void solicitaCalibragem(double valor) = 0;
    // 6: a warning box; a non-empty `controle` is the translation key of the text.
    virtual void showMessage(const QString& msg, const QString& controle, const QString& parametro1) = 0;
    // 7: a balloon of the system-tray icon for 5000 ms.
    virtual void mensagemTrayIcon(const QString& titulo, const QString& mensagem, const QString& controle) = 0;
    // 8: 0 restores an expanded window, 1 coronal arrangement, 26 the TMJ layout, 27 leaves it.
    virtual void setVisualizacao(int tipo) = 0;
    // 9: activates a phase: its saved view position, or the evaluation it stands for.
    virtual void ativaPosicaoGUI(CFases* fase) = 0;
    // 10: kind 5: a new phase `id`.
    virtual void objetoAdicionado(int tipo, int id) = 0;
    // 11: the right-click menu of a pane (0 3-D, 1 coronal, 2 sagittal, 3 axial, 8
    // cross-sections, -2 an element hit in the 3-D view).
    virtual void contextMenuVTK(int lado) = 0;
    // 12: adds a saved picture to the gallery; names containing "nada.jpg" are ignored.
    virtual void addGaleria(const QString& nomeArq) = 0;
    // 13: saves a capture of the pane's view window, then plays the capture sound.
    virtual void salvarImagemAtual(int tipo) = 0;
    // 14 to 16: whether the panoramic, 3-D and cross-section containers are visible.
    virtual bool isPanVisible() = 0;
    virtual bool is3dVisible() = 0;
    virtual bool isCortesVisible() = 0;
    // 17: the mouse cursor of the container of slice view `ct` (the 3-D one when null).
    virtual void setCursorCorte(int tipo, CCorte2d* ct) = 0;
    // 18: operation 17 with the first slice view of the open study.
    virtual void setCursorCorte(int tipo) = 0;
    // 19: a colour dialog for the histogram colour of the open study.
    virtual void trocaCorHistograma() = 0;
    // 20: nothing.
    virtual void disparaAcao(int acao) = 0;
    // 21: creates and shows the panoramic reconstruction of the kind.
    virtual void novoExibirPan(int tipo) = 0;
    // 22: toggles the expanded state of a pane's view window (1, 2, 3, 4, 8).
    virtual void duploClick(int janela) = 0;
    // 23: sets the slice scroll bars from the slice positions, without signals.
    virtual void atualizaSBR() = 0;
    // 24: nothing.
    virtual void alternaTipoFiltro(int tipo) = 0;
    // 25: refreshes the window/level fields of the 2-D filter panel.
    virtual void atualizaWL() = 0;
    // 26: puts a pinned or floating view window's container back into the splitters.
    virtual void setContainer(int lado) = 0;
    // 27: opens the study at the path.
    virtual void reabrir(const char* arq) = 0;
    // 28: closes the exam controller's progress dialog.
    virtual void fechaProgresso() = 0;
    // 29: 0 "centre current landmark", 1 "apply plane automatically"; others 0.
    virtual int getOption(int opt) = 0;
    // 30: switches MPR tracking as the MPR button would.
    virtual void ligarRastreamento() = 0;
    // 31: refreshes the tool buttons from the open study and applies the user schema.
    virtual void atualizaEstadoToolbar() = 0;
    // 32: arranges the pane containers by layout number.
    virtual void setDisposicao(int padraoJanela) = 0;
    // 33: selects the slice tool a finding description names as its default.
    virtual void setFerramentaDescricao(CDescricao* desc, CRegiao* reg) = 0;
    // 34: passes the 3-D camera on to the realistic renderer.
    virtual void atualizaCameraRealistic() = 0;
    // 35: the command dispatcher.
    virtual void menuController(const QString& ch, const QString& parametros) = 0;
    // 36: a key typed in a view.
    virtual void teclaVTK(int tecla, int tipo) = 0;
};
