/*
 * Builds the panel's widget tree in the constructor, then turns widget signals into changes on the
 * open study. Canal edits go through a short-lived ControlesCanal helper, while the step and
 * measurement buttons go through menuControllerVector, which picks the action by the sender's
 * object name. Measurements live in the element's selCurva; sldMedida holds the same positions in
 * tenths, and txtMedida and lstMedidas show them relative to the first one. The slots reach the
 * study through exame(), which stays null until setControle has run for the study now open, so
 * setControle must follow each change of study.
 */
#include "CVectorWidget.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CVetorPST.h"
#include "ControlesCanal.h"
#include "IconesTavuko.h"
#include "MenusContexto.h"
#include "Ui_VUXQuilm.h"
#include "VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkActor.h>

#include <cmath>

namespace {

// Creates a child widget owned by pai. The object name is more than a label: menuControllerVector
// compares it with its literals, so renaming a button here without changing the matching branch
// there leaves that button without effect.
template <class W>
W* criar(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = criar<QLabel>(pai, nome);
    l->setText(texto);
    return l;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = criar<QPushButton>(pai, nome);
    b->setText(texto);
    return b;
}

// lado is the icon's edge in pixels. A tool button shows only its icon by default, so the "..."
// text appears only if the icon could not be loaded; btnCanal later replaces both the text and the
// style.
QToolButton* botaoFerramenta(QWidget* pai, const char* nome, const QString& icone, int lado, const QString& dica)
{
    auto* b = criar<QToolButton>(pai, nome);
    b->setIcon(iconeTavuko(icone));
    b->setIconSize(QSize(lado, lado));
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// 6 significant digits, the shortest form ("0", "7.5").
QString textoMedida(double valor) { return QString::number(valor, 'g', 6); }

// Both lists have 34 entries: the "all" entry, 32 teeth and the mandible. The Portuguese numbers
// are quadrant times ten plus position, so q = 3 and d = 6 give "36"; the English ones simply run
// from 1 to 32. The "all" entry must stay at index 0, because getPrefixoRegiao reads that index as
// no region.
QStringList regioes(bool portugues)
{
    QStringList r;
    if (portugues) {
        r << QStringLiteral("Todas");
        for (int q = 1; q <= 4; ++q)
            for (int d = 1; d <= 8; ++d)
                r << QString::number(q * 10 + d);
        r << QStringLiteral("Mandibula");
    } else {
        r << QStringLiteral("All");
        for (int d = 1; d <= 32; ++d)
            r << QString::number(d);
        r << QStringLiteral("Mandible");
    }
    return r;
}

} // namespace

namespace {
// Set by setControle, cleared when another study becomes the open one: the panel acts on the
// open study only once it was set up for it.
const char* const kPreparado = "estudoPreparado";
} // namespace

// The argument is ignored and the base gets no parent, so ownership comes from the layout the
// panel is put into. Children are created with their container as parent and are deleted with it.
CVectorWidget::CVectorWidget(QWidget*)
    : QWidget(nullptr)
{
    // Passing this as the context ends the connection when the panel is destroyed, so the lambda
    // cannot run on a dead object.
    connect(ExameAberto::instancia(), &ExameAberto::mudou, this, [this] { setProperty(kPreparado, false); });
    setWindowTitle(QStringLiteral("Obliquo"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    fmeCanalMand = criar<QFrame>(this, "fmeCanalMand");
    fmeCanalMand->setFrameShape(QFrame::StyledPanel);
    fmeCanalMand->setMinimumHeight(333);
    raiz->addWidget(fmeCanalMand);
    auto* quadro = new QVBoxLayout(fmeCanalMand);
    widSubCanal = criar<QWidget>(fmeCanalMand, "widSubCanal");
    widSubCanal->setMinimumHeight(300);
    quadro->addWidget(widSubCanal);
    auto* passos = new QGridLayout(widSubCanal);
    passos->setColumnStretch(1, 1);

    // Steps 1 and 2.
    label_30 = rotulo(widSubCanal, "label_30", QStringLiteral("1."));
    cmbRegiao = criar<QComboBox>(widSubCanal, "cmbRegiao");
    cmbRegiao->addItems(regioes(CParametros::getInstancia()->idioma.toLower().startsWith(QLatin1String("pt"))));
    label_29 = rotulo(widSubCanal, "label_29", QStringLiteral("2."));
    cmbCanais = criar<QComboBox>(widSubCanal, "cmbCanais");
    btnRemoverPresetCanal = botao(widSubCanal, "btnRemoverPresetCanal", QStringLiteral("-"));
    btnRemoverPresetCanal->setFixedWidth(23);
    passos->addWidget(label_30, 0, 0);
    passos->addWidget(cmbRegiao, 0, 1, 1, 2);
    passos->addWidget(label_29, 1, 0);
    passos->addWidget(cmbCanais, 1, 1);
    passos->addWidget(btnRemoverPresetCanal, 1, 2);

    // Steps 3 to 7.
    frame = criar<QFrame>(widSubCanal, "frame");
    auto* duasLinhas = new QVBoxLayout(frame);
    duasLinhas->setContentsMargins(0, 0, 0, 0);
    auto* linha = new QHBoxLayout;
    lblt3 = rotulo(frame, "lblt3", QStringLiteral("3."));
    lblPosLabel = rotulo(frame, "lblPosLabel", textoIdioma(QStringLiteral("Posicionar"), QStringLiteral("Position")));
    lblt3_2 = rotulo(frame, "lblt3_2", QStringLiteral("4."));
    btnAngular_Canal = botaoFerramenta(frame, "btnAngular_Canal", QStringLiteral(":/img/img/Angular.png"), 24,
                                       textoIdioma(QStringLiteral("Angular planos"), QStringLiteral("Angulate planes")));
    lblt3_3 = rotulo(frame, "lblt3_3", QStringLiteral("5."));
    btnEspelharCanal = botaoFerramenta(frame, "btnEspelharCanal", QStringLiteral(":/img/img/espelhar.png"), 24,
                                       textoIdioma(QStringLiteral("Espelhar"), QStringLiteral("Mirror")));
    lblt3_4 = rotulo(frame, "lblt3_4", QStringLiteral("6."));
    btnCanal = botaoFerramenta(frame, "btnCanal", QStringLiteral(":/img/img/Nao.png"), 16, QStringLiteral("Canal"));
    btnCanal->setText(textoIdioma(QStringLiteral("Marcar"), QStringLiteral("Mark")));
    btnCanal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnCanal->setAutoExclusive(true);
    lblt3_5 = rotulo(frame, "lblt3_5", QStringLiteral("7."));
    btnFinalizarCanal = botao(frame, "btnFinalizarCanal", textoIdioma(QStringLiteral("Finalizar"), QStringLiteral("Finish")));
    // Two rows, so that the texts stay whole in the narrow right panel: 3 to 5, then 6 and 7.
    for (QWidget* w : {static_cast<QWidget*>(lblt3), static_cast<QWidget*>(lblPosLabel), static_cast<QWidget*>(lblt3_2),
                       static_cast<QWidget*>(btnAngular_Canal), static_cast<QWidget*>(lblt3_3),
                       static_cast<QWidget*>(btnEspelharCanal)})
        linha->addWidget(w);
    linha->addStretch();
    auto* linha2 = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(lblt3_4), static_cast<QWidget*>(btnCanal), static_cast<QWidget*>(lblt3_5),
                       static_cast<QWidget*>(btnFinalizarCanal)})
        linha2->addWidget(w);
    linha2->addStretch();
    duasLinhas->addLayout(linha);
    duasLinhas->addLayout(linha2);
    passos->addWidget(frame, 2, 0, 1, 3);

    lstCanal = criar<QListWidget>(widSubCanal, "lstCanal");
    // Several rows can be selected at once, which lets excluirCanal hand more than one canal to
    // the main window.
    lstCanal->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCanal->setIconSize(QSize(50, 50));
    lstCanal->setContextMenuPolicy(Qt::CustomContextMenu);
    lstCanal->setMaximumHeight(150);
    passos->addWidget(lstCanal, 3, 0, 1, 3);

    // The selected canal's settings.
    widget = criar<QWidget>(widSubCanal, "widget");
    auto* ajustes = new QGridLayout(widget);
    ajustes->setContentsMargins(0, 0, 0, 0);
    chkMarcarSemAjustar = criar<QCheckBox>(widget, "chkMarcarSemAjustar");
    chkMarcarSemAjustar->setText(textoIdioma(QStringLiteral("Marcar sem ajustar"), QStringLiteral("Mark without adjusting")));
    chkCanalMPR = criar<QCheckBox>(widget, "chkCanalMPR");
    chkCanalMPR->setText(textoIdioma(QStringLiteral("Mostrar na MPR"), QStringLiteral("Show in MPR")));
    label_9d = rotulo(widget, "label_9d", textoIdioma(QStringLiteral("Diâmetro:"), QStringLiteral("Diameter:")));
    spbCanalEsp = criar<QDoubleSpinBox>(widget, "spbCanalEsp");
    spbCanalEsp->setValue(1.0);
    ckbContorno = criar<QCheckBox>(widget, "ckbContorno");
    ckbContorno->setText(textoIdioma(QStringLiteral("Contorno:"), QStringLiteral("Outline:")));
    // Right-to-left layout puts the box after its text, so that the "Contorno:" caption reads like
    // the other labels.
    ckbContorno->setLayoutDirection(Qt::RightToLeft);
    label_13 = rotulo(widget, "label_13", textoIdioma(QStringLiteral("Cor :"), QStringLiteral("Colour :")));
    btnCanalCor = botao(widget, "btnCanalCor", QString());
    ControlesCanal::mostrarCor(btnCanalCor, QColor(255, 0, 0));
    label_10 = rotulo(widget, "label_10", textoIdioma(QStringLiteral("Transparência :"), QStringLiteral("Opacity :")));
    sldCanalTrans = criar<QSlider>(widget, "sldCanalTrans");
    sldCanalTrans->setOrientation(Qt::Horizontal);
    sldCanalTrans->setRange(0, 100);
    sldCanalTrans->setValue(100);
    btnSalvarCanalComo = botao(widget, "btnSalvarCanalComo", textoIdioma(QStringLiteral("Salvar Como..."), QStringLiteral("Save as...")));
    ajustes->addWidget(chkMarcarSemAjustar, 0, 0, 1, 2);
    ajustes->addWidget(chkCanalMPR, 0, 2, 1, 2);
    ajustes->addWidget(label_9d, 1, 0);
    ajustes->addWidget(spbCanalEsp, 1, 1);
    ajustes->addWidget(label_13, 1, 2);
    ajustes->addWidget(btnCanalCor, 1, 3);
    ajustes->addWidget(label_10, 2, 0);
    ajustes->addWidget(sldCanalTrans, 2, 1, 1, 3);
    ajustes->addWidget(ckbContorno, 3, 0, 1, 2);
    ajustes->addWidget(btnSalvarCanalComo, 3, 2, 1, 2);
    ajustes->setColumnStretch(1, 1);
    ajustes->setColumnStretch(3, 1);
    passos->addWidget(widget, 4, 0, 1, 3);

    // Measurement positions.
    lblMedsCanal = rotulo(widSubCanal, "lblMedsCanal", textoIdioma(QStringLiteral("Medidas do Canal"), QStringLiteral("Canal measurements")));
    sldMedida = criar<QSlider>(widSubCanal, "sldMedida");
    sldMedida->setOrientation(Qt::Horizontal);
    // Slider units are tenths of a millimetre: 0 to 1000 is 0 to 100 mm, and the starting value 10
    // is 1 mm. The maximum is cut to the curve's length once a canal is selected or a position is
    // added.
    sldMedida->setRange(0, 1000);
    sldMedida->setValue(10);
    txtMedida = criar<QLineEdit>(widSubCanal, "txtMedida");
    txtMedida->setFixedWidth(70);
    btnAddMedida = botao(widSubCanal, "btnAddMedida", textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")));
    btnCleanMedida = botao(widSubCanal, "btnCleanMedida", textoIdioma(QStringLiteral("Limpar"), QStringLiteral("Clear")));
    lstMedidas = criar<QListWidget>(widSubCanal, "lstMedidas");
    lstMedidas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* medidas = new QHBoxLayout;
    medidas->addWidget(sldMedida, 1);
    medidas->addWidget(txtMedida);
    medidas->addWidget(btnAddMedida);
    medidas->addWidget(btnCleanMedida);
    passos->addWidget(lblMedsCanal, 5, 0, 1, 3);
    passos->addLayout(medidas, 6, 0, 1, 3);
    passos->addWidget(lstMedidas, 7, 0, 1, 3);
    // Spare height goes to the canal list and the measurement list in the ratio two to one, until
    // lstCanal reaches its maximum of 150 pixels.
    passos->setRowStretch(3, 2);
    passos->setRowStretch(7, 1);

    // The connections come after the starting values are set, so building the panel runs none of
    // these slots.
    connect(btnSalvarCanalComo, SIGNAL(pressed()), this, SLOT(salvarVetorComo()));
    connect(cmbCanais, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbCanais](int indice) { cmbCanaisClique(c->itemText(indice)); });
    connect(lstCanal, SIGNAL(itemClicked(QListWidgetItem*)), this, SLOT(selecionaCanal(QListWidgetItem*)));
    connect(lstCanal, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this, SLOT(selecionaCanalDuploClique(QListWidgetItem*)));
    connect(spbCanalEsp, &QDoubleSpinBox::textChanged, this, &CVectorWidget::setCanalEsp);
    connect(sldCanalTrans, &QSlider::valueChanged, this, &CVectorWidget::setCanalTrans);
    connect(sldMedida, &QSlider::valueChanged, this, &CVectorWidget::setNovaMedida);
    connect(sldMedida, SIGNAL(sliderReleased()), this, SLOT(soltaMedida()));
    connect(btnCanalCor, SIGNAL(pressed()), this, SLOT(setCanalCor()));
    // The casts give the braced list a single element type, which it needs because tool buttons
    // and push buttons are mixed. The string form of connect selects the overload of
    // menuControllerVector without arguments, the one that looks up the sender.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnAngular_Canal), static_cast<QAbstractButton*>(btnEspelharCanal),
                               static_cast<QAbstractButton*>(btnCanal), static_cast<QAbstractButton*>(btnFinalizarCanal),
                               static_cast<QAbstractButton*>(btnAddMedida), static_cast<QAbstractButton*>(btnCleanMedida)})
        connect(b, SIGNAL(pressed()), this, SLOT(menuControllerVector()));
    // The boxes use clicked, not pressed, because their branches read isChecked() and pressed is
    // emitted before the state flips. clicked is also not emitted by setChecked, so
    // atualizarEstadoBotoes cannot set off the dispatcher.
    connect(chkMarcarSemAjustar, SIGNAL(clicked()), this, SLOT(menuControllerVector()));
    connect(chkCanalMPR, SIGNAL(clicked()), this, SLOT(menuControllerVector()));
    connect(lstCanal, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuCanal(QPoint)));
    // Enter in this field is handled, and consumed, in eventFilter.
    txtMedida->installEventFilter(this);
}

// Defined here and not in the header because unique_ptr needs the complete CVetorPST type to
// delete it, and the header only forward-declares that class.
CVectorWidget::~CVectorWidget() = default;

// Looks at the top-level window at each call, so the result follows the panel when it is moved
// into another window. It is null when that window is not a VUXQuilm, and callers have to check.
VUXQuilm* CVectorWidget::principal() const { return qobject_cast<VUXQuilm*>(window()); }

// Before the first setControle the property does not exist; reading it then gives an invalid
// variant, which converts to false, so the result is null.
CControleExame* CVectorWidget::exame() const
{
    // The open study, once the panel was set up for it.
    return property(kPreparado).toBool() ? static_cast<CControleExame*>(controle) : nullptr;
}

namespace {

// Wraps the five canal widgets in a fresh helper for each call. The helper is a temporary, so
// nothing should be expected to persist in it between two slots.
ControlesCanal controlesDe(const CVectorWidget* p)
{
    return ControlesCanal(p->lstCanal, p->cmbCanais, p->spbCanalEsp, p->sldCanalTrans, p->btnCanalCor);
}

} // namespace

// Sets the flag first, so that exame() answers from here on. Must run after ExameAberto announces
// the change of study, since that signal clears the flag again.
void CVectorWidget::setControle()
{
    setProperty(kPreparado, true);
    // Replacing the list destroys the previous one, so a pointer obtained earlier from vetores()
    // is invalid after this line.
    listaVetores = std::make_unique<CVetorPST>(QStringLiteral("ven"));
    listaVetores->preencherCombo(cmbCanais, true);
    // Marking disables the combo until the finish step; a study opened in between would otherwise
    // start with it still locked.
    cmbCanais->setEnabled(true);
    // The study's slice-view set starts marking as the box says.
    if (controle && controle->conjuntoCortes)
        controle->conjuntoCortes->marcarSemAjustar = chkMarcarSemAjustar->isChecked();
}

// The element index travels in the status-tip role and must be copied along with the text, because
// it ties the row to its scene element. A null item is ignored.
void CVectorWidget::adicionarItemCanal(const QListWidgetItem* item)
{
    if (!item)
        return;
    QListWidgetItem* copia = ControlesCanal::adicionarLinha(lstCanal, item->text(), item->data(Qt::StatusTipRole));
    copia->setIcon(item->icon());
    copia->setToolTip(item->toolTip());
}

void CVectorWidget::reconstruirListaCanais() { controlesDe(this).reconstruir(exame()); }

// Clears only what is displayed; the positions stored in the elements' selCurva are not touched.
void CVectorWidget::limparCanais()
{
    lstCanal->clear();
    lstMedidas->clear();
    txtMedida->clear();
}

// Index 0 is the "all" entry and -1 means no entry, so both give an empty prefix. Choosing "36"
// gives "36 ", with the space ready for the name that follows.
QString CVectorWidget::getPrefixoRegiao() const
{
    return cmbRegiao->currentIndex() > 0 ? cmbRegiao->currentText() + QLatin1Char(' ') : QString();
}

double CVectorWidget::getEspessura() const { return spbCanalEsp->value(); }

// Without a study both conditions are false, so the button and the box end up unchecked. Setting
// them without signals keeps this refresh from being taken for a user action.
void CVectorWidget::atualizarEstadoBotoes()
{
    CControleExame* c = exame();
    VUXQuilm::checarSemSinal(btnAngular_Canal, c && c->angulacaoAtiva && c->tipoAngulacao == 1);
    VUXQuilm::checarSemSinal(chkCanalMPR, c && c->perfilExibicao && c->perfilExibicao->canalMandibular);
}

int CVectorWidget::canalAtual() const { return controlesDe(this).elementoAtual(exame()); }

// Redraws the slice views, if the study has them, and then the 3D view. Called after a change to
// selCurva.
void CVectorWidget::renderizarVistas()
{
    CControleExame* c = exame();
    if (!c)
        return;
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
    c->renderizar3d();
}

void CVectorWidget::salvarVetorComo()
{
    controlesDe(this).salvarTipo(exame(), listaVetores.get(), this);
}

// The text is not used: the helper holds the combo and can read the chosen entry itself.
void CVectorWidget::cmbCanaisClique(QString)
{
    controlesDe(this).escolherTipo(exame(), listaVetores.get());
}

// Works from the current row, not from the item passed in. A negative index ends the method before
// c is used, so this relies on elementoAtual giving a negative result when there is no study. A
// canal without an actor skips the settings and the slider range but still gets its measurements
// listed and is selected.
void CVectorWidget::selecionaCanal(QListWidgetItem*)
{
    CControleExame* c = exame();
    const int k = canalAtual();
    if (k < 0)
        return;
    if (c->listaAtores->at(k)->ator) {
        controlesDe(this).mostrarCanal(c, k);
        // Lowering the maximum can clamp the slider's value and emit valueChanged. Unblocked, that
        // would run setNovaMedida and move the last position of the canal just by selecting it.
        const QSignalBlocker bloqueio(sldMedida);
        // The length becomes whole tenths, rounded down: 42.37 gives 423, so the slider cannot go
        // past the end of the curve.
        sldMedida->setMaximum(int(c->listaAtores->comprimentoCurva(k) * 10));
    }
    soltaMedida();
    controlesDe(this).selecionarCanal(c, k);
}

// The first click of the pair has already passed through selecionaCanal, so the row is selected
// when its visibility is switched.
void CVectorWidget::selecionaCanalDuploClique(QListWidgetItem*)
{
    controlesDe(this).alternarVisibilidade(exame(), nullptr);
}

// textChanged fires for typing, for the arrows and for setValue in code, so code that only
// displays a diameter has to block the signals or it will be applied to the study.
void CVectorWidget::setCanalEsp(QString)
{
    if (CControleExame* c = exame())
        controlesDe(this).aplicarEspessura(c);
}

void CVectorWidget::setCanalTrans(int valor)
{
    if (CControleExame* c = exame())
        controlesDe(this).aplicarTransparencia(c, valor);
}

void CVectorWidget::setCanalCor()
{
    if (CControleExame* c = exame())
        controlesDe(this).escolherCor(c, this);
}

// Moves the last position of the canal to the slider's value, or creates the first position if
// there is none. With positions 2 and 9, a slider value of 125 gives 2 and 12.5, and txtMedida
// shows "10.5".
void CVectorWidget::setNovaMedida(int valor)
{
    CControleExame* c = exame();
    CListaAtores* lista = c ? c->listaAtores : nullptr;
    if (!lista || lista->size() == 0)
        return;
    // The selected canal, else the element drawn last.
    const int k = lstCanal->selectedItems().isEmpty() ? lista->size() - 1 : canalAtual();
    // Rejects -1, meaning no canal, and element 0 as well; an element without a curve has nothing
    // to measure along.
    if (k < 1 || !lista->at(k)->curva)
        return;
    // A reference, so the changes below go straight into the element that the views draw.
    QList<double>& posicoes = lista->at(k)->selCurva;
    const double x = valor / 10.0;
    if (posicoes.isEmpty())
        posicoes.append(x);
    else
        posicoes.last() = x;
    txtMedida->setText(textoMedida(x - posicoes.first()));
    c->modificado = true;
    // Runs at each slider step, so the mark follows the drag; lstMedidas is refilled only when the
    // slider is released.
    renderizarVistas();
}

// Refills the list from selCurva with distances from the first position: 2 and 14.5 are listed as
// "0" and "12.5". The list is cleared before the index check, so it ends up empty when no canal is
// current. With no positions the loop body never runs, so first() is not called on an empty list.
void CVectorWidget::soltaMedida()
{
    lstMedidas->clear();
    CControleExame* c = exame();
    const int k = canalAtual();
    if (k < 0)
        return;
    const QList<double>& posicoes = c->listaAtores->at(k)->selCurva;
    for (double p : posicoes)
        lstMedidas->addItem(textoMedida(p - posicoes.first()));
}

// The panel removes nothing itself: it passes the chosen element indices to the main window, and
// does nothing without a study or a main window.
void CVectorWidget::excluirCanal()
{
    CControleExame* c = exame();
    VUXQuilm* j = principal();
    if (!c || !j)
        return;
    j->excluirCanais(controlesDe(this).elementosEscolhidos(c));
}

void CVectorWidget::atualizarElementos() { controlesDe(this).atualizarIcones(exame()); }

// The menu is deleted as soon as the display function returns, so that function must not return
// before the choice is made. The action is a child of the menu and goes with it.
void CVectorWidget::contextMenuCanal(QPoint)
{
    auto* menu = new QMenu(this);
    auto* excluir = new QAction(*CParametros::getInstancia()->traduzir(QStringLiteral("Excluir"), QStringLiteral("ltr.excluir"),
                                                                      QStringLiteral("Delete")),
                                menu);
    connect(excluir, SIGNAL(triggered()), this, SLOT(excluirCanal()));
    menu->addAction(excluir);
    exibidorMenuContexto()(menu);
    delete menu;
}

// sender() is valid only while a signal is calling this slot; called directly, it gives null and
// nothing happens.
void CVectorWidget::menuControllerVector()
{
    if (QObject* s = sender())
        menuControllerVector(s->objectName());
}

// Looks in the window's meta-object for a slot that takes the button's name and calls it if
// present. Otherwise it emits pressed on the window's own button, so whatever is connected there
// runs as if that button had been used.
void CVectorWidget::angularPlanos()
{
    VUXQuilm* j = principal();
    if (!j)
        return;
    const QString nome = QStringLiteral("btnAngular_Canal");
    if (j->metaObject()->indexOfMethod("angularPelaMPR(QString)") >= 0) {
        QMetaObject::invokeMethod(j, "angularPelaMPR", Q_ARG(QString, nome));
        return;
    }
    // The window's canal section has the button of that name on the no-argument slot.
    QMetaObject::invokeMethod(j->ui->btnAngular_Canal, "pressed");
}

// Also callable with a name directly. Unknown names fall through without effect, and without a
// study no branch runs.
void CVectorWidget::menuControllerVector(const QString& ch)
{
    CControleExame* c = exame();
    VUXQuilm* j = principal();
    CConjuntoCortes* cortes = c ? c->conjuntoCortes : nullptr;
    if (!c)
        return;
    if (ch == QLatin1String("btnAngular_Canal")) {
        angularPlanos();
    } else if (ch == QLatin1String("btnEspelharCanal")) {
        if (CCorte2d* sagital = cortes ? cortes->getCorteSagital() : nullptr) {
            sagital->espelhar();
            sagital->renderizar();
        }
    } else if (ch == QLatin1String("btnCanal")) {
        {
            // Unblocked, resetting the slider would run setNovaMedida and move the last position
            // of an existing canal to 0.
            const QSignalBlocker bloqueio(sldMedida);
            sldMedida->setValue(0);
        }
        // The canal kind stays fixed while the curve is being marked; btnFinalizarCanal or the
        // next setControle unlocks it.
        cmbCanais->setEnabled(false);
        if (j)
            j->adicionarCurva(ch);
    } else if (ch == QLatin1String("btnFinalizarCanal")) {
        cmbCanais->setEnabled(true);
        VUXQuilm::checarSemSinal(btnCanal, false);
        if (j)
            j->menuController(ch, QString());
    } else if (ch == QLatin1String("chkMarcarSemAjustar")) {
        // The view set keeps its own copy of this choice, so it is written here on each click and
        // in setControle for each new study.
        if (cortes)
            cortes->marcarSemAjustar = chkMarcarSemAjustar->isChecked();
    } else if (ch == QLatin1String("chkCanalMPR")) {
        if (c->perfilExibicao)
            c->perfilExibicao->canalMandibular = chkCanalMPR->isChecked();
        if (cortes)
            cortes->renderizarTodos();
    } else if (ch == QLatin1String("btnAddMedida")) {
        const int k = canalAtual();
        if (k < 0)
            return;
        // Appends a position at the slider's place: 125 adds 12.5. Being the last one, it is the
        // position that the next slider moves will shift.
        c->listaAtores->at(k)->selCurva.append(sldMedida->value() / 10.0);
        c->modificado = true;
        // Guards the position just added: a clamped slider value would otherwise reach
        // setNovaMedida and overwrite it.
        const QSignalBlocker bloqueio(sldMedida);
        sldMedida->setMaximum(int(c->listaAtores->comprimentoCurva(k) * 10));
        soltaMedida();
    } else if (ch == QLatin1String("btnCleanMedida")) {
        const int k = canalAtual();
        if (k < 0)
            return;
        // Empties the stored positions before the redraw and the refill, since both read selCurva.
        c->listaAtores->at(k)->selCurva.clear();
        c->modificado = true;
        txtMedida->clear();
        renderizarVistas();
        soltaMedida();
    }
}

bool CVectorWidget::eventFilter(QObject* obj, QEvent* evento)
{
    if (obj != txtMedida || evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(obj, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return QWidget::eventFilter(obj, evento);
    bool ok = false;
    // A decimal comma is accepted as well as a point, so "7,5" reads as 7.5.
    const double digitado = txtMedida->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && std::isfinite(digitado)) {
        CControleExame* c = exame();
        const int k = canalAtual();
        // Without a study or a current canal the list is empty and the typed value counts from 0.
        const QList<double> posicoes = c && k >= 0 ? c->listaAtores->at(k)->selCurva : QList<double>();
        // The typed number is a distance from the first position, while the slider counts from the
        // start of the curve. With the first position at 1.5, typing 10.2 gives 102 + 15 = 117.
        // The slider limits the result to its range, and its valueChanged signal makes
        // setNovaMedida store it.
        const double primeiro = posicoes.isEmpty() ? 0.0 : posicoes.first();
        // Tenths of a millimetre, cut as the slider counts them (the small margin keeps
        // 2.3 from reading as 22.999...).
        sldMedida->setValue(int(std::floor(digitado * 10 + primeiro * 10 + 1e-6)));
    }
    // Enter is consumed even when the text is not a number; in that case nothing is stored and the
    // text stays as typed.
    return true;
}
