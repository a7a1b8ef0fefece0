/*
 * Runs the 2-D filter window, which adjusts window, level, sharpening, ambient, diffuse and
 * opacity of the slice views or of the panoramic and cross-section panes, and manages saved
 * presets. The current kind in janelaAtual selects the target: its values are loaded into the
 * sliders with signals blocked, and moving or applying the sliders writes them back. Presets come
 * from files under the filter folder; tree items hold an index into the loaded list, so the tree
 * must be rebuilt whenever that list is replaced. Saving gathers the values from the views, not
 * from the sliders, and adds the typed thicknesses.
 */
#include "CfrmFiltro2d.h"

#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CVolume3d.h"
#include "CParametros.h"
#include "IEventListener.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "exam/ArquivosVolume.h"
#include "exam/CControleExame.h"
#include "panes/CConjuntoJanelas.h"
#include "panes/CFatias.h"
#include "persistence/CBuildPST.h"
#include "persistence/CDicomInfoPST.h"
#include "persistence/CFiltro2d.h"
#include "persistence/CFiltro2dPST.h"
#include "persistence/ListarArquivos.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/TipoVista.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vtkImageProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

#include <cmath>
#include <memory>

namespace {

CControleExame* exame()
{
    return CControleExame::atual();
}

// The panoramic window is shown (the main window says so).
bool panVisivel(CControleExame* c)
{
    return c && c->ouvinte && c->ouvinte->isPanVisible();
}

// The pane of the views manager for kind 4 (panoramic) or 8 (cross-sections); null for
// other kinds or without a views manager.
CFatias* painelDoTipo(CControleExame* c, int tipo)
{
    if (!c || !CConjuntoJanelas::doExame(c))
        return nullptr;
    if (tipo == TipoVista::Panoramica)
        return CConjuntoJanelas::doExame(c)->getPainelPanoramico();
    if (tipo == TipoVista::Transversal)
        return CConjuntoJanelas::doExame(c)->getPainelCortes();
    return nullptr;
}

QString numeroCurto(double v)
{
    // Six significant digits without trailing zeros: 1.50 becomes 1.5 and 2.0 becomes 2.
    return QString::number(v, 'g', 6);
}

// A number typed with a decimal point or comma; 0 when it is none.
double lerNumero(const QString& texto)
{
    // The conversion accepts only a point as decimal mark, hence the replacement: 1,5 is read as
    // 1.5. A thousands mark makes the text invalid, so 1.234,5 gives 0.
    QString t = texto.trimmed();
    t.replace(',', '.');
    return t.toDouble();
}

QSlider* deslizador(QWidget* pai, const char* nome, int minimo, int maximo, int passo, const QRect& r)
{
    auto* s = new QSlider(Qt::Horizontal, pai);
    s->setObjectName(nome);
    s->setRange(minimo, maximo);
    // Sets the distance between tick marks only; the key and page steps keep Qt's defaults.
    s->setTickInterval(passo);
    s->setGeometry(r);
    return s;
}

QLineEdit* caixa(QWidget* pai, const char* nome, const QRect& r, const QString& texto = QString())
{
    auto* t = new QLineEdit(texto, pai);
    // The name is used by code: eventFilter finds the slider of a box by it, so a renamed box no
    // longer reacts to Enter.
    t->setObjectName(nome);
    t->setGeometry(r);
    return t;
}

void rotulo(QWidget* pai, const char* nome, const QString& texto, const QRect& r)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setGeometry(r);
}

QToolButton* botao(QWidget* pai, const char* nome, const QString& texto, const QRect& r)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setGeometry(r);
    return b;
}

QGroupBox* grupo(QWidget* pai, const char* nome, const QString& titulo, int minimo, int maximo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    g->setMinimumHeight(minimo);
    g->setMaximumHeight(maximo);
    return g;
}

// Blocks the signals of several widgets for one scope.
class Bloqueio
{
public:
    // The signals stay blocked until the object goes out of scope, so it has to be a named local;
    // a temporary would release them at once. The blockers sit behind pointers because
    // QSignalBlocker cannot be copied.
    Bloqueio(std::initializer_list<QObject*> objetos)
    {
        for (QObject* o : objetos)
            guardas.emplace_back(std::make_unique<QSignalBlocker>(o));
    }

private:
    std::vector<std::unique_ptr<QSignalBlocker>> guardas;
};

} // namespace

// Builds the form, loads the values and presets, and only then connects the signals, so that
// filling the controls does not write anything to the views.
CfrmFiltro2d::CfrmFiltro2d(QWidget* pai) : QMainWindow(pai)
{
    montarFormulario();
    setStyleSheet(QString());
    CParametros* p = CParametros::getInstancia();
    textoSemGrupo = traduzirChave(QStringLiteral("ltr.semGrupo"), QStringLiteral("Sem Grupo"), QStringLiteral("No groups"));
    textoGrupo = traduzirChave(QStringLiteral("ltr.Grupo"), QStringLiteral("Grupo:"), QStringLiteral("Group:"));
    janelaAtual = 0;
    // Without an open study the form is left built but unconnected, and its controls act on
    // nothing.
    if (!exame())
        return;
    escolherJanela();
    carregaProps();
    carregarFiltros(false);
    carregarPresets();
    // The form gives this slider a maximum of 100. From here on it reaches 300, which the text box
    // shows as 3.
    sldRadius->setMaximum(300);

    for (QWidget* w : {static_cast<QWidget*>(tvwFiltros), static_cast<QWidget*>(lstWindowLevel),
                       static_cast<QWidget*>(lstSharpen)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& pt) {
            // The menu handler gets only a position, so the widget that was clicked is noted here
            // first.
            listaDoMenu = w;
            contextMenuFiltros(pt);
        });
    }
    connect(btnAplicar, &QToolButton::clicked, this, &CfrmFiltro2d::aplicar);
    // The clicked signal comes from the user's click and not from setChecked, so code can set
    // these boxes without applying anything.
    connect(chkClamp, &QCheckBox::clicked, this, &CfrmFiltro2d::aplicar);
    connect(chkSharpenVolume, &QCheckBox::clicked, this, &CfrmFiltro2d::aplicar);
    // These run at each step of a drag, while the release handlers connected below do the heavier
    // work. For the multi-volume slider the level itself is applied on release.
    for (QSlider* s : {sldAmount, sldRadius, sldThreshold, sldAmbiente, sldOpacidade, sldDifuso, sldWindow, sldLevel,
                       sldMultiVUX})
        connect(s, &QSlider::valueChanged, this, &CfrmFiltro2d::sldParametros);
    connect(sldPercentagem, &QSlider::valueChanged, this, &CfrmFiltro2d::alteraPercentagem);
    connect(sldPercentagem, &QSlider::sliderReleased, this, &CfrmFiltro2d::soltaPercentagem);
    for (QSlider* s : {sldAmount, sldRadius, sldThreshold, sldAmbiente, sldOpacidade, sldDifuso, sldWindow, sldLevel})
        connect(s, &QSlider::sliderReleased, this, &CfrmFiltro2d::sldSolto);
    connect(chkAjusteFino, &QCheckBox::clicked, this, &CfrmFiltro2d::ajusteFino);
    connect(sldMultiVUX, &QSlider::sliderReleased, this, &CfrmFiltro2d::setMultiVUX);
    connect(btnSalvarComo, &QToolButton::clicked, this, qOverload<>(&CfrmFiltro2d::salvarComo));
    connect(btnSalvar, &QToolButton::clicked, this, &CfrmFiltro2d::salvar);
    for (QPushButton* b : btnF1)
        connect(b, &QPushButton::clicked, this, &CfrmFiltro2d::btnFiltroEspecialClick);
    connect(btnFiltros2, &QPushButton::clicked, this, &CfrmFiltro2d::btnAccordeonClick);
    connect(btnAvancado2d, &QPushButton::clicked, this, &CfrmFiltro2d::btnAccordeonClick);
    for (QListWidget* l : {lstWindowLevel, lstSharpen, lstBar})
        connect(l, &QListWidget::itemClicked, this, &CfrmFiltro2d::lstPresetClick);
    connect(tvwFiltros, &QTreeWidget::itemClicked, this, &CfrmFiltro2d::selecionaFiltro);
    for (QToolButton* b : {btnToMPR, btnToPan, btnToCortes})
        connect(b, &QToolButton::clicked, this, &CfrmFiltro2d::btnTrocaJanela);
    // Enter in one of these boxes moves the matching slider, through eventFilter.
    for (QLineEdit* t : {txtAmbiente, txtDifuso, txtOpacidade, txtWindow, txtLevel, txtAmount, txtRadius})
        t->installEventFilter(this);
    filtroEspecialAtivo = false;
    p->traduzirControles(this);
    frame->hide();
    montado = true;
}

CfrmFiltro2d::~CfrmFiltro2d()
{
    // A list loaded for the scanner belongs to this window and is freed here. After showing all
    // presets the pointer is the project's own list, which the project keeps, so the two are
    // compared before the delete.
    CControleExame* c = exame();
    if (listaFiltros && (!c || !c->dadosProjeto || listaFiltros != c->dadosProjeto->getFiltros2d()))
        delete listaFiltros;
}

// Builds the presets frame above the advanced frame and the groups at fixed positions inside it.
// The widgets get a parent, so Qt deletes them with the window. Values set here reach no slot,
// since the constructor connects the signals later.
void CfrmFiltro2d::montarFormulario()
{
    setObjectName(QStringLiteral("frmFiltro2d"));
    setWindowTitle(QStringLiteral("Filtros 2D||2D Filters"));
    resize(373, 1005);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* horizontal = new QHBoxLayout(central);
    horizontal->setSpacing(0);
    horizontal->setContentsMargins(0, 0, 0, 0);
    widget_2 = new QWidget(central);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    horizontal->addWidget(widget_2);
    auto* v3 = new QVBoxLayout(widget_2);
    v3->setSpacing(3);
    v3->setContentsMargins(0, 0, 0, 0);

    btnFiltros2 = new QPushButton(textoIdioma(QString::fromUtf8(u8"Padrões"), QStringLiteral("Presets")), widget_2);
    btnFiltros2->setObjectName(QStringLiteral("btnFiltros2"));
    v3->addWidget(btnFiltros2);
    fmePreset2d = new QFrame(widget_2);
    fmePreset2d->setObjectName(QStringLiteral("fmePreset2d"));
    fmePreset2d->setFrameShape(QFrame::StyledPanel);
    fmePreset2d->setFrameShadow(QFrame::Raised);
    auto* v2 = new QVBoxLayout(fmePreset2d);
    v2->setSpacing(0);
    v2->setContentsMargins(0, 0, 0, 0);
    tvwFiltros = new QTreeWidget(fmePreset2d);
    tvwFiltros->setObjectName(QStringLiteral("tvwFiltros"));
    tvwFiltros->setColumnCount(1);
    tvwFiltros->setHeaderLabel(QStringLiteral("Filtros||Filters"));
    v2->addWidget(tvwFiltros);
    // Adds a title and a list below it to the presets frame. A fixed list keeps its height; the
    // other may shrink and takes the height only as its upper limit.
    auto lista = [&](const char* nomeRotulo, const QString& texto, const char* nome, int altura, bool fixa) {
        auto* l = new QLabel(texto, fmePreset2d);
        l->setObjectName(nomeRotulo);
        v2->addWidget(l);
        auto* w = new QListWidget(fmePreset2d);
        w->setObjectName(nome);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        if (fixa)
            w->setFixedHeight(altura);
        else
            w->setMaximumHeight(altura);
        v2->addWidget(w);
        return w;
    };
    lstWindowLevel = lista("lblTituloWindowLevel", QStringLiteral("Window/Level"), "lstWindowLevel", 62, true);
    lstSharpen = lista("lblTituloSharpen", QStringLiteral("Sharpen"), "lstSharpen", 62, true);
    lstBar = lista("lblTituloBar", QStringLiteral("Filtro BAR||Blooming Artifact Reduction"), "lstBar", 58, false);
    frame = new QFrame(fmePreset2d);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumHeight(32);
    frame->setMaximumHeight(37);
    // These names matter beyond the style sheet: btnFiltroEspecialClick makes the file name out of
    // them, so btnF1_3 reads FT3.FES.
    const char* nomes[5] = {"btnF1_1", "btnF1_2", "btnF1_3", "btnF1_4", "btnF1_Off"};
    const char* textos[5] = {"BAR 1", "BAR 2", "BAR 3", "BAR 4", "Off"};
    const int xs[5] = {6, 71, 136, 201, 266};
    for (int i = 0; i < 5; ++i) {
        btnF1[i] = new QPushButton(i == 4 ? textoIdioma(QStringLiteral("Desligar"), QStringLiteral("Off")) : QString::fromLatin1(textos[i]), frame);
        btnF1[i]->setObjectName(nomes[i]);
        btnF1[i]->setGeometry(xs[i], 6, 57, 23);
    }
    v2->addWidget(frame);
    v3->addWidget(fmePreset2d);

    btnAvancado2d = new QPushButton(QStringLiteral("Avançado||Advanced"), widget_2);
    btnAvancado2d->setObjectName(QStringLiteral("btnAvancado2d"));
    v3->addWidget(btnAvancado2d);
    fmeAvancado2d = new QFrame(widget_2);
    fmeAvancado2d->setObjectName(QStringLiteral("fmeAvancado2d"));
    fmeAvancado2d->setMinimumHeight(432);
    fmeAvancado2d->setFrameShape(QFrame::StyledPanel);
    fmeAvancado2d->setFrameShadow(QFrame::Raised);
    widget = new QWidget(fmeAvancado2d);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, 373, 430);
    widget->setFixedSize(373, 430);
    auto* v = new QVBoxLayout(widget);
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    v3->addWidget(fmeAvancado2d);

    QGroupBox* g = grupo(widget, "groupBox", QString(), 37, 37);
    btnToMPR = botao(g, "btnToMPR", QStringLiteral("MPR"), QRect(14, 5, 57, 23));
    btnToPan = botao(g, "btnToPan", QStringLiteral("Pan"), QRect(78, 5, 57, 23));
    btnToCortes = botao(g, "btnToCortes", QStringLiteral("Cortes||Slices"), QRect(146, 5, 65, 23));
    btnAplicar = botao(g, "btnAplicar", QStringLiteral("Aplicar||Apply"), QRect(290, 5, 73, 23));
    v->addWidget(g);

    g = grupo(widget, "groupBox_2", QStringLiteral("Todos||All"), 45, 45);
    rotulo(g, "label_19", QStringLiteral("Valor (%):||Value (%):"), QRect(4, 15, 74, 16));
    sldPercentagem = deslizador(g, "sldPercentagem", 1, 200, 6, QRect(78, 15, 240, 22));
    // 100 stands for the window and level exactly as the selected preset has them; the range goes
    // from 1 to 200 percent.
    sldPercentagem->setValue(100);
    txtPercentagem = caixa(g, "txtPercentagem", QRect(320, 15, 41, 20), QStringLiteral("100"));
    v->addWidget(g);

    g = grupo(widget, "groupBox_5", QStringLiteral("Brilho e Contraste||Brightness and Contrast"), 65, 85);
    rotulo(g, "label_17", textoIdioma(QStringLiteral("Janela:"), QStringLiteral("Window:")), QRect(4, 15, 74, 16));
    // This range and the one of the level below are repeated in ajusteFino, which restores them
    // when fine tuning ends. Change both places together.
    sldWindow = deslizador(g, "sldWindow", 1, 20000, 500, QRect(78, 15, 240, 22));
    txtWindow = caixa(g, "txtWindow", QRect(320, 15, 41, 20));
    rotulo(g, "label_18", QStringLiteral("Level:"), QRect(4, 40, 74, 16));
    sldLevel = deslizador(g, "sldLevel", -10000, 10000, 500, QRect(78, 40, 240, 22));
    txtLevel = caixa(g, "txtLevel", QRect(320, 40, 41, 20));
    chkAjusteFino = new QCheckBox(QStringLiteral("Ajuste fino||Fine tuning"), g);
    chkAjusteFino->setObjectName(QStringLiteral("chkAjusteFino"));
    chkAjusteFino->setGeometry(220, 0, 140, 17);
    v->addWidget(g);

    g = grupo(widget, "groupBox_3", QStringLiteral("Sharpen"), 99, 99);
    rotulo(g, "label_8", QStringLiteral("Sharpen:"), QRect(4, 15, 74, 16));
    sldAmount = deslizador(g, "sldAmount", 1, 100, 3, QRect(78, 15, 240, 22));
    txtAmount = caixa(g, "txtAmount", QRect(320, 15, 41, 20));
    rotulo(g, "label_11", QStringLiteral("Raio:||Radius:"), QRect(4, 39, 74, 16));
    // The views take this slider's value as it is, while the text box shows hundredths of it: 50
    // goes to the views as 50 and reads 0.5 in the box.
    sldRadius = deslizador(g, "sldRadius", 1, 100, 3, QRect(78, 39, 240, 22));
    txtRadius = caixa(g, "txtRadius", QRect(320, 39, 41, 20));
    rotulo(g, "label_12", QStringLiteral("Threshold :"), QRect(4, 63, 74, 16));
    sldThreshold = deslizador(g, "sldThreshold", 1, 1000, 3, QRect(78, 63, 240, 22));
    txtThreshold = caixa(g, "txtThreshold", QRect(322, 63, 41, 20));
    chkSharpenVolume = new QCheckBox(QStringLiteral("Volume todo||Whole volume"), g);
    chkSharpenVolume->setObjectName(QStringLiteral("chkSharpenVolume"));
    chkSharpenVolume->setGeometry(110, 0, 150, 17);
    chkClamp = new QCheckBox(QStringLiteral("Clamp"), g);
    chkClamp->setObjectName(QStringLiteral("chkClamp"));
    chkClamp->setGeometry(270, 80, 91, 17);
    chkClamp->setChecked(true);
    v->addWidget(g);

    g = grupo(widget, "groupBox_4", QStringLiteral("Imagem||Image"), 112, 112);
    rotulo(g, "label_15", QStringLiteral("Ambiente:||Ambient:"), QRect(4, 15, 74, 16));
    // Ambient, diffuse and opacity are held in hundredths, 40 meaning 0.40. As the slider starts
    // at 1, the smallest value that can be set is 0.01.
    sldAmbiente = deslizador(g, "sldAmbiente", 1, 100, 3, QRect(78, 15, 240, 22));
    txtAmbiente = caixa(g, "txtAmbiente", QRect(320, 15, 41, 20));
    rotulo(g, "label_14", QStringLiteral("Difuso:||Diffuse:"), QRect(4, 40, 74, 16));
    sldDifuso = deslizador(g, "sldDifuso", 1, 100, 3, QRect(78, 40, 240, 22));
    txtDifuso = caixa(g, "txtDifuso", QRect(320, 40, 41, 20));
    rotulo(g, "label_16", QStringLiteral("Opacidade:||Opacity:"), QRect(4, 63, 74, 16));
    sldOpacidade = deslizador(g, "sldOpacidade", 1, 100, 3, QRect(78, 63, 240, 22));
    txtOpacidade = caixa(g, "txtOpacidade", QRect(320, 63, 41, 20));
    rotulo(g, "label_23", QStringLiteral("Multi VUX:"), QRect(4, 88, 74, 16));
    sldMultiVUX = deslizador(g, "sldMultiVUX", 0, 10, 1, QRect(78, 88, 240, 22));
    sldMultiVUX->setTickPosition(QSlider::TicksBelow);
    txtMultiVUX = caixa(g, "txtMultiVUX", QRect(320, 88, 41, 20), QStringLiteral("0"));
    v->addWidget(g);

    g = grupo(widget, "groupBox_6", QStringLiteral("Espessura||Thickness"), 47, 47);
    rotulo(g, "label_20", QStringLiteral("MPR:"), QRect(8, 22, 33, 16));
    // The three thickness boxes have no slider and change no view when typed in. They are filled
    // from the chosen preset and read when a preset is saved.
    txtThickMpr = caixa(g, "txtThickMpr", QRect(44, 20, 41, 20));
    rotulo(g, "label_21", QStringLiteral("Pan:"), QRect(136, 22, 33, 16));
    txtThickPan = caixa(g, "txtThickPan", QRect(168, 20, 41, 20));
    rotulo(g, "label_22", QStringLiteral("Cortes:||Slices:"), QRect(266, 22, 52, 16));
    txtThickCortes = caixa(g, "txtThickCortes", QRect(320, 20, 41, 20));
    v->addWidget(g);

    auto* frame2 = new QFrame(widget);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setFixedHeight(26);
    btnSalvar = botao(frame2, "btnSalvar", QStringLiteral("Salvar||Save"), QRect(150, 0, 81, 23));
    btnSalvarComo = botao(frame2, "btnSalvarComo", QStringLiteral("Salvar como...||Save as..."), QRect(254, 0, 85, 23));
    v->addWidget(frame2);
}

// The scanner's name in a form that can be a folder name; it is the folder of the scanner's
// presets. Empty without a project or DICOM information, which callers have to allow for.
QString CfrmFiltro2d::aparelho()
{
    CControleExame* c = exame();
    if (!c || !c->dadosProjeto || !c->dadosProjeto->getDicomInfo())
        return QString();
    return nomeArquivoSeguro(c->dadosProjeto->getDicomInfo()->getAparelho());
}

void CfrmFiltro2d::escolherJanela()
{
    CControleExame* c = exame();
    // Without the panoramic window the slice views are the only possible target, whatever kind was
    // remembered.
    if (!panVisivel(c) || !CConjuntoJanelas::doExame(c)) {
        janelaAtual = TipoVista::Axial;
        return;
    }
    const int tipo = CConjuntoJanelas::doExame(c)->janelaFiltro;
    // A remembered cross-section or axial kind is kept; another value, such as one not set yet,
    // falls back to the panoramic pane.
    janelaAtual = tipo == TipoVista::Transversal || tipo == TipoVista::Axial ? tipo : TipoVista::Panoramica;
}

// Gives the image property that the view of this kind uses, or null when there is no such view.
// aplicarPropriedade accepts the null, so the result can be passed on directly.
vtkImageProperty* CfrmFiltro2d::propriedadeDoTipo(int tipo)
{
    if (tipo == TipoVista::Axial)
        return propriedadeMpr();
    CFatias* painel = painelDoTipo(exame(), tipo);
    return painel ? painel->getPropriedade() : nullptr;
}

// Turns the sharpening on before setting its values. The axial kind stands for the three slice
// views together, the other kinds for a single pane.
void CfrmFiltro2d::nitidezDoTipo(int tipo, int quantidade, double raio)
{
    if (tipo == TipoVista::Axial) {
        nitidezMpr(quantidade, raio);
        return;
    }
    if (CFatias* painel = painelDoTipo(exame(), tipo)) {
        painel->setNitidezLigada(1);
        painel->setNitidez(quantidade, raio);
    }
}

vtkImageProperty* CfrmFiltro2d::propriedadeMpr()
{
    CControleExame* c = exame();
    if (!c || !c->conjuntoCortes || !c->conjuntoCortes->getCorteAxial())
        return nullptr;
    return c->conjuntoCortes->getCorteAxial()->getPropriedade();
}

void CfrmFiltro2d::aplicarPropriedade(vtkImageProperty* p)
{
    if (!p)
        return;
    // Level and window are passed unscaled, the other three as fractions: an ambient slider at 35
    // sets 0.35.
    p->SetColorLevel(sldLevel->value());
    p->SetColorWindow(sldWindow->value());
    p->SetAmbient(sldAmbiente->value() / 100.0);
    p->SetDiffuse(sldDifuso->value() / 100.0);
    p->SetOpacity(sldOpacidade->value() / 100.0);
}

void CfrmFiltro2d::nitidezMpr(int quantidade, double raio)
{
    CControleExame* c = exame();
    if (!c || !c->conjuntoCortes)
        return;
    CConjuntoCortes* cc = c->conjuntoCortes;
    for (CCorte2d* corte : {cc->getCorteAxial(), cc->getCorteSagital(), cc->getCorteCoronal()})
        if (corte) {
            corte->setNitidezLigada(1);
            corte->setNitidez(quantidade, raio);
        }
}

void CfrmFiltro2d::renderizarCortes()
{
    CControleExame* c = exame();
    if (c && c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
}

// Shows the values of the current kind in the controls and marks its button with asterisks. Run it
// after the target or its settings change.
void CfrmFiltro2d::carregaProps()
{
    btnToCortes->setText(textoIdioma(QStringLiteral("Cortes"), QStringLiteral("Slices")));
    btnToMPR->setText(QStringLiteral("MPR"));
    btnToPan->setText(QStringLiteral("Pan"));
    // Without this block each setValue would run sldParametros, which would write the half-loaded
    // sliders back to the view that is being read.
    Bloqueio b{sldAmount, sldRadius, sldAmbiente, sldOpacidade, sldDifuso, sldLevel, sldWindow};
    vtkImageProperty* p = nullptr;
    CControleExame* c = exame();
    // There is no pane for the axial kind, so that one goes to the branch below. If neither
    // applies, the sliders keep what they had.
    if (CFatias* painel = painelDoTipo(c, janelaAtual)) {
        sldAmount->setValue(painel->getNitidez());
        sldRadius->setValue(static_cast<int>(painel->getRaioNitidez()));
        if (janelaAtual == TipoVista::Transversal)
            btnToCortes->setText(textoIdioma(QStringLiteral(" * Cortes *"), QStringLiteral(" * Slices *")));
        else
            btnToPan->setText(QStringLiteral("* Pan *"));
        p = painel->getPropriedade();
    } else if (janelaAtual == TipoVista::Axial && c && c->conjuntoCortes && c->conjuntoCortes->getCorteAxial()) {
        CCorte2d* axial = c->conjuntoCortes->getCorteAxial();
        sldAmount->setValue(axial->getNitidez());
        sldRadius->setValue(static_cast<int>(axial->getRaioNitidez()));
        btnToMPR->setText(QStringLiteral("* MPR *"));
        p = axial->getPropriedade();
    }
    if (p) {
        sldAmbiente->setValue(static_cast<int>(p->GetAmbient() * 100));
        sldOpacidade->setValue(static_cast<int>(p->GetOpacity() * 100));
        sldDifuso->setValue(static_cast<int>(p->GetDiffuse() * 100));
        sldLevel->setValue(static_cast<int>(p->GetColorLevel()));
        sldWindow->setValue(static_cast<int>(p->GetColorWindow()));
    }
    Bloqueio caixas{txtAmount, txtRadius, txtThreshold, txtAmbiente, txtDifuso, txtOpacidade, txtWindow, txtLevel};
    // The boxes copy the sliders and not the property, so they show the value after the slider's
    // limits: an ambient of 0 becomes 1 in both.
    txtAmount->setText(QString::number(sldAmount->value()));
    txtRadius->setText(numeroCurto(sldRadius->value() / 100.0));
    txtThreshold->setText(QString::number(sldThreshold->value()));
    txtAmbiente->setText(QString::number(sldAmbiente->value()));
    txtDifuso->setText(QString::number(sldDifuso->value()));
    txtOpacidade->setText(QString::number(sldOpacidade->value()));
    txtWindow->setText(QString::number(sldWindow->value()));
    txtLevel->setText(QString::number(sldLevel->value()));
}

// Runs while a slider moves: copies the value to its box, then updates the sharpening and, with
// the panoramic window shown, the image property of the current kind. It finds the slider through
// sender(), so a direct call would update no box.
void CfrmFiltro2d::sldParametros(int valor)
{
    CControleExame* c = exame();
    if (!c)
        return;
    CPerfilExibicao* perfil = c->perfilExibicao;
    // The old state is kept, because the flag is set below for window and level changes and must
    // return to this value once the slices are drawn.
    const bool suspenso = perfil ? perfil->ocultarDesenho3d : false;
    QObject* s = sender();
    auto copiar = [&](QLineEdit* t, const QString& texto) {
        // Blocked so that listeners of the box do not take the copied text for typing.
        const QSignalBlocker bl(t);
        t->setText(texto);
    };
    if (s == sldAmount)
        copiar(txtAmount, QString::number(valor));
    else if (s == sldRadius)
        copiar(txtRadius, numeroCurto(valor / 100.0));
    else if (s == sldThreshold)
        copiar(txtThreshold, QString::number(valor));
    else if (s == sldAmbiente)
        copiar(txtAmbiente, QString::number(valor));
    else if (s == sldDifuso)
        copiar(txtDifuso, QString::number(valor));
    else if (s == sldOpacidade)
        copiar(txtOpacidade, QString::number(valor));
    else if (s == sldWindow || s == sldLevel) {
        if (perfil)
            perfil->ocultarDesenho3d = true;
        copiar(s == sldWindow ? txtWindow : txtLevel, QString::number(valor));
    } else if (s == sldMultiVUX)
        copiar(txtMultiVUX, QString::number(valor));
    // With the panoramic window hidden the image settings reach the MPR views on release
    // (aplicar); while the slider moves only the screen sharpening follows. With it shown,
    // the target kind follows the slider at once.
    const bool pan = panVisivel(c);
    vtkImageProperty* propriedade = pan && CConjuntoJanelas::doExame(c) ? propriedadeDoTipo(janelaAtual) : nullptr;
    int quantidade = sldAmount->value();
    double raio = sldRadius->value();
    // With whole-volume sharpening on, the volume itself is sharpened in setMultiVUX, so the views
    // get zero and the effect is not added twice.
    if (chkSharpenVolume->isChecked())
        quantidade = 0, raio = 0;
    if (!pan)
        nitidezMpr(quantidade, raio);
    else if (CConjuntoJanelas::doExame(c))
        nitidezDoTipo(janelaAtual, quantidade, raio);
    // With the panoramic window hidden the property is null and this does nothing.
    aplicarPropriedade(propriedade);
    renderizarCortes();
    // Must come after the rendering above, which is what the flag is meant to affect.
    if (perfil)
        perfil->ocultarDesenho3d = suspenso;
}

// Writes the slider values to the views of the current kind and redraws the slices. With
// whole-volume sharpening the volume level is applied first and the views' own sharpening is set
// to zero.
void CfrmFiltro2d::aplicar()
{
    CControleExame* c = exame();
    if (!c)
        return;
    int quantidade = sldAmount->value();
    double raio = sldRadius->value();
    if (chkSharpenVolume->isChecked()) {
        setMultiVUX();
        quantidade = 0;
        // An unchecked box that is also the sender has just been switched off. The level is then
        // applied once more, so that the volume loses its sharpening and the views take it over.
        raio = 0;
    } else if (sender() == chkSharpenVolume) {
        setMultiVUX();
    }
    if (panVisivel(c)) {
        if (CConjuntoJanelas::doExame(c)) {
            nitidezDoTipo(janelaAtual, quantidade, raio);
            aplicarPropriedade(propriedadeDoTipo(janelaAtual));
        }
    } else if (c->conjuntoCortes) {
        nitidezMpr(quantidade, raio);
        aplicarPropriedade(propriedadeMpr());
    }
    if (c->conjuntoCortes) {
        // The second property gets the same settings but the rest of the opacity: with the slider
        // at 70 the first takes 0.70 and the second 0.30.
        if (vtkImageProperty* segunda = c->conjuntoCortes->propriedade2) {
            segunda->SetColorLevel(sldLevel->value());
            segunda->SetColorWindow(sldWindow->value());
            segunda->SetAmbient(sldAmbiente->value() / 100.0);
            segunda->SetDiffuse(sldDifuso->value() / 100.0);
            segunda->SetOpacity(1 - sldOpacidade->value() / 100.0);
        }
        renderizarCortes();
    }
}

// Applies the level of the multi-volume slider together with the whole-volume sharpening settings.
// It also runs when only the sharpening changed, with the level as it stands.
void CfrmFiltro2d::setMultiVUX()
{
    const bool segundoPlano = CParametros::getInstancia()->lerValor(QStringLiteral("segundoPlano")) ==
                              QLatin1String("S");
    const int nivel = sldMultiVUX->value();
    txtMultiVUX->setText(QString::number(nivel));
    CControleExame* c = exame();
    // The controller's level is cleared even when there is no 3-D view to apply it to.
    if (c && nivel == 0)
        c->nivelMultiVolume = 0;
    if (c && c->volume3d) {
        // A level the background preparation is computing is waited for inside the level
        // store until it is published complete; the wait cursor shows meanwhile.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The amount goes as a fraction, 40 as 0.40, while radius and threshold go as they are on
        // the sliders.
        c->volume3d->aplicarNivelMultiVolume(nivel, chkSharpenVolume->isChecked(), sldAmount->value() / 100.0,
                                             sldRadius->value(), sldThreshold->value(), chkClamp->isChecked());
        // Pairs with the override above; Qt keeps these cursors on a stack, so a return between
        // the two calls would leave the wait cursor showing.
        QApplication::restoreOverrideCursor();
        // Asks for further levels only when the background setting is on, a level other than 0 was
        // chosen, level 5 does not exist yet and no preparation is running. The last test keeps
        // repeated slider releases from starting a second one.
        if (segundoPlano && nivel != 0 && !c->niveisMultiVolume.existe(5) &&
            !c->niveisMultiVolume.preparacaoAtiva())
            c->calcularNivelMultiVolume(2, true);
    }
    renderizarCortes();
}

// Scales the window and level of the selected preset, not the current ones, so returning to 100
// gives the preset's values again and repeated moves do not add up.
void CfrmFiltro2d::alteraPercentagem(int valor)
{
    {
        const QSignalBlocker b(txtPercentagem);
        txtPercentagem->setText(QString::number(valor));
    }
    QTreeWidgetItem* item = tvwFiltros->currentItem();
    // Without a preset selected in the tree only the percentage text changes. Headings and the
    // show-all entry have no parent and stop here too.
    if (!item || !item->parent() || !listaFiltros)
        return;
    const int indice = item->data(0, Qt::StatusTipRole).toInt();
    if (indice < 0 || indice >= listaFiltros->filtros.size())
        return;
    const CFiltro2d* f = listaFiltros->filtros[indice];
    // The two sliders move silently here; the views take the new values when the percentage slider
    // is released.
    Bloqueio b{sldWindow, sldLevel};
    CControleExame* c = exame();
    const CFiltroCorte* registro = nullptr;
    if (janelaAtual == TipoVista::Axial)
        registro = &f->filtroMpr;
    else if (panVisivel(c) && CConjuntoJanelas::doExame(c))
        registro = janelaAtual == TipoVista::Panoramica     ? &f->filtroPan
                   : janelaAtual == TipoVista::Transversal ? &f->filtroCortes
                                                           : nullptr;
    if (registro) {
        // At 150 percent a preset with window 3000 and level 500 gives 4500 and 750. Results
        // outside the slider's range are limited by the slider, and the boxes below show the
        // limited values.
        sldWindow->setValue(static_cast<int>(valor / 100.0 * registro->window));
        sldLevel->setValue(static_cast<int>(valor / 100.0 * registro->level));
    }
    const QSignalBlocker bw(txtWindow), bl(txtLevel);
    txtWindow->setText(QString::number(sldWindow->value()));
    txtLevel->setText(QString::number(sldLevel->value()));
}

// Applies the scaled values to the current kind in full. With the panoramic window shown, the
// other two kinds get the window and level too, but keep their own ambient, diffuse, opacity and
// sharpening.
void CfrmFiltro2d::soltaPercentagem()
{
    aplicar();
    CControleExame* c = exame();
    if (panVisivel(c) && CConjuntoJanelas::doExame(c)) {
        // The other two kinds take the same window and level.
        QList<int> outros;
        if (janelaAtual == TipoVista::Panoramica)
            outros = {TipoVista::Axial, TipoVista::Transversal};
        else if (janelaAtual == TipoVista::Axial)
            outros = {TipoVista::Panoramica, TipoVista::Transversal};
        else if (janelaAtual == TipoVista::Transversal)
            outros = {TipoVista::Panoramica, TipoVista::Axial};
        for (int tipo : outros)
            if (vtkImageProperty* p = propriedadeDoTipo(tipo)) {
                p->SetColorWindow(sldWindow->value());
                p->SetColorLevel(sldLevel->value());
            }
    }
    if (c && c->conjuntoCortes && c->conjuntoCortes->getCorteAxial())
        c->conjuntoCortes->getCorteAxial()->renderizar();
    // The panes are drawn here explicitly, since the redraw in aplicar covers only the slice set.
    for (int tipo : {TipoVista::Panoramica, TipoVista::Transversal})
        if (CFatias* painel = painelDoTipo(c, tipo))
            painel->renderizar();
}

void CfrmFiltro2d::ajusteFino()
{
    if (chkAjusteFino->isChecked()) {
        // Narrows the sliders around the current values, so the same hand movement changes less: a
        // window of 3000 gets 2000 to 4000. The current value lies in the middle, so setRange does
        // not move it and the views stay as they are.
        sldWindow->setRange(sldWindow->value() - 1000, sldWindow->value() + 1000);
        sldLevel->setRange(sldLevel->value() - 1000, sldLevel->value() + 1000);
    } else {
        sldWindow->setRange(1, 20000);
        sldLevel->setRange(-10000, 10000);
    }
}

// Works against the usual direction: takes the window and level from the view into the controls,
// for changes made outside this window. Signals are blocked so the values are not written back.
void CfrmFiltro2d::atualizarWL()
{
    CControleExame* c = exame();
    vtkImageProperty* p = nullptr;
    if (panVisivel(c)) {
        if (CConjuntoJanelas::doExame(c) && (janelaAtual == TipoVista::Axial || janelaAtual == TipoVista::Panoramica ||
                                             janelaAtual == TipoVista::Transversal))
            p = propriedadeDoTipo(janelaAtual);
    } else {
        p = propriedadeMpr();
    }
    if (!p)
        return;
    const int janela = static_cast<int>(p->GetColorWindow());
    const int nivel = static_cast<int>(p->GetColorLevel());
    Bloqueio b{txtWindow, txtLevel, sldWindow, sldLevel};
    // While a special filter is on, the controls keep the values they had before it.
    if (filtroEspecialAtivo)
        return;
    txtWindow->setText(QString::number(janela));
    txtLevel->setText(QString::number(nivel));
    // The slider moves only for values inside its limits, while the box shows the true number.
    // With fine tuning at 2000 to 4000 a window of 4500 reads 4500 and the slider stays where it
    // was.
    if (janela > sldWindow->minimum() && janela < sldWindow->maximum())
        sldWindow->setValue(janela);
    if (nivel > sldLevel->minimum() && nivel < sldLevel->maximum())
        sldLevel->setValue(nivel);
}

// Makes Enter in a value box act like moving its slider: setValue emits valueChanged, which runs
// sldParametros. The name test comes first and makes the cast to a line edit valid.
bool CfrmFiltro2d::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && objeto->objectName().startsWith(QLatin1String("txt"))) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            auto* t = static_cast<QLineEdit*>(objeto);
            const QString nome = objeto->objectName();
            QSlider* s = nome == QLatin1String("txtAmbiente")   ? sldAmbiente
                         : nome == QLatin1String("txtDifuso")    ? sldDifuso
                         : nome == QLatin1String("txtOpacidade") ? sldOpacidade
                         : nome == QLatin1String("txtWindow")    ? sldWindow
                         : nome == QLatin1String("txtLevel")     ? sldLevel
                         : nome == QLatin1String("txtAmount")    ? sldAmount
                                                                 : nullptr;
            // Text that is no whole number is read as 0, and the slider then limits it to its own
            // minimum.
            if (s)
                s->setValue(t->text().toInt());
            else if (nome == QLatin1String("txtRadius"))
                sldRadius->setValue(static_cast<int>(std::lround(lerNumero(t->text()) * 100)));
            // The key is used up here and goes no further to the box.
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void CfrmFiltro2d::btnTrocaJanela()
{
    CControleExame* c = exame();
    CConjuntoJanelas* conjunto = c ? CConjuntoJanelas::doExame(c) : nullptr;
    if (sender() == btnToMPR) {
        // The slice views can be chosen at any time. The choice is also stored in the views
        // manager, when there is one, because escolherJanela reads it from there later.
        janelaAtual = TipoVista::Axial;
        if (conjunto)
            conjunto->janelaFiltro = TipoVista::Axial;
    } else if (panVisivel(c) && conjunto && (sender() == btnToPan || sender() == btnToCortes)) {
        // "Pan" and "Cortes" need the panoramic window shown.
        janelaAtual = sender() == btnToPan ? TipoVista::Panoramica : TipoVista::Transversal;
        conjunto->janelaFiltro = janelaAtual;
    }
    // Also runs when the choice was refused, and then simply reloads the values of the unchanged
    // kind.
    carregaProps();
}

void CfrmFiltro2d::setFundo()
{
    const QColor cor = Perguntador::atual()->cor(this, Qt::black, QString());
    CControleExame* c = exame();
    // Colour parts go from 0..255 to 0..1, so 51 becomes 0.2. An invalid colour gives black.
    if (c && c->conjuntoCortes)
        c->conjuntoCortes->setCorFundo(cor.isValid() ? cor.red() / 255.0 : 0, cor.isValid() ? cor.green() / 255.0 : 0,
                                       cor.isValid() ? cor.blue() / 255.0 : 0);
}

// The two buttons are not symmetric: the presets button closes the advanced frame, but the
// advanced button leaves the presets open, so both can show together.
void CfrmFiltro2d::btnAccordeonClick()
{
    if (sender() == btnFiltros2) {
        fmeAvancado2d->hide();
        fmePreset2d->show();
    } else if (sender() == btnAvancado2d) {
        fmeAvancado2d->show();
    }
}

// Rearranges the window from one column to two, presets on the left and advanced controls on the
// right.
void CfrmFiltro2d::setHLayout()
{
    auto* grade = new QGridLayout;
    grade->addWidget(btnFiltros2, 0, 0);
    grade->addWidget(fmePreset2d, 1, 0);
    grade->addWidget(btnAvancado2d, 0, 1);
    grade->addWidget(fmeAvancado2d, 1, 1);
    widget_2->hide();
    auto* novo = new QWidget(this);
    // Setting the layout moves the four widgets into the new parent. This must happen before
    // setCentralWidget, because QMainWindow deletes the old central widget with everything still
    // inside it.
    novo->setLayout(grade);
    setCentralWidget(novo);
    // The advanced panel has a fixed size of 373 by 430, which makes the window 766 by 430.
    resize(widget->width() * 2 + 20, widget->height());
    widget_2->setGeometry(0, 0, width(), height());
}

void CfrmFiltro2d::atualizaAxi()
{
    CControleExame* c = exame();
    if (c && c->conjuntoCortes && c->conjuntoCortes->getCorteAxial())
        atualizaJanela(c->conjuntoCortes->getCorteAxial()->getJanela());
}
void CfrmFiltro2d::atualizaSagi()
{
    CControleExame* c = exame();
    if (c && c->conjuntoCortes && c->conjuntoCortes->getCorteSagital())
        atualizaJanela(c->conjuntoCortes->getCorteSagital()->getJanela());
}
void CfrmFiltro2d::atualizaCoro()
{
    CControleExame* c = exame();
    if (c && c->conjuntoCortes && c->conjuntoCortes->getCorteCoronal())
        atualizaJanela(c->conjuntoCortes->getCorteCoronal()->getJanela());
}

void CfrmFiltro2d::atualizaJanela(vtkRenderWindow* rw)
{
    aplicaUnsharp(rw, sldAmount->value(), sldRadius->value() / 100.0);
}

void CfrmFiltro2d::aplicaUnsharp(vtkRenderWindow* rw, int, double)
{
    // The views sharpen their own pictures (CCorte2d::setNitidez); the window's
    // interactor stops rendering as the slot always did.
    if (rw && rw->GetInteractor())
        rw->GetInteractor()->EnableRenderOff();
}

double CfrmFiltro2d::getAmount() const
{
    return sldAmount->value() / 10.0;
}

// Tenths of the slider, unlike the text box, which shows hundredths: 150 gives 15 here and 1.5 in
// txtRadius.
double CfrmFiltro2d::getRadius() const
{
    return sldRadius->value() / 10.0;
}

// ---- presets ----

void CfrmFiltro2d::carregarFiltros(bool todos)
{
    QString grupoLembrado;
    int posicaoLembrada = -1;
    if (QTreeWidgetItem* atual = tvwFiltros->currentItem()) {
        if (atual->parent()) {
            grupoLembrado = atual->parent()->text(0);
            // Strips the heading's prefix and the space after it, so Group: CT1 leaves CT1. A
            // preset under a heading without the prefix leaves the group empty, and its selection
            // is not restored.
            if (grupoLembrado.startsWith(textoGrupo + ' '))
                grupoLembrado = grupoLembrado.mid(textoGrupo.size() + 1);
            else
                grupoLembrado.clear();
            posicaoLembrada = atual->parent()->indexOfChild(atual);
        }
    }
    tvwFiltros->clear();
    QStringList mostrados;
    CControleExame* c = exame();
    const QString scanner = aparelho();
    // Frees the old list only if it is not the project's, by the same test as in the destructor.
    if (listaFiltros && (!c || !c->dadosProjeto || listaFiltros != c->dadosProjeto->getFiltros2d()))
        delete listaFiltros;
    listaFiltros = nullptr;
    if (todos) {
        listaFiltros = c && c->dadosProjeto ? c->dadosProjeto->getFiltros2d() : nullptr;
        textoSemGrupo = traduzirChave(QStringLiteral("ltr.semGrupo"), QStringLiteral("Sem Grupo"), QStringLiteral("No groups"));
    } else {
        // This list is owned by the window. Its names have no folder in front, so its presets come
        // under the ungrouped heading, which shows the scanner's name here.
        listaFiltros = new CFiltro2dPST;
        listaFiltros->carregar(scanner);
        textoSemGrupo = scanner;
    }
    mostrandoTodos = todos;
    auto procurarTopo = [this](const QString& texto) -> QTreeWidgetItem* {
        for (int i = 0; i < tvwFiltros->topLevelItemCount(); ++i)
            if (tvwFiltros->topLevelItem(i)->text(0) == texto)
                return tvwFiltros->topLevelItem(i);
        return nullptr;
    };
    auto novoTopo = [this](const QString& texto) {
        auto* item = new QTreeWidgetItem(tvwFiltros, {texto});
        item->setExpanded(true);
        return item;
    };
    bool semGrupoMostrado = false;
    const int n = listaFiltros ? listaFiltros->filtros.size() : 0;
    for (int i = 0; i < n; ++i) {
        // CT1/Bone.f2d gives a group and a preset, Bone.f2d only a preset. An empty name is
        // skipped, yet i goes on counting, so it stays the index in the list.
        const QStringList partes = listaFiltros->filtros[i]->nome.split('/', Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        if (partes.size() == 1 && !semGrupoMostrado) {
            novoTopo(textoSemGrupo);
            semGrupoMostrado = true;
        } else if ((partes.size() == 2 && !mostrados.contains(partes[0])) || partes.size() >= 3) {
            novoTopo(textoGrupo + ' ' + partes[0]);
            mostrados << partes[0];
        }
        // A name without a folder normally finds no group heading of its own and goes under the
        // ungrouped one.
        QTreeWidgetItem* pai = procurarTopo(textoGrupo + ' ' + partes[0]);
        if (!pai)
            pai = procurarTopo(textoSemGrupo);
        if (pai) {
            auto* filho = new QTreeWidgetItem(pai, {partes.size() == 2 ? partes[1] : partes[0]});
            // The index in listaFiltros, not the row in the tree. Selecting, scaling, saving and
            // deleting find the preset through it.
            filho->setData(0, Qt::StatusTipRole, i);
        }
    }
    if (!todos) {
        auto* todosItem = new QTreeWidgetItem(tvwFiltros, {textoIdioma(QStringLiteral("Mostrar todos"), QStringLiteral("Show all"))});
        // The negative number cannot be a list index; selecionaFiltro recognises it and loads the
        // full list.
        todosItem->setData(0, Qt::StatusTipRole, -1000);
    }
    QTreeWidgetItem* escolhido = nullptr;
    // Selects the same row of the same group again. If the group now has fewer presets, nothing is
    // selected.
    if (posicaoLembrada >= 0 && !grupoLembrado.isEmpty()) {
        if (QTreeWidgetItem* g = procurarTopo(textoGrupo + ' ' + grupoLembrado))
            if (posicaoLembrada < g->childCount()) {
                escolhido = g->child(posicaoLembrada);
                tvwFiltros->setCurrentItem(escolhido);
            }
    } else if (posicaoLembrada < 0) {
        // With no preset selected before, the one named after the scan's field of view is looked
        // for: a field called 8x8 is sought as 8x8.f2d.
        const QString fov = c && c->dadosProjeto && c->dadosProjeto->getDicomInfo()
                                ? c->dadosProjeto->getDicomInfo()->getNomeFov() + QStringLiteral(".f2d")
                                : QString();
        const QList<QTreeWidgetItem*> achados = tvwFiltros->findItems(fov, Qt::MatchExactly | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : achados) {
            if (!item->parent())
                continue;
            const QString paiTexto = item->parent()->text(0).toLower();
            // Only the scanner's own presets count. Their heading is the plain scanner name in the
            // short list and carries the group prefix in the full list; upper and lower case are
            // treated alike.
            if (paiTexto == (textoGrupo + ' ' + scanner).toLower() || paiTexto == scanner.toLower()) {
                tvwFiltros->setCurrentItem(item);
                tvwFiltros->collapseAll();
                item->parent()->setExpanded(true);
                escolhido = item;
            }
        }
    }
    // Only the thickness boxes follow this selection. Setting the current item does not emit
    // itemClicked, so the preset is not applied to the views.
    if (escolhido) {
        const int indice = escolhido->data(0, Qt::StatusTipRole).toInt();
        if (indice >= 0 && indice < n)
            preencherEspessuras(listaFiltros->filtros[indice]);
    }
    if (tvwFiltros->currentItem())
        tvwFiltros->scrollToItem(tvwFiltros->currentItem());
}

void CfrmFiltro2d::preencherEspessuras(const CFiltro2d* f)
{
    txtThickMpr->setText(numeroCurto(f->filtroMpr.thickness));
    txtThickPan->setText(numeroCurto(f->filtroPan.thickness));
    txtThickCortes->setText(numeroCurto(f->filtroCortes.thickness));
}

// The file extension alone decides which list a preset appears in; adicionarEm writes the first
// two of these extensions.
void CfrmFiltro2d::carregarPresets()
{
    carregarLista(QStringLiteral("*.pst"), lstWindowLevel, QStringLiteral(":img/img/brilho.png"));
    carregarLista(QStringLiteral("*.srp"), lstSharpen, QStringLiteral(":img/img/navegar.png"));
    carregarLista(QStringLiteral("*.bar"), lstBar, QStringLiteral(":img/img/Gray.png"));
}

void CfrmFiltro2d::carregarLista(const QString& padrao, QListWidget* lista, const QString& icone)
{
    lista->clear();
    CParametros* p = CParametros::getInstancia();
    const QIcon figura(icone);
    // The scanner's presets come first, then the shared ones. Without a scanner name the first
    // entry is only a slash and is skipped, or the root of the filter folder would be listed.
    for (const QString& sub : {aparelho() + '/', QStringLiteral("Default/")}) {
        if (sub == QLatin1String("/"))
            continue;
        const QString pasta = ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("filtros/"), sub));
        for (const QString& nome : listarArquivos(pasta, padrao)) {
            // The label ends at the first dot, so Soft.2.pst shows as Soft. The full path is kept
            // with the item and is what gets read or deleted.
            auto* item = new QListWidgetItem(figura, nome.section('.', 0, 0), lista);
            item->setData(Qt::StatusTipRole, (pasta.endsWith('/') ? pasta : pasta + '/') + nome);
        }
    }
    if (lista == lstBar) {
        auto* off = new QListWidgetItem(figura, textoIdioma(QStringLiteral("Desligar"), QStringLiteral("Off")), lista);
        // A number in place of a path: lstPresetClick tells the two apart by the type of the
        // value.
        off->setData(Qt::StatusTipRole, -1);
    }
    lista->setViewMode(QListView::IconMode);
}

// Applies the clicked preset straight to the views of the current kind. Only the record for the
// slice views is used from the file, also when the target is a pane.
void CfrmFiltro2d::lstPresetClick()
{
    escolherJanela();
    auto* lista = qobject_cast<QListWidget*>(sender());
    if (!lista || !lista->currentItem())
        return;
    CFiltro2d f;
    const QVariant dado = lista->currentItem()->data(Qt::StatusTipRole);
    // The Off entry reads no file, so f keeps the values it was constructed with.
    if (dado.type() == QVariant::String)
        f.lerArquivo(dado.toString());
    if (lista == lstWindowLevel || lista == lstBar) {
        vtkImageProperty* p = propriedadeDoTipo(janelaAtual);
        if (p) {
            if (lista == lstBar) {
                // The settings are noted only before the first of these filters, while nothing is
                // noted yet. From window 3000 and level 500, choosing one filter and then another
                // still keeps 3000 and 500 for the way back.
                if (janelaAntesBar == 0) {
                    janelaAntesBar = p->GetColorWindow();
                    nivelAntesBar = p->GetColorLevel();
                }
            } else {
                // A window/level preset sets a new starting point, so the noted values no longer
                // apply.
                janelaAntesBar = nivelAntesBar = 0;
            }
            // A window of 0 means that the preset sets none; then the noted values are put back,
            // if there are some.
            if (f.filtroMpr.window != 0) {
                p->SetColorLevel(f.filtroMpr.level);
                p->SetColorWindow(f.filtroMpr.window);
            } else if (nivelAntesBar != 0) {
                p->SetColorLevel(nivelAntesBar);
                p->SetColorWindow(janelaAntesBar);
            }
        }
    } else if (lista == lstSharpen) {
        // Sharpen presets go to the three slice views whatever the current kind is.
        nitidezMpr(f.filtroMpr.sharpen, static_cast<int>(f.filtroMpr.raio));
    }
    renderizarCortes();
}

QString CfrmFiltro2d::arquivoPreset(const CFiltro2d* f) const
{
    CParametros* p = CParametros::getInstancia();
    // Names in the full list already carry their folder, those in the scanner's list do not.
    // CT1/Bone.f2d from the first and Bone.f2d from the second, on scanner CT1, lead to the same
    // file.
    const QString relativo = mostrandoTodos ? f->nome : aparelho() + '/' + f->nome;
    return ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("filtros/"), relativo));
}

void CfrmFiltro2d::selecionaFiltro(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QString texto = item->text(0);
    // Headings are recognised by their text, because they carry no index of their own and would be
    // read as index 0.
    if (texto == textoSemGrupo || texto.startsWith(textoGrupo + ' '))
        return;
    const int indice = item->data(0, Qt::StatusTipRole).toInt();
    if (indice == -1000) {
        carregarFiltros(true);
        // The reload has deleted the clicked item, so nothing after it may touch item.
        return;
    }
    escolherJanela();
    if (!listaFiltros || indice < 0 || indice >= listaFiltros->filtros.size())
        return;
    const CFiltro2d* f = listaFiltros->filtros[indice];
    CControleExame* c = exame();
    // Kept as a path below the filter folder. The Off button of the special filters reads this
    // file again to return to the chosen preset.
    if (c)
        c->nomeFiltro2d = mostrandoTodos ? f->nome : aparelho() + '/' + f->nome;
    if (janelaAtual == 3) {
        if (c && c->conjuntoCortes) {
            c->conjuntoCortes->aplicarFiltroCorte(&f->filtroMpr, true);
            c->conjuntoCortes->renderizarTodos();
        }
    } else if (CFatias* painel = painelDoTipo(c, janelaAtual)) {
        // The pane takes the record made for its kind, while the slice views above take the one
        // for slices.
        painel->aplicarFiltroCorte(janelaAtual == 4 ? &f->filtroPan : &f->filtroCortes, true);
    }
    // Comes after the preset is applied, because it reads the values back from the view.
    carregaProps();
    {
        // Without the block, returning to 100 would run alteraPercentagem and overwrite the window
        // and level sliders just loaded.
        const QSignalBlocker b(sldPercentagem);
        sldPercentagem->setValue(100);
    }
    txtPercentagem->setText(QStringLiteral("100"));
    preencherEspessuras(f);
}

// Selects a preset by name as if it had been clicked. CT1/Bone.f2d is looked for as Bone.f2d under
// the heading of group CT1, a name without a slash under the ungrouped heading. If it is not in
// the tree, nothing changes.
void CfrmFiltro2d::setFiltro(const QString& send)
{
    const QStringList partes = send.split('/');
    const QString grupoTexto = partes.size() < 2 ? textoSemGrupo : textoGrupo + ' ' + partes[0];
    const QString presetTexto = partes.size() < 2 ? partes.value(0) : partes[1];
    for (int i = 0; i < tvwFiltros->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = tvwFiltros->topLevelItem(i);
        if (g->text(0) != grupoTexto)
            continue;
        for (int k = 0; k < g->childCount(); ++k)
            if (g->child(k)->text(0) == presetTexto) {
                tvwFiltros->setCurrentItem(g->child(k));
                selecionaFiltro(g->child(k), 0);
                return;
            }
        return;
    }
}

void CfrmFiltro2d::contextMenuFiltros(const QPoint&)
{
    QWidget* lista = listaDoMenu ? listaDoMenu : tvwFiltros;
    auto* menu = new QMenu(this);
    QAction* excluirAcao = menu->addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    QAction* adicionar = menu->addAction(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")));
    // The name of the list is part of the action's name, and adicionarEm picks the file extension
    // by it.
    adicionar->setObjectName(QStringLiteral("pAddAction") + lista->objectName());
    QAction* todos = menu->addAction(textoIdioma(QStringLiteral("Mostrar Todos"), QStringLiteral("Show all")));
    todos->setObjectName(QStringLiteral("pTodosAction") + lista->objectName());
    connect(excluirAcao, &QAction::triggered, this, [this, lista] { excluirDe(lista); });
    connect(adicionar, &QAction::triggered, this, [this, adicionar] { adicionarEm(adicionar->objectName()); });
    connect(todos, &QAction::triggered, this, &CfrmFiltro2d::pTodosAction_Click);
    menu->exec(QCursor::pos());
    // exec returns only when the menu is closed and the chosen action has run, so the menu can be
    // deleted here.
    delete menu;
}

void CfrmFiltro2d::pAddAction_Click()
{
    if (auto* acao = qobject_cast<QAction*>(sender()))
        adicionarEm(acao->objectName());
}

void CfrmFiltro2d::adicionarEm(const QString& nomeAcao)
{
    bool ok = false;
    const QString nome = Perguntador::atual()->texto(
        this, textoIdioma(QStringLiteral("Salvar como..."), QStringLiteral("Save as...")),
        textoIdioma(QStringLiteral("Digite o nome do novo filtro :"), QStringLiteral("Enter a name for the new filter :")),
        QString(), &ok);
    if (!ok || nome.isEmpty())
        return;
    // The typed name becomes one file inside the scanner's folder.
    const QString seguro = nomeArquivoSeguro(nome);
    QString extensao;
    if (nomeAcao == QLatin1String("pAddActiontvwFiltros")) {
        // A tree preset can be added only while another preset, not a heading, is selected.
        if (!tvwFiltros->currentItem() || !tvwFiltros->currentItem()->parent())
            return;
        extensao = QStringLiteral(".f2d");
    } else if (nomeAcao == QLatin1String("pAddActionlstWindowLevel")) {
        extensao = QStringLiteral(".pst");
    } else if (nomeAcao == QLatin1String("pAddActionlstSharpen")) {
        extensao = QStringLiteral(".srp");
    } else {
        // The BAR list ends here: it offers the menu entry but takes no new presets.
        return;
    }
    CParametros* p = CParametros::getInstancia();
    const QString pasta = ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("filtros/"), aparelho() + '/'));
    // The scanner's folder may not exist before its first preset is saved.
    QDir().mkpath(pasta);
    QString arquivo = (pasta.endsWith('/') ? pasta : pasta + '/') + seguro + extensao;
    // The file gets the same full record for all three extensions. On scanner CT1, the name Soft
    // added to the window/level list becomes CT1/Soft.pst.
    salvarComo(&arquivo);
    carregarPresets();
}

void CfrmFiltro2d::salvarComo()
{
    CParametros* p = CParametros::getInstancia();
    QString nome = Perguntador::atual()->arquivoSalvar(this, tr("Salvar Filtro"), p->caminhoDados(QStringLiteral("filtros")),
                                                        tr("Filtros (*.f2d)"));
    if (!nome.isEmpty())
        salvarComo(&nome);
}

namespace {

// The records of a preset from the views and the thickness boxes.
void preencherDasVistas(CFiltro2d& f, CControleExame* c, QLineEdit* mpr, QLineEdit* pan, QLineEdit* cortes)
{
    if (c && c->conjuntoCortes) {
        for (CFiltroCorte* destino : {&f.filtroMpr, &f.filtroPan, &f.filtroCortes}) {
            // Each call hands over a new record that the caller must free, which the pointer does
            // after the copy.
            std::unique_ptr<CFiltroCorte> r(c->conjuntoCortes->getFiltroCorte());
            *destino = *r;
        }
    }
    // With the panoramic window set, its panes give the panoramic and cross-section records.
    if (CFatias* painel = painelDoTipo(c, 4)) {
        std::unique_ptr<CFiltroCorte> r(painel->getFiltroCorte());
        f.filtroPan = *r;
    }
    if (CFatias* painel = painelDoTipo(c, 8)) {
        std::unique_ptr<CFiltroCorte> r(painel->getFiltroCorte());
        f.filtroCortes = *r;
    }
    // Must come last: the copied records bring their own thickness, and the typed one has to win.
    f.filtroMpr.thickness = lerNumero(mpr->text());
    f.filtroPan.thickness = lerNumero(pan->text());
    f.filtroCortes.thickness = lerNumero(cortes->text());
}

} // namespace

void CfrmFiltro2d::salvarComo(QString* arq)
{
    if (!arq || arq->isEmpty())
        return;
    CFiltro2d f;
    CControleExame* c = exame();
    preencherDasVistas(f, c, txtThickMpr, txtThickPan, txtThickCortes);
    // A failed write is reported, but the lists are reloaded all the same.
    if (!f.salvarArquivo(*arq))
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("Não foi possível gravar %1").arg(*arq), QStringLiteral("Could not write %1").arg(*arq)));
    if (c && c->dadosProjeto)
        c->dadosProjeto->recarregarFiltros2d();
    carregarFiltrosAparelho();
}

// Overwrites the selected preset with the present state of the views. Without a selected preset
// there is no file to write, and the user is sent to save-as.
void CfrmFiltro2d::salvar()
{
    QTreeWidgetItem* item = tvwFiltros->currentItem();
    CControleExame* c = exame();
    if (!item || !item->parent() || !listaFiltros) {
        if (c && c->ouvinte)
            c->ouvinte->showMessage(textoIdioma(QStringLiteral("Erro ao salvar filtro, utilize salvar como...!"),
                                                QStringLiteral("Error saving filter, use save as...!")),
                                    QStringLiteral("msg.erroSalvarFiltro"), QString());
        return;
    }
    const int indice = item->data(0, Qt::StatusTipRole).toInt();
    if (indice < 0 || indice >= listaFiltros->filtros.size())
        return;
    CFiltro2d* f = listaFiltros->filtros[indice];
    // Changes the record inside the loaded list, so selecting the preset again gives the new
    // values without a reload.
    preencherDasVistas(*f, c, txtThickMpr, txtThickPan, txtThickCortes);
    if (!f->salvarArquivo(arquivoPreset(f)))
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("Não foi possível gravar o filtro"), QStringLiteral("Could not write the filter")));
}

void CfrmFiltro2d::excluir()
{
    excluirDe(listaDoMenu ? listaDoMenu : tvwFiltros);
}

// Deletes the file of the item selected in the given list, after asking. A tree preset gets its
// path from its record, a list entry from the path stored with it.
void CfrmFiltro2d::excluirDe(QWidget* lista)
{
    QString arquivo;
    if (lista == tvwFiltros) {
        QTreeWidgetItem* item = tvwFiltros->currentItem();
        if (!item || !item->parent() || !listaFiltros)
            return;
        const int indice = item->data(0, Qt::StatusTipRole).toInt();
        if (indice < 0 || indice >= listaFiltros->filtros.size())
            return;
        arquivo = arquivoPreset(listaFiltros->filtros[indice]);
    } else if (auto* l = qobject_cast<QListWidget*>(lista)) {
        if (!l->currentItem())
            return;
        arquivo = l->currentItem()->data(Qt::StatusTipRole).toString();
    }
    // Stays empty for a widget that is neither the tree nor a list, and then no question is asked.
    if (arquivo.isEmpty())
        return;
    if (Perguntador::atual()->pergunta(this, QGuiApplication::applicationDisplayName(),
                                       textoIdioma(QStringLiteral("Excluir filtro?\n"), QStringLiteral("Delete filter?\n")),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    QFile::remove(arquivo);
    CControleExame* c = exame();
    // The file has to be gone before the lists are read again, or the deleted preset would
    // reappear in them.
    if (c && c->dadosProjeto)
        c->dadosProjeto->recarregarFiltros2d();
    carregarFiltrosAparelho();
    carregarPresets();
}

void CfrmFiltro2d::btnFiltroEspecialClick()
{
    escolherJanela();
    QString nome = sender() ? sender()->objectName() : QString();
    // btnF1_2 becomes FT2.FES. The Off button becomes FTOff.FES, which is recognised below by its
    // text and never read as a file.
    nome.replace(QLatin1String("btnF1_"), QLatin1String("FT"));
    nome += QStringLiteral(".FES");
    CControleExame* c = exame();
    if (nome.contains(QLatin1String("off"), Qt::CaseInsensitive)) {
        filtroEspecialAtivo = false;
        // Off goes back to the preset last chosen in the tree, and atualizarWL may then update the
        // controls again.
        nome = c ? c->nomeFiltro2d : QString();
    } else {
        filtroEspecialAtivo = true;
    }
    CFiltro2d f;
    f.lerArquivo(ResolvedorCaminho::resolver(CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"), nome)));
    if (c && c->conjuntoCortes) {
        // Only the slice views take a special filter; the panoramic and cross-section records of
        // the file are not applied here.
        c->conjuntoCortes->aplicarFiltroCorte(&f.filtroMpr, true);
        c->conjuntoCortes->renderizarTodos();
    }
}
