// CFormBuilder: the builder of one view window of the main window.
//
// Every view of the main window (3-D, coronal, sagittal, axial, panoramic, cross-sections,
// second and third axial, smile) and the extra picture window is built by one builder
// into a container widget of the main window's form: a black bar of controls on top, the
// VTK render widget, a vertical slice scroll bar and a black column of tool buttons on the
// right. When a study is opened (conectarExame) the builder attaches its render window to
// the study's 3-D view controller or to a new slice view of the study's slice-view set, and
// from then on its controls drive that view.
//
// The builder is a plain QObject without parent: it owns no widget (every widget it makes
// belongs to its Qt parent or to the container's layout) and keeps only pointers to its
// controls and a few counters. Every slot acts on the open study (ExameAberto) and does
// nothing when there is none. GUI thread only.
#pragma once

#include "app/ExameAberto.h"
#include "persistence/TipoVista.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class CConjuntoJanelas;
class CControleExame;
class CCorte2d;
class IJanelasPanoramicas;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QEvent;
class QLabel;
class QScrollBar;
class QSpinBox;
class QToolButton;
class QVTKOpenGLNativeWidget;
class QWidget;
class vtkRenderWindow;

class CFormBuilder : public QObject
{
    Q_OBJECT

public:
    // No parent object. Pointers null, gerarCortes true, kind 0, empty name, icon size 24
    // and the two empty side panels.
    CFormBuilder();

    // Builds the window into `container`: top bar, render widget "janelaVTK_<kind>", scroll
    // bar "sb" and tool column. `lados` (3-D window only) adds the hidden side panels and the
    // 3-D position buttons. Runs once.
    void criarJanela(int tipo, const QString& nome, QWidget* container, bool lados);
    // Attaches the window to the current study: the 3-D view controller (kind 0) or a new
    // slice view of the slice-view set; builds the kind's study-time controls at the first
    // attach and sets the scroll bar up. Nothing without a controller or slice-view set.
    void conectarExame();
    // Turns the window into a picture window (kind 500, "Arquivo") showing `arquivo`.
    void abrirImagem(const char* arquivo);
    // Range and value of the slice scroll bar for the axis 'X', 'Y' or 'Z'.
    void configurarScroll(char eixo);
    // Puts the scroll bar on the slice view's position without emitting signals.
    void atualizarScroll();
    // Renders the window's render window (when the window has its render widget).
    void renderizar();
    // Selection type of the cross-section grid back to "all" (0), on the combo box and on the
    // study's panoramic views manager.
    void reiniciarTipoSelecao();
    // Puts the container into a new floating window "widOutras" near the main window.
    void criarJanelaFlutuante(QWidget* janelaPrincipal);
    // Shows the floating or pinned window again.
    void mostrarJanelaFlutuante();

    // The study's panoramic views manager as the view windows reach it; null while there is
    // none. The views manager installs the look-up (its class is built elsewhere); until then
    // the windows act as if no panoramic reconstruction existed.
    static IJanelasPanoramicas* (*buscarJanelasPanoramicas)(CControleExame* exame);

    // ---- members, in declaration order ----
    QVTKOpenGLNativeWidget* janelaVTK = nullptr;
    QWidget* wgToolBar = nullptr;
    QWidget* wgBarraTopo = nullptr;
    QScrollBar* sb = nullptr;
    QLabel* lblEspessuraCortes = nullptr;
    QDoubleSpinBox* cmbCortesEspessura = nullptr;
    QComboBox* cmbCortesRelacao = nullptr;
    QComboBox* cmbPan = nullptr;
    QComboBox* cmbAlturaPan = nullptr;
    QComboBox* cmbMapCor = nullptr;
    QLabel* lblProporcao = nullptr;
    QComboBox* cmbTamanhos = nullptr;
    QLabel* lblTipo = nullptr;
    QComboBox* cmbTipos = nullptr;
    QComboBox* cmbDirecao = nullptr;
    QDoubleSpinBox* cmbPasso = nullptr;
    QDoubleSpinBox* spnPaginas = nullptr;
    QSpinBox* spnQtdPularNaPrimeira = nullptr;
    QComboBox* cmbPrefixo = nullptr;
    QComboBox* cmbTravarPan = nullptr;
    QWidget* wEsquerda = nullptr;
    QWidget* wDireita = nullptr;
    bool gerarCortes = true;
    QString ultimaCaptura;
    QLabel* lblEspessura = nullptr;
    QDoubleSpinBox* spnThickness = nullptr;
    QCheckBox* chkThicknessTodos = nullptr;
    QToolButton* btnSalvar = nullptr;
    QToolButton* btnSalvarHD = nullptr;
    QToolButton* btnPrintScreen = nullptr;
    QToolButton* btnSalvaVideo = nullptr;
    QToolButton* btnExpandir = nullptr;
    QToolButton* btn3dFrente = nullptr;
    QToolButton* btn3dAtras = nullptr;
    QToolButton* btn3dCima = nullptr;
    QToolButton* btn3dAbaixo = nullptr;
    QToolButton* btn3dEsquerda = nullptr;
    QToolButton* btn3dDireita = nullptr;
    QToolButton* btn3dEsquerda45 = nullptr;
    QToolButton* btn3dDireita45 = nullptr;
    QToolButton* btnRecorte3d = nullptr;
    QToolButton* btnPan3d = nullptr;
    QToolButton* btnPin = nullptr;
    QToolButton* btnEspelhar = nullptr;
    QToolButton* btnFatiar3d = nullptr;
    QToolButton* btnContexto = nullptr;
    vtkRenderWindow* janelaRender = nullptr;
    CCorte2d* corte = nullptr;
    QWidget* container = nullptr;
    QWidget* janelaSolta = nullptr;
    bool fixado = false;
    QList<QWidget*> ocultas;
    int tipo = TipoVista::Vista3d;
    QString nome;
    int posYToolBar = 0;
    int posXTopo = 0;
    int tamIcone = 24;
    // The open study, read through its owner each time (the window outlives studies).
    ControleExameAtual exame;

    // Virtual operations in this order: the destructor and the event filter, then the slots.
    ~CFormBuilder() override;
    // Return, Enter and focus changes of the thickness, step and page spin boxes.
    bool eventFilter(QObject* obj, QEvent* ev) override;

public slots:
    virtual void salvar(bool forcarCaptura = false, bool semRecortar = false);
    virtual void printScreen(bool blnAddGaleria = true, bool semRecortar = false);
    virtual void expandir(QToolButton* btn);
    virtual void expandir();
    virtual void verificarExpandido();
    virtual void moverCorte(int valor);
    virtual void soltaScroll();
    virtual void posicionar();
    virtual void interacao();
    virtual void recorte3d();
    virtual void pan3d();
    virtual void cmbMapCorAlteraIndex(QString send);
    virtual void espelhar();
    virtual void fatiar3d();
    virtual void Contexto();
    virtual void modoPin();
    virtual void mudaFiltro();
    virtual void ligaCursor();
    virtual void alternarVolume();
    virtual void chkThicknessTodos_click();
    virtual void cmbPanAlteraIndex(QString send);
    virtual void cmbAlturaPanAlteraIndex(QString send);
    virtual void cmbEspessuraCortesChange(QString send);
    virtual void geraCortesPan(QString send);
    virtual void quadroCorte(QString send);
    virtual void tipoExibicao(QString send);
    virtual void proporcao3d(QString send);
    virtual void spinThickness(QString valor);
    virtual void toggleTravar(QString valor);

public:
    // The column and top bar with their fixed controls; adds the column to `hl3d` and the
    // bar to `hltopo`.
    void criarToolbar(QBoxLayout* hl3d, QBoxLayout* hltopo);
    // The ten 3-D position buttons, below the column's buttons.
    void criarToolbar3d(QWidget* coluna);
    // The panoramic controls (kind 4) and the cross-section controls (kind 8) of the top bar.
    void criarBarraPan(QWidget* barra);
    void criarBarraCortes(QWidget* barra);

    // Saves pictures (or, for the name "video", a video of the cross-section pane) of this
    // window through the exam controller; `modo` 2 normal, 4 high resolution.
    void gravarCaptura(const char* nome, int tipo, int modo);
    // The study's panoramic views manager, null while there is none.
    CConjuntoJanelas* janelasPanoramicas() const;
    // The spacing of the window's own slice axis (coronal x, sagittal y, axial z); 0 without
    // a volume.
    double passoEixo() const;
    // Every file name the captures of this window handed to the writers, in order.
    QStringList capturasGravadas;
    // How often the cross-section grid was set up by geraCortesPan.
    int reconstrucoesCortes = 0;

private:
    // Writes one picture of the window (the panes of kinds 4 and 8 through the views
    // manager, every other kind through the exam controller); false when nothing was written.
    bool gravarImagem(const QString& arquivo, int modo);
    // The apply-to-all thickness state and value shown on the coronal, sagittal and axial
    // windows of the study.
    void mostrarEspessuraNasFatias(bool marcado, double valor);
    // Records the cross-section pane moving along its path as a video.
    bool gravarVideoCortes(const QString& arquivo);
    // The study-time controls of the kind's top bar (thickness, size, kind extras, height).
    void criarControlesExame();
    // False when no study is open.
    bool atualizarExame();
    // A control of the top bar at the next free place, advancing the place by `avanco`.
    void colocarNoTopo(QWidget* controle, int largura, int avanco);
    QLabel* rotuloTopo(const QString& texto, int largura, int avanco);
    QComboBox* comboTopo(const QString& nomeObjeto, const QStringList& itens, int largura, int avanco);
    QToolButton* botaoColuna(QWidget* coluna, const QString& nomeObjeto, const QString& icone,
                             const QString& dica, const char* slot, int avanco);

    bool ladosNoLayout = false;      // the side panels belong to the container's layout
    bool controlesCriados = false;   // the study-time controls exist
    bool conexoesTamanho = false;    // cmbTamanhos (and cmbPan of the slices) are connected
};
