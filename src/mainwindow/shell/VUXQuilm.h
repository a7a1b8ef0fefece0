// VUXQuilm: the main window.
//
// A QMainWindow that implements the callback interface IEventListener (through
// IJanelaPrincipal, which adds what gContexto forwards). The constructor turns the form
// (Ui_VUXQuilm) into the working window in a fixed order, reporting its progress 1..100
// on the splash screen: form, style sheet, data downloads, connections, project data
// store, side panels, the nine view windows in their containers, the pane splitters,
// run-time menus, registration as the listener, toolbar refresh and stored geometry.
//
// Every menu action and tool button ends in the command dispatcher menuController
// (VUXQuilmComandos.cpp); the toolbar refresh and the user schema live in
// VUXQuilmToolbar.cpp. The feature slots that later parts fill write a log line until
// then. GUI thread only.
#pragma once

#include "ExameAberto.h"
#include "IJanelaPrincipal.h"

#include <QAbstractItemDelegate>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class CBuildPST;
class CControleExame;
class CExecucaoVideos;
class CImpressao;
class CGravaVideo;
class CFormBuilder;
class CfrmFiltro2d;
class ILaudoDinamico;
class CfrmOclusograma;
class frmAngulacao;
class QAbstractButton;
class QAction;
class QElapsedTimer;
class QFrame;
class QListWidget;
class QListWidgetItem;
#include "CUrlDownload.h"
class QPixmap;
class QSplashScreen;
class QSplitter;
class QSystemTrayIcon;
class QTableWidget;
class QTextEdit;
class QTreeWidgetItem;
class QUrl;
class Ui_VUXQuilm;
class vtkRenderWindow;

class VUXQuilm : public QMainWindow, public IJanelaPrincipal
{
    Q_OBJECT
public:
    VUXQuilm();
    ~VUXQuilm() override;

    // ---- members set by the constructor, in declaration order ----
    CBuildPST* build = nullptr;
    QWidget* botaoRealistic = nullptr;
    QWidget* botaoRealistic2 = nullptr;
    CfrmOclusograma* oclusograma = nullptr;
    frmAngulacao* angulacao = nullptr;
    ControleExameAtual controleExame;   // the open study (ExameAberto); read only
    bool logSistema = false;
    bool aplicarOclusograma = true;
    Ui_VUXQuilm* ui = nullptr;
    CFormBuilder *janela3d = nullptr, *janelaCoronal = nullptr, *janelaSagital = nullptr, *janelaAxial = nullptr,
                 *janelaAxial2 = nullptr, *janelaAxial3 = nullptr, *janelaSorriso = nullptr, *janelaCortes = nullptr,
                 *janelaPan = nullptr;
    CFormBuilder* janelaImagem = nullptr;
    // The 2-D display-filter panel of the "2D" tab: made at the first volume study and
    // handed to every later one.
    CfrmFiltro2d* frmFiltro2d = nullptr;
    QSplitter *splitterPrincipal = nullptr, *splitterDireito = nullptr, *splitterSuperior = nullptr,
              *splitterInferior = nullptr, *splitterExtra1 = nullptr, *splitterExtra2 = nullptr;
    QFrame* quadroExtra = nullptr;
    QList<QString> filtrosVideo;
    QListWidget* listaFiltros = nullptr;
    QString arquivoVideo;
    qint32 quadroVideo = 0;
    QElapsedTimer* relogioVideo = nullptr;
    QTableWidget* grdRegiao = nullptr;
    QTableWidget* grdDescricao = nullptr;
    // The dynamic report panel, created once in the report page (VUXQuilmLaudo.cpp).
    ILaudoDinamico* laudo = nullptr;
    void criarPainelLaudo();
    bool anonimo = false;
    QTextEdit* textoDitado = nullptr;
    QSplashScreen* splash = nullptr;
    quint64 janelaGravacao = 0;
    QSystemTrayIcon* iconeBandeja = nullptr;
    // The quality entry ("UHD") of the pane menu built last; null once that menu is gone.
    QPointer<QAction> acaoQualidade;
    // The watched text field that got the focus last (the target of dictated text).
    QPointer<QWidget> campoTexto;
    // The patient name, indication and attendance number of the case last opened from the
    // remote case manager (empty and 0 until then); the patient form imports them.
    QString nomePaciente;
    QString indicacao;
    qint32 seqAtend = 0;

    // The progress values the constructor reported, in order (shown on the splash screen
    // when there is one).
    QVector<int> progressoConstrucao;

    // ---- IJanelaPrincipal ----
    QWidget* janela() override { return this; }
    int podeExecutar(const QString& arquivo) override;
    void atualizaFrmAngulacao() override;
    void menuFatiar3d(int lado) override;
    void updateCmbTamanho(int lado) override;

    // ---- IEventListener, in slot order ----
    void atorAdicionado(CAtor* ator) override;
    void PontoSelecionado(int idPonto, int seq) override;
    void objetoSelecionado(int tipo, int id) override;
    void empilhaLog(QString* msg) override;
    void addLog(const QString& msg, int tipo) override;
    void solicitaCalibragem(double valor) override;
    void showMessage(const QString& msg, const QString& controle, const QString& parametro1) override;
    void mensagemTrayIcon(const QString& titulo, const QString& mensagem, const QString& controle) override;
    void setVisualizacao(int tipo) override;
    void ativaPosicaoGUI(CFases* fase) override;
    void objetoAdicionado(int tipo, int id) override;
    void contextMenuVTK(int lado) override;
    void addGaleria(const QString& nomeArq) override;
    void salvarImagemAtual(int tipo) override;
    bool isPanVisible() override;
    bool is3dVisible() override;
    bool isCortesVisible() override;
    void setCursorCorte(int tipo, CCorte2d* ct) override;
    void setCursorCorte(int tipo) override;
    void trocaCorHistograma() override;
    void disparaAcao(int acao) override;
    void novoExibirPan(int tipo) override;
    void duploClick(int janela) override;
    void atualizaSBR() override;
    void alternaTipoFiltro(int tipo) override;
    void atualizaWL() override;
    void setContainer(int lado) override;
    void reabrir(const char* arq) override;
    void fechaProgresso() override;
    int getOption(int opt) override;
    void ligarRastreamento() override;
    void atualizaEstadoToolbar() override;
    void setDisposicao(int padraoJanela) override;
    void setFerramentaDescricao(CDescricao* desc, CRegiao* reg) override;
    void atualizaCameraRealistic() override;
    void menuController(const QString& ch, const QString& parametros) override;
    void teclaVTK(int tecla, int tipo) override;

    // ---- services of the shell ----
    // Shows "Loading %0%..." on the splash screen (bottom centre, white) and records n.
    void mostraLoading(int n);
    // The view-window builder of a kind (0, 1, 2, 3, 4, 8, 101, 103, 203), or null.
    CFormBuilder* janelaDoTipo(int tipo) const;
    // The pane container of a view kind, or null.
    QWidget* containerDoTipo(int tipo) const;
    // Makes the exam controller the open study (ExameAberto::definir) and gives it this
    // window as listener and a new element list; null: no study is open.
    void definirControleExame(CControleExame* controle);
    // New scale of an element after a calibration: the answer over the measured distance
    // scaled back by the current scale; false (scale unchanged) when the answer is not a
    // positive number or the measured distance is (nearly) 0.
    // Opens a web page in the desktop's browser (replaceable, so tests open nothing).
    static std::function<void(const QUrl&)>& abrirEndereco();
    // Landmarks are marked where clicked, not adjusted (check box chkMarcarSemAjustar).
    bool marcarSemAjustar = false;
    // The values of the video dialog.
    struct ValoresVideo
    {
        int quadrosPorSegundo = 20;
        int quadros = 92;
        int eixo = 0;
        int angulo = 360;
        QString nome = QStringLiteral("Video");
    };
    // Shows the video dialog over `valores`; true (values updated) only when it was
    // accepted with Ok. Replaceable, so tests show no dialog.
    static std::function<bool(ValoresVideo*)>& dialogoVideo();
    // Prints a gallery picture through the print dialog (replaceable, so tests print
    // nothing).
    static std::function<void(const QPixmap&, QWidget*)>& imprimirFigura();
    // Whether the desktop has a system tray (replaceable, so tests choose).
    static std::function<bool()>& bandejaDisponivel();
    // The message page of the maker's client-service host for this workstation; empty
    // when no host is set.
    static QUrl enderecoCentralMensagens();
    // What the panoramic panes and window bars take for an oblique protocol (by its name,
    // "ATM" tested case-sensitively) over a volume of that height in millimetres.
    struct AjustesPanoramica
    {
        int modoPanoramica = 1;   // 1 single, 2 bilateral (left and right halves)
        int linhas = 0;           // cross-section grid; 0 keeps the pane's
        int colunas = 0;
        int modoCortes = 0;       // 0 along the curve, 2 bilateral
        int direcao = -1;         // index of the direction combo; -1 keeps it
        int matriz = -1;          // index of the matrix combo
        double espessura = 0.0;   // panoramic slab thickness; 0 keeps it
        QString prefixo;          // the file-prefix combo's text
        double alturaSlab = 0.0;  // height of the panoramic slab
    };
    static AjustesPanoramica ajustesPanoramica(const QString& nomeObliquo, double alturaVolume);
    // The tool code an object name selects while `atual` is the current code (window and
    // level toggles with navigation); -1 for a name that selects no tool.
    static int codigoDaFerramenta(const QString& ch, int atual);
    static bool calcularEscalaCalibrada(const QString& resposta, double medido, double escalaAtual,
                                        double* novaEscala);
    // Sets a check button's state with its signals blocked (its slots do not run).
    static void checarSemSinal(QAbstractButton* botao, bool marcado);
    // Deletes exactly these elements (the canals of a canal list): the element list's
    // selection becomes them alone; the rows and both canal lists follow.
    void excluirCanais(const QList<int>& indices);
    // The occlusogram's record math: for the repositioning `reposicao` (0 surgical, 1
    // therapeutic, 2 both, else none), the six values applied (upper horizontal, vertical,
    // lower horizontal, vertical, upper turn, lower turn) and the twelve values to keep, from
    // the kept ones and the panel's six spin boxes (same order).
    static void valoresOclusograma(const QVector<double>& registro, int reposicao, const double caixas[6],
                                   double saida[6], QVector<double>* novoRegistro);
    // What angularPelaMPR does for an object name while the study's angulation flag and mode
    // are `ativa` and `modo`: leave the angulation (with the slice views' orientation reset
    // or not), or enter mode 0 (MPR), 1 (plane) or 2 (search).
    struct TransicaoAngulacao
    {
        bool sair = false;
        bool reiniciarOrientacao = false;
        int modo = 0;
    };
    static TransicaoAngulacao transicaoAngulacao(const QString& nome, bool ativa, int modo);

    // ---- study opening, set-up, saving (VUXQuilmAbertura.cpp, VUXQuilmPreparacao.cpp,
    // VUXQuilmSalvar.cpp) ----
    // The restart that opens a second study in a new process (the path is already in the
    // reopen marker); replaceable, so tests restart nothing.
    static std::function<void()>& reiniciarPrograma();
    // Writes a PNG picture of the 3-D, coronal, sagittal and axial panes ("3d.png",
    // "coronal.png", "sagital.png", "axial.png") into the folder; false when one failed.
    bool gravarPaineis(const QString& pasta);
    // The save question of a modified study ("Salvar dados?"): true to go on (saved or not
    // wanted), false for Cancel. A failed save asks again.
    bool perguntarSalvar();
    // The network manager of the last opening's logo request (null before the first).
    // The native window handle kept at the last opening.
    quintptr handleJanela = 0;
    // The recent-study actions, by position.
    QList<QAction*> acoesRecentes;
    // The path and study type of the last opening sequence that started (for the tests of
    // the open dialog).
    QString ultimoCaminhoAberto;
    int ultimoTipoAberto = -1;
    // The DICOM file picked in the open dialog, for the next abrirG only (which hands it to
    // the new exam controller and clears it).
    QString arquivoDicomEscolhido;

    // ---- the video list (VUXQuilmVideos.cpp) ----
    // The name of the video last started ("%0%1": evaluation and complement; kept after a run).
    QString nomeVideoAtual;
    // The state of the last run of the video list; null before the first.
    CExecucaoVideos* execucaoVideos = nullptr;
    // True while a run of the video list has a video to play or record.
    bool videosEmExecucao() const;
    // The render window a definition's "janela" films (0 3-D, 1 axial, 2 sagittal,
    // 3 coronal, 4 second axial); null for another value or a pane without one.
    vtkRenderWindow* janelaDoVideo(int janela) const;
    // Copies a definition into the form of the video page.
    void popularVideo(const CGravaVideo& definicao);

public slots:
    // Undoes the volume's angulation (an IJanelaPrincipal call and a slot of the form).
    void desfazerAngulacaoGUI() override;
    // The dispatcher slot: the sender's object name and an empty parameter.
    virtual void menuController();
    virtual void menuFatiar3d();
    virtual void setFerramenta();
    // The tool of an object name (a button or menu entry): every slice view and the
    // panoramic panes take it; text and arrow ask for their text first.
    virtual void setFerramenta(const QString& ch);
    virtual void mostrarJanela();
    virtual void btnAccordeonClick();
    virtual void slotExit();
    // Saves the open study; true when it was written (or there was nothing to save).
    virtual bool salvar();
    virtual void showModified(QString modificado);
    // Opening: path resolution, then the opening sequence with a study type.
    virtual void abrirG(const QString& arq);
    virtual void abrirG(const QString& arq, int tpExtensao);
    virtual void PreparaAmbiente();
    virtual void abrirPasta(const QString& ch);
    virtual bool abrirPastaBln(const QString& ch, QWidget* oquefechar);
    virtual QString descompactaTzip(const QString& arquivo);
    virtual int criaMenuRecentes();
    virtual void addVolume();
    virtual void abrirImageViewer(const QString& caminho);
    virtual void setSplash(QSplashScreen* spl);
    virtual void setParametros();
    virtual void LigarRealistic();
    virtual void setDadosPacTB();
    virtual bool verificarDadosPaciente();
    // The clinic logo's answer: its body and the transfer's report.
    virtual void slot_netwManagerFinished(const QByteArray& corpo, const CUrlDownload::Relatorio& relatorio);
    virtual void exibirCoronal();
    // The panoramic view: panoramic, cross-section and axial panes in layout 0.
    virtual void exibeJanelasPanCortes();
    // Shows the second axial container and adds `wid` to its layout (`lado` unused).
    virtual void addWidget3d2d(int lado, QWidget* wid);
    virtual void abrirArquivo();
    virtual void abrirConfig();
    virtual void abrirDisplay();
    virtual void cadastroProp();
    virtual void ativarLog_do_sistema();
    virtual void carregaFiltro2d();
    virtual void abreRotina();
    virtual void abreRecentes();
    virtual void abreLinkVideo();
    virtual void messageClicked();
    virtual void iconActivated(int motivo);
    virtual void tabPrincipalMudou(int indice);
    // Tab 1 ("2D") under an open volume study: builds the 2-D filter panel into the tab
    // once and gives it to the study.
    virtual void tabFiltroMudou(int aba);
    // Feature slots that later parts fill (each writes a log line until then).
    virtual void novoPonto();
    virtual void novaRaca();
    virtual void novaVariavel();
    virtual void novoPaciente();
    virtual void novoSlide();
    virtual void novoFator();
    virtual void fatorNormalidade();
    virtual void novoRelatorio();
    virtual void pontosCalculados();
    virtual void carregarFiltro();
    virtual void gerarSlides();
    virtual void adicionarFiltro();
    virtual void exibirPanRx();
    virtual void exibirPanMIP();
    virtual void reiniciarPanClick();
    virtual void exportaSLT();
    virtual void converterAtor_MF();
    virtual void setPino();
    virtual void limparPontos();
    virtual void limparMedidas();
    virtual void salvarComoTemplate();
    virtual void inserirTemplate();
    virtual void angularPeloPSM();
    virtual void exibirGuiasMPR();
    virtual void atualizarDadosPaci();
    virtual void verificarAtualizacao_UI();
    virtual void removeMarcaDagua();
    virtual void exportaMHD();
    virtual void abreProcessos();
    virtual void capturarJanelas();
    virtual void converter_Separar();
    virtual void selecionaRotina(QListWidgetItem* item);
    // Runs a guided routine by name ("Registro": the positioning panel); needs an open study.
    virtual void selecionaRotina(const QString& nome);
    virtual void contextMenuAtores(QPoint ponto);
    virtual void contextMenuAvaliacao(QPoint ponto);
    virtual void contextMenuFases(QPoint ponto);
    virtual void contextMenuGaleria(QPoint ponto);
    virtual void contextMenuCanal(QPoint ponto);
    virtual void adicionarCurva();
    // Starts drawing a curve (an arch from the oblique panel, a canal, an implant) in the
    // slice views: the curve tool with a new curve.
    virtual void adicionarCurva(const QString& objName);
    virtual void removerAvaliacao();
    virtual void mostrarPontos();
    virtual void grdPontosClick(const QModelIndex& indice);
    virtual void clickHeader(int coluna);
    virtual void grdVideoClick(const QModelIndex& indice);
    virtual void grdVideoDuploClick(const QModelIndex& indice);
    virtual void excluirVideo();
    virtual void novoVideo();
    virtual void salvarVideo();
    virtual void gerarVideos();
    // Plays every definition of the project's video model; with `gravar` each is recorded
    // (VUXQuilmVideos.cpp).
    virtual void gerarVideos(bool gravar);
    // One tick of the video player.
    virtual void timerGeraVideo();
    // Gives grdVideos a freshly loaded video-definition model.
    virtual void carregarVideos();
    virtual void AbrirImagem();
    virtual void setCorFundo();
    virtual void chamaTavuReport();
    virtual void salvarVetorComo();
    virtual void posicionar();
    virtual void angularPelaMPR();
    // The angulation modes of the slice views by the name of the object that asks (see
    // transicaoAngulacao); the canal and oblique panels call it with their button's name.
    virtual void angularPelaMPR(const QString& objName);
    virtual void galeriaItemClique(QListWidgetItem* item);
    virtual void selecionaAvaliacao(QModelIndex indice);
    virtual void selecionaAtorDuploClique(QListWidgetItem* item);
    virtual void selecionaAtor(QListWidgetItem* item);
    virtual void selecionaFase(QTreeWidgetItem* item, int coluna);
    virtual void faseDuploClique(QTreeWidgetItem* item, int coluna);
    virtual void selecionaCanal(QListWidgetItem* item);
    virtual void selecionaCanalDuploClique(QListWidgetItem* item);
    virtual void setCanalEsp(QString valor);
    virtual void setCanalTrans(int valor);
    virtual void setCanalCor();
    virtual void selecionaCarimbosDuploClique(QListWidgetItem* item);
    virtual void setTransparencia(int valor);
    virtual void setAmpliacao(int valor);
    virtual void setShiftFiltroGUI(int valor);
    virtual void setShiftAlturaFiltro(int valor);
    virtual void setShiftPaciente(int valor);
    virtual void setReducaoRuido(int valor);
    virtual void setGaussian(int valor);
    virtual void setTamanhoEsfera(int valor);
    virtual void sldShiftFiltroGUIRelease();
    virtual void ajusteFino();
    virtual void setGiro();
    virtual void confirmarFase();
    virtual void addPosicaoGUI();
    // The finding of a new position phase: a modal dialog with the description and region
    // pickers and a free text (VUXQuilmPosicoes.cpp).
    virtual void getGUI(CFases* fase);
    virtual void acoesToolbar();
    virtual void cmbCanaisClique(QString texto);
    virtual void cmbAvaliacaoSelecionar(QString texto);
    virtual void cmbObliquoClick(QString texto);
    virtual void chkPosicaoCirculo_clicked();
    virtual void setLuzes(int valor);
    virtual void aplicarLuz();
    virtual void selecionaReposicao(QString texto);
    virtual void botoesOclusograma();
    virtual void spinBoxOclusograma(QString texto);
    virtual void grdRegiaoClick(const QModelIndex& indice);
    virtual void grdDescricaoClick(const QModelIndex& indice);
    // Context menus of the preset lists and the feature slots their entries reach.
    virtual void contextMenuFiltros(QPoint ponto);
    virtual void ocultarMostrar();
    virtual void excluirElemento();
    virtual void bloquearElemento();
    virtual void calibrarElemento();
    virtual void angularElemento();
    virtual void deixarPlano();
    virtual void posicionarNoModelo();
    virtual void fixarAltura();
    virtual void fecharCurva();
    virtual void duplicarElemento();
    virtual void editaElemento();
    virtual void ligaMostrarMedida();
    virtual void transferirParaFaseAtual();
    virtual void removerTodosSubs();
    virtual void removerNode();
    virtual void sincronizarFasesGUI();
    virtual void carregarFases();
    // The curve and tube elements the plan keeps in its phases, drawn again after an opening.
    void carregarTemplatesFases();
    // Appends the measurements of the study's "desenhos.dat" to its slice-view overlay, once
    // per study; a damaged file is told and kept under another name (VUXQuilmPreparacao.cpp).
    void carregarDesenhos();
    virtual void grupoRelPaciente();
    virtual void duplicaRelatorio();
    // ---- report pages and the report program (VUXQuilmRelatorio.cpp,
    // VUXQuilmPaginasRelatorio.cpp, VUXQuilmAvaliacaoGrupo.cpp) ----
    // One report branch of the plan tree: group nodes by the layouts' folders, page nodes,
    // loose-picture nodes.
    virtual void carregarRelatoriosVUX(const QList<CImpressao*>& lista, const char* nomeGrupo);
    // Every page of the current group node made a picture by the report program.
    virtual void gerarPdfGrupo(const QString& exePath);
    // The evaluation pictures and factor tables of the current group node.
    virtual void gerarImagensAvaliacao(const QString& exePath);
    // The current group node as phases below the dynamic-report root.
    virtual void gerarViewerAvaliacao();
    // The report program ("<application folder>/TavuReport.exe" when empty; tests set it).
    static QString& programaRelatorio();
    virtual void editaRelatorio();
    virtual void carregaRelatoriosREZ();
    virtual void excluirCanal();
    virtual void editarFiltro();
    virtual void defineFiltroPadrao();
    virtual void imagemGaleria();
    virtual void excluirImagem();
    virtual void atualizarGaleria();
    virtual void escolherPasta();
    virtual void salvaComentario();
    // A touch gesture; whether it was used.
    virtual bool gestureEvent(QEvent* evento);
    // The volume-positioning panel (the element is not read).
    virtual void dialogoPosicionarVolume(CAtor* ator);
    // 33: the planning page of the side panel; other values nothing.
    virtual void selecionaAba(int q);

    // ---- the 3-D presets of the side panel (VUXQuilmFiltros.cpp) ----
    // One group per folder of "Filtros", each a thumbnail list "lstFiltros".
    virtual void carregarFiltros();
    virtual void selecionaFiltro(QListWidgetItem* item);
    virtual void selecionaFiltro(const QString& nome);
    // Applies the first preset whose path contains `nome` (any case); `onde` 2 also colours
    // the slice views.
    virtual void selecionaFiltro(const QString& nome, int onde);
    virtual void cliqueFiltro(QListWidgetItem* item);
    // "a/b/c.f3d" shows as "b/c".
    static QString nomeExibidoFiltro(const QString& relativo);

    // ---- pictures, the gallery and the stamps (VUXQuilmImagens.cpp) ----
    // Saves pane `q`'s picture as "<project>/<dd-MM-yyyy HHmmss>_<nomeImg>.jpg".
    virtual void salvarImg(const QString& nomeImg, int q);
    // Fills the gallery from "rep" and the project folder, when it is not filled.
    virtual void carregarGaleria();
    // Adds the JPEG pictures, then the PDF documents, of one folder to the gallery.
    virtual void carregarPastaGaleria(const QString& origem);
    virtual void carregaCarimbos();
    // The four-view "inicio.png" of a volume study, made once.
    virtual void gerarImagemInicio();
    // Joins the pane pictures of the last capture into the next free "capW_<n>.jpg".
    virtual void gerarImagemJunta();

    // Gives the shown panes of each splitter equal shares.
    void igualarPaineis();

    // Visibility helpers of the toolbar refresh: nothing for a missing widget or view
    // window; setVisivelFilhosPorNome acts on the direct children named `nome`.
    static void setVisivel(QWidget* widget, bool visivel);
    static void setVisivelDaJanela(CFormBuilder* janela, QWidget* widget, bool visivel);
    static void setVisivelFilhosPorNome(QWidget* pai, const QString& nome, bool visivel);

    // ---- the scene-element list, the phase tree, evaluations and the landmark grid
    // (VUXQuilmElementos.cpp, VUXQuilmFases.cpp, VUXQuilmAvaliacao.cpp) ----
public slots:
    virtual void adicionaListaAtores(CAtor* ator);
    virtual void adicionaListaAtores(CAtor* ator, const char* imagem);
    // The visibility icons of the element and canal rows.
    virtual void atualizaElementos();
    virtual void atualizaToolTip(QListWidgetItem* item, CAtor* ator);
    virtual void elementoEditEnd(QWidget* editor, QAbstractItemDelegate::EndEditHint dica);
    virtual void setNomeAtor(int linha, QString nome);
    virtual void addItemFase(CFases* nova);
    virtual void addItemFase(CFases* nova, const QString& icone);
    virtual void marcarFase();
    virtual void atualizarFases();
    virtual void removerTodosSubs(QTreeWidgetItem* selecionado);
    virtual void filtroFases();
    virtual void selecionaAvaliacao(int id);
    virtual void grdPontosCurrentChanged(const QModelIndex& indice, const QModelIndex& anterior);

public:
    // The rows of lstAtores that are selected, in row order (= element indices).
    QList<int> getAtoresSelecionados() const;
    // "%0 - %2 (%1)": the element's short name, its kind and its phase.
    QString textoLinhaElemento(const CAtor* ator) const;
    // The 3-D filter preset of a landmark: "<data>/Filtros/<nome>.flt", else ".f3d" (the
    // folder and file found without regard to case); empty when neither exists.
    static QString arquivoFiltroPonto(const QString& nome);
    // Shows a picture of a phase row (the path found without regard to case) and returns
    // the file shown; empty when there is none.
    QString mostrarImagemFase(const QString& caminho);
    QString ultimaImagemFase;
    // The number the next report-template group of the plan tree takes.
    int proximoNumeroTemplate = 9000;
    // The oblique-protocol phases (kind 6) of the last phase-tree fill, for the oblique panel.
    QList<CFases*> fasesProtocolo;

private:
    CAtor* elementoDaLinha(int linha) const;
    CFases* faseDoElemento(const CAtor* ator) const;
    QString rotuloFase(const CAtor* ator) const;
    QString prefixoRegiaoCanal() const;
    void ajustarSlidersElemento(int linha);
    // Rebuilds the canal list from the element list ("%0 - (%1)": name and phase number).
    void reconstruirListaCanais();
    // Takes a phase out of the plan's lists (and its position out of the saved ones).
    void removerFaseDoPlano(CFases* fase);
    // Opens a window registered by another part; says so when none is registered.
    bool abrirJanelaOuAvisar(const QString& nome, const QVariant& argumento);
    // The thickness boxes of the panoramic and cross-section windows show the slab thickness
    // their panes hold (after a saved position gave them theirs), so that the next change of
    // the cross-section bar keeps it.
    void mostrarEspessurasPaineis();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    // Alt+F3 search, Alt+F9, Alt+F10 screen recording (ComandosTeclas.cpp).
    void keyPressEvent(QKeyEvent* evento) override;
    // The watched text fields: last field, comment saving, searches, abbreviations.
    bool eventFilter(QObject* obj, QEvent* evento) override;
    // Files and gallery or stamp items dropped on the window (ArrastarSoltar.cpp).
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    // The per-study set-up after a successful read.
    void prepararEstudo();
    // Enabled and visible state of the controls for the kind of the open study.
    void controlesDoEstudo();
    // Shows the containers of the four panes of a volume study; false for other studies
    // (meshes, pictures, a single file), whose panes the set-up arranges itself.
    bool mostrarConteineresVolume();
    // Frees an exam controller the window no longer shows (with its progress dialog).
    void liberarExame(CControleExame* exame);
    void construir();
    void conectarForm();
    void criarJanelasVista();
    void criarSplitters();
    void carregarMenusExecucao();
    // Pane layouts (VUXQuilmDisposicao.cpp).
    void esquecerExpansoes();
    void mostrarOclusao();
    void mostrarIntraorais();

    // Dispatcher (VUXQuilmComandos.cpp).
    bool executarGrupoA(const QString& ch, const QString& parametros);
    void executarGrupoB(const QString& ch, const QString& parametros);
    void comandoFlip();
    void comandoSalvarTzip();
    void comandoDownloadFiltros();
    void comandoRedefinirOriginais();
    void comandoAbrirSTL(const QString& ch);
    void comandoAtualizarDicomInfo();
    void comandoMouse();
    void comandoJanelaInicio();
    // Command families of group B (ComandosVista.cpp, ComandosSaida.cpp,
    // ComandosElementos.cpp); each returns false for a name that is not its own.
    bool comandosVista(const QString& ch, const QString& parametros);
    bool comandosSaida(const QString& ch, const QString& parametros);
    // The panes' picture buttons ("btnAxiSalvar" ...); false for other names.
    bool comandosImagens(const QString& ch);
    bool comandosElementos(const QString& ch, const QString& parametros);
    void alternarRecorte(bool atualizarToolbar);
    void planoRecorte3d(const QString& ch);
    void arrastarElementos();
    void salvarComoImagem();
    void gravarVideoComando(const char* extensao);
    void marcarPontosRegistro();
    void exportarElemento();
    void abrirModeloSuperficie();
    // The element of the current row of lstAtores, null when none.
    CAtor* elementoAtual() const;
    // The evaluation id of column 0 of the current row of grdAvaliacao; -1 when none.
    int avaliacaoDaLinhaAtual() const;

    // Toolbar (VUXQuilmToolbar.cpp).
    void atualizarEstadoExame();
    void aplicarEsquemaToolbar();
    void ocultarFerramentasVolume();
    void mostrarControle(QWidget* raiz, const QString& nome, bool visivel);
    QList<QWidget*> janelasEsquema(const QList<int>& tipos) const;

    QString nomeArquivoAbrir;
    bool jaExibida = false;
};
