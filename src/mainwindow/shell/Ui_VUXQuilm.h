// Ui_VUXQuilm: the main window's form, built in code.
//
// setupUi builds on the given window, in this order: the window's own properties, the
// 184 actions (DefinicoesForm), the central widget tree (work area with the top and left
// tool strips and the ten pane containers, and the right panel with its eight pages), the
// menu bar with its 31 menus and their contents, then retranslateUi, the form's own five
// connections and the initial tab selections. Every named object is a member here and a
// child (or descendant) of the window, so a search by object name finds it.
#pragma once

#include <QString>

// Pointers to incomplete types are enough for the members below, so this header pulls in only
// QString and the widget headers stay out of its includers. Code that calls a method on a member,
// or passes it where a QObject* or QWidget* is expected, must include that class's own header,
// because the compiler does not know the base class from these lines.
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
// These two widget classes belong to the program, not to Qt. They are declared in the global
// namespace, so moving either class into a namespace means changing this line too; otherwise the
// member would point to a different type that is never defined.
class CObliquoWidget;
class CVectorWidget;

// A plain holder of pointers: it has no base class and no destructor, and it deletes nothing. The
// objects belong to the window's object tree, so the pointers dangle once the window is destroyed,
// and a copy of this object would merely refer to the same widgets. Each pointer starts as null,
// which makes a use before setupUi a null dereference rather than a read of an indeterminate
// address.
class Ui_VUXQuilm
{
public:
    // Has to run before other code touches a member. The order given at the top matters: tool
    // strips and menus can only take actions that exist already, and the texts and connections
    // need the finished objects.
    void setupUi(QMainWindow* janela);
    // Reaches the objects through the member pointers, so it is valid only once setupUi has
    // created them. Being public and separate from construction, it can be called again when the
    // language changes, without rebuilding widgets or losing their state.
    void retranslateUi(QMainWindow* janela);

    // ---- actions, in creation order ----
    QAction* actionOpenFile = nullptr;
    // Similar names are distinct objects: actionExit and actionSair, or actionSave and
    // actionSalvar further down, have their own text, enabled state and connections. Check which
    // one a menu or slot uses before changing it, since a change to one does not reach the other.
    QAction* actionExit = nullptr;
    QAction* actionPrint = nullptr;
    QAction* actionHelp = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionNovo_Ponto = nullptr;
    QAction* actionNova_Raca = nullptr;
    QAction* actionAbrir_DICOM = nullptr;
    QAction* actionSair = nullptr;
    QAction* actionCarregar_Filtro = nullptr;
    QAction* actionNovo_Paciente = nullptr;
    QAction* actionAdicionar_Filtro = nullptr;
    QAction* actionPanoramica = nullptr;
    QAction* actionATM = nullptr;
    QAction* actionMedidas = nullptr;
    QAction* actionCor = nullptr;
    QAction* actionNavegarMPR = nullptr;
    QAction* actionNavegar = nullptr;
    QAction* actionSetas = nullptr;
    QAction* actionNovo_Fator = nullptr;
    QAction* actionFatores_Normalidade = nullptr;
    QAction* actionNovo_Relatorio = nullptr;
    QAction* actionRelatorio_Detalhes = nullptr;
    QAction* actionMarcar_Pontos = nullptr;
    QAction* actionCoronal_e_Sagital = nullptr;
    QAction* actionTodos_os_Pontos = nullptr;
    QAction* actionPonto_Atual = nullptr;
    QAction* actionSalvar = nullptr;
    QAction* actionCarregar = nullptr;
    QAction* actionSelecionar_Relat_rio = nullptr;
    // actionAxial, actionAxial_2 and actionAxi2 are three separate actions. The suffix is part of
    // the identifier and gives no order or index to compute with.
    QAction* actionAxial = nullptr;
    QAction* actionAxial_2 = nullptr;
    QAction* actionSagital = nullptr;
    QAction* actionCoronal = nullptr;
    QAction* action3d = nullptr;
    QAction* actionAxi2 = nullptr;
    // Not the same object as actionPanoramica above; the underscore is the only visible hint, so a
    // mistyped name still compiles and silently acts on the other action.
    QAction* actionPanor_mica = nullptr;
    QAction* actionTodas = nullptr;
    QAction* actionCortar = nullptr;
    QAction* actionSiglas = nullptr;
    QAction* actionExcluir = nullptr;
    QAction* actionLimpar_Pontos = nullptr;
    QAction* actionFrente = nullptr;
    QAction* actionAtras = nullptr;
    QAction* actionDireita = nullptr;
    QAction* actionEsquerda = nullptr;
    QAction* actionSuperior = nullptr;
    QAction* actionInferior = nullptr;
    QAction* actionSalvar_como_imagem = nullptr;
    QAction* actionVerificar_Atualiza_o = nullptr;
    QAction* actionSlides = nullptr;
    QAction* actionGerarSlides = nullptr;
    QAction* actionPlanos_na_MPR = nullptr;
    QAction* actionSelecionar_Fatores = nullptr;
    QAction* actionHistograma = nullptr;
    QAction* actionAbrir_STL = nullptr;
    QAction* actionMoveAtor = nullptr;
    QAction* actionMoveCamera = nullptr;
    QAction* actionInserir_Modelo_Superior = nullptr;
    QAction* actionInserir_Modelo_Inferior = nullptr;
    QAction* actionCortesATM = nullptr;
    QAction* actionAtualizar_Dados_do_Paciente = nullptr;
    QAction* actionPontos_Calculados = nullptr;
    QAction* actionSalvar_como_STL = nullptr;
    QAction* actionAbrir_DICOM_single_file = nullptr;
    QAction* actionAbrir_Imagem = nullptr;
    QAction* actionAdicionar_Curva = nullptr;
    QAction* actionSalvar_como_template = nullptr;
    QAction* actionInserir_Template = nullptr;
    QAction* actionInserir_Fotos_do_Modelo = nullptr;
    QAction* actionInserir_Fotos_An_Facial = nullptr;
    QAction* actionReiniciar_Panoramica = nullptr;
    QAction* actionLog_do_sistema = nullptr;
    QAction* actionAxial_e_Oclusao = nullptr;
    QAction* actionAngular_pelo_PSM = nullptr;
    QAction* actionNormal = nullptr;
    QAction* actionIntermediaria = nullptr;
    QAction* actionAlta = nullptr;
    QAction* actionAngulo_MPR = nullptr;
    QAction* actionDesfazer_angulacao = nullptr;
    QAction* actionGuias_MPR = nullptr;
    QAction* actionLimpar_medidas_e_linhas = nullptr;
    QAction* actionCarregar_imagens_do_paciente = nullptr;
    QAction* actionMouse = nullptr;
    QAction* actionSobre = nullptr;
    QAction* actionSite_do_kelvra = nullptr;
    QAction* actionConverter_DICOM = nullptr;
    QAction* actionFatores_no_3d = nullptr;
    QAction* actionIntraorais = nullptr;
    QAction* actionT_Paciente = nullptr;
    QAction* actionT_KELVRA = nullptr;
    QAction* actionNova_Variavel = nullptr;
    QAction* actionJanela_Inicio_Rapido = nullptr;
    QAction* actionAddCorte = nullptr;
    QAction* actionFerramentaQuadro = nullptr;
    QAction* actionImprimir = nullptr;
    QAction* actionPainel_Direito = nullptr;
    QAction* actionGeral = nullptr;
    QAction* actionMandibula = nullptr;
    QAction* actionMaxila = nullptr;
    QAction* actionAddPosicao = nullptr;
    QAction* actionConfig = nullptr;
    QAction* actionNenhumFiltro = nullptr;
    QAction* actionLaplacian = nullptr;
    QAction* actionRecortar_3d = nullptr;
    QAction* actionAngular_Plano = nullptr;
    QAction* actionAngular_Eixo = nullptr;
    QAction* actionLinhas = nullptr;
    QAction* actionPadr_o = nullptr;
    QAction* actionAngular_3 = nullptr;
    QAction* actionAngular_4 = nullptr;
    QAction* actionSalvar_Filtro_como = nullptr;
    QAction* actionSalvar_filtro_2d_como = nullptr;
    QAction* actionNormal_2 = nullptr;
    QAction* actionManter_Obl_quo_na_MPR = nullptr;
    QAction* actionModo_de_Pesquisa = nullptr;
    QAction* actionEspelhar = nullptr;
    QAction* actionGradiente = nullptr;
    QAction* actionSobel = nullptr;
    QAction* actionCanny = nullptr;
    QAction* actionHighPass = nullptr;
    QAction* actionCadastro_Prop = nullptr;
    QAction* actionCadastro3D = nullptr;
    QAction* actionCadastro2D = nullptr;
    QAction* actionRelatar_um_problema = nullptr;
    QAction* actionSolicitar_Suporte = nullptr;
    // The class holds no QActionGroup, here or for other sets of alternatives. If actions are
    // grouped, the group is reached through QAction::actionGroup(); without one, checking an
    // action leaves its neighbours checked.
    QAction* actionBicubica = nullptr;
    QAction* actionLinear = nullptr;
    QAction* actionNearest = nullptr;
    QAction* actionDicom_Info = nullptr;
    QAction* actionRastreamento2 = nullptr;
    QAction* actionAtualizar_Fases = nullptr;
    QAction* actionMarca_D_agua = nullptr;
    QAction* actionAddVolume = nullptr;
    QAction* actionAVI = nullptr;
    QAction* actionMP4 = nullptr;
    QAction* actionNovidades = nullptr;
    QAction* actionSalvar_como_MHD = nullptr;
    QAction* actionPino8x2 = nullptr;
    QAction* actionRedimensionar_Volume = nullptr;
    QAction* actionVias_Aereas = nullptr;
    QAction* actionMedian = nullptr;
    QAction* actionSalvar_como_DICOM_Anonimo = nullptr;
    // The actionFatiarAxial, actionFatiarCoronal and actionFatiarSagital members exist beside
    // actionFatiar_Axial, actionFatiar_Coronal and actionFatiar_Sagital below. They are six
    // objects, so disabling one set does not disable the other.
    QAction* actionFatiarAxial = nullptr;
    QAction* actionFatiarCoronal = nullptr;
    QAction* actionFatiarSagital = nullptr;
    QAction* actionFatiarDesligar = nullptr;
    QAction* actionCom_WebCam = nullptr;
    QAction* actionSem_WebCam = nullptr;
    QAction* actionParar = nullptr;
    QAction* actionIniciar = nullptr;
    QAction* actionPararTela = nullptr;
    QAction* actionCadastroMedida = nullptr;
    QAction* actionCadastro_Medida = nullptr;
    QAction* actionDisposicaoPadrao = nullptr;
    QAction* actionAlternativo_1 = nullptr;
    QAction* actionAlternativo_2 = nullptr;
    QAction* actionSalvar_como_DICOM_Multi_Files = nullptr;
    QAction* actionCentralizar_Ponto_Atual = nullptr;
    QAction* actionAplicar_Plano_automaticamente = nullptr;
    QAction* actionDownload_Filtros = nullptr;
    QAction* actionFlip = nullptr;
    QAction* actionAngular_Pela_Fotografia = nullptr;
    QAction* actionPriorizar_Sag_e_3d = nullptr;
    QAction* actionPriorizar_Sag_e_Axi = nullptr;
    QAction* actionPriorizar_Sag_e_Coro = nullptr;
    QAction* actionFatiar_Sagital = nullptr;
    QAction* actionFatiar_Coronal = nullptr;
    QAction* actionFatiar_Axial = nullptr;
    QAction* actionDesfazer_recorte_3d_Todos = nullptr;
    // Starts with a capital A, unlike the other actions. C++ names and QObject::findChild are both
    // case-sensitive, so a lookup built from the usual "action" prefix does not match this
    // spelling.
    QAction* ActionDesfazer_recorte_3dUltimo = nullptr;
    QAction* actionSequencia_PNG = nullptr;
    QAction* actionDensidade_Media = nullptr;
    QAction* actionRedefinir_Originais = nullptr;
    QAction* actionX = nullptr;
    QAction* actionAtualizar_DICOM_Info = nullptr;
    QAction* actionConverter_Lote = nullptr;
    QAction* actionNovo_Item_New_Item = nullptr;
    QAction* actionNovo_Detalhe_New_Detail = nullptr;
    QAction* actionSalvar_como_tZip = nullptr;
    QAction* actionV = nullptr;
    QAction* actionVideo1 = nullptr;
    QAction* actionVideo2 = nullptr;
    QAction* actionVideo3 = nullptr;

    // ---- window, tool strips and pane containers ----
    QWidget *centralwidget = nullptr, *widBarraTrabalho = nullptr, *widJanelasVtk = nullptr;
    // Layout numbers are unique across the whole class, not per page: horizontalLayout_7 to _10
    // are declared with the right panel's pages. The horizontal numbers run to 10 and the vertical
    // ones to 20, plus 32, so the next free names are horizontalLayout_11 and verticalLayout_21.
    QHBoxLayout *horizontalLayout = nullptr, *horizontalLayout_2 = nullptr, *horizontalLayout_3 = nullptr,
                *horizontalLayout_4 = nullptr, *horizontalLayout_5 = nullptr, *horizontalLayout_6 = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr, *verticalLayout_5 = nullptr, *verticalLayout_10 = nullptr;
    // A stacked widget shows one page at a time, so a button on a page that is not current reports
    // isVisible() as false even if nobody hid it. Selecting by page pointer with setCurrentWidget
    // survives a reordering of pages, which a fixed index does not.
    QStackedWidget *swBarraFerramentas = nullptr, *swFerramentas = nullptr;
    QWidget *stackedWidget_2Page1 = nullptr, *stackedWidget_2Page2 = nullptr, *stackedWidgetPage1 = nullptr;
    // A button and an action with a matching name, such as btnSalvar and actionSalvar, are
    // separate objects. Enabled and checked states follow each other only if the button was given
    // the action with setDefaultAction or code keeps the two in step.
    QToolButton *btnHome = nullptr, *btnAbrir = nullptr, *btnSalvar = nullptr, *btnExportar = nullptr,
                *btnProcessos = nullptr, *btnImprimir = nullptr, *btnPadrao = nullptr, *btnPan = nullptr,
                *btnOclusao = nullptr, *btnCortar = nullptr, *btnAddCorte = nullptr, *btnAddPosicao = nullptr,
                *btnCapturar = nullptr, *btnCapturarTodas = nullptr, *btnScreenRecord = nullptr,
                *btnPastaImagens = nullptr, *btnDisplay = nullptr, *btnPainelDireito = nullptr;
    // Adding the first item to an empty combo box makes it current and emits currentIndexChanged,
    // so a refill can trigger the selection slot. Block signals during the refill where that must
    // not happen. An empty box reports index -1.
    QComboBox* cmbObliquos = nullptr;
    QLabel *lblFrag = nullptr, *lblClinica = nullptr, *lblImagemTitulo = nullptr, *lblVersao = nullptr;
    // btnRealistic has a near namesake, btnRealistic_2, on the "3D" page. Code that wants both to
    // show the same checked state must set both.
    QToolButton *btnNavegar = nullptr, *btnPontos = nullptr, *btnTexto = nullptr, *btnMedida = nullptr,
                *btnSeta = nullptr, *btnLinha = nullptr, *btnDesenhar = nullptr, *btnArrastar = nullptr,
                *btnBrilhoContraste = nullptr, *btnMpr = nullptr, *btnAngular = nullptr, *btnFiltros = nullptr,
                *btnRealistic = nullptr;
    // Only the containers are kept here, as plain QWidget pointers. Code that places a view inside
    // one must keep its own typed pointer to that view. widCoro and widCoro2, like widAxi and
    // widAxi2, are different containers.
    QWidget *widSagi = nullptr, *widCoro2 = nullptr, *widPan = nullptr, *widOutras = nullptr,
            *widOclusao = nullptr, *widCoro = nullptr, *wid3d = nullptr, *widAxi = nullptr, *widAtm = nullptr,
            *widAxi2 = nullptr, *widCortes = nullptr;
    QFrame* widRightframe = nullptr;
    // Holds the right panel's pages; tabWidget2 below is another tab widget with its own index.
    // Compare currentWidget() with a page pointer such as tabEndo instead of a number, because
    // inserting or removing a tab shifts the indexes after it.
    QTabWidget* tabWidget = nullptr;

    // ---- right panel: page "3D" ----
    QWidget* tabFiltros3d = nullptr;
    QVBoxLayout *verticalLayout = nullptr, *verticalLayout_11 = nullptr, *verticalLayout_15 = nullptr;
    QHBoxLayout* horizontalLayout_10 = nullptr;
    QPushButton *btnRealistic_2 = nullptr, *btnACCFiltros = nullptr, *btnACCLuzes = nullptr, *btnACCPontos = nullptr;
    QFrame *fmACFiltros = nullptr, *holdFltPrincipal = nullptr, *frameFiltro = nullptr, *fmACPontos = nullptr,
           *fmACCOcupa_2 = nullptr, *fmACCOcupa = nullptr;
    // The tree owns its items, and clear() deletes them. A QTreeWidgetItem pointer kept across a
    // refill is therefore dangling.
    QTreeWidget* twFiltros = nullptr;
    QLabel *lblMsgShift = nullptr, *lblDensidade = nullptr, *lblTransparencia = nullptr, *label_12 = nullptr,
           *lblRuido = nullptr, *label_11 = nullptr, *lblSuavizacao = nullptr, *lblMsgShift_2 = nullptr,
           *label_14 = nullptr, *label_8 = nullptr, *lblPontos = nullptr;
    // QSlider stores int only, so a fractional quantity needs the same scale factor where it is
    // written and where it is read. setValue clamps to the slider's range and emits valueChanged
    // only when the stored value really changes.
    QSlider *sldShift = nullptr, *sldShiftAltura = nullptr, *sldReducaoRuido = nullptr, *sldGaussian = nullptr,
            *sldTamEsfera = nullptr, *sldShiftPaciente = nullptr, *sldLuzX = nullptr, *sldLuzY = nullptr,
            *sldLuzZ = nullptr;
    QCheckBox *chkAjusteFino = nullptr, *chkPosicaoCirculo = nullptr, *chkPosicaoLinhas = nullptr;
    QPushButton *btnCorFundo = nullptr, *btnShiftPadrao = nullptr, *btnAplicarLuz = nullptr, *btnResetLuzes = nullptr;
    QWidget* wgACLuzes = nullptr;
    // Despite the txt prefix these are spin boxes: read them with value(), since text() also
    // includes any prefix or suffix. If they are linked both ways with sldLuzX, sldLuzY and
    // sldLuzZ, the ranges must agree. With a slider limited to 10, a spin box set to 15 would move
    // the slider to 10 and be pulled back to 10 itself.
    QSpinBox *txtLuzX = nullptr, *txtLuzY = nullptr, *txtLuzZ = nullptr;
    QLineEdit* txtPesquisarPonto = nullptr;
    // A QTableView has no data of its own and shows nothing until setModel is called. It does not
    // take ownership of the model, and setModel installs a new selection model, so connections to
    // selectionModel() must be made after it and again after each model change.
    QTableView* grdPontos = nullptr;

    // ---- page "2D" ----
    QWidget* tabFiltro2d = nullptr;
    // A widget added to a layout becomes a child of the widget on which the layout is installed,
    // not of the layout. Deleting only the layout therefore leaves its widgets alive and without
    // arrangement.
    QVBoxLayout *verticalLayout_14 = nullptr, *verticalLayout_13 = nullptr;

    // ---- page "Galeria" ----
    QWidget* tab_2 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    // Both lists own their items. takeItem removes an item without deleting it and passes
    // ownership to the caller, while clear() deletes the items.
    QListWidget *lstGaleria = nullptr, *lstCarimbos = nullptr;

    // ---- page "Aval." ----
    QWidget *tabAvaliacao = nullptr, *tabRelatorio = nullptr, *tabVideo = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr, *verticalLayout_8 = nullptr, *verticalLayout_32 = nullptr;
    QTabWidget* tabWidget2 = nullptr;
    // Like grdPontos, these are views without data. Row numbers from an index count in the view's
    // model, so with a sort or filter proxy in between they must go through mapToSource before
    // they address the underlying data.
    QTableView *grdAvaliacao = nullptr, *grdVideos = nullptr;
    QFrame *frame_4 = nullptr, *frame_41 = nullptr;
    QLabel *label_7 = nullptr, *label_28 = nullptr, *label_24 = nullptr, *label_20 = nullptr, *label_21 = nullptr,
           *label_22 = nullptr, *label_23 = nullptr, *label_25 = nullptr, *label_26 = nullptr, *label_27 = nullptr;
    // The video fields are free text, not numeric editors. QString::toInt returns 0 both for "0"
    // and for empty or non-numeric text, so code that converts them needs the ok flag to tell the
    // cases apart.
    QLineEdit *txtPesquisaAvaliacao = nullptr, *txtVideoId = nullptr, *txtVideoNome = nullptr,
              *txtVideoIni = nullptr, *txtVideoFim = nullptr, *txtVideoTempo = nullptr, *txtVideoComp = nullptr;
    QPushButton *btnRemoverAvaliacao = nullptr, *btnVideoGerar = nullptr, *btnVideoExcluir = nullptr,
                *btnVideoSalvar = nullptr, *btnVideoNovo = nullptr;
    // A QTextEdit keeps what is appended until it is cleared, unless its document has a maximum
    // block count. As a widget it may be touched only from the GUI thread; a worker has to send
    // its text through a queued signal.
    QTextEdit* txtLog = nullptr;
    QComboBox *cmbVideoAvaliacao = nullptr, *cmbVideoEixo = nullptr, *cmbVideoJanela = nullptr;

    // ---- page "Elem." ----
    QWidget *tabAtores = nullptr, *widElementos = nullptr, *widSubCanal = nullptr, *widget = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr, *verticalLayout_9 = nullptr, *verticalLayout_16 = nullptr,
                *verticalLayout_19 = nullptr;
    QPushButton *btnACCElementos = nullptr, *btnACCCanal = nullptr, *btnACCPino = nullptr, *btnGiroA = nullptr,
                *btnGiroH = nullptr, *btnRemoverPresetCanal = nullptr, *btnFinalizarCanal = nullptr,
                *btnCanalCor = nullptr, *btnSalvarCanalComo = nullptr;
    QFrame *fmeElementos = nullptr, *frame_3 = nullptr, *fmeCanalMand = nullptr, *frame = nullptr,
           *fmePinos = nullptr, *fmeOcupaElementos = nullptr;
    QListWidget *lstAtores = nullptr, *lstRotinas = nullptr, *lstCanal = nullptr;
    QLabel *label_3 = nullptr, *label_4 = nullptr, *label_5 = nullptr, *label_29 = nullptr, *label_18 = nullptr,
           *label_19 = nullptr, *label_9 = nullptr, *label_13 = nullptr, *label_10 = nullptr,
           *lblInstrucaoCanal = nullptr, *lblTextoImplante = nullptr, *label_16 = nullptr, *lblComprimento = nullptr;
    QSlider *sldTransparencia = nullptr, *sldAmpliacao = nullptr, *sldCanalTrans = nullptr;
    // sldEspesImpl is a double spin box although its prefix is that of the sliders, so its value
    // is a double and must not pass through an int. QDoubleSpinBox rounds to its number of
    // decimals, two by default: setValue(1.257) is then read back as 1.26.
    QDoubleSpinBox *updGiro = nullptr, *spbCanalEsp = nullptr, *sldEspesImpl = nullptr, *spnComprimento = nullptr;
    QComboBox *cmbDirecaoGiro = nullptr, *cmbCanais = nullptr;
    QToolButton *btnAngular_Canal = nullptr, *btnEspelharCanal = nullptr, *btnCanal = nullptr,
                *btnAddImplante = nullptr;
    QCheckBox *chkMarcarSemAjustar = nullptr, *chkCanalMPR = nullptr, *ckbContorno = nullptr;

    // ---- page "Planejamento" ----
    QWidget* tabPlanejamento = nullptr;
    QVBoxLayout *verticalLayout_17 = nullptr, *verticalLayout_7 = nullptr, *verticalLayout_18 = nullptr;
    QPushButton *btnACCPlanejamento = nullptr, *btnConfirmar = nullptr, *btnACCVorlen = nullptr,
                *btnACCLaudo = nullptr;
    QFrame *fmeHoldPlanejamento = nullptr, *fmeHoldVorlen = nullptr, *fmeHoldLaudo = nullptr, *frame_5 = nullptr;
    QTreeWidget* tvwFases = nullptr;
    // lblAjuda is a text editor, not a label: the user can type in it unless it is set read-only,
    // and its content is read with toPlainText() or toHtml() rather than text().
    QTextEdit *lblAjuda = nullptr, *txtComentarios = nullptr;

    // ---- page "Oblíquo" ----
    QWidget *tabPan = nullptr, *page_3 = nullptr, *page_4 = nullptr;
    QVBoxLayout* verticalLayout_12 = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr, *horizontalLayout_8 = nullptr, *horizontalLayout_9 = nullptr;
    QFrame *fmePan_2 = nullptr, *frame_2 = nullptr;
    // The type is the program's own, so callers need its header for anything beyond passing the
    // pointer on. The same holds for widVector on the "Endo" page.
    CObliquoWidget* widObliquo = nullptr;
    QStackedWidget* swFerramentasFases = nullptr;
    QToolButton *btnGerar = nullptr, *btnGerarPasso = nullptr, *btnEditar = nullptr, *btnRelImprimir = nullptr,
                *btnVisualizar = nullptr, *btnJPG = nullptr, *btnBMP = nullptr, *btnPDF = nullptr, *btnVorlen = nullptr;
    QTreeWidget* tvwTemplates = nullptr;

    // ---- page "Endo" ----
    QWidget* tabEndo = nullptr;
    QVBoxLayout* verticalLayout_20 = nullptr;
    CVectorWidget* widVector = nullptr;

    // ---- menu bar and menus, in creation order ----
    QMenuBar* menuBar = nullptr;
    // Menus display actions without taking ownership of them, so one action may appear in several
    // menus and in a tool button. QMenu::clear() deletes only actions that the menu itself owns
    // and that no other widget shows; those parented to the window survive.
    QMenu* menuArquivo = nullptr;
    QMenu* menuCadastros = nullptr;
    QMenu* menuRecentes = nullptr;
    QMenu* menuAdicionar = nullptr;
    QMenu* menuGerar_Video = nullptr;
    QMenu* menuSalvar_Como = nullptr;
    QMenu* menuEditar = nullptr;
    QMenu* menuDesfazer_recorte_3d_2 = nullptr;
    QMenu* menuExibir = nullptr;
    QMenu* menuJanela_2 = nullptr;
    QMenu* menuDisposi_o = nullptr;
    QMenu* menuPosi_o = nullptr;
    QMenu* menuQualidade = nullptr;
    QMenu* menuFatiar_3d = nullptr;
    QMenu* menuVideo_Board = nullptr;
    // To hide or disable a menu's entry in its parent, change menuAction(). Calling hide() on the
    // QMenu only closes the popup and leaves the entry in place.
    QMenu* menuFerramentas = nullptr;
    QMenu* menuMovimentar = nullptr;
    QMenu* menuAngular_manualmente = nullptr;
    QMenu* menuPinos = nullptr;
    QMenu* menuViewer = nullptr;
    QMenu* menuAjuda = nullptr;
    QMenu* menuVideos = nullptr;
    QMenu* menuFiltro = nullptr;
    QMenu* menu3d = nullptr;
    QMenu* menu2d = nullptr;
    QMenu* menuPadroes = nullptr;
    QMenu* menuInterpolacao = nullptr;
    QMenu* menuKELVRA = nullptr;
    QMenu* menuCapturar_Tela = nullptr;
    QMenu* menuScripts = nullptr;
    QMenu* menuRotinas = nullptr;

private:
    // Comes first because the later steps refer to the actions by member pointer, and those are
    // still null until this has run. A new action needs its member above and its creation here
    // before a menu can list it.
    void criarAcoes(QMainWindow* janela);
    // Builds the central tree that also contains the right panel, so it must precede
    // criarPainelDireito.
    void criarAreaTrabalho(QMainWindow* janela);
    // Takes no window, unlike the steps around it: the parent it builds under can come only from
    // members already filled in. Run before criarAreaTrabalho it would find those null. The page
    // builders that follow depend on earlier members in the same way.
    void criarPainelDireito();
    void criarPagina3d();
    void criarPaginasGaleriaAvaliacao();
    void criarPaginaElementos();
    void criarPaginasPlanejamentoObliquo();
    // Needs both the window, which receives the menu bar, and the finished actions. Qt drops a
    // null action passed to addAction with just a warning, so calling this before criarAcoes would
    // leave entries out instead of stopping the program.
    void criarMenus(QMainWindow* janela);
};
