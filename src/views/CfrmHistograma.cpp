/*
 * Edits the opacity curves, colours and shading of the 3-D view's presets over a histogram of the
 * current image. Choosing a preset puts a copy of it into the volume view as its single layer, and
 * more presets can be added on top. Mouse, slider and box edits change those layers directly, and
 * atualizarFiltroHisto then rebuilds the volume property and redraws the slices. The curve object
 * `grafico` points at the view's own layer list, so that pointer is checked again as studies
 * change. The flag `carregando` mutes the handlers while code fills the controls.
 */
#include "CfrmHistograma.h"
#include "app/ExameAberto.h"

#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CVolume3d.h"
#include "IControleVistas.h"
#include "CParametros.h"
#include "Perguntador.h"
#include "persistence/CFPoint.h"
#include "persistence/CFiltro3d.h"
#include "persistence/CFiltro3dPST.h"
#include "persistence/CBuildPST.h"

#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

namespace {

// The project's 3-D preset catalogue (empty without a study).
QList<CFiltro3d*> catalogo()
{
    // The returned list is a copy, but its pointers are the catalogue's own presets. The combo
    // boxes are filled in this order, so a box index is also an index into this list.
    IControleVistas* c = IControleVistas::controleAtual();
    CFiltro3dPST* lista = c ? c->catalogoFiltros3d() : nullptr;
    return lista ? lista->filtros : QList<CFiltro3d*>();
}

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    return new QLabel(texto, pai);
}

QSlider* deslizador(const char* nome, int minimo, int maximo, Qt::Orientation o, QWidget* pai)
{
    auto* s = new QSlider(o, pai);
    s->setObjectName(nome);
    s->setRange(minimo, maximo);
    return s;
}

} // namespace

// The form is built first because every connection below needs its widgets. The preset box is
// connected only after carregarFiltros has filled it, and that method makes the first selection
// itself.
CfrmHistograma::CfrmHistograma(QWidget* pai) : QMainWindow(pai)
{
    montarFormulario();
    connect(btnAdd, &QPushButton::clicked, this, &CfrmHistograma::adicionar);
    connect(ckbOrdem, &QCheckBox::clicked, this, &CfrmHistograma::checkOrdem);
    connect(sldProp, &QSlider::valueChanged, this, &CfrmHistograma::sldPropriedades);
    connect(cmbInterType, &QComboBox::currentTextChanged, this, &CfrmHistograma::comboPropriedades);
    connect(cmbColorSpace, &QComboBox::currentTextChanged, this, &CfrmHistograma::comboPropriedades);
    for (QCheckBox* c : {ckbShade, ckbGradientOpacity, ckbClamping})
        connect(c, &QCheckBox::clicked, this, &CfrmHistograma::checkPropriedades);
    for (QSlider* s : {sldAmbient, sldDiffuse, sldSpecular, sldSpecularPower, sldDistance})
        connect(s, &QSlider::valueChanged, this, &CfrmHistograma::sldPropriedades);
    connect(btnNovo, &QPushButton::clicked, this, &CfrmHistograma::novo);
    connect(btnSalvar, &QPushButton::clicked, this, &CfrmHistograma::salvar);
    connect(chkAplicar2d, &QCheckBox::released, this, &CfrmHistograma::atualizarFiltroHisto);
    connect(chkAplicar3d, &QCheckBox::released, this, &CfrmHistograma::atualizarFiltroHisto);
    // The canvas and its page are plain widgets, so their painting and mouse handling are done in
    // eventFilter instead of in subclasses.
    paginaGrafico->installEventFilter(this);
    widGrafico->installEventFilter(this);
    // The layers loaded belong to the study that was open: another one (a new list that may
    // lie where the freed one lay) is loaded anew.
    connect(ExameAberto::instancia(), &ExameAberto::mudou, this, [this] { camadasCarregadas = nullptr; });

    grafico.escolherCor = [this](const QColor& inicial) {
        return Perguntador::atual()->cor(this, inicial, QString());
    };
    // When the curve reports a layer whose name matches a catalogue preset, that layer becomes the
    // new reference. The layer itself is copied, not the preset, so its opacities at that moment
    // are what sldProp treats as 100%.
    grafico.camadaAtingida = [](CFiltro3d* camada) {
        IControleVistas* c = IControleVistas::controleAtual();
        if (!c || !c->volume3d())
            return;
        for (const CFiltro3d* preset : catalogo())
            if (preset->nome == camada->nome) {
                c->volume3d()->trocarOriginal(CVolume3d::copiarReferencia(camada));
                return;
            }
    };
    grafico.camadas = camadas();

    carregarFiltros();
    connect(cmbFiltro, &QComboBox::currentTextChanged, this, &CfrmHistograma::selecionaFiltro);
    IControleVistas* c = IControleVistas::controleAtual();
    // The curve needs the canvas size to map points to pixels, and the width of the colour bar as
    // well. The histogram is given a null image when there is no controller.
    grafico.definirTamanho(widGrafico->width(), widGrafico->height(), lblCores->width());
    grafico.calcularHistograma(c ? c->getImagemAtual() : nullptr);
}

CfrmHistograma::~CfrmHistograma() = default;

// Creates the widgets and fills the member pointers, without connecting anything. Initial values
// set here therefore reach no handler.
void CfrmHistograma::montarFormulario()
{
    setObjectName(QStringLiteral("frmHistograma"));
    setWindowTitle(textoIdioma(QStringLiteral("Histograma"), QStringLiteral("Histogram")));
    resize(819, 436);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* geral = new QVBoxLayout(central);

    auto* topo = new QHBoxLayout;
    cmbFiltro = new QComboBox(central);
    cmbFiltro->setObjectName(QStringLiteral("cmbFiltro"));
    cmbFiltro->setIconSize(QSize(40, 40));
    cmbAdd = new QComboBox(central);
    cmbAdd->setObjectName(QStringLiteral("cmbAdd"));
    cmbAdd->setIconSize(QSize(40, 40));
    btnAdd = new QPushButton(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")), central);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    ckbOrdem = new QCheckBox(central);
    ckbOrdem->setObjectName(QStringLiteral("ckbOrdem"));
    ckbOrdem->setToolTip(textoIdioma(QStringLiteral("Ordenado"), QStringLiteral("Sorted")));
    cmbMovimento = new QComboBox(central);
    cmbMovimento->setObjectName(QStringLiteral("cmbMovimento"));
    // The order matters: the index of the entry is handed to the curve's mover as the kind of
    // movement, 0 for both directions, 1 for density and 2 for transparency.
    cmbMovimento->addItems({textoIdioma(QStringLiteral("Ambos"), QStringLiteral("Both")), textoIdioma(QStringLiteral("Densidade"), QStringLiteral("Density")), textoIdioma(QStringLiteral("Transparência"), QStringLiteral("Transparency"))});
    topo->addWidget(cmbFiltro, 2);
    topo->addWidget(rotulo(textoIdioma(QStringLiteral("Adicional:"), QStringLiteral("Additional:")), central));
    topo->addWidget(cmbAdd, 2);
    topo->addWidget(btnAdd);
    topo->addWidget(ckbOrdem);
    topo->addWidget(rotulo(textoIdioma(QStringLiteral("Movimento:"), QStringLiteral("Movement:")), central));
    topo->addWidget(cmbMovimento);
    geral->addLayout(topo);

    tabWidget = new QTabWidget(central);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    paginaGrafico = new QWidget;
    paginaGrafico->setObjectName(QStringLiteral("tab"));
    // Fixed geometry inside the page: the axis labels are painted around the canvas.
    lblCores = new QLabel(paginaGrafico);
    lblCores->setObjectName(QStringLiteral("lblCores"));
    // The colour bar and the canvas below share the left edge 30 and the width 731, so a colour
    // stands right above its density on the curve.
    lblCores->setGeometry(30, 4, 731, 21);
    lblCores->setStyleSheet(
        QStringLiteral("background: qlineargradient( x1:0 y1:0, x2:1 y2:0, stop:0 cyan, stop:1 blue);"));
    widGrafico = new QWidget(paginaGrafico);
    widGrafico->setObjectName(QStringLiteral("widGrafico"));
    widGrafico->setGeometry(30, 28, 731, 270);
    widGrafico->setAttribute(Qt::WA_StyledBackground);
    widGrafico->setStyleSheet(QStringLiteral("background-color: QLinearGradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
                                             "#203050, stop: 0.1 #253555, stop: 1 #5d5d5d);"));
    // The slider is a percentage of the reference opacities: 100 leaves them as they are, 200
    // doubles them and 0 makes the layer transparent.
    sldProp = deslizador("sldProp", 0, 200, Qt::Vertical, paginaGrafico);
    sldProp->setValue(100);
    sldProp->setGeometry(766, 28, 20, 250);
    lblProp = new QLabel(QStringLiteral("100%"), paginaGrafico);
    lblProp->setObjectName(QStringLiteral("lblProp"));
    lblProp->setGeometry(762, 4, 40, 20);
    tabWidget->addTab(paginaGrafico, textoIdioma(QStringLiteral("Gráfico"), QStringLiteral("Chart")));

    auto* paginaProp = new QWidget;
    auto* grade = new QGridLayout(paginaProp);
    cmbInterType = new QComboBox(paginaProp);
    cmbInterType->setObjectName(QStringLiteral("cmbInterType"));
    // The index of the entry is stored as the layer's interpolationType, so reordering the texts
    // would change what existing presets mean. The same holds for the colour spaces below and
    // colorSpace.
    cmbInterType->addItems({textoIdioma(QStringLiteral("Mais Próximo"), QStringLiteral("Nearest")), QStringLiteral("Linear"), textoIdioma(QStringLiteral("Cúbico"), QStringLiteral("Cubic"))});
    cmbColorSpace = new QComboBox(paginaProp);
    cmbColorSpace->setObjectName(QStringLiteral("cmbColorSpace"));
    cmbColorSpace->addItems({QStringLiteral("RGB"), QStringLiteral("HSV"), QStringLiteral("LAB"), textoIdioma(QStringLiteral("Divergente"), QStringLiteral("Diverging"))});
    ckbShade = new QCheckBox(textoIdioma(QStringLiteral("Sombra"), QStringLiteral("Shade")), paginaProp);
    ckbShade->setObjectName(QStringLiteral("ckbShade"));
    ckbGradientOpacity = new QCheckBox(textoIdioma(QStringLiteral("Gradiente Opacidade"), QStringLiteral("Gradient Opacity")), paginaProp);
    ckbGradientOpacity->setObjectName(QStringLiteral("ckbGradientOpacity"));
    ckbClamping = new QCheckBox(textoIdioma(QStringLiteral("Aperto"), QStringLiteral("Clamp")), paginaProp);
    ckbClamping->setObjectName(QStringLiteral("ckbClamping"));
    grade->addWidget(rotulo(textoIdioma(QStringLiteral("Tipo de Interpolação:"), QStringLiteral("Interpolation Type:")), paginaProp), 0, 0);
    grade->addWidget(cmbInterType, 0, 1);
    grade->addWidget(rotulo(textoIdioma(QStringLiteral("Espaço de Cores:"), QStringLiteral("Color Space:")), paginaProp), 1, 0);
    grade->addWidget(cmbColorSpace, 1, 1);
    grade->addWidget(ckbShade, 2, 0);
    grade->addWidget(ckbGradientOpacity, 2, 1);
    grade->addWidget(ckbClamping, 2, 2);
    // Builds one row of text, slider and value label, and returns the two widgets through the
    // pointer references. The label's "100" is just a start value, replaced when a preset's
    // properties are loaded.
    auto linhaDeslizador = [&](int linha, const QString& texto, const char* nomeS, const char* nomeL, QSlider*& s,
                               QLabel*& l) {
        s = deslizador(nomeS, 0, 100, Qt::Horizontal, paginaProp);
        l = new QLabel(QStringLiteral("100"), paginaProp);
        l->setObjectName(nomeL);
        grade->addWidget(rotulo(texto, paginaProp), linha, 0);
        grade->addWidget(s, linha, 1);
        grade->addWidget(l, linha, 2);
    };
    linhaDeslizador(3, textoIdioma(QStringLiteral("Ambiente:"), QStringLiteral("Ambient:")), "sldAmbient", "lblAmbient", sldAmbient, lblAmbient);
    linhaDeslizador(4, textoIdioma(QStringLiteral("Difuso:"), QStringLiteral("Diffuse:")), "sldDiffuse", "lblDiffuse", sldDiffuse, lblDiffuse);
    linhaDeslizador(5, textoIdioma(QStringLiteral("Iluminação Especular:"), QStringLiteral("Specular Lighting:")), "sldSpecular", "lblSpecular", sldSpecular, lblSpecular);
    linhaDeslizador(6, textoIdioma(QStringLiteral("Intensidade:"), QStringLiteral("Intensity:")), "sldSpecularPower", "lblSpecularPower", sldSpecularPower,
                    lblSpecularPower);
    linhaDeslizador(7, textoIdioma(QStringLiteral("Distância Escalar:"), QStringLiteral("Scalar Distance:")), "sldDistance", "lblDistance", sldDistance, lblDistance);
    txtTag = new QLineEdit(paginaProp);
    txtTag->setObjectName(QStringLiteral("txtTag"));
    txtDescricao = new QTextEdit(paginaProp);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    grade->addWidget(rotulo(QStringLiteral("Tag:"), paginaProp), 8, 0);
    grade->addWidget(txtTag, 8, 1);
    grade->addWidget(rotulo(textoIdioma(QStringLiteral("Descrição:"), QStringLiteral("Description:")), paginaProp), 9, 0);
    grade->addWidget(txtDescricao, 9, 1, 1, 2);
    tabWidget->addTab(paginaProp, textoIdioma(QStringLiteral("Propriedades"), QStringLiteral("Properties")));
    geral->addWidget(tabWidget, 1);

    auto* baixo = new QHBoxLayout;
    chkAplicar2d = new QCheckBox(textoIdioma(QStringLiteral("Aplicar na MPR"), QStringLiteral("Apply to the MPR")), central);
    chkAplicar2d->setObjectName(QStringLiteral("chkAplicar2d"));
    chkAplicar3d = new QCheckBox(textoIdioma(QStringLiteral("Aplicar no 3d"), QStringLiteral("Apply to 3D")), central);
    chkAplicar3d->setObjectName(QStringLiteral("chkAplicar3d"));
    // Edits go to the 3-D view from the start, while the slices are left alone until the user
    // ticks the other box.
    chkAplicar3d->setChecked(true);
    btnNovo = new QPushButton(textoIdioma(QStringLiteral("Salvar Como..."), QStringLiteral("Save As...")), central);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnSalvar = new QPushButton(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")), central);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    baixo->addWidget(chkAplicar2d);
    baixo->addWidget(chkAplicar3d);
    baixo->addStretch();
    baixo->addWidget(btnNovo);
    baixo->addWidget(btnSalvar);
    geral->addLayout(baixo);
}

// Returns the address of the volume view's own list, not a copy. It is valid as long as that view
// lives, and it also serves as an identity: showEvent and eventFilter compare it to see whether
// the layers belong to another view.
QList<CFiltro3d*>* CfrmHistograma::camadas()
{
    IControleVistas* c = IControleVistas::controleAtual();
    return c && c->volume3d() ? &c->volume3d()->camadas : nullptr;
}

CFiltro3d* CfrmHistograma::camadaAtual()
{
    // Without a valid selection, such as the -1 set in eventFilter, the first layer is taken, so
    // the property controls still have a target. The result is null only when there are no layers.
    QList<CFiltro3d*>* l = camadas();
    if (!l || l->isEmpty())
        return nullptr;
    const int i = grafico.camadaSelecionada;
    return (i >= 0 && i < l->size()) ? l->at(i) : l->first();
}

// Refills both preset boxes from the catalogue and selects the preset the volume view names as its
// current one. It ends by loading that preset again, which replaces all layers of the view,
// including added ones.
void CfrmHistograma::carregarFiltros()
{
    IControleVistas* c = IControleVistas::controleAtual();
    QString atual;
    if (c && c->volume3d() && c->volume3d()->nomeFiltro)
        atual = c->volume3d()->nomeFiltro->toLower().remove('/');
    // Clearing and filling the box emits change signals, and each would make selecionaFiltro
    // replace the layers. The flag holds them back until the final index is set.
    carregando = true;
    cmbFiltro->clear();
    cmbAdd->clear();
    int indice = 0;
    if (c) {
        const QList<CFiltro3d*> lista = catalogo();
        for (int i = 0; i < lista.size(); ++i) {
            const QString caminho = QString::fromLatin1(lista[i]->nome);
            QString miniatura = caminho;
            // The thumbnail lies beside the preset under the same name: "osso.f3d" takes its icon
            // from "osso.bmp".
            miniatura.replace(QLatin1String(".flt"), QLatin1String(".bmp")).replace(QLatin1String(".f3d"), QLatin1String(".bmp"));
            const QIcon icone(miniatura);
            const QString texto = QFileInfo(caminho).completeBaseName();
            cmbFiltro->addItem(icone, texto);
            cmbAdd->addItem(icone, texto);
            // The current name is looked for anywhere in the lower-case path. If several paths
            // contain it the last one wins, and if none does the first entry stays selected.
            if (!atual.isEmpty() && caminho.toLower().contains(atual))
                indice = i;
        }
    }
    cmbFiltro->setCurrentIndex(cmbFiltro->count() ? indice : -1);
    carregando = false;
    // The empty text tells selecionaFiltro to load the preset without rebuilding the view.
    selecionaFiltro(QString());
    // Remembered so that showEvent can tell whether the layers shown are still those of the open
    // study.
    camadasCarregadas = camadas();
}

// Replaces the view's layers with a copy of the chosen preset. The preset is found by the box's
// index; the text argument just tells a user's choice from the silent call in carregarFiltros.
void CfrmHistograma::selecionaFiltro(const QString& send)
{
    IControleVistas* c = IControleVistas::controleAtual();
    const int i = cmbFiltro->currentIndex();
    if (i < 0 || carregando || !c || !c->volume3d() || i >= catalogo().size())
        return;
    // The selected points belong to the layers about to be replaced, so the selection is dropped
    // before the swap.
    grafico.selecionados.clear();
    CFiltro3d* p = catalogo().at(i);
    CVolume3d* v = c->volume3d();
    // Only the file name is kept, without its folder; carregarFiltros later searches the catalogue
    // paths for it.
    if (v->nomeFiltro)
        *v->nomeFiltro = QFileInfo(QString::fromLatin1(p->nome)).fileName();
    // Two copies are made: one becomes the layer that the controls edit, the other the untouched
    // reference from which the opacity slider scales.
    CFiltro3d* camada = CVolume3d::copiarCamada(p);
    v->trocarOriginal(CVolume3d::copiarReferencia(p));
    v->trocarCamadas({camada}, camada);
    grafico.camadas = camadas();
    carregarPropriedades();
    widGrafico->update();
    if (!send.isEmpty())
        atualizarFiltroHisto();
}

// Fills the property page from the catalogue preset at the box's index, not from the layer being
// edited. It is therefore called right after a fresh copy has become the layer.
void CfrmHistograma::carregarPropriedades()
{
    IControleVistas* c = IControleVistas::controleAtual();
    const int i = cmbFiltro->currentIndex();
    if (!c || i < 0 || i >= catalogo().size())
        return;
    const CFiltro3d* p = catalogo().at(i);
    // Without the flag the handlers would write the rounded slider positions back into the layer:
    // an ambient of 0.256 shows as 25 and would return as 0.25.
    carregando = true;
    cmbInterType->setCurrentIndex(p->interpolationType);
    cmbColorSpace->setCurrentIndex(p->colorSpace);
    ckbShade->setChecked(p->shade);
    ckbGradientOpacity->setChecked(!p->disableGradientOpacity);
    ckbClamping->setChecked(p->clamping);
    sldAmbient->setValue(static_cast<int>(p->ambient * 100));
    sldDiffuse->setValue(static_cast<int>(p->diffuse * 100));
    sldSpecular->setValue(static_cast<int>(p->specular * 100));
    // This value is used as it is, without the factor 100 of the others, and sldPropriedades
    // stores it the same way.
    sldSpecularPower->setValue(static_cast<int>(p->specularPower));
    sldDistance->setValue(static_cast<int>(p->scalarOpacityUnitDistance * 100));
    // The labels are set by hand because sldPropriedades, which otherwise updates them, returns at
    // once while the flag is set.
    for (auto par : {std::make_pair(sldAmbient, lblAmbient), std::make_pair(sldDiffuse, lblDiffuse),
                     std::make_pair(sldSpecular, lblSpecular), std::make_pair(sldSpecularPower, lblSpecularPower),
                     std::make_pair(sldDistance, lblDistance)})
        par.second->setText(QString::number(par.first->value()));
    txtDescricao->setPlainText(QString::fromLatin1(p->descricao));
    txtTag->setText(QString::fromLatin1(p->tag));
    // The new layer and its reference come from the same preset, so the scale starts at 100%
    // again.
    sldProp->setValue(100);
    lblProp->setText(QStringLiteral("100%"));
    carregando = false;
}

// Adds a copy of the preset in the second box as a further layer. The reference for the opacity
// slider and the property page stay as they were.
void CfrmHistograma::adicionar()
{
    IControleVistas* c = IControleVistas::controleAtual();
    const int i = cmbAdd->currentIndex();
    if (!c || !c->volume3d() || i < 0 || i >= catalogo().size())
        return;
    CFiltro3d* camada = CVolume3d::copiarCamada(catalogo().at(i));
    // The list is extended in a copy and then handed over whole, so the view's own list does not
    // change before trocarCamadas runs. The existing layers stay in it.
    QList<CFiltro3d*> novas = c->volume3d()->camadas;
    novas.append(camada);
    c->volume3d()->trocarCamadas(novas, camada);
    grafico.camadas = camadas();
    widGrafico->update();
    atualizarFiltroHisto();
}

void CfrmHistograma::checkOrdem()
{
    widGrafico->update();
    atualizarFiltroHisto();
}

// Serves both combo boxes and uses sender() to tell them apart, so a direct call would change no
// field and just refresh the view.
void CfrmHistograma::comboPropriedades(const QString&)
{
    if (carregando)
        return;
    if (CFiltro3d* f = camadaAtual()) {
        if (sender() == cmbInterType)
            f->interpolationType = cmbInterType->currentIndex();
        else if (sender() == cmbColorSpace)
            f->colorSpace = cmbColorSpace->currentIndex();
    }
    atualizarFiltroHisto();
}

void CfrmHistograma::checkPropriedades()
{
    if (carregando)
        return;
    // The gradient box shows what is enabled while the field stores what is disabled, hence the
    // negation in its branch. carregarPropriedades negates it likewise.
    if (CFiltro3d* f = camadaAtual()) {
        if (sender() == ckbShade)
            f->shade = ckbShade->isChecked();
        else if (sender() == ckbGradientOpacity)
            f->disableGradientOpacity = !ckbGradientOpacity->isChecked();
        else if (sender() == ckbClamping)
            f->clamping = ckbClamping->isChecked();
    }
    atualizarFiltroHisto();
}

// Serves all the sliders, told apart by sender(). The shading values go both into the layer, which
// is what gets saved and rebuilt, and into the live volume property if there is a volume.
void CfrmHistograma::sldPropriedades(int send)
{
    if (carregando)
        return;
    IControleVistas* c = IControleVistas::controleAtual();
    vtkVolumeProperty* prop = nullptr;
    if (c && c->volume() )
        prop = c->volume()->GetProperty();
    CFiltro3d* f = camadaAtual();
    QObject* s = sender();
    if (f && s == sldAmbient) {
        // Slider steps are hundredths: 35 becomes 0.35.
        f->ambient = send / 100.0;
        if (prop) prop->SetAmbient(f->ambient);
        lblAmbient->setText(QString::number(send));
    } else if (f && s == sldDiffuse) {
        f->diffuse = send / 100.0;
        if (prop) prop->SetDiffuse(f->diffuse);
        lblDiffuse->setText(QString::number(send));
    } else if (f && s == sldSpecular) {
        f->specular = send / 100.0;
        if (prop) prop->SetSpecular(f->specular);
        lblSpecular->setText(QString::number(send));
    } else if (f && s == sldSpecularPower) {
        f->specularPower = send;
        if (prop) prop->SetSpecularPower(f->specularPower);
        lblSpecularPower->setText(QString::number(send));
    } else if (f && s == sldDistance) {
        f->scalarOpacityUnitDistance = send / 100.0;
        if (prop) prop->SetScalarOpacityUnitDistance(f->scalarOpacityUnitDistance);
        lblDistance->setText(QString::number(send));
    } else if (f && s == sldProp) {
        // Opacities are computed from the reference and not from the layer's present values, so
        // repeated moves do not add up. A reference of 0.4 gives 0.6 at 150 and 0.4 again at 100.
        // The loop stops at the shorter list, since points may have been added to or removed from
        // the layer.
        const CFiltro3d* referencia = c && c->volume3d() ? c->volume3d()->filtroOriginal : nullptr;
        if (referencia)
            for (int i = 0; i < f->scalarOpacity->size() && i < referencia->scalarOpacity->size(); ++i)
                f->scalarOpacity->at(i)->y = send / 100.0 * referencia->scalarOpacity->at(i)->y;
        lblProp->setText(QString::number(send) + '%');
        widGrafico->update();
    }
    atualizarFiltroHisto();
}

// The common last step of every edit: rebuilds the volume property from the layers as the two
// check boxes direct, then redraws the slices.
void CfrmHistograma::atualizarFiltroHisto()
{
    IControleVistas* c = IControleVistas::controleAtual();
    if (!c || !c->volume3d())
        return;
    CConjuntoCortes* cortes = c->conjuntoCortes();
    // With the slice box off, an axial slice that still has a colour map is put back to map 0, so
    // an earlier application does not stay visible.
    if (!chkAplicar2d->isChecked() && cortes && cortes->getCorteAxial() && cortes->getCorteAxial()->getMapaCores() != 0)
        cortes->getCorteAxial()->aplicarMapaCores(0);
    const bool em3d = chkAplicar3d->isChecked();
    // The 3-D box drives two of the switches and the slice box the last one. The slices are
    // redrawn afterwards even when it is off, because their colour map may just have been reset.
    c->volume3d()->construirPropriedade(false, em3d, em3d, chkAplicar2d->isChecked());
    if (cortes)
        cortes->renderizarTodos();
}

// Writes the view's current filter with the description and tag from the page. An empty path, as
// from a dialog left without a name, writes nothing.
void CfrmHistograma::salvarEm(const QString& caminho)
{
    IControleVistas* c = IControleVistas::controleAtual();
    if (!c || !c->volume3d() || caminho.isEmpty())
        return;
    // Description and tag are stored as Latin-1, matching the fromLatin1 used when they are read.
    // The temporary byte arrays live until the call returns, so their pointers stay valid during
    // it.
    c->volume3d()->salvarFiltro(QFile::encodeName(caminho).constData(), txtDescricao->toPlainText().toLatin1().constData(),
                                txtTag->text().toLatin1().constData(), false);
    // The catalogue is read again, so that the boxes list the file just written.
    if (CBuildPST* dados = c->dadosProjeto())
        dados->recarregarFiltros3d();
    // Refilling the boxes also selects a preset again, so the view's layers are replaced by a copy
    // from the catalogue just read.
    carregarFiltros();
}

void CfrmHistograma::novo()
{
    const QString nome = Perguntador::atual()->arquivoSalvar(
        this, tr("Salvar Filtro"), CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros")),
        textoIdioma(QStringLiteral("Filtros (*.f3d)"), QStringLiteral("Filters (*.f3d)")));
    salvarEm(nome);
}

// Writes over the file of the preset chosen in the first box, whichever layer is selected on the
// curve.
void CfrmHistograma::salvar()
{
    IControleVistas* c = IControleVistas::controleAtual();
    const int i = cmbFiltro->currentIndex();
    if (c && i >= 0 && i < catalogo().size())
        salvarEm(QString::fromLatin1(catalogo().at(i)->nome));
}

// Closing takes nothing back: the edits have been applied to the view's layers as they were made.
void CfrmHistograma::cancelar()
{
    close();
}

void CfrmHistograma::alteraIndex(int index)
{
    // Going through the box means its change signal runs selecionaFiltro, just as for a choice
    // made by the user.
    cmbFiltro->setCurrentIndex(index);
}

QPoint CfrmHistograma::filterToPoint(CFPoint* point)
{
    return grafico.filterToPoint(point);
}

QPointF CfrmHistograma::pointToFilter(QPoint point)
{
    return grafico.pointToFilter(point);
}

// Reloads presets and histogram only if the layer list is not the one loaded last. An
// unconditional reload would throw away the user's edits each time the window is shown.
void CfrmHistograma::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (camadas() == camadasCarregadas)
        return;
    carregarFiltros();
    IControleVistas* c = IControleVistas::controleAtual();
    grafico.calcularHistograma(c ? c->getImagemAtual() : nullptr);
    widGrafico->update();
}

// Handles the events of the canvas and paints the axis labels of its page. Returning true ends the
// event here; canvas events that break out of the switch go on to the base class.
bool CfrmHistograma::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == widGrafico) {
        // The curve draws and edits the layers of the study open now: the study the window
        // was opened over may have closed since (its layers with it), and what was selected
        // on those layers means nothing on these.
        if (grafico.camadas != camadas()) {
            grafico.camadas = camadas();
            grafico.selecionados.clear();
            // An index kept from the old list could point at a wrong layer or past the end, and a
            // drag begun there must not continue.
            grafico.camadaSelecionada = grafico.pontoSelecionado = -1;
            grafico.pressionado = false;
        }
        switch (evento->type()) {
        case QEvent::Paint: {
            QPainter pintor(widGrafico);
            // One call draws the curve and returns the style sheet for the colour bar, which keeps
            // the bar in step with the curve's colours.
            lblCores->setStyleSheet(grafico.pintar(pintor));
            return true;
        }
        case QEvent::Resize:
            grafico.definirTamanho(widGrafico->width(), widGrafico->height(), lblCores->width());
            break;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(evento);
            grafico.pressionar(m->pos(), m->button(), m->modifiers());
            widGrafico->update();
            atualizarFiltroHisto();
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(evento);
            // Moving the mouse changes something only during a drag that began on a point.
            // Otherwise the move is swallowed without the costly rebuild.
            if (grafico.pressionado && grafico.pontoSelecionado >= 0 && !grafico.selecionados.isEmpty()) {
                grafico.mover(m->pos(), cmbMovimento->currentIndex());
                widGrafico->update();
                atualizarFiltroHisto();
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            // No rebuild is needed on release, since each move has already been applied.
            grafico.soltar();
            return true;
        case QEvent::MouseButtonDblClick:
            // The view is rebuilt only when the curve answers true to the double click.
            if (grafico.duploClique()) {
                widGrafico->update();
                atualizarFiltroHisto();
            }
            return true;
        default:
            break;
        }
    } else if (objeto == paginaGrafico && evento->type() == QEvent::Paint) {
        // Axis labels around the canvas.
        QPainter pintor(paginaGrafico);
        pintor.setPen(Qt::white);
        const QPoint o = widGrafico->pos();
        const int h = widGrafico->height();
        // The density axis is split into 12 equal steps. With a range from -1000 to 3000, label 3
        // reads 4000 * 3 / 12 - 1000 = 0.
        const double faixa = grafico.valorMaximo - grafico.valorMinimo;
        for (int i = 0; i <= 12; ++i) {
            const int valor = static_cast<int>(faixa * i / 12 + static_cast<int>(grafico.valorMinimo));
            // The text starts a little left of its tick so that it sits under it: 12 pixels as a
            // rule, 2 at the tick that meets this condition.
            const int recuo = (i * grafico.metadeMinimo == grafico.minimoAbsoluto) ? 2 : 12;
            pintor.drawText(static_cast<int>(o.x() + i * grafico.passoX - recuo), o.y() + h + 10, QString::number(valor));
        }
        // The opacity axis runs downwards from 1 to 0 in steps of 0.2. Six significant digits hide
        // the binary remainder, so 1 - 3 * 0.2 prints as 0.4.
        for (int i = 0; i <= 5; ++i)
            pintor.drawText(o.x() - 20, static_cast<int>(o.y() + i * grafico.passoY + 2), QString::number(1 - i * 0.2, 'g', 6));
        // False lets the page go on with its own paint handling after the labels.
        return false;
    }
    return QMainWindow::eventFilter(objeto, evento);
}
