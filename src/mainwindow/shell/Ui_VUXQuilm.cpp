/*
 * Builds the main window's actions, widgets, layouts and menus in code and stores a pointer to
 * them in the members of Ui_VUXQuilm. setupUi calls the steps in a fixed order: actions, work
 * area, pages of the right panel, menus, and last the texts, because later steps look up or fill
 * what earlier ones created. Object names tie the parts together: the tables from definicoesAcoes,
 * definicoesMenus and menusDaBarra name actions and menus by them, so a renamed object must be
 * renamed in its table too. Some captions hold two languages joined by "||" and are set here as
 * one string, while others pick a language through textoIdioma when the window is built.
 */
#include "Ui_VUXQuilm.h"

#include "CObliquoWidget.h"
#include "CParametros.h"
#include "CVectorWidget.h"
#include "DefinicoesForm.h"
#include "IconesTavuko.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// An object of the form with its object name (the name is the command key of actions).
template <class T, class P>
T* criarObjeto(P* pai, const QString& nome)
{
    // The parent owns the object and deletes it, so the pointers stored in the members are
    // borrowed and end with the window. T needs a constructor that works with a parent alone.
    T* o = new T(pai);
    o->setObjectName(nome);
    return o;
}

// The form for widgets, with the name as a plain literal. Names are read as Latin-1 and should
// stay ASCII, because they are compared exactly in later lookups.
template <class T>
T* criar(QWidget* pai, const char* nome)
{
    return criarObjeto<T>(pai, QString::fromLatin1(nome));
}

// For widgets at a fixed place: x and y count from the parent's top left corner. Such a widget
// does not move or grow with its parent, so the parent's minimum height has to cover the lowest
// control. If it were also added to a layout, the layout would override this geometry.
template <class T>
T* criarEm(QWidget* pai, const char* nome, int x, int y, int largura, int altura)
{
    T* w = criar<T>(pai, nome);
    w->setGeometry(x, y, largura, altura);
    return w;
}

// `l` and `a` are width and height. With `direita` the text ends at the right edge of the box, so
// captions of different length line up against the control next to them; otherwise it starts at
// the left.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, int x, int y, int l, int a,
               bool direita = false)
{
    auto* r = criarEm<QLabel>(pai, nome, x, y, l, a);
    r->setText(texto);
    if (direita)
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

// Has no geometry, so the caller must add the button to a layout. botaoEm is the counterpart for a
// fixed place.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = criar<QPushButton>(pai, nome);
    b->setText(texto);
    return b;
}

QPushButton* botaoEm(QWidget* pai, const char* nome, const QString& texto, int x, int y, int l, int a)
{
    auto* b = criarEm<QPushButton>(pai, nome, x, y, l, a);
    b->setText(texto);
    return b;
}

// With `rastrear` false the slider reports a new value only when the handle is released, not for
// each step of the drag. That suits values whose handling is costly, but anything connected to
// valueChanged then follows at the release too.
QSlider* slider(QWidget* pai, const char* nome, int x, int y, int l, int a, int minimo, int maximo, int valor,
                bool rastrear = true, Qt::Orientation o = Qt::Horizontal)
{
    auto* s = criarEm<QSlider>(pai, nome, x, y, l, a);
    s->setOrientation(o);
    // The range is set before the value. A new slider covers 0 to 99, so the start value 100 of
    // the opacity sliders would otherwise be cut to 99.
    s->setRange(minimo, maximo);
    s->setValue(valor);
    s->setTracking(rastrear);
    return s;
}

// A raised frame without size or layout. Callers give it a minimum height and either a layout or
// children at fixed places.
QFrame* painel(QWidget* pai, const char* nome)
{
    auto* f = criar<QFrame>(pai, nome);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

// Passing `dono` to the constructor installs the layout on that widget at once. A widget takes
// only one layout, so call this once per widget and use layoutSolto for nested ones. The default
// of -1 keeps the style's own spacing or margin, while 0 really means none.
template <class L>
L* layout(QWidget* dono, const char* nome, int espaco = -1, int margem = -1)
{
    L* l = new L(dono);
    l->setObjectName(QString::fromLatin1(nome));
    if (espaco >= 0)
        l->setSpacing(espaco);
    if (margem >= 0)
        l->setContentsMargins(margem, margem, margem, margem);
    return l;
}

// The layout has no owner until the caller hands it to another layout with addLayout, which then
// takes it over. Widgets added before that get their parent at that moment or keep the one they
// were created with.
template <class L>
L* layoutSolto(const char* nome, int espaco = -1, int margem = -1)
{
    L* l = new L();
    l->setObjectName(QString::fromLatin1(nome));
    if (espaco >= 0)
        l->setSpacing(espaco);
    if (margem >= 0)
        l->setContentsMargins(margem, margem, margem, margem);
    return l;
}

// These sheets are bare declarations without a selector, so they act on the widget and, by
// inheritance, on its children. A widget that needs a state such as ":checked", or a separate tool
// tip look, must use full rules instead, as btnMpr and btnTexto do.
const QString estiloPreto = QStringLiteral("color: rgb(0, 0, 0);");
const QString estiloBranco = QStringLiteral("color: rgb(255, 255, 255);");
const QString estiloContainer = QStringLiteral("background-color: rgb(0, 0, 0);\ncolor: rgb(255, 255, 255);");

// A tool button of the strips: icon only, 24 x 24, pointing hand, black text.
QToolButton* botaoFerramenta(QWidget* pai, const char* nome, const QString& icone, const QString& dica)
{
    // Shared look of the buttons in the top and left strips. Callers change single properties
    // afterwards, so their changes must come after this call.
    auto* b = criar<QToolButton>(pai, nome);
    // A tool button shows its icon alone; this text appears only when the icon is empty. btnTexto
    // makes use of that and replaces the dots with its "T".
    b->setText(QStringLiteral("..."));
    b->setIcon(iconeTavuko(icone));
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(estiloPreto);
    b->setToolTip(dica);
    return b;
}

} // namespace

// To be called once per window, before any member is used. Until it returns the members hold no
// usable pointers, and a second call would create the whole set of widgets again.
void Ui_VUXQuilm::setupUi(QMainWindow* janela)
{
    // A name the caller has already given is kept.
    if (janela->objectName().isEmpty())
        janela->setObjectName(QStringLiteral("VUXQuilm"));
    janela->resize(1501, 1070);
    janela->setIconSize(QSize(22, 22));

    // The actions come first because criarMenus later finds them by name among the window's direct
    // children. criarAreaTrabalho must precede criarPainelDireito, since it creates the tabWidget
    // that the panel's pages are added to.
    criarAcoes(janela);
    criarAreaTrabalho(janela);
    criarPainelDireito();
    janela->setCentralWidget(centralwidget);
    criarMenus(janela);

    // Needs the actions, the menus and cmbObliquos to exist already, as it gives them their texts.
    retranslateUi(janela);

    // Connected by signature text because setNum exists for int and for double, and the int form
    // has to be named. Both sliders have tracking off, so the number beside them changes when the
    // handle is released.
    QObject::connect(sldReducaoRuido, SIGNAL(valueChanged(int)), lblRuido, SLOT(setNum(int)));
    QObject::connect(sldGaussian, SIGNAL(valueChanged(int)), lblSuavizacao, SLOT(setNum(int)));
    // One way only: the slider writes into its spin box, but a number typed into the box does not
    // move the slider. The connections are made after the start values were set, so building the
    // window triggers none of them.
    QObject::connect(sldLuzX, SIGNAL(valueChanged(int)), txtLuzX, SLOT(setValue(int)));
    QObject::connect(sldLuzY, SIGNAL(valueChanged(int)), txtLuzY, SLOT(setValue(int)));
    QObject::connect(sldLuzZ, SIGNAL(valueChanged(int)), txtLuzZ, SLOT(setValue(int)));

    // Index 0 is the page added first: "3D" in tabWidget, because criarPainelDireito begins with
    // criarPagina3d, and "Lista" in tabWidget2.
    tabWidget->setCurrentIndex(0);
    tabWidget2->setCurrentIndex(0);
}

// Works in two passes: first every action is created with nothing but its name, then the table
// from definicoesAcoes sets the states. Captions and shortcuts follow in retranslateUi. A new
// action needs its member, its line here with the same name, and an entry in the table; without
// the entry it stays an enabled action without text.
void Ui_VUXQuilm::criarAcoes(QMainWindow* janela)
{
    actionOpenFile = criarObjeto<QAction>(janela, QStringLiteral("actionOpenFile"));
    actionExit = criarObjeto<QAction>(janela, QStringLiteral("actionExit"));
    actionPrint = criarObjeto<QAction>(janela, QStringLiteral("actionPrint"));
    actionHelp = criarObjeto<QAction>(janela, QStringLiteral("actionHelp"));
    actionSave = criarObjeto<QAction>(janela, QStringLiteral("actionSave"));
    actionNovo_Ponto = criarObjeto<QAction>(janela, QStringLiteral("actionNovo_Ponto"));
    actionNova_Raca = criarObjeto<QAction>(janela, QStringLiteral("actionNova_Raca"));
    actionAbrir_DICOM = criarObjeto<QAction>(janela, QStringLiteral("actionAbrir_DICOM"));
    actionSair = criarObjeto<QAction>(janela, QStringLiteral("actionSair"));
    actionCarregar_Filtro = criarObjeto<QAction>(janela, QStringLiteral("actionCarregar_Filtro"));
    actionNovo_Paciente = criarObjeto<QAction>(janela, QStringLiteral("actionNovo_Paciente"));
    actionAdicionar_Filtro = criarObjeto<QAction>(janela, QStringLiteral("actionAdicionar_Filtro"));
    actionPanoramica = criarObjeto<QAction>(janela, QStringLiteral("actionPanoramica"));
    actionATM = criarObjeto<QAction>(janela, QStringLiteral("actionATM"));
    actionMedidas = criarObjeto<QAction>(janela, QStringLiteral("actionMedidas"));
    actionCor = criarObjeto<QAction>(janela, QStringLiteral("actionCor"));
    actionNavegarMPR = criarObjeto<QAction>(janela, QStringLiteral("actionNavegarMPR"));
    actionNavegar = criarObjeto<QAction>(janela, QStringLiteral("actionNavegar"));
    actionSetas = criarObjeto<QAction>(janela, QStringLiteral("actionSetas"));
    actionNovo_Fator = criarObjeto<QAction>(janela, QStringLiteral("actionNovo_Fator"));
    actionFatores_Normalidade = criarObjeto<QAction>(janela, QStringLiteral("actionFatores_Normalidade"));
    actionNovo_Relatorio = criarObjeto<QAction>(janela, QStringLiteral("actionNovo_Relatorio"));
    actionRelatorio_Detalhes = criarObjeto<QAction>(janela, QStringLiteral("actionRelatorio_Detalhes"));
    actionMarcar_Pontos = criarObjeto<QAction>(janela, QStringLiteral("actionMarcar_Pontos"));
    actionCoronal_e_Sagital = criarObjeto<QAction>(janela, QStringLiteral("actionCoronal_e_Sagital"));
    actionTodos_os_Pontos = criarObjeto<QAction>(janela, QStringLiteral("actionTodos_os_Pontos"));
    actionPonto_Atual = criarObjeto<QAction>(janela, QStringLiteral("actionPonto_Atual"));
    actionSalvar = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar"));
    actionCarregar = criarObjeto<QAction>(janela, QStringLiteral("actionCarregar"));
    // The spelling of such names, underscores included, is the lookup key. Correcting it here
    // without the tables would leave the action without text and state.
    actionSelecionar_Relat_rio = criarObjeto<QAction>(janela, QStringLiteral("actionSelecionar_Relat_rio"));
    actionAxial = criarObjeto<QAction>(janela, QStringLiteral("actionAxial"));
    actionAxial_2 = criarObjeto<QAction>(janela, QStringLiteral("actionAxial_2"));
    actionSagital = criarObjeto<QAction>(janela, QStringLiteral("actionSagital"));
    actionCoronal = criarObjeto<QAction>(janela, QStringLiteral("actionCoronal"));
    action3d = criarObjeto<QAction>(janela, QStringLiteral("action3d"));
    actionAxi2 = criarObjeto<QAction>(janela, QStringLiteral("actionAxi2"));
    // Not the same action as actionPanoramica above. Several names in this list differ by a
    // character or a suffix, such as actionAxial, actionAxial_2 and actionAxi2, and each is a
    // separate command found by its exact name.
    actionPanor_mica = criarObjeto<QAction>(janela, QStringLiteral("actionPanor_mica"));
    actionTodas = criarObjeto<QAction>(janela, QStringLiteral("actionTodas"));
    actionCortar = criarObjeto<QAction>(janela, QStringLiteral("actionCortar"));
    actionSiglas = criarObjeto<QAction>(janela, QStringLiteral("actionSiglas"));
    actionExcluir = criarObjeto<QAction>(janela, QStringLiteral("actionExcluir"));
    actionLimpar_Pontos = criarObjeto<QAction>(janela, QStringLiteral("actionLimpar_Pontos"));
    actionFrente = criarObjeto<QAction>(janela, QStringLiteral("actionFrente"));
    actionAtras = criarObjeto<QAction>(janela, QStringLiteral("actionAtras"));
    actionDireita = criarObjeto<QAction>(janela, QStringLiteral("actionDireita"));
    actionEsquerda = criarObjeto<QAction>(janela, QStringLiteral("actionEsquerda"));
    actionSuperior = criarObjeto<QAction>(janela, QStringLiteral("actionSuperior"));
    actionInferior = criarObjeto<QAction>(janela, QStringLiteral("actionInferior"));
    actionSalvar_como_imagem = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_como_imagem"));
    actionVerificar_Atualiza_o = criarObjeto<QAction>(janela, QStringLiteral("actionVerificar_Atualiza_o"));
    actionSlides = criarObjeto<QAction>(janela, QStringLiteral("actionSlides"));
    actionGerarSlides = criarObjeto<QAction>(janela, QStringLiteral("actionGerarSlides"));
    actionPlanos_na_MPR = criarObjeto<QAction>(janela, QStringLiteral("actionPlanos_na_MPR"));
    actionSelecionar_Fatores = criarObjeto<QAction>(janela, QStringLiteral("actionSelecionar_Fatores"));
    actionHistograma = criarObjeto<QAction>(janela, QStringLiteral("actionHistograma"));
    actionAbrir_STL = criarObjeto<QAction>(janela, QStringLiteral("actionAbrir_STL"));
    actionMoveAtor = criarObjeto<QAction>(janela, QStringLiteral("actionMoveAtor"));
    actionMoveCamera = criarObjeto<QAction>(janela, QStringLiteral("actionMoveCamera"));
    actionInserir_Modelo_Superior = criarObjeto<QAction>(janela, QStringLiteral("actionInserir_Modelo_Superior"));
    actionInserir_Modelo_Inferior = criarObjeto<QAction>(janela, QStringLiteral("actionInserir_Modelo_Inferior"));
    actionCortesATM = criarObjeto<QAction>(janela, QStringLiteral("actionCortesATM"));
    actionAtualizar_Dados_do_Paciente = criarObjeto<QAction>(janela, QStringLiteral("actionAtualizar_Dados_do_Paciente"));
    actionPontos_Calculados = criarObjeto<QAction>(janela, QStringLiteral("actionPontos_Calculados"));
    actionSalvar_como_STL = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_como_STL"));
    actionAbrir_DICOM_single_file = criarObjeto<QAction>(janela, QStringLiteral("actionAbrir_DICOM_single_file"));
    actionAbrir_Imagem = criarObjeto<QAction>(janela, QStringLiteral("actionAbrir_Imagem"));
    actionAdicionar_Curva = criarObjeto<QAction>(janela, QStringLiteral("actionAdicionar_Curva"));
    actionSalvar_como_template = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_como_template"));
    actionInserir_Template = criarObjeto<QAction>(janela, QStringLiteral("actionInserir_Template"));
    actionInserir_Fotos_do_Modelo = criarObjeto<QAction>(janela, QStringLiteral("actionInserir_Fotos_do_Modelo"));
    actionInserir_Fotos_An_Facial = criarObjeto<QAction>(janela, QStringLiteral("actionInserir_Fotos_An_Facial"));
    actionReiniciar_Panoramica = criarObjeto<QAction>(janela, QStringLiteral("actionReiniciar_Panoramica"));
    actionLog_do_sistema = criarObjeto<QAction>(janela, QStringLiteral("actionLog_do_sistema"));
    actionAxial_e_Oclusao = criarObjeto<QAction>(janela, QStringLiteral("actionAxial_e_Oclusao"));
    actionAngular_pelo_PSM = criarObjeto<QAction>(janela, QStringLiteral("actionAngular_pelo_PSM"));
    actionNormal = criarObjeto<QAction>(janela, QStringLiteral("actionNormal"));
    actionIntermediaria = criarObjeto<QAction>(janela, QStringLiteral("actionIntermediaria"));
    actionAlta = criarObjeto<QAction>(janela, QStringLiteral("actionAlta"));
    actionAngulo_MPR = criarObjeto<QAction>(janela, QStringLiteral("actionAngulo_MPR"));
    actionDesfazer_angulacao = criarObjeto<QAction>(janela, QStringLiteral("actionDesfazer_angulacao"));
    actionGuias_MPR = criarObjeto<QAction>(janela, QStringLiteral("actionGuias_MPR"));
    actionLimpar_medidas_e_linhas = criarObjeto<QAction>(janela, QStringLiteral("actionLimpar_medidas_e_linhas"));
    actionCarregar_imagens_do_paciente = criarObjeto<QAction>(janela, QStringLiteral("actionCarregar_imagens_do_paciente"));
    actionMouse = criarObjeto<QAction>(janela, QStringLiteral("actionMouse"));
    actionSobre = criarObjeto<QAction>(janela, QStringLiteral("actionSobre"));
    actionSite_do_kelvra = criarObjeto<QAction>(janela, QStringLiteral("actionSite_do_kelvra"));
    actionConverter_DICOM = criarObjeto<QAction>(janela, QStringLiteral("actionConverter_DICOM"));
    actionFatores_no_3d = criarObjeto<QAction>(janela, QStringLiteral("actionFatores_no_3d"));
    actionIntraorais = criarObjeto<QAction>(janela, QStringLiteral("actionIntraorais"));
    actionT_Paciente = criarObjeto<QAction>(janela, QStringLiteral("actionT_Paciente"));
    actionT_KELVRA = criarObjeto<QAction>(janela, QStringLiteral("actionT_KELVRA"));
    actionNova_Variavel = criarObjeto<QAction>(janela, QStringLiteral("actionNova_Variavel"));
    actionJanela_Inicio_Rapido = criarObjeto<QAction>(janela, QStringLiteral("actionJanela_Inicio_Rapido"));
    actionAddCorte = criarObjeto<QAction>(janela, QStringLiteral("actionAddCorte"));
    actionFerramentaQuadro = criarObjeto<QAction>(janela, QStringLiteral("actionFerramentaQuadro"));
    actionImprimir = criarObjeto<QAction>(janela, QStringLiteral("actionImprimir"));
    actionPainel_Direito = criarObjeto<QAction>(janela, QStringLiteral("actionPainel_Direito"));
    actionGeral = criarObjeto<QAction>(janela, QStringLiteral("actionGeral"));
    actionMandibula = criarObjeto<QAction>(janela, QStringLiteral("actionMandibula"));
    actionMaxila = criarObjeto<QAction>(janela, QStringLiteral("actionMaxila"));
    actionAddPosicao = criarObjeto<QAction>(janela, QStringLiteral("actionAddPosicao"));
    actionConfig = criarObjeto<QAction>(janela, QStringLiteral("actionConfig"));
    actionNenhumFiltro = criarObjeto<QAction>(janela, QStringLiteral("actionNenhumFiltro"));
    actionLaplacian = criarObjeto<QAction>(janela, QStringLiteral("actionLaplacian"));
    actionRecortar_3d = criarObjeto<QAction>(janela, QStringLiteral("actionRecortar_3d"));
    actionAngular_Plano = criarObjeto<QAction>(janela, QStringLiteral("actionAngular_Plano"));
    actionAngular_Eixo = criarObjeto<QAction>(janela, QStringLiteral("actionAngular_Eixo"));
    actionLinhas = criarObjeto<QAction>(janela, QStringLiteral("actionLinhas"));
    actionPadr_o = criarObjeto<QAction>(janela, QStringLiteral("actionPadr_o"));
    actionAngular_3 = criarObjeto<QAction>(janela, QStringLiteral("actionAngular_3"));
    actionAngular_4 = criarObjeto<QAction>(janela, QStringLiteral("actionAngular_4"));
    actionSalvar_Filtro_como = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_Filtro_como"));
    actionSalvar_filtro_2d_como = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_filtro_2d_como"));
    // Separate from actionNormal above. Both are children of the same window, so the suffix is
    // what keeps a lookup by name unambiguous.
    actionNormal_2 = criarObjeto<QAction>(janela, QStringLiteral("actionNormal_2"));
    actionManter_Obl_quo_na_MPR = criarObjeto<QAction>(janela, QStringLiteral("actionManter_Obl_quo_na_MPR"));
    actionModo_de_Pesquisa = criarObjeto<QAction>(janela, QStringLiteral("actionModo_de_Pesquisa"));
    actionEspelhar = criarObjeto<QAction>(janela, QStringLiteral("actionEspelhar"));
    actionGradiente = criarObjeto<QAction>(janela, QStringLiteral("actionGradiente"));
    actionSobel = criarObjeto<QAction>(janela, QStringLiteral("actionSobel"));
    actionCanny = criarObjeto<QAction>(janela, QStringLiteral("actionCanny"));
    actionHighPass = criarObjeto<QAction>(janela, QStringLiteral("actionHighPass"));
    actionCadastro_Prop = criarObjeto<QAction>(janela, QStringLiteral("actionCadastro_Prop"));
    actionCadastro3D = criarObjeto<QAction>(janela, QStringLiteral("actionCadastro3D"));
    actionCadastro2D = criarObjeto<QAction>(janela, QStringLiteral("actionCadastro2D"));
    actionRelatar_um_problema = criarObjeto<QAction>(janela, QStringLiteral("actionRelatar_um_problema"));
    actionSolicitar_Suporte = criarObjeto<QAction>(janela, QStringLiteral("actionSolicitar_Suporte"));
    actionBicubica = criarObjeto<QAction>(janela, QStringLiteral("actionBicubica"));
    actionLinear = criarObjeto<QAction>(janela, QStringLiteral("actionLinear"));
    actionNearest = criarObjeto<QAction>(janela, QStringLiteral("actionNearest"));
    actionDicom_Info = criarObjeto<QAction>(janela, QStringLiteral("actionDicom_Info"));
    actionRastreamento2 = criarObjeto<QAction>(janela, QStringLiteral("actionRastreamento2"));
    actionAtualizar_Fases = criarObjeto<QAction>(janela, QStringLiteral("actionAtualizar_Fases"));
    actionMarca_D_agua = criarObjeto<QAction>(janela, QStringLiteral("actionMarca_D_agua"));
    actionAddVolume = criarObjeto<QAction>(janela, QStringLiteral("actionAddVolume"));
    actionAVI = criarObjeto<QAction>(janela, QStringLiteral("actionAVI"));
    actionMP4 = criarObjeto<QAction>(janela, QStringLiteral("actionMP4"));
    actionNovidades = criarObjeto<QAction>(janela, QStringLiteral("actionNovidades"));
    actionSalvar_como_MHD = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_como_MHD"));
    actionPino8x2 = criarObjeto<QAction>(janela, QStringLiteral("actionPino8x2"));
    actionRedimensionar_Volume = criarObjeto<QAction>(janela, QStringLiteral("actionRedimensionar_Volume"));
    actionVias_Aereas = criarObjeto<QAction>(janela, QStringLiteral("actionVias_Aereas"));
    actionMedian = criarObjeto<QAction>(janela, QStringLiteral("actionMedian"));
    actionSalvar_como_DICOM_Anonimo = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_como_DICOM_Anonimo"));
    actionFatiarAxial = criarObjeto<QAction>(janela, QStringLiteral("actionFatiarAxial"));
    actionFatiarCoronal = criarObjeto<QAction>(janela, QStringLiteral("actionFatiarCoronal"));
    actionFatiarSagital = criarObjeto<QAction>(janela, QStringLiteral("actionFatiarSagital"));
    actionFatiarDesligar = criarObjeto<QAction>(janela, QStringLiteral("actionFatiarDesligar"));
    actionCom_WebCam = criarObjeto<QAction>(janela, QStringLiteral("actionCom_WebCam"));
    actionSem_WebCam = criarObjeto<QAction>(janela, QStringLiteral("actionSem_WebCam"));
    actionParar = criarObjeto<QAction>(janela, QStringLiteral("actionParar"));
    actionIniciar = criarObjeto<QAction>(janela, QStringLiteral("actionIniciar"));
    actionPararTela = criarObjeto<QAction>(janela, QStringLiteral("actionPararTela"));
    actionCadastroMedida = criarObjeto<QAction>(janela, QStringLiteral("actionCadastroMedida"));
    // A second action beside actionCadastroMedida; only the underscore tells the two names apart,
    // so take care which one a table entry means.
    actionCadastro_Medida = criarObjeto<QAction>(janela, QStringLiteral("actionCadastro_Medida"));
    actionDisposicaoPadrao = criarObjeto<QAction>(janela, QStringLiteral("actionDisposicaoPadrao"));
    actionAlternativo_1 = criarObjeto<QAction>(janela, QStringLiteral("actionAlternativo_1"));
    actionAlternativo_2 = criarObjeto<QAction>(janela, QStringLiteral("actionAlternativo_2"));
    actionSalvar_como_DICOM_Multi_Files = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_como_DICOM_Multi_Files"));
    actionCentralizar_Ponto_Atual = criarObjeto<QAction>(janela, QStringLiteral("actionCentralizar_Ponto_Atual"));
    actionAplicar_Plano_automaticamente = criarObjeto<QAction>(janela, QStringLiteral("actionAplicar_Plano_automaticamente"));
    actionDownload_Filtros = criarObjeto<QAction>(janela, QStringLiteral("actionDownload_Filtros"));
    actionFlip = criarObjeto<QAction>(janela, QStringLiteral("actionFlip"));
    actionAngular_Pela_Fotografia = criarObjeto<QAction>(janela, QStringLiteral("actionAngular_Pela_Fotografia"));
    actionPriorizar_Sag_e_3d = criarObjeto<QAction>(janela, QStringLiteral("actionPriorizar_Sag_e_3d"));
    actionPriorizar_Sag_e_Axi = criarObjeto<QAction>(janela, QStringLiteral("actionPriorizar_Sag_e_Axi"));
    actionPriorizar_Sag_e_Coro = criarObjeto<QAction>(janela, QStringLiteral("actionPriorizar_Sag_e_Coro"));
    // The three names with an underscore are other actions than actionFatiarSagital,
    // actionFatiarCoronal and actionFatiarAxial above.
    actionFatiar_Sagital = criarObjeto<QAction>(janela, QStringLiteral("actionFatiar_Sagital"));
    actionFatiar_Coronal = criarObjeto<QAction>(janela, QStringLiteral("actionFatiar_Coronal"));
    actionFatiar_Axial = criarObjeto<QAction>(janela, QStringLiteral("actionFatiar_Axial"));
    actionDesfazer_recorte_3d_Todos = criarObjeto<QAction>(janela, QStringLiteral("actionDesfazer_recorte_3d_Todos"));
    // The only name here that starts with a capital letter. Object names are compared with case,
    // so a table entry has to spell it the same way.
    ActionDesfazer_recorte_3dUltimo = criarObjeto<QAction>(janela, QStringLiteral("ActionDesfazer_recorte_3dUltimo"));
    actionSequencia_PNG = criarObjeto<QAction>(janela, QStringLiteral("actionSequencia_PNG"));
    actionDensidade_Media = criarObjeto<QAction>(janela, QStringLiteral("actionDensidade_Media"));
    actionRedefinir_Originais = criarObjeto<QAction>(janela, QStringLiteral("actionRedefinir_Originais"));
    actionX = criarObjeto<QAction>(janela, QStringLiteral("actionX"));
    actionAtualizar_DICOM_Info = criarObjeto<QAction>(janela, QStringLiteral("actionAtualizar_DICOM_Info"));
    actionConverter_Lote = criarObjeto<QAction>(janela, QStringLiteral("actionConverter_Lote"));
    actionNovo_Item_New_Item = criarObjeto<QAction>(janela, QStringLiteral("actionNovo_Item_New_Item"));
    actionNovo_Detalhe_New_Detail = criarObjeto<QAction>(janela, QStringLiteral("actionNovo_Detalhe_New_Detail"));
    actionSalvar_como_tZip = criarObjeto<QAction>(janela, QStringLiteral("actionSalvar_como_tZip"));
    actionV = criarObjeto<QAction>(janela, QStringLiteral("actionV"));
    actionVideo1 = criarObjeto<QAction>(janela, QStringLiteral("actionVideo1"));
    actionVideo2 = criarObjeto<QAction>(janela, QStringLiteral("actionVideo2"));
    actionVideo3 = criarObjeto<QAction>(janela, QStringLiteral("actionVideo3"));
    // The states come from the bits of `estado`. A value of 0 gives a plain action that is enabled
    // and visible, because the last two bits are written as exceptions: disabled and invisible.
    for (const DefinicaoAcao& d : definicoesAcoes()) {
        // Only direct children are searched, which is where criarObjeto put the actions. A table
        // entry without a matching action is passed over without a message.
        QAction* a = janela->findChild<QAction*>(QString::fromLatin1(d.nome), Qt::FindDirectChildrenOnly);
        if (!a)
            continue;
        // Checkable has to be set before the checked state, which has an effect only on a
        // checkable action.
        a->setCheckable(d.estado & DefinicaoAcao::Checavel);
        a->setChecked(d.estado & DefinicaoAcao::Marcada);
        a->setEnabled(!(d.estado & DefinicaoAcao::Desabilitada));
        a->setVisible(!(d.estado & DefinicaoAcao::Invisivel));
    }
}

// Lays the window out from left to right: widBarraTrabalho with the tool strips and the image
// panes, then the right frame. Inside widBarraTrabalho the top strip lies above a row made of the
// left strip and the pane area. The tabWidget of the right frame is created empty here and gets
// its pages in criarPainelDireito.
void Ui_VUXQuilm::criarAreaTrabalho(QMainWindow* janela)
{
    centralwidget = criar<QWidget>(janela, "centralwidget");
    // No spacing and no margin, so the work area and the right frame touch each other and the
    // window's edge.
    horizontalLayout = layout<QHBoxLayout>(centralwidget, "horizontalLayout", 0, 0);

    widBarraTrabalho = criar<QWidget>(centralwidget, "widBarraTrabalho");
    verticalLayout_4 = layout<QVBoxLayout>(widBarraTrabalho, "verticalLayout_4", 0, 0);

    // Top tool strip.
    swBarraFerramentas = criar<QStackedWidget>(widBarraTrabalho, "swBarraFerramentas");
    // Equal minimum and maximum fix the height at 40, while QWIDGETSIZE_MAX leaves the width free.
    // The left strip does the same with its width of 35.
    swBarraFerramentas->setMinimumSize(0, 40);
    swBarraFerramentas->setMaximumSize(QWIDGETSIZE_MAX, 40);
    swBarraFerramentas->setFrameShape(QFrame::NoFrame);
    swBarraFerramentas->setFrameShadow(QFrame::Plain);
    // Set on the whole strip, so the tool tips of the buttons inside it take this look as well.
    swBarraFerramentas->setStyleSheet(QStringLiteral(
        "QToolTip {\n border: 1px solid black;\n background-color: white;\n padding: 1px;\n border-radius: 3px;\n}"));
    stackedWidget_2Page1 = criar<QWidget>(swBarraFerramentas, "stackedWidget_2Page1");
    horizontalLayout_6 = layout<QHBoxLayout>(stackedWidget_2Page1, "horizontalLayout_6", 0, 0);
    // Two groups share the strip: horizontalLayout_4 holds the tool buttons and horizontalLayout_5
    // the labels and the panel button. Both are created without an owner and go into
    // horizontalLayout_6 once they are filled.
    horizontalLayout_4 = layoutSolto<QHBoxLayout>("horizontalLayout_4", 0);
    horizontalLayout_5 = layoutSolto<QHBoxLayout>("horizontalLayout_5", 0);

    // One row describes one button. `membro` is the address of the class member that receives the
    // new button, so the table, not a separate assignment, ties the widget to its pointer.
    struct Topo
    {
        QToolButton** membro;
        const char* nome;
        const char* icone;
        const char* dica;
        // `semEstilo` removes the black text sheet that botaoFerramenta sets. `semLimite` leaves
        // the size unlimited and gives the button the normal cursor. `checavel` makes it a switch.
        // The rows are filled by position, so the order of these three matters.
        bool semEstilo, semLimite, checavel;
    };
    // The order of the rows is the order of the buttons from left to right. A new button needs one
    // row here and a member in the class. Tips with accents carry the u8 prefix because the loop
    // reads all of them as UTF-8.
    const Topo topo[] = {
        {&btnHome, "btnHome", "Home.png", u8"Janela de Ínicio rápido", true, false, false},
        {&btnAbrir, "btnAbrir", "abrir.png", "Abrir DICOM", false, false, false},
        {&btnSalvar, "btnSalvar", "salvar.png", "Salvar", false, false, false},
        {&btnExportar, "btnExportar", "export.png", "Exportar", false, false, false},
        {&btnProcessos, "btnProcessos", "laudo.png", "Gerenciador de casos||Case manager", true, true, false},
        {&btnImprimir, "btnImprimir", "printer32.png", "Imprimir", false, false, false},
        {&btnPadrao, "btnPadrao", "large-tiles.png", "Visualizar 3d+MPR", false, false, false},
        {&btnPan, "btnPan", "pan.png", u8"Panorâmica", false, false, false},
        {&btnOclusao, "btnOclusao", "Oclusao.png", u8"Oclusão kelvra", false, false, false},
        {&btnCortar, "btnCortar", "cortar.png", "Cortar", false, false, true},
        {&btnAddCorte, "btnAddCorte", "linhasvert.png", "Adicionar Cortes axiais", false, false, false},
        {&btnAddPosicao, "btnAddPosicao", "navegar.png", u8"Adicionar Posição", false, false, false},
        {&btnCapturar, "btnCapturar", "save-32x32.png", "Capturar Janelas Visiveis", true, false, false},
        {&btnCapturarTodas, "btnCapturarTodas", "juntar.png", "Capturar Janelas e Juntar", true, false, false},
        {&btnScreenRecord, "btnScreenRecord", "filmar.png", "Gravar Tela||Screen Recorder", false, false, true},
        {&btnPastaImagens, "btnPastaImagens", "imagens-64.png", "Abrir pasta de imagens", true, false, false},
        {&btnDisplay, "btnDisplay", "exibir.png", u8"Opções de exibição", true, false, false},
    };
    for (const Topo& t : topo) {
        QToolButton* b = botaoFerramenta(stackedWidget_2Page1, t.nome, QStringLiteral(":/img/img/") + t.icone,
                                         QString::fromUtf8(t.dica));
        // An empty sheet takes away only the button's own style; the rules of the strip around it
        // still apply.
        if (t.semEstilo)
            b->setStyleSheet(QString());
        // Of the present rows only btnProcessos takes this way; the others get the hand cursor of
        // botaoFerramenta and at most 34 x 33 pixels.
        if (t.semLimite)
            b->unsetCursor();
        else
            b->setMaximumSize(34, 33);
        b->setCheckable(t.checavel);
        horizontalLayout_4->addWidget(b);
        *t.membro = b;
    }
    // The shortcut belongs to the button itself and clicks it. Shortcuts of the menu actions come
    // from definicoesAcoes instead, so a conflict has to be looked for in both places.
    btnCapturarTodas->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    // Stays empty until retranslateUi fills it.
    cmbObliquos = criar<QComboBox>(stackedWidget_2Page1, "cmbObliquos");
    horizontalLayout_4->addWidget(cmbObliquos);

    lblFrag = criar<QLabel>(stackedWidget_2Page1, "lblFrag");
    lblFrag->setMinimumSize(57, 38);
    lblFrag->setMaximumSize(109, 38);
    lblClinica = criar<QLabel>(stackedWidget_2Page1, "lblClinica");
    lblClinica->setIndent(9);
    lblClinica->setText(QStringLiteral("VUX Software"));
    lblImagemTitulo = criar<QLabel>(stackedWidget_2Page1, "lblImagemTitulo");
    lblImagemTitulo->setScaledContents(false);
    lblVersao = criar<QLabel>(stackedWidget_2Page1, "lblVersao");
    btnPainelDireito = botaoFerramenta(stackedWidget_2Page1, "btnPainelDireito", QStringLiteral(":/img/img/seta_dir.png"),
                                       QStringLiteral("Painel Direito"));
    // Overrides the 24 x 24 that botaoFerramenta has just set. No maximum size is given, so the
    // button can grow with the larger icon.
    btnPainelDireito->setIconSize(QSize(48, 48));
    btnPainelDireito->setLayoutDirection(Qt::LeftToRight);
    horizontalLayout_5->addWidget(lblFrag);
    horizontalLayout_5->addWidget(lblClinica);
    // The expanding spacer takes the free width: the first two labels stay at the left of the
    // group, while the image title, the version and the panel button are pushed to the right.
    horizontalLayout_5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_5->addWidget(lblImagemTitulo);
    horizontalLayout_5->addWidget(lblVersao);
    horizontalLayout_5->addWidget(btnPainelDireito);
    horizontalLayout_6->addLayout(horizontalLayout_4);
    horizontalLayout_6->addLayout(horizontalLayout_5);
    swBarraFerramentas->addWidget(stackedWidget_2Page1);
    // A second, empty page. The stack shows the page added first, so this one stays hidden until
    // it is selected.
    stackedWidget_2Page2 = criar<QWidget>(swBarraFerramentas, "stackedWidget_2Page2");
    swBarraFerramentas->addWidget(stackedWidget_2Page2);
    verticalLayout_4->addWidget(swBarraFerramentas);

    // Left tool strip and the pane area.
    horizontalLayout_2 = layoutSolto<QHBoxLayout>("horizontalLayout_2", 0, 0);
    swFerramentas = criar<QStackedWidget>(widBarraTrabalho, "swFerramentas");
    swFerramentas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    swFerramentas->setMinimumSize(35, 0);
    swFerramentas->setMaximumSize(35, QWIDGETSIZE_MAX);
    swFerramentas->setFrameShape(QFrame::NoFrame);
    swFerramentas->setFrameShadow(QFrame::Plain);
    swFerramentas->setLineWidth(1);
    swFerramentas->setMidLineWidth(0);
    swFerramentas->setAutoFillBackground(false);
    stackedWidgetPage1 = criar<QWidget>(swFerramentas, "stackedWidgetPage1");
    verticalLayout_10 = layout<QVBoxLayout>(stackedWidgetPage1, "verticalLayout_10", 0, 0);

    // Works like the table of the top strip, but the behaviour is packed into the bits of
    // `estado`, which the loop tests one by one.
    struct Esquerda
    {
        QToolButton** membro;
        const char* nome;
        const char* icone;
        const char* dica;
        int estado;   // 1 checkable, 2 exclusive
    };
    // 3 is both bits, a tool that releases the other tools when chosen: ten of the thirteen
    // buttons. 1 is a switch of its own, which btnArrastar and btnFiltros use so they can be on
    // beside any tool. 0, for btnRealistic, is a plain button. The rows run from top to bottom.
    const Esquerda esquerda[] = {
        {&btnNavegar, "btnNavegar", "cursor.png", "Navegar", 3},
        {&btnPontos, "btnPontos", "pontos.png", "Marcar Pontos", 3},
        {&btnTexto, "btnTexto", "", "Texto", 3},
        {&btnMedida, "btnMedida", "medida.png", "Medida", 3},
        {&btnSeta, "btnSeta", "seta.png", "Seta", 3},
        {&btnLinha, "btnLinha", "Linhas.png", "Linha", 3},
        {&btnDesenhar, "btnDesenhar", "Desenhar.png", "Curva", 3},
        {&btnArrastar, "btnArrastar", "", "Arrastar||Drag", 1},
        {&btnBrilhoContraste, "btnBrilhoContraste", "brilho.png", "Brilho/Contraste", 3},
        {&btnMpr, "btnMpr", "mpr.png", "MPR", 3},
        {&btnAngular, "btnAngular", "Angular.png", "MPR", 3},
        {&btnFiltros, "btnFiltros", "ajustes.png", "Filtros", 1},
        {&btnRealistic, "btnRealistic", "realistic.png", "Realistic", 0},
    };
    for (const Esquerda& e : esquerda) {
        // Two rows have no icon name; for those an empty path is passed, not the bare folder
        // prefix. Their picture or text is set after the loop.
        QToolButton* b = botaoFerramenta(stackedWidgetPage1, e.nome,
                                         *e.icone ? QStringLiteral(":/img/img/") + e.icone : QString(),
                                         QString::fromUtf8(e.dica));
        b->setMaximumSize(QWIDGETSIZE_MAX, 38);
        b->setCheckable(e.estado & 1);
        // Exclusive buttons act as a group only among siblings with the same parent, here
        // stackedWidgetPage1. Buttons with this setting elsewhere in the window are not released
        // by a choice in this strip.
        b->setAutoExclusive(e.estado & 2);
        verticalLayout_10->addWidget(b);
        *e.membro = b;
    }
    // Gives the exclusive group its first choice. From then on a click on the active tool does not
    // switch it off; only choosing another one does.
    btnNavegar->setChecked(true);
    btnNavegar->setStyleSheet(QStringLiteral("color: rgb(0,0, 0);"));
    // Replaces the dots from botaoFerramenta; as this row has no icon name, the letter is what
    // identifies the tool.
    btnTexto->setText(QStringLiteral("T"));
    btnTexto->setMaximumSize(34, 38);
    // The form's declarations for the button, then its tool-tip rule (one sheet, in that order).
    btnTexto->setStyleSheet(QStringLiteral("QToolButton { color: rgb(255, 255, 255); font: 75 italic 18pt \"Times New Roman\"; }\n"
                                           "QToolTip { border: 0px; color: rgb(0, 255, 0); }"));
    {
        // Camera when unchecked (drag the view), element when checked (drag the element).
        QIcon icone = iconeTavuko(QStringLiteral(":/img/img/Camera.png"));
        const QIcon ator = iconeTavuko(QStringLiteral(":/img/img/Ator.png"));
        // Copies each size of the second picture into the checked state of the first icon. The
        // button then changes its picture by itself when it is switched, and no other code has to
        // swap icons.
        for (const QSize& s : ator.availableSizes())
            icone.addPixmap(ator.pixmap(s), QIcon::Normal, QIcon::On);
        // An icon that reports no fixed sizes would leave the checked state without a picture. In
        // that case one is drawn at 24 x 24, the icon size of the strip.
        if (ator.availableSizes().isEmpty())
            icone.addPixmap(ator.pixmap(24, 24), QIcon::Normal, QIcon::On);
        btnArrastar->setIcon(icone);
    }
    // Written as full rules because the green background is meant for the checked state alone,
    // which a bare declaration cannot express.
    btnMpr->setStyleSheet(QStringLiteral("QToolButton { color: rgb(0, 0, 0); }\n"
                                         "QToolButton:checked { background-color: rgb(0,255, 0); }"));
    // Takes the remaining height, so the buttons stay together at the top.
    verticalLayout_10->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    swFerramentas->addWidget(stackedWidgetPage1);
    horizontalLayout_2->addWidget(swFerramentas);

    // Parent of all image panes. Its black background also shows wherever no pane covers it.
    widJanelasVtk = criar<QWidget>(widBarraTrabalho, "widJanelasVtk");
    widJanelasVtk->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    verticalLayout_5 = layout<QVBoxLayout>(widJanelasVtk, "verticalLayout_5", 0, 0);
    // Runs parallel to `nomes` below: position i of both arrays describes the same pane, for
    // example index 6 is wid3d and "wid3d". A new pane must go into both at the same position, and
    // the loop count of 10 must grow with them.
    QWidget** containers[] = {&widSagi, &widCoro2, &widPan, &widOutras, &widOclusao,
                              &widCoro, &wid3d, &widAxi, &widAtm, &widAxi2};
    const char* nomes[] = {"widSagi", "widCoro2", "widPan", "widOutras", "widOclusao",
                           "widCoro", "wid3d", "widAxi", "widAtm", "widAxi2"};
    for (int i = 0; i < 10; ++i) {
        QWidget* c = criar<QWidget>(widJanelasVtk, nomes[i]);
        c->setStyleSheet(estiloContainer);
        // All ten panes go into one column, in the order of the arrays. Which of them are visible
        // is not decided here.
        verticalLayout_5->addWidget(c);
        *containers[i] = c;
    }
    widAxi->setCursor(Qt::ArrowCursor);
    // Lies on widCoro without a layout, so it floats over that pane. It starts 20 pixels above the
    // pane's top edge, which cuts off that part: of its 232 pixels at most 212 can show.
    widCortes = criarEm<QWidget>(widCoro, "widCortes", 10, -20, 96, 232);
    widCortes->setStyleSheet(estiloContainer);
    horizontalLayout_2->addWidget(widJanelasVtk);
    verticalLayout_4->addLayout(horizontalLayout_2);
    horizontalLayout->addWidget(widBarraTrabalho);

    widRightframe = painel(centralwidget, "widRightframe");
    widRightframe->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Together with the maximum below, this fixes the panel's width at 400. The pages place many
    // controls at fixed positions and depend on that width.
    widRightframe->setMinimumSize(400, 0);
    widRightframe->setMaximumSize(400, QWIDGETSIZE_MAX);
    horizontalLayout_3 = layout<QHBoxLayout>(widRightframe, "horizontalLayout_3");
    // Must exist before criarPainelDireito runs, as every page of the panel is created as its
    // child.
    tabWidget = criar<QTabWidget>(widRightframe, "tabWidget");
    horizontalLayout_3->addWidget(tabWidget);
    horizontalLayout->addWidget(widRightframe);
}

// The order of the calls is the order of the tabs: 3D, 2D, Galeria, Aval., Elem., Planejamento,
// Oblíquo and Endo, with the indexes 0 to 7. Moving a call shifts the index of every tab after it,
// so code that selects a page should use the page widget.
void Ui_VUXQuilm::criarPainelDireito()
{
    criarPagina3d();
    // This page gets only two nested layouts here and no controls. verticalLayout_13 is the inner
    // one, free of margins and spacing.
    tabFiltro2d = criar<QWidget>(tabWidget, "tabFiltro2d");
    verticalLayout_14 = layout<QVBoxLayout>(tabFiltro2d, "verticalLayout_14", 0, 0);
    verticalLayout_13 = layoutSolto<QVBoxLayout>("verticalLayout_13", 0);
    verticalLayout_14->addLayout(verticalLayout_13);
    tabWidget->addTab(tabFiltro2d, QStringLiteral("2D"));
    criarPaginasGaleriaAvaliacao();
    criarPaginaElementos();
    criarPaginasPlanejamentoObliquo();
}

// The page is a column of three sections, filters, lights and points, each a header button with
// its panel directly below. In this method only the order in the layout pairs a button with its
// panel; no signal is connected.
void Ui_VUXQuilm::criarPagina3d()
{
    tabFiltros3d = criar<QWidget>(tabWidget, "tabFiltros3d");
    verticalLayout = layout<QVBoxLayout>(tabFiltros3d, "verticalLayout");
    btnRealistic_2 = botao(tabFiltros3d, "btnRealistic_2", QStringLiteral("Abrir Realistic||Open Realistic"));
    btnRealistic_2->setIcon(iconeTavuko(QStringLiteral(":/img/img/realistic.png")));
    btnACCFiltros = botao(tabFiltros3d, "btnACCFiltros", QStringLiteral("Filtros"));

    fmACFiltros = painel(tabFiltros3d, "fmACFiltros");
    fmACFiltros->setMinimumHeight(251);
    verticalLayout_11 = layout<QVBoxLayout>(fmACFiltros, "verticalLayout_11", -1, 0);
    twFiltros = criar<QTreeWidget>(fmACFiltros, "twFiltros");
    twFiltros->setHeaderLabels({QStringLiteral("Filtro")});
    holdFltPrincipal = painel(fmACFiltros, "holdFltPrincipal");
    // The controls of this section have fixed positions, so the height has to cover them. The
    // lowest, sldShiftPaciente, starts at 162 and is 22 high, which ends at 184 and fits the
    // frame's minimum of 190. A control added below it needs a larger minimum here and in
    // frameFiltro.
    holdFltPrincipal->setMinimumHeight(192);
    holdFltPrincipal->setMaximumHeight(220);
    horizontalLayout_10 = layout<QHBoxLayout>(holdFltPrincipal, "horizontalLayout_10", 0, 0);
    frameFiltro = painel(holdFltPrincipal, "frameFiltro");
    frameFiltro->setMinimumHeight(190);
    frameFiltro->setMaximumHeight(220);
    QWidget* f = frameFiltro;
    // Positions nudged from the form's so that the texts fit this platform's fonts.
    lblMsgShift = rotulo(f, "lblMsgShift", QStringLiteral("Propriedades do filtro"), 0, 0, 200, 16);
    // Has the same range, -1500 to 3000, as sldShiftPaciente further down. It is 346 wide, so it
    // ends just before the vertical slider that starts at 350.
    sldShift = slider(f, "sldShift", 0, 16, 346, 22, -1500, 3000, 0);
    sldShiftAltura = slider(f, "sldShiftAltura", 350, 0, 22, 161, 0, 300, 100, true, Qt::Vertical);
    // A start text that agrees with the start value 0 of sldShift, as "Valor = 100" below agrees
    // with the 100 of sldShiftAltura. If a start value changes, its text has to change as well.
    // The box ends at 350, where the vertical slider begins.
    lblDensidade = rotulo(f, "lblDensidade", QStringLiteral("Valor = 0"), 270, 0, 80, 16);
    chkAjusteFino = criarEm<QCheckBox>(f, "chkAjusteFino", 5, 38, 160, 20);
    chkAjusteFino->setText(QStringLiteral("Ajuste fino||Fine tuning"));
    lblTransparencia = rotulo(f, "lblTransparencia", QStringLiteral("Valor = 100"), 270, 40, 80, 16);
    // This row and the next share their columns: a right-aligned caption up to 122, the number
    // from 126 to 148, and the slider from 150.
    label_12 = rotulo(f, "label_12", QString::fromUtf8(u8"Redução de ruído:"), 0, 62, 122, 18, true);
    lblRuido = rotulo(f, "lblRuido", QStringLiteral("0"), 126, 62, 22, 18);
    // Tracking is off, so a drag from 0 to 8 reports one change at its end and not one for each
    // value passed. setupUi connects the slider to lblRuido.
    sldReducaoRuido = slider(f, "sldReducaoRuido", 150, 60, 160, 22, 0, 8, 0, false);
    label_11 = rotulo(f, "label_11", QString::fromUtf8(u8"Suavização:"), 0, 84, 122, 18, true);
    lblSuavizacao = rotulo(f, "lblSuavizacao", QStringLiteral("0"), 126, 84, 22, 18);
    // Nine steps are enough for the slider above, while this one runs from 0 to 40; it also
    // reports only at the release and feeds lblSuavizacao.
    sldGaussian = slider(f, "sldGaussian", 150, 82, 160, 22, 0, 40, 0, false);
    chkPosicaoCirculo = criarEm<QCheckBox>(f, "chkPosicaoCirculo", 5, 107, 140, 20);
    chkPosicaoCirculo->setText(QString::fromUtf8(u8"Posição MPR||MPR Position"));
    // Starts at 3 in a range from 1 to 100, so it cannot reach zero. It ends at 241, just before
    // chkPosicaoLinhas at 246.
    sldTamEsfera = slider(f, "sldTamEsfera", 150, 106, 91, 22, 1, 100, 3);
    chkPosicaoLinhas = criarEm<QCheckBox>(f, "chkPosicaoLinhas", 246, 107, 102, 20);
    chkPosicaoLinhas->setText(QStringLiteral("Com Linhas"));
    chkPosicaoLinhas->setChecked(true);
    btnCorFundo = botaoEm(f, "btnCorFundo", QStringLiteral("Cor"), 5, 131, 86, 25);
    btnShiftPadrao = botaoEm(f, "btnShiftPadrao", QStringLiteral("Definir Faixa do aparelho"), 110, 131, 236, 25);
    lblMsgShift_2 = rotulo(f, "lblMsgShift_2", QStringLiteral("Faixa do Paciente:||Patient range:"), 0, 163, 130, 18);
    sldShiftPaciente = slider(f, "sldShiftPaciente", 134, 162, 214, 22, -1500, 3000, 0);
    horizontalLayout_10->addWidget(frameFiltro);
    verticalLayout_11->addWidget(twFiltros);
    verticalLayout_11->addWidget(holdFltPrincipal);

    btnACCLuzes = botao(tabFiltros3d, "btnACCLuzes", QStringLiteral("Luzes"));
    wgACLuzes = criar<QWidget>(tabFiltros3d, "wgACLuzes");
    // A fixed height, since the controls inside have no layout. The lowest one, btnResetLuzes,
    // ends at 128.
    wgACLuzes->setFixedHeight(150);
    QWidget* l = wgACLuzes;
    label_14 = rotulo(l, "label_14", QStringLiteral("Luz"), 15, 5, 47, 13);
    // The page shows some 360 px of the panel's 400: the controls end before its edge.
    sldLuzX = slider(l, "sldLuzX", 15, 22, 266, 22, -2000, 2000, -500, false);
    // X starts at -500, Y and Z at 500. The three are created without tracking, so their spin
    // boxes change when the handle is released.
    sldLuzY = slider(l, "sldLuzY", 15, 49, 266, 22, -2000, 2000, 500, false);
    sldLuzZ = slider(l, "sldLuzZ", 15, 75, 266, 22, -2000, 2000, 500, false);
    // Parallel to the names below: position i of both belongs to the same axis, in the order X, Y,
    // Z.
    QSpinBox** luzes[] = {&txtLuzX, &txtLuzY, &txtLuzZ};
    const char* nomesLuz[] = {"txtLuzX", "txtLuzY", "txtLuzZ"};
    for (int i = 0; i < 3; ++i) {
        // The rows start at 25, 45 and 65, roughly level with the sliders. The boxes begin at 288,
        // to the right of the sliders, which end at 281.
        QSpinBox* s = criarEm<QSpinBox>(l, nomesLuz[i], 288, 25 + 20 * i, 66, 22);
        // Must equal the range of the sliders, because setupUi passes their values on. A spin box
        // starts with 0 to 99, so without this line -500 would arrive as 0 and 1500 as 99.
        s->setRange(-2000, 2000);
        s->setValue(0);
        *luzes[i] = s;
    }
    btnAplicarLuz = botaoEm(l, "btnAplicarLuz", QStringLiteral("Ok"), 288, 100, 66, 23);
    btnResetLuzes = botaoEm(l, "btnResetLuzes", QStringLiteral("Reset"), 135, 105, 75, 23);

    btnACCPontos = botao(tabFiltros3d, "btnACCPontos", QStringLiteral("Pontos"));
    fmACPontos = painel(tabFiltros3d, "fmACPontos");
    fmACPontos->setMinimumHeight(200);
    verticalLayout_15 = layout<QVBoxLayout>(fmACPontos, "verticalLayout_15");
    fmACCOcupa_2 = painel(fmACPontos, "fmACCOcupa_2");
    // The caption and the search field inside have fixed positions and are at most 20 high, which
    // this minimum covers.
    fmACCOcupa_2->setMinimumHeight(20);
    label_8 = rotulo(fmACCOcupa_2, "label_8", QStringLiteral("Pesquisar ponto :"), 10, 0, 108, 16);
    txtPesquisarPonto = criarEm<QLineEdit>(fmACCOcupa_2, "txtPesquisarPonto", 120, 0, 231, 20);
    grdPontos = criar<QTableView>(fmACPontos, "grdPontos");
    // The user cannot mark rows in this table, so code must not rely on its selection to learn
    // which point is meant.
    grdPontos->setSelectionMode(QAbstractItemView::NoSelection);
    lblPontos = criar<QLabel>(fmACPontos, "lblPontos");
    lblPontos->setFixedHeight(100);
    lblPontos->setStyleSheet(estiloBranco);
    lblPontos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Long text wraps instead of widening the panel. The height is fixed at 100, so lines beyond
    // that are cut off.
    lblPontos->setWordWrap(true);
    verticalLayout_15->addWidget(fmACCOcupa_2);
    verticalLayout_15->addWidget(grdPontos);
    verticalLayout_15->addWidget(lblPontos);
    // An empty frame that closes the page; it is added last, below the three sections.
    fmACCOcupa = painel(tabFiltros3d, "fmACCOcupa");
    fmACCOcupa->setMinimumHeight(20);

    // The casts are needed because a braced list must have a single element type, and these are
    // pointers to different classes. The order of the list is the order from top to bottom, so a
    // panel must stay right after its button.
    for (QWidget* w : {static_cast<QWidget*>(btnRealistic_2), static_cast<QWidget*>(btnACCFiltros),
                       static_cast<QWidget*>(fmACFiltros), static_cast<QWidget*>(btnACCLuzes),
                       static_cast<QWidget*>(wgACLuzes), static_cast<QWidget*>(btnACCPontos),
                       static_cast<QWidget*>(fmACPontos), static_cast<QWidget*>(fmACCOcupa)})
        verticalLayout->addWidget(w);
    // The first page added to tabWidget, which gives it index 0, the one setupUi selects.
    tabWidget->addTab(tabFiltros3d, QStringLiteral("3D"));
}

// Adds two tabs. The second holds a tab widget of its own, tabWidget2, with the pages "Lista" and
// "Vídeos".
void Ui_VUXQuilm::criarPaginasGaleriaAvaliacao()
{
    tab_2 = criar<QWidget>(tabWidget, "tab_2");
    verticalLayout_2 = layout<QVBoxLayout>(tab_2, "verticalLayout_2", 0, 0);
    lstGaleria = criar<QListWidget>(tab_2, "lstGaleria");
    // Shows the entries as large pictures that fill the rows from left to right and wrap at the
    // edge, instead of one entry per line. lstCarimbos below does the same with smaller pictures.
    lstGaleria->setViewMode(QListView::IconMode);
    lstGaleria->setFlow(QListView::LeftToRight);
    lstGaleria->setIconSize(QSize(175, 175));
    lstGaleria->setStyleSheet(estiloPreto);
    lstCarimbos = criar<QListWidget>(tab_2, "lstCarimbos");
    // The fixed height leaves the rest of the page to lstGaleria above, which grows with the
    // window.
    lstCarimbos->setFixedHeight(115);
    lstCarimbos->setViewMode(QListView::IconMode);
    lstCarimbos->setFlow(QListView::LeftToRight);
    lstCarimbos->setIconSize(QSize(50, 50));
    verticalLayout_2->addWidget(lstGaleria);
    verticalLayout_2->addWidget(lstCarimbos);
    tabWidget->addTab(tab_2, QStringLiteral("Galeria"));

    tabAvaliacao = criar<QWidget>(tabWidget, "tabAvaliacao");
    verticalLayout_3 = layout<QVBoxLayout>(tabAvaliacao, "verticalLayout_3");
    tabWidget2 = criar<QTabWidget>(tabAvaliacao, "tabWidget2");
    verticalLayout_3->addWidget(tabWidget2);

    tabRelatorio = criar<QWidget>(tabWidget2, "tabRelatorio");
    verticalLayout_8 = layout<QVBoxLayout>(tabRelatorio, "verticalLayout_8");
    grdAvaliacao = criar<QTableView>(tabRelatorio, "grdAvaliacao");
    frame_4 = painel(tabRelatorio, "frame_4");
    // The lowest control in this frame, btnRemoverAvaliacao, starts at 32 and is 27 high, so it
    // ends at 59, just inside this minimum.
    frame_4->setMinimumHeight(60);
    label_7 = rotulo(frame_4, "label_7", QStringLiteral("Pesquisar : "), 0, 10, 57, 13);
    txtPesquisaAvaliacao = criarEm<QLineEdit>(frame_4, "txtPesquisaAvaliacao", 60, 10, 261, 20);
    btnRemoverAvaliacao = botaoEm(frame_4, "btnRemoverAvaliacao", QString::fromUtf8(u8"Sem avaliação"), 0, 32, 111, 27);
    txtLog = criar<QTextEdit>(tabRelatorio, "txtLog");
    txtLog->setFixedHeight(100);
    verticalLayout_8->addWidget(grdAvaliacao);
    verticalLayout_8->addWidget(frame_4);
    verticalLayout_8->addWidget(txtLog);
    tabWidget2->addTab(tabRelatorio, QStringLiteral("Lista"));

    tabVideo = criar<QWidget>(tabWidget2, "tabVideo");
    verticalLayout_32 = layout<QVBoxLayout>(tabVideo, "verticalLayout_32");
    grdVideos = criar<QTableView>(tabVideo, "grdVideos");
    frame_41 = painel(tabVideo, "frame_41");
    // Covers the three buttons at the bottom of the form, which start at 200 and end at 231. A
    // further row would need a larger minimum.
    frame_41->setMinimumHeight(240);
    QWidget* v = frame_41;
    label_28 = rotulo(v, "label_28", QStringLiteral("ID :"), 43, 5, 25, 16);
    txtVideoId = criarEm<QLineEdit>(v, "txtVideoId", 75, 5, 56, 20);
    // Disabled, so the user can read the number but not type one; code can still set the text.
    txtVideoId->setEnabled(false);
    btnVideoGerar = botaoEm(v, "btnVideoGerar", QString::fromUtf8(u8"Gerar Vídeos"), 245, 5, 96, 21);
    label_24 = rotulo(v, "label_24", QString::fromUtf8(u8"Avaliação :"), 5, 35, 66, 16);
    // Created without entries, unlike the two other combos of this form, which get fixed lists
    // here.
    cmbVideoAvaliacao = criarEm<QComboBox>(v, "cmbVideoAvaliacao", 75, 35, 266, 21);
    label_20 = rotulo(v, "label_20", QStringLiteral("Nome :"), 26, 65, 45, 16);
    txtVideoNome = criarEm<QLineEdit>(v, "txtVideoNome", 75, 65, 266, 20);
    label_21 = rotulo(v, "label_21", QStringLiteral("Inicio :"), 26, 95, 45, 16);
    txtVideoIni = criarEm<QLineEdit>(v, "txtVideoIni", 75, 95, 86, 20);
    label_22 = rotulo(v, "label_22", QStringLiteral("Fim :"), 220, 95, 34, 16);
    txtVideoFim = criarEm<QLineEdit>(v, "txtVideoFim", 257, 95, 86, 20);
    label_23 = rotulo(v, "label_23", QStringLiteral("Eixo :"), 30, 125, 41, 16);
    cmbVideoEixo = criarEm<QComboBox>(v, "cmbVideoEixo", 75, 125, 86, 22);
    // The position is 0 for X and 1 for Y.
    cmbVideoEixo->addItems({QStringLiteral("X"), QStringLiteral("Y")});
    label_25 = rotulo(v, "label_25", QStringLiteral("Tempo (s) :"), 180, 125, 76, 16);
    txtVideoTempo = criarEm<QLineEdit>(v, "txtVideoTempo", 260, 125, 81, 20);
    label_26 = rotulo(v, "label_26", QStringLiteral("Janela :"), 20, 160, 51, 16);
    cmbVideoJanela = criarEm<QComboBox>(v, "cmbVideoJanela", 75, 160, 86, 22);
    // Two of the five captions depend on the language at the time the window is built, but the
    // positions do not: 0 is 3D, 1 axial, 2 sagittal, 3 coronal and 4 lower axial. Code that reads
    // the choice should therefore go by position. retranslateUi does not refresh this list.
    cmbVideoJanela->addItems({QStringLiteral("3D"), QStringLiteral("Axial"),
                              textoIdioma(QStringLiteral("Sagital"), QStringLiteral("Sagittal")), QStringLiteral("Coronal"),
                              textoIdioma(QStringLiteral("Axial Inferior"), QStringLiteral("Lower Axial"))});
    label_27 = rotulo(v, "label_27", QStringLiteral("Comp. :"), 200, 160, 56, 16);
    txtVideoComp = criarEm<QLineEdit>(v, "txtVideoComp", 260, 160, 81, 20);
    btnVideoExcluir = botaoEm(v, "btnVideoExcluir", QStringLiteral("Excluir"), 5, 200, 111, 31);
    btnVideoSalvar = botaoEm(v, "btnVideoSalvar", QStringLiteral("Salvar"), 125, 200, 111, 31);
    btnVideoNovo = botaoEm(v, "btnVideoNovo", QStringLiteral("Novo"), 245, 200, 111, 31);
    verticalLayout_32->addWidget(grdVideos);
    verticalLayout_32->addWidget(frame_41);
    tabWidget2->addTab(tabVideo, QString::fromUtf8(u8"Vídeos"));
    // Added after its inner pages are complete; the tab is the fourth of the panel, index 3.
    tabWidget->addTab(tabAvaliacao, QStringLiteral("Aval."));
}

// One page with three sections below each other: elements, mandibular canal and implants. As on
// the 3D page, each is a header button followed by its panel. All of them are children of
// widElementos, which fills the page without a margin.
void Ui_VUXQuilm::criarPaginaElementos()
{
    tabAtores = criar<QWidget>(tabWidget, "tabAtores");
    verticalLayout_6 = layout<QVBoxLayout>(tabAtores, "verticalLayout_6", 0, 0);
    widElementos = criar<QWidget>(tabAtores, "widElementos");
    verticalLayout_9 = layout<QVBoxLayout>(widElementos, "verticalLayout_9", 0, 0);
    verticalLayout_6->addWidget(widElementos);
    QWidget* e = widElementos;

    btnACCElementos = botao(e, "btnACCElementos", QStringLiteral("Elementos"));
    fmeElementos = painel(e, "fmeElementos");
    fmeElementos->setMinimumHeight(333);
    verticalLayout_16 = layout<QVBoxLayout>(fmeElementos, "verticalLayout_16", 0, 0);
    lstAtores = criar<QListWidget>(fmeElementos, "lstAtores");
    // Several entries can be marked at once with Ctrl or Shift, so a command on the selection has
    // to expect none, one or many.
    lstAtores->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstAtores->setIconSize(QSize(50, 50));
    frame_3 = painel(fmeElementos, "frame_3");
    // The row with the turn controls starts at 50 and its buttons are 23 high, so they end at 73,
    // inside the fixed 80.
    frame_3->setFixedHeight(80);
    label_3 = rotulo(frame_3, "label_3", QString::fromUtf8(u8"Transparência :"), 10, 0, 101, 16, true);
    label_4 = rotulo(frame_3, "label_4", QString::fromUtf8(u8"Ampliação :"), 10, 22, 101, 16, true);
    sldTransparencia = slider(frame_3, "sldTransparencia", 120, 0, 160, 22, 0, 100, 100);
    // Runs from 2 to 300 and starts at 100. The lower end of 2 means that the value can never
    // become 0.
    sldAmpliacao = slider(frame_3, "sldAmpliacao", 120, 22, 160, 22, 2, 300, 100);
    label_5 = rotulo(frame_3, "label_5", QStringLiteral("Giro :"), 10, 50, 68, 16);
    btnGiroA = botaoEm(frame_3, "btnGiroA", QStringLiteral("<-"), 78, 50, 31, 23);
    btnGiroH = botaoEm(frame_3, "btnGiroH", QStringLiteral("->"), 110, 50, 31, 23);
    updGiro = criarEm<QDoubleSpinBox>(frame_3, "updGiro", 146, 50, 62, 22);
    // The box keeps the default range of a double spin box, 0 to 99.99, so no negative amount can
    // be entered.
    updGiro->setValue(1.0);
    cmbDirecaoGiro = criarEm<QComboBox>(frame_3, "cmbDirecaoGiro", 215, 50, 89, 22);
    // Again the position is the stable key: 0 coronal, 1 sagittal, 2 axial. Only the caption of
    // the second entry depends on the language.
    cmbDirecaoGiro->addItems({QStringLiteral("Coronal"), textoIdioma(QStringLiteral("Sagital"), QStringLiteral("Sagittal")),
                              QStringLiteral("Axial")});
    lstRotinas = criar<QListWidget>(fmeElementos, "lstRotinas");
    // The list is created empty. Its height is fixed, so further entries are reached by scrolling
    // and lstAtores keeps the remaining space.
    lstRotinas->setFixedHeight(88);
    verticalLayout_16->addWidget(lstAtores);
    verticalLayout_16->addWidget(frame_3);
    verticalLayout_16->addWidget(lstRotinas);

    btnACCCanal = botao(e, "btnACCCanal", QStringLiteral("Canal Mandibular"));
    fmeCanalMand = painel(e, "fmeCanalMand");
    fmeCanalMand->setMinimumHeight(333);
    verticalLayout_19 = layout<QVBoxLayout>(fmeCanalMand, "verticalLayout_19");
    widSubCanal = criar<QWidget>(fmeCanalMand, "widSubCanal");
    // The parts below have fixed places: the last one, `widget`, starts at 175 and is 120 high. It
    // ends at 295, so 300 covers it.
    widSubCanal->setMinimumHeight(300);
    label_29 = rotulo(widSubCanal, "label_29", QStringLiteral("1."), 20, 10, 20, 20);
    cmbCanais = criarEm<QComboBox>(widSubCanal, "cmbCanais", 45, 10, 246, 22);
    // The page shows some 355 px of the panel's 400: every control ends before its edge.
    btnRemoverPresetCanal = botaoEm(widSubCanal, "btnRemoverPresetCanal", QStringLiteral("-"), 298, 9, 23, 23);
    frame = painel(widSubCanal, "frame");
    // The frame itself is wider than the visible page, but its buttons are not: btnFinalizarCanal
    // ends at 334 inside the frame, which is 344 in the section. Anything placed further right
    // would be cut off.
    frame->setGeometry(10, 40, 380, 30);
    frame->setMinimumHeight(30);
    lstCanal = criarEm<QListWidget>(widSubCanal, "lstCanal", 20, 75, 330, 100);
    lstCanal->setMaximumHeight(100);
    // Allows several marked points of the canal at once, as in lstAtores.
    lstCanal->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCanal->setIconSize(QSize(50, 50));
    // Starts exactly where lstCanal ends: 75 and its height of 100 give 175. If the list grows,
    // this block has to move down by the same amount.
    widget = criarEm<QWidget>(widSubCanal, "widget", 20, 175, 380, 120);
    widget->setMinimumHeight(120);

    label_18 = rotulo(frame, "label_18",
                      QStringLiteral("2.                           3          4.        5.                   6."), 10, -10,
                      361, 35);
    label_18->hide();   // the step numbers stand in the tool tips; the label overlaps the buttons
    label_19 = rotulo(frame, "label_19", QStringLiteral("2. Posicionar"), 10, 5, 101, 20);
    // Creates the checkable buttons of the marking row as children of `frame`. Icon size, style
    // sheet and exclusivity differ and are set after the call. The lambda captures by reference
    // and is used only inside this method.
    auto canalBotao = [&](const char* nome, const QString& icone, const QString& texto, const QString& dica, int x,
                          int y, int l, int a) {
        auto* b = criarEm<QToolButton>(frame, nome, x, y, l, a);
        b->setIcon(iconeTavuko(icone));
        b->setText(texto);
        b->setToolTip(dica);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    // The row keeps gaps of 6 pixels: this button spans 115 to 146, the next starts at 152,
    // btnCanal at 189 and btnFinalizarCanal at 264. Widening one means moving those after it.
    btnAngular_Canal = canalBotao("btnAngular_Canal", QStringLiteral(":/img/img/Angular.png"), QStringLiteral("..."),
                                  QStringLiteral("MPR"), 115, 0, 31, 28);
    btnAngular_Canal->setIconSize(QSize(24, 24));
    btnAngular_Canal->setStyleSheet(estiloPreto);
    btnEspelharCanal = canalBotao("btnEspelharCanal", QStringLiteral(":/img/img/espelhar.png"), QStringLiteral("..."),
                                  QStringLiteral("Espelhar"), 152, 0, 31, 28);
    btnEspelharCanal->setIconSize(QSize(24, 24));
    btnEspelharCanal->setStyleSheet(estiloPreto);
    btnCanal = canalBotao("btnCanal", QStringLiteral(":/img/img/Nao.png"), QStringLiteral("Marcar"),
                          QStringLiteral("Canal"), 189, 2, 69, 25);
    btnCanal->setIconSize(QSize(16, 16));
    // By default a tool button with an icon hides its text; this setting shows "Marcar" beside the
    // icon. The smaller 16 x 16 icon leaves room for the word.
    btnCanal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Acts only among siblings in `frame`, so it has no effect on the tools of the left strip,
    // although both use the same setting.
    btnCanal->setAutoExclusive(true);
    btnCanal->setStyleSheet(estiloBranco);
    btnFinalizarCanal = botaoEm(frame, "btnFinalizarCanal", QStringLiteral("Finalizar"), 264, 2, 70, 25);

    QWidget* w = widget;
    chkMarcarSemAjustar = criarEm<QCheckBox>(w, "chkMarcarSemAjustar", 0, 5, 192, 17);
    chkMarcarSemAjustar->setText(QStringLiteral("Marcar sem ajustar||Mark without adjusting"));
    chkCanalMPR = criarEm<QCheckBox>(w, "chkCanalMPR", 196, 5, 138, 17);
    chkCanalMPR->setText(QStringLiteral("Mostrar na MPR||Show in MPR"));
    label_9 = rotulo(w, "label_9", QStringLiteral("Espessura:"), 0, 35, 75, 16, true);
    spbCanalEsp = criarEm<QDoubleSpinBox>(w, "spbCanalEsp", 85, 31, 62, 22);
    spbCanalEsp->setValue(1.0);
    ckbContorno = criarEm<QCheckBox>(w, "ckbContorno", 157, 34, 85, 17);
    ckbContorno->setText(QStringLiteral("Contorno:"));
    // Turning the direction round puts the box to the right of its text, next to the controls that
    // follow.
    ckbContorno->setLayoutDirection(Qt::RightToLeft);
    label_13 = rotulo(w, "label_13", QStringLiteral("Cor :"), 248, 34, 40, 16);
    btnCanalCor = botaoEm(w, "btnCanalCor", QString(), 292, 30, 42, 23);
    label_10 = rotulo(w, "label_10", QString::fromUtf8(u8"Transparência :"), 3, 60, 97, 16, true);
    // Uses the same scale as sldTransparencia: 0 to 100, starting at 100.
    sldCanalTrans = slider(w, "sldCanalTrans", 106, 59, 228, 22, 0, 100, 100);
    btnSalvarCanalComo = botaoEm(w, "btnSalvarCanalComo", QStringLiteral("Salvar Como...||Save as..."), 195, 85, 121, 23);
    lblInstrucaoCanal = criar<QLabel>(fmeCanalMand, "lblInstrucaoCanal");
    lblInstrucaoCanal->setMinimumSize(300, 33);
    // With wrapping on, the height of the label depends on its width, so the long text flows down
    // the page instead of widening the panel.
    lblInstrucaoCanal->setWordWrap(true);
    // Fixes the format, so the tags are read as markup without Qt having to guess it from the
    // text.
    lblInstrucaoCanal->setTextFormat(Qt::RichText);
    lblInstrucaoCanal->setText(QString::fromUtf8(
        u8"<p><b>Como marcar o Canal Mandibular:</b></p>"
        u8"<p>1 Escolha o tipo de canal/vetor</p>"
        u8"<p>2 Posicione a cruz da MPR sobre o canal na vista sagital ou coronal</p>"
        u8"<p>3 Utilize o botão de angular acima, está indicado como passo 3 gire as linhas na vista axial até ver "
        u8"o canal plano na vista sagital</p>"
        u8"<p>4 Clique no botão marcar</p>"
        u8"<p>5 Na vista sagital, Clique no canal da esquerda para a direita usando o botao esquerdo do mouse, caso "
        u8"tenha que marcar pontos muito proximos, aperte a tecla ALT e clique normalmente, para marcar mais, utilize "
        u8"o scroll do mouse quando não conseguir mais ver canal naquela fatia.</p>"
        u8"<p>6 - Finalizar, clique somente quando tudo estiver pronto, leia o texto sobre ajustar abaixo antes de "
        u8"finalizar.</p>"
        u8"<p>7 Repita o processo para o lado direito da tela/ esquerdo do paciente.</p><p></p>"
        u8"<p><b>Ajustando:</b></p>"
        u8"<p>Os pontos verdes são os pontos marcados, clique sobre ele para posicionar exatamente onde foi clicado, "
        u8"assim o canal pode ser visto nas 3 vistas e também alterados.</p>"
        u8"<p>Por exemplo, você utilizou a sagital para marcar todos os pontos, mas a qualquer momento, pode clicar "
        u8"em outra vista, assim que os pontos verdes aparecerem, ajuste na vista atual. Isso é útil para fazer a "
        u8"saída do canal, marque o canal na sagital até aparecer o canal de saída na coronal,</p>"
        u8"<p>assim que aparecer, clique na coronal uma vez para mudar a janela e em seguida clique na saída do "
        u8"canal.</p>"));
    verticalLayout_19->addWidget(widSubCanal);
    verticalLayout_19->addWidget(lblInstrucaoCanal);

    btnACCPino = botao(e, "btnACCPino", QStringLiteral("Implante||Implant"));
    fmePinos = painel(e, "fmePinos");
    // The lowest control here, btnAddImplante, ends at 70, so the minimum leaves some room below
    // it.
    fmePinos->setMinimumHeight(111);
    lblTextoImplante = rotulo(fmePinos, "lblTextoImplante", QStringLiteral("Adicionar um novo implante :"), 5, 0, 171,
                              16);
    label_16 = rotulo(fmePinos, "label_16", QStringLiteral("Espessura:"), 0, 20, 67, 16, true);
    sldEspesImpl = criarEm<QDoubleSpinBox>(fmePinos, "sldEspesImpl", 72, 16, 62, 22);
    sldEspesImpl->setValue(2.0);
    lblComprimento = rotulo(fmePinos, "lblComprimento", QStringLiteral("Comprimento:"), 140, 19, 104, 16, true);
    spnComprimento = criarEm<QDoubleSpinBox>(fmePinos, "spnComprimento", 250, 15, 62, 22);
    // The start length of 8.0 and the thickness of 2.0 above both lie inside the default range of
    // a double spin box, 0 to 99.99, so no range has to be set first.
    spnComprimento->setValue(8.0);
    btnAddImplante = criarEm<QToolButton>(fmePinos, "btnAddImplante", 215, 45, 101, 25);
    btnAddImplante->setIcon(iconeTavuko(QStringLiteral(":/img/img/Nao.png")));
    btnAddImplante->setIconSize(QSize(16, 16));
    btnAddImplante->setText(QStringLiteral("Adicionar"));
    btnAddImplante->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAddImplante->setToolTip(QStringLiteral("Canal"));
    btnAddImplante->setCheckable(true);
    // This button has another parent than btnCanal and the tools of the left strip. Checking it
    // therefore does not release them by itself, although all of them are exclusive buttons.
    btnAddImplante->setAutoExclusive(true);
    btnAddImplante->setCursor(Qt::PointingHandCursor);
    btnAddImplante->setStyleSheet(estiloBranco);
    // An empty frame at the end of the column, the counterpart of fmACCOcupa on the 3D page.
    fmeOcupaElementos = painel(e, "fmeOcupaElementos");

    // The order of the list is the order on the page, each header button directly above its panel.
    // The casts give the braced list one common element type.
    for (QWidget* x : {static_cast<QWidget*>(btnACCElementos), static_cast<QWidget*>(fmeElementos),
                       static_cast<QWidget*>(btnACCCanal), static_cast<QWidget*>(fmeCanalMand),
                       static_cast<QWidget*>(btnACCPino), static_cast<QWidget*>(fmePinos),
                       static_cast<QWidget*>(fmeOcupaElementos)})
        verticalLayout_9->addWidget(x);
    tabWidget->addTab(tabAtores, QStringLiteral("Elem."));
}

// Creates the last three tabs: planning, oblique view and Endo. Two of them hold a widget class of
// this program, CObliquoWidget and CVectorWidget, which is created directly and not through criar.
void Ui_VUXQuilm::criarPaginasPlanejamentoObliquo()
{
    tabPlanejamento = criar<QWidget>(tabWidget, "tabPlanejamento");
    verticalLayout_17 = layout<QVBoxLayout>(tabPlanejamento, "verticalLayout_17");
    btnACCPlanejamento = botao(tabPlanejamento, "btnACCPlanejamento", QStringLiteral("Planejamento||Planning"));
    fmeHoldPlanejamento = criar<QFrame>(tabPlanejamento, "fmeHoldPlanejamento");
    verticalLayout_7 = layout<QVBoxLayout>(fmeHoldPlanejamento, "verticalLayout_7", 0, 0);
    tvwFases = criar<QTreeWidget>(fmeHoldPlanejamento, "tvwFases");
    tvwFases->setHeaderLabels({textoIdioma(QStringLiteral("Fases"), QStringLiteral("Phases")), QStringLiteral("X")});
    lblAjuda = criar<QTextEdit>(fmeHoldPlanejamento, "lblAjuda");
    // Despite its prefix this is a text editor made read-only, so a long help text can be scrolled
    // and copied but not changed.
    lblAjuda->setReadOnly(true);
    lblAjuda->setFixedHeight(100);
    lblAjuda->setHtml(QStringLiteral(
        "<html><body style=\"font-family:'MS Shell Dlg 2'; font-size:8.25pt;\"><p><br></p><p><br></p>"
        "<p><b>Ajuda</b></p><p><br></p><p>Confira aqui o que dever\u00e1 ser feito</p><p>para executar esta fase.</p>"
        "</body></html>"));
    txtComentarios = criar<QTextEdit>(fmeHoldPlanejamento, "txtComentarios");
    txtComentarios->setFixedHeight(100);
    // The hint is real content of the editor, not a placeholder. It does not vanish when the user
    // starts typing, and reading the editor returns it until it is replaced or cleared.
    txtComentarios->setHtml(QStringLiteral(
        "<html><body style=\"font-family:'MS Shell Dlg 2'; font-size:8.25pt;\"><p><br></p><p><br></p>"
        "<p><b>Coment\u00e1rios</b></p><p><br></p><p>Digite seus coment\u00e1rios aqui.</p></body></html>"));
    btnConfirmar = botao(fmeHoldPlanejamento, "btnConfirmar", QStringLiteral("Confirmar||Confirm"));
    verticalLayout_7->addWidget(tvwFases);
    verticalLayout_7->addWidget(lblAjuda);
    verticalLayout_7->addWidget(txtComentarios);
    verticalLayout_7->addWidget(btnConfirmar);
    btnACCVorlen = botao(tabPlanejamento, "btnACCVorlen", QStringLiteral("Vorlen"));
    fmeHoldVorlen = criar<QFrame>(tabPlanejamento, "fmeHoldVorlen");
    // This frame and fmeHoldLaudo below are created without controls and only reserve a height of
    // 100. fmeHoldLaudo already has a layout, verticalLayout_18, while this one has none.
    fmeHoldVorlen->setMinimumHeight(100);
    btnACCLaudo = botao(tabPlanejamento, "btnACCLaudo", QStringLiteral("Laudo||Report"));
    fmeHoldLaudo = criar<QFrame>(tabPlanejamento, "fmeHoldLaudo");
    fmeHoldLaudo->setMinimumHeight(100);
    verticalLayout_18 = layout<QVBoxLayout>(fmeHoldLaudo, "verticalLayout_18", 0, 0);
    frame_5 = painel(tabPlanejamento, "frame_5");
    // From top to bottom: each button above its frame, then the plain frame_5 as the end of the
    // column.
    for (QWidget* x : {static_cast<QWidget*>(btnACCPlanejamento), static_cast<QWidget*>(fmeHoldPlanejamento),
                       static_cast<QWidget*>(btnACCVorlen), static_cast<QWidget*>(fmeHoldVorlen),
                       static_cast<QWidget*>(btnACCLaudo), static_cast<QWidget*>(fmeHoldLaudo),
                       static_cast<QWidget*>(frame_5)})
        verticalLayout_17->addWidget(x);
    tabWidget->addTab(tabPlanejamento, QStringLiteral("Planejamento"));

    tabPan = criar<QWidget>(tabWidget, "tabPan");
    verticalLayout_12 = layout<QVBoxLayout>(tabPan, "verticalLayout_12", 0, 0);
    fmePan_2 = painel(tabPan, "fmePan_2");
    fmePan_2->setMinimumHeight(370);
    horizontalLayout_7 = layout<QHBoxLayout>(fmePan_2, "horizontalLayout_7");
    widObliquo = new CObliquoWidget(fmePan_2);
    // Makes fmePan_2 the parent whatever the constructor did with its argument, so the widget is
    // deleted together with the page. widVector below is treated the same way.
    widObliquo->setParent(fmePan_2);
    widObliquo->setObjectName(QStringLiteral("widObliquo"));
    horizontalLayout_7->addWidget(widObliquo);
    frame_2 = painel(tabPan, "frame_2");
    // The buttons inside are 38 high, so they fit into this fixed strip between the view and the
    // list of templates.
    frame_2->setFixedHeight(40);
    horizontalLayout_8 = layout<QHBoxLayout>(frame_2, "horizontalLayout_8", 0, 0);
    swFerramentasFases = criar<QStackedWidget>(frame_2, "swFerramentasFases");
    swFerramentasFases->setFixedHeight(42);
    swFerramentasFases->setLineWidth(0);
    page_3 = criar<QWidget>(swFerramentasFases, "page_3");
    horizontalLayout_9 = layout<QHBoxLayout>(page_3, "horizontalLayout_9", 0, 0);
    // The same pattern as the tables of the tool strips, reduced to member, name, icon and tip
    // because these buttons have no special states.
    struct Fase
    {
        QToolButton** membro;
        const char* nome;
        const char* icone;
        const char* dica;
    };
    // Nine buttons from left to right. A new one needs a row here and a member in the class; the
    // loop does the rest.
    const Fase fases[] = {
        {&btnGerar, "btnGerar", "gerarImagens.png", "Gerar"},
        {&btnGerarPasso, "btnGerarPasso", "gerarImagensPassoPasso.png", "Passo a Passo"},
        {&btnEditar, "btnEditar", "editarRelatorio.png", "Editar"},
        {&btnRelImprimir, "btnRelImprimir", "printer32.png", "Imprimir"},
        {&btnVisualizar, "btnVisualizar", "visualizaImpressao.png", "Visualizar"},
        {&btnJPG, "btnJPG", "jpeg.png", "JPG"},
        {&btnBMP, "btnBMP", "bmp.png", "BMP"},
        {&btnPDF, "btnPDF", "pdf.png", "PDF"},
        {&btnVorlen, "btnVorlen", "vorlen.png", "Vorlen"},
    };
    for (const Fase& x : fases) {
        // Does not use botaoFerramenta: these buttons have a fixed size of 42 x 38, icons of 32 x
        // 32 and no style sheet of their own.
        auto* b = criar<QToolButton>(page_3, x.nome);
        b->setFixedSize(42, 38);
        b->setIcon(iconeTavuko(QStringLiteral(":/img/img/") + x.icone));
        b->setIconSize(QSize(32, 32));
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(QString::fromUtf8(x.dica));
        horizontalLayout_9->addWidget(b);
        *x.membro = b;
    }
    // Takes up whatever width is left, so the buttons gather at the left.
    horizontalLayout_9->addItem(new QSpacerItem(105, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    swFerramentasFases->addWidget(page_3);
    // An empty second page, hidden at first because the stack shows page_3, which was added before
    // it.
    page_4 = criar<QWidget>(swFerramentasFases, "page_4");
    swFerramentasFases->addWidget(page_4);
    horizontalLayout_8->addWidget(swFerramentasFases);
    tvwTemplates = criar<QTreeWidget>(tabPan, "tvwTemplates");
    tvwTemplates->setHeaderLabels({QStringLiteral("Template"), QStringLiteral("X")});
    // The view is on top, the button strip in the middle and the templates at the bottom.
    verticalLayout_12->addWidget(fmePan_2);
    verticalLayout_12->addWidget(frame_2);
    verticalLayout_12->addWidget(tvwTemplates);
    tabWidget->addTab(tabPan, QString::fromUtf8(u8"Oblíquo"));

    tabEndo = criar<QWidget>(tabWidget, "tabEndo");
    verticalLayout_20 = layout<QVBoxLayout>(tabEndo, "verticalLayout_20", 0, 0);
    widVector = new CVectorWidget(tabEndo);
    widVector->setParent(tabEndo);
    widVector->setObjectName(QStringLiteral("widVector"));
    verticalLayout_20->addWidget(widVector);
    // The last tab, index 7.
    tabWidget->addTab(tabEndo, QStringLiteral("Endo"));
}

// First creates every menu, then fills them from the table of definicoesMenus, and last puts the
// top ones on the bar. Because all menus exist before the first is filled, an entry may name a
// submenu wherever it stands in the list.
void Ui_VUXQuilm::criarMenus(QMainWindow* janela)
{
    menuBar = new QMenuBar(janela);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setGeometry(0, 0, 1501, 21);
    janela->setMenuBar(menuBar);
    // The parent given here settles ownership and makes the menu findable below the window. It
    // does not nest the menus on screen: a submenu appears only where the table lists it, even
    // though the parents follow the same structure.
    menuArquivo = criarObjeto<QMenu>(menuBar, QStringLiteral("menuArquivo"));
    menuCadastros = criarObjeto<QMenu>(menuArquivo, QStringLiteral("menuCadastros"));
    menuRecentes = criarObjeto<QMenu>(menuArquivo, QStringLiteral("menuRecentes"));
    menuAdicionar = criarObjeto<QMenu>(menuArquivo, QStringLiteral("menuAdicionar"));
    menuGerar_Video = criarObjeto<QMenu>(menuArquivo, QStringLiteral("menuGerar_Video"));
    menuSalvar_Como = criarObjeto<QMenu>(menuArquivo, QStringLiteral("menuSalvar_Como"));
    menuEditar = criarObjeto<QMenu>(menuBar, QStringLiteral("menuEditar"));
    menuDesfazer_recorte_3d_2 = criarObjeto<QMenu>(menuEditar, QStringLiteral("menuDesfazer_recorte_3d_2"));
    menuExibir = criarObjeto<QMenu>(menuBar, QStringLiteral("menuExibir"));
    menuJanela_2 = criarObjeto<QMenu>(menuExibir, QStringLiteral("menuJanela_2"));
    menuDisposi_o = criarObjeto<QMenu>(menuJanela_2, QStringLiteral("menuDisposi_o"));
    menuPosi_o = criarObjeto<QMenu>(menuExibir, QStringLiteral("menuPosi_o"));
    menuQualidade = criarObjeto<QMenu>(menuExibir, QStringLiteral("menuQualidade"));
    menuFatiar_3d = criarObjeto<QMenu>(menuExibir, QStringLiteral("menuFatiar_3d"));
    menuVideo_Board = criarObjeto<QMenu>(menuExibir, QStringLiteral("menuVideo_Board"));
    menuFerramentas = criarObjeto<QMenu>(menuBar, QStringLiteral("menuFerramentas"));
    menuMovimentar = criarObjeto<QMenu>(menuFerramentas, QStringLiteral("menuMovimentar"));
    menuAngular_manualmente = criarObjeto<QMenu>(menuFerramentas, QStringLiteral("menuAngular_manualmente"));
    menuPinos = criarObjeto<QMenu>(menuFerramentas, QStringLiteral("menuPinos"));
    menuViewer = criarObjeto<QMenu>(menuFerramentas, QStringLiteral("menuViewer"));
    menuAjuda = criarObjeto<QMenu>(menuBar, QStringLiteral("menuAjuda"));
    menuVideos = criarObjeto<QMenu>(menuAjuda, QStringLiteral("menuVideos"));
    menuFiltro = criarObjeto<QMenu>(menuBar, QStringLiteral("menuFiltro"));
    menu3d = criarObjeto<QMenu>(menuFiltro, QStringLiteral("menu3d"));
    menu2d = criarObjeto<QMenu>(menuFiltro, QStringLiteral("menu2d"));
    menuPadroes = criarObjeto<QMenu>(menu2d, QStringLiteral("menuPadroes"));
    menuInterpolacao = criarObjeto<QMenu>(menuFiltro, QStringLiteral("menuInterpolacao"));
    menuKELVRA = criarObjeto<QMenu>(menuBar, QStringLiteral("menuKELVRA"));
    menuCapturar_Tela = criarObjeto<QMenu>(menuBar, QStringLiteral("menuCapturar_Tela"));
    menuScripts = criarObjeto<QMenu>(menuBar, QStringLiteral("menuScripts"));
    menuRotinas = criarObjeto<QMenu>(menuScripts, QStringLiteral("menuRotinas"));
    // A disabled menu keeps its entry in the parent menu, but greyed out, and cannot be opened.
    menuVideo_Board->setEnabled(false);

    // Contents, in order; the menu bar's own menus last, in the bar's order.
    for (const DefinicaoMenu& d : definicoesMenus()) {
        // Searched through all levels, because menus are children of the bar or of other menus.
        // Actions, in contrast, are direct children of the window and are searched only there.
        // Each menu name in the table must belong to a menu created above, as the result is used
        // directly.
        auto* menu = janela->findChild<QMenu*>(QString::fromLatin1(d.nome));
        // An entry takes one of three forms: "-" is a separator, a name starting with "menu" is a
        // submenu, and anything else is an action. The name of an action must therefore not begin
        // with "menu", and each name has to match an existing object.
        for (const QString& item : d.conteudo) {
            if (item == QLatin1String("-"))
                menu->addSeparator();
            else if (item.startsWith(QLatin1String("menu")))
                menu->addAction(janela->findChild<QMenu*>(item)->menuAction());
            else
                menu->addAction(janela->findChild<QAction*>(item, Qt::FindDirectChildrenOnly));
        }
    }
    // The order on the bar comes from menusDaBarra, not from the order of creation. A top-level
    // menu missing from that list exists but does not appear.
    for (const QString& nome : menusDaBarra())
        menuBar->addAction(janela->findChild<QMenu*>(nome)->menuAction());
}

// Sets the texts that come from the tables, the window title and the entries of cmbObliquos. It
// can be called again, since every step replaces what was there. Tab titles, labels and buttons
// get their texts in the methods that create them and are not touched here.
void Ui_VUXQuilm::retranslateUi(QMainWindow* janela)
{
    janela->setWindowTitle(QStringLiteral("VUXQuilm"));
    for (const DefinicaoAcao& d : definicoesAcoes()) {
        // The same search as in criarAcoes, so both passes reach the same actions and skip the
        // same unknown names.
        QAction* a = janela->findChild<QAction*>(QString::fromLatin1(d.nome), Qt::FindDirectChildrenOnly);
        if (!a)
            continue;
        a->setText(QString::fromUtf8(d.texto));
        // An entry with an empty shortcut leaves the action as it is and does not clear a shortcut
        // set before. PortableText reads key names such as "Ctrl" in their fixed English form,
        // whatever the language of the system.
        if (*d.atalho)
            a->setShortcut(QKeySequence::fromString(QString::fromLatin1(d.atalho), QKeySequence::PortableText));
    }
    // A menu that is not found is skipped here, while criarMenus relies on it being there.
    for (const DefinicaoMenu& d : definicoesMenus())
        if (QMenu* m = janela->findChild<QMenu*>(QString::fromLatin1(d.nome)))
            m->setTitle(QString::fromUtf8(d.titulo));
    // Emptied first, so that a second call does not double the four entries. The choice goes back
    // to the first entry, and the combo reports that change to whatever is connected to it by
    // then.
    cmbObliquos->clear();
    cmbObliquos->addItems({QStringLiteral("MPR - Cortes Ortogonais"), QStringLiteral("PAN Sup- Cortes em Curva"),
                           QStringLiteral("PAN Inf - C ortes em Curva"), QStringLiteral("ATM - Cortes personalizados")});
}
