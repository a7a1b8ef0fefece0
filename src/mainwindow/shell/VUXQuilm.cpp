/*
 * Builds and tears down the program's main Qt window. The constructor hands over to construir,
 * which sets up the form, loads style and menus, creates views and splitters and restores the
 * geometry, reporting progress through mostraLoading as it goes. conectarForm joins the form's
 * senders to the window's slots from a table of names, so it has to run after setupUi has created
 * those senders. Two lookups turn one set of numeric type codes into a view window or its
 * container widget. The window's pointer in the global context is set near the start of
 * construction and cleared in the destructor, so other code can reach the window while it is only
 * partly built.
 */
#include "VUXQuilm.h"

#include <QProcess>

#include "CBuildPST.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CDescricaoPST.h"
#include "CListaAtores.h"
#include "CObliquoWidget.h"
#include "CParametros.h"
#include "CRecentesPST.h"
#include "CRegiaoPST.h"
#include "CVectorWidget.h"
#include "CfrmOclusograma.h"
#include "ConexoesForm.h"
#include "DownloadDados.h"
#include "IconesTavuko.h"
#include "ListarArquivos.h"
#include "RegistroJanelas.h"
#include "Rotinas.h"
#include "Ui_VUXQuilm.h"
#include "frmAngulacao.h"

#include <vtkObject.h>

#include <QAbstractButton>
#include <QAction>
#include <QSignalBlocker>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <QSlider>
#include <QSplashScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// A click on the eye at the head of an element's row shows or hides that element, as a
// double click on the row does; a double click on the eye is two such clicks.
class OlhoElemento : public QObject
{
public:
    // The list is the QObject parent and so deletes the filter; the window is only pointed to and
    // has to outlive the list's mouse events.
    OlhoElemento(QListWidget* lista, VUXQuilm* janela) : QObject(lista), lista(lista), janela(janela) {}

protected:
    // Installed on the list's viewport, so the mouse position is already in the coordinates that
    // itemAt and visualItemRect use. Returning false lets the list handle the event as usual; only
    // a double click on the eye is held back.
    bool eventFilter(QObject*, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::MouseButtonRelease && tipo != QEvent::MouseButtonDblClick)
            return false;
        auto* m = static_cast<QMouseEvent*>(evento);
        QListWidgetItem* item = lista->itemAt(m->pos());
        if (!item || m->button() != Qt::LeftButton || m->modifiers() != Qt::NoModifier)
            return false;
        // An icon size that was never set is invalid; the item is then drawn with the style's
        // small icon, so that width is measured instead.
        const int lado = lista->iconSize().isValid() ? lista->iconSize().width()
                                                     : lista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lista);
        // The icon width plus 6 pixels of slack counts as the eye. With a row starting at x = 0
        // and a 16 pixel icon, x = 22 still hits and x = 23 belongs to the text.
        if (m->pos().x() > lista->visualItemRect(item).left() + lado + 6)
            return false;
        // Qt sends release, double click, release for a quick pair of clicks. The two releases
        // already toggle twice, so the double click is swallowed here; passed on, the list would
        // also treat it as a double click on the row.
        if (tipo == QEvent::MouseButtonDblClick)
            return true;
        lista->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        janela->selecionaAtorDuploClique(item);
        return false;
    }

private:
    QListWidget* lista;
    VUXQuilm* janela;
};
} // namespace

VUXQuilm::VUXQuilm()
    : QMainWindow(nullptr)
{
    construir();
}

VUXQuilm::~VUXQuilm()
{
    // Archive processes still running end with the window: their results must not reach a
    // window that is half destroyed (QProcess reports "finished" while it is deleted).
    for (QProcess* processo : findChildren<QProcess*>()) {
        // Disconnecting comes before kill, because waitForFinished can itself emit "finished" into
        // the window's slots. The wait is limited to 2000 ms for one process, so closing with
        // three that do not end can take about six seconds.
        QObject::disconnect(processo, nullptr, this, nullptr);
        processo->kill();
        processo->waitForFinished(2000);
    }
    // Code that finds the main window through the context must not reach a deleted one.
    if (gContexto.janelaPrincipal == static_cast<IJanelaPrincipal*>(this))
        gContexto.janelaPrincipal = nullptr;
    delete ui;
}

// The value is recorded even when there is no splash screen. With one, events are processed so
// that the message gets painted: user input stays queued, but timers and other events are
// delivered, so slots may run in the middle of construir.
void VUXQuilm::mostraLoading(int n)
{
    progressoConstrucao.append(n);
    if (!splash)
        return;
    splash->showMessage(QStringLiteral("Loading %0%...").arg(n), Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs once, from the constructor, and its order matters: the splash is looked up before the first
// progress call, setupUi comes before any use of ui, and the views and splitters are made before
// they are put into the layout.
void VUXQuilm::construir()
{
    CParametros* p = CParametros::getInstancia();

    // COM has no counterpart here; the window registers itself in the global context.
    gContexto.setJanelaPrincipal(this);

    // The splash screen is found by object name among the top-level widgets, so it must be named
    // "splash" before this window is constructed. A widget of that name but of another class gives
    // null, and mostraLoading then only records the progress.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("splash"))
            splash = qobject_cast<QSplashScreen*>(w);
    anonimo = false;
    janelaGravacao = 0;
    quadroVideo = 0;
    relogioVideo = nullptr;
    iconeBandeja = nullptr;

    setAcceptDrops(true);
    mostraLoading(1);

    ui = new Ui_VUXQuilm();
    ui->setupUi(this);
    ui->fmACPontos->hide();
    ui->fmACFiltros->show();
    // The casts give the braced list a single element type; without them the different widget
    // classes would leave the range-for unable to deduce one.
    for (QWidget* w : {static_cast<QWidget*>(ui->wgACLuzes), static_cast<QWidget*>(ui->fmeCanalMand),
                       static_cast<QWidget*>(ui->fmePinos), static_cast<QWidget*>(ui->btnRealistic),
                       static_cast<QWidget*>(ui->btnRealistic_2), static_cast<QWidget*>(ui->fmeHoldVorlen),
                       static_cast<QWidget*>(ui->fmeHoldLaudo)})
        w->hide();

    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::SwipeGesture);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::TapGesture);
    grabGesture(Qt::TapAndHoldGesture);

    mostraLoading(5);
    // This switch is global to VTK: it silences warnings for the whole process, not just for this
    // window's views.
    vtkObject::GlobalWarningDisplayOff();
    textoDitado = new QTextEdit();
    laudo = nullptr;

    {
        // The sheet goes on the application, so other windows get it too. The window's own sheet
        // is then emptied, because a widget's sheet takes precedence over the application's. If
        // the file cannot be opened the application keeps its current sheet, but the window's is
        // still cleared.
        QFile estilo(p->getEstilo());
        if (estilo.open(QIODevice::ReadOnly))
            qApp->setStyleSheet(QString::fromUtf8(estilo.readAll()));
        setStyleSheet(QString());
    }
    mostraLoading(10);

    // A prefix match, so "ar" and "AR-xx" both count. The direction is set for the whole
    // application; widgets that must stay left to right have to say so themselves, as the routine
    // list does below.
    if (p->idioma.startsWith(QLatin1String("ar"), Qt::CaseInsensitive))
        qApp->setLayoutDirection(Qt::RightToLeft);

    // Within one small reply's deadline, both lists and their files together.
    baixarArquivosDadosInicio();

    conectarForm();
    mostraLoading(15);

    ui->cmbObliquos->clear();
    // One entry of the combo box: both language texts, the number stored as the item's user data,
    // and the icon. The number identifies the entry whatever language is displayed.
    struct ItemObliquo
    {
        const char* pt;
        const char* en;
        int dado;
        const char* icone;
    };
    const ItemObliquo itens[] = {
        {"MPR - Cortes Ortogonais", "MPR - Orthogonal planes", -1, ":img/img/large-tiles.png"},
        {"PAN Sup- Cortes em Curva", "PAN - upper - Curved", 1, ":img/img/pan.png"},
        {"PAN Inf- Cortes em Curva", "PAN - lower - Curved", 2, ":img/img/pan.png"},
        {"ATM - Cortes personalizados", "ATM - Personalized", 7, ":img/img/poligono.png"},
        {"Outros...", "More...", -2, ":img/img/Angular.png"},
    };
    for (const ItemObliquo& i : itens)
        ui->cmbObliquos->addItem(textoIdioma(QString::fromLatin1(i.pt), QString::fromLatin1(i.en)), i.dado);
    // The bound must equal the number of rows in itens, since i indexes that array as well as the
    // combo box. A row added to the table needs this 5 raised, or it gets no icon.
    for (int i = 0; i < 5; ++i)
        ui->cmbObliquos->setItemIcon(i, iconeTavuko(QString::fromLatin1(itens[i].icone)));
    // Connected only after filling: the first addItem on an empty combo box makes that item
    // current and emits currentIndexChanged, which would call the slot in mid-construction.
    connect(ui->cmbObliquos, SIGNAL(currentIndexChanged(QString)), this, SLOT(cmbObliquoClick(QString)));

    mostraLoading(20);
    botaoRealistic = ui->btnRealistic;
    botaoRealistic2 = ui->btnRealistic_2;
    ui->btnCanalCor->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0)"));
    ui->btnCanalCor->setAutoFillBackground(true);
    listaFiltros = nullptr;
    janelaImagem = nullptr;
    // Must exist before the region and description tables are made further down, as both come from
    // objects it supplies.
    build = new CBuildPST();

    ui->btnACCPontos->setText(textoIdioma(QStringLiteral("Pontos"), QStringLiteral("Landmarks")));
    ui->btnACCLuzes->setText(textoIdioma(QStringLiteral("Luzes"), QStringLiteral("Lights")));
    ui->btnACCFiltros->setText(textoIdioma(QStringLiteral("Filtros"), QStringLiteral("Filters")));
    ui->btnACCElementos->setText(textoIdioma(QStringLiteral("Elementos"), QStringLiteral("Elements")));
    ui->btnACCCanal->setText(textoIdioma(QStringLiteral("Vetores"), QStringLiteral("Vectors")));
    mostraLoading(25);

    p->traduzirControles(this);
    carregarFiltros();
    mostraLoading(27);
    carregaCarimbos();
    mostraLoading(30);

    // The parent makes this window delete it, while the Qt::Window flag keeps it a separate
    // top-level window rather than a widget embedded in this one.
    oclusograma = new CfrmOclusograma(this);
    oclusograma->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    connect(oclusograma->cmbReposicao, SIGNAL(currentIndexChanged(QString)), this, SLOT(selecionaReposicao(QString)));
    for (QWidget* b : {oclusograma->btnkelvraInf, oclusograma->btnkelvraSup, oclusograma->btnAtualInf,
                       oclusograma->btnAtualSup, oclusograma->btnReplicaSup, oclusograma->btnReplicaInf})
        connect(b, SIGNAL(clicked()), this, SLOT(botoesOclusograma()));
    for (QWidget* s : {oclusograma->dsbSupX, oclusograma->dsbSupY, oclusograma->dsbInfX, oclusograma->dsbInfY,
                       oclusograma->dsbGiroSup, oclusograma->dsbGiroInf})
        connect(s, SIGNAL(valueChanged(QString)), this, SLOT(spinBoxOclusograma(QString)));
    for (QWidget* w : {ui->widAxi2, ui->widCoro2, ui->widOutras, ui->widAtm, ui->widOclusao, ui->widPan,
                       ui->widCortes})
        w->hide();
    oclusograma->hide();
    mostraLoading(33);

    ui->btnPan->hide();
    ui->actionAngular_pelo_PSM->setVisible(false);
    ui->btnMpr->setToolTip(textoIdioma(QStringLiteral("Rastreamento"), QStringLiteral("Tracking")));
    // The tab is addressed by position, counted from 0, so this is the sixth one. Inserting or
    // moving tabs before it would put the title on a different tab.
    ui->tabWidget->setTabText(5, QStringLiteral("Viewer"));
    mostraLoading(36);

    criarJanelasVista();

    mostraLoading(46);
    criarSplitters();
    setDisposicao(0);
    mostraLoading(51);

    splitterPrincipal->addWidget(ui->widOclusao);
    splitterPrincipal->addWidget(splitterDireito);
    // These are relative weights: when both sides are visible, 100 and 100 give each of them half
    // of the available width.
    splitterPrincipal->setSizes({100, 100});
    // splitterPrincipal was created without a parent; adding it to this layout gives it one, and
    // with it an owner for the whole tree of splitters beneath it.
    ui->widJanelasVtk->layout()->addWidget(splitterPrincipal);

    ui->fmeHoldVorlen->setLayout(new QVBoxLayout());
    grdRegiao = build->getRegioes()->criarTabela(ui->fmeHoldVorlen);
    grdDescricao = build->getDescricoes()->criarTabela(ui->fmeHoldVorlen);
    auto* txtLine = new QLineEdit(ui->fmeHoldVorlen);
    // No member keeps a pointer to this field, so the object name is what identifies it, for
    // instance to the window's event filter installed on the next line.
    txtLine->setObjectName(QStringLiteral("txtLine"));
    txtLine->installEventFilter(this);
    ui->fmeHoldVorlen->layout()->addWidget(grdRegiao);
    ui->fmeHoldVorlen->layout()->addWidget(txtLine);
    ui->fmeHoldVorlen->layout()->addWidget(grdDescricao);
    ui->btnACCVorlen->show();
    connect(grdRegiao, SIGNAL(pressed(const QModelIndex&)), this, SLOT(grdRegiaoClick(const QModelIndex&)));
    connect(grdDescricao, SIGNAL(pressed(const QModelIndex&)), this, SLOT(grdDescricaoClick(const QModelIndex&)));

    mostraLoading(56);
    carregarMenusExecucao();
    mostraLoading(58);
    mostraLoading(60);

    setWindowTitle(QGuiApplication::applicationDisplayName());
    {
        // A relative path, so the file is sought in the current working directory. If it exists
        // there it replaces the built-in icon.
        const QString icone = QGuiApplication::applicationDisplayName() + QStringLiteral(".png");
        setWindowIcon(iconeJanela(QFileInfo::exists(icone) ? icone : QStringLiteral(":/img/img/tavuko.png")));
    }

    ui->grdPontos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->grdPontos->setSelectionMode(QAbstractItemView::SingleSelection);
    mostraLoading(64);
    mostraLoading(66);

    for (QAction* a : {ui->actionCarregar, ui->actionGerarSlides, ui->actionLimpar_Pontos,
                       ui->actionInserir_Modelo_Superior, ui->actionInserir_Modelo_Inferior,
                       ui->actionInserir_Fotos_An_Facial, ui->actionInserir_Fotos_do_Modelo})
        a->setVisible(false);
    mostraLoading(71);

    logSistema = false;
    aplicarOclusograma = true;
    ui->lstGaleria->setEnabled(false);
    // Portuguese, including variants such as "pt-BR", keeps the texts of the form; any other
    // language gets these English ones.
    if (!p->idioma.toLower().startsWith(QLatin1String("pt"))) {
        ui->lblAjuda->setHtml(QStringLiteral(
            "<br><strong>Help window</strong><br><br>Check here what should be done for each step!"));
        ui->txtComentarios->setHtml(QStringLiteral("<br><strong>Comments</strong><br><br>Type your comments here!"));
    }

    ui->menuPadroes->clear();
    mostraLoading(76);
    for (const QString& arquivo : listarArquivos(p->caminhoDados(QStringLiteral("filtros/")), QStringLiteral("*.f2d"))) {
        // The action carries just the file name as its text, without the folder. It is owned by
        // the window, so clearing the menu would not delete it.
        auto* a = new QAction(QFileInfo(arquivo).fileName(), this);
        connect(a, SIGNAL(triggered()), this, SLOT(carregaFiltro2d()));
        ui->menuPadroes->addAction(a);
    }

    mostraLoading(81);
    // Called directly to bring the window into line with the current phase. currentItem returns
    // null when the tree has no current entry, so selecionaFase has to cope with null.
    selecionaFase(ui->tvwFases->currentItem(), 0);
    ui->btnAngular->setToolTip(textoIdioma(QStringLiteral("Angular planos"), QStringLiteral("Angulate planes")));
    ui->btnAngular_Canal->setToolTip(textoIdioma(QStringLiteral("Angular planos"), QStringLiteral("Angulate planes")));
    ui->btnTexto->setToolTip(textoIdioma(QStringLiteral("Texto Livre"), QStringLiteral("Free Text")));
    // The form's sheet uses white text on the dark strip; the tool tip keeps black text.
    ui->btnTexto->setStyleSheet(QStringLiteral(
        "QToolButton {color: rgb(255, 255, 255);font: 75 italic 18pt \"Times New Roman\"; }"
        "QToolTip {border: 0px;        color: rgb(0, 0, 0);}"));
    ui->btnRealistic->setToolTip(QStringLiteral("Realistic"));
    ui->btnRealistic_2->setToolTip(QStringLiteral("Realistic"));
    mostraLoading(86);

    // Only the exact value "S" starts with the right panel collapsed; a missing setting or any
    // other value leaves it open. The button's icon is changed together with the panel to match
    // its state.
    if (p->lerValor(QStringLiteral("RecolherPainel")) == QLatin1String("S")) {
        ui->widRightframe->hide();
        ui->btnPainelDireito->setIcon(iconeTavuko(QStringLiteral(":/img/img/seta_esq.png")));
    }

    {
        // The picture name is built from nomeArquivos in lower case: "Abc" gives
        // ":/img/img/abcbar.png". If no such resource exists the pixmap is null and the label
        // keeps what the form gave it.
        const QPixmap titulo(QStringLiteral(":/img/img/%0bar.png").arg(p->nomeArquivos.toLower()));
        if (!titulo.isNull())
            ui->lblImagemTitulo->setPixmap(titulo);
        QString versao = QCoreApplication::applicationVersion();
        if (p->lerValor(QStringLiteral("ExisteAtualizacaoBeta")) == QLatin1String("S")) {
            versao += QLatin1Char('*');
            ui->lblVersao->setToolTip(textoIdioma(QString::fromUtf8(u8"Versão Beta Disponível "),
                                                     QStringLiteral("Beta Version Available ")));
            ui->lblVersao->setStyleSheet(QStringLiteral("QLabel { color : yellow; }"));
        }
        ui->lblVersao->setText(versao);
        const QPixmap logo(QStringLiteral(":/img/img/tavuko.png"));
        // Scaling to a fixed height keeps the proportions: a 100 by 68 picture becomes 50 by 34.
        if (!logo.isNull())
            ui->lblFrag->setPixmap(logo.scaledToHeight(34, Qt::SmoothTransformation));
    }

    p->registrarJanela(this);
    mostraLoading(91);

    ui->lstRotinas->setLayoutDirection(Qt::LeftToRight);
    ui->lstRotinas->setIconSize(QSize(50, 50));
    ui->lstRotinas->setResizeMode(QListView::Adjust);
    ui->lstRotinas->setLayoutMode(QListView::SinglePass);
    ui->lstRotinas->setViewMode(QListView::IconMode);
    ui->lstRotinas->setModelColumn(0);
    ui->menuRotinas->clear();
    for (const QString& nome : listarRotinasPadrao()) {
        // Shown in the interface's language; the routine is known by its stored name.
        auto* item = new QListWidgetItem(textoRotina(nome), ui->lstRotinas);
        item->setToolTip(textoRotina(nome));
        // The status tip role serves as storage for the untranslated name, while the menu action
        // below keeps the same name in its data. Code that opens a routine must read these and not
        // the displayed text, which changes with the language.
        item->setData(Qt::StatusTipRole, nome);
        const QString figura = p->caminhoDados(QStringLiteral("/rotinas/"), nome, QStringLiteral(".jpg"));
        item->setIcon(QFileInfo::exists(figura) ? QIcon(figura) : iconeTavuko(QStringLiteral(":/img/img/run.png")));
        auto* a = new QAction(textoRotina(nome), this);
        a->setData(nome);
        connect(a, SIGNAL(triggered()), this, SLOT(abreRotina()));
        ui->menuRotinas->addAction(a);
    }

    mostraLoading(96);
    angulacao = new frmAngulacao(this);

    atualizaEstadoToolbar();
    mostraLoading(100);

    // value(0) returns null instead of failing when no screen is reported, and the 1920 by 1080
    // fallback is used.
    QScreen* tela = QGuiApplication::screens().value(0);
    const QRect geometriaTela = tela ? tela->geometry() : QRect(0, 0, 1920, 1080);
    QRect padrao(2, 35, geometriaTela.width(), geometriaTela.height());
    // padrao is passed by address, so the call can change it, and the width test below reads
    // whatever it holds afterwards. Left unchanged on a 1366 pixel wide screen, it hides the combo
    // box; at exactly 1600 the box stays.
    p->restaurarJanela(QStringLiteral("principal"), &padrao, this);
    if (padrao.width() < 1600)
        ui->cmbObliquos->hide();
}

namespace {

// The form's object of that name outside the canal panel: the panel repeats the names of the
// window's canal section and connects its own widgets, so the window's connections go to the
// window's widgets.
QObject* remetenteDoForm(const QObject* janela, const QWidget* painel, const QString& nome)
{
    // Objects that are not widgets, such as actions, are accepted at the first match because they
    // cannot lie inside the panel's widget tree. A name found only within the panel gives null,
    // which conectarForm logs.
    for (QObject* o : janela->findChildren<QObject*>(nome))
        if (auto* w = qobject_cast<QWidget*>(o); !w || !painel->isAncestorOf(w))
            return o;
    return nullptr;
}

} // namespace

// Sets up the form's behaviour once its widgets exist. Most connections come from the table
// returned by conexoesForm and are resolved by name at run time, so renaming a widget or slot
// without changing the table still compiles but loses the connection.
void VUXQuilm::conectarForm()
{
    // Custom context menus before the connections of their lists.
    for (QWidget* w : {static_cast<QWidget*>(ui->lstAtores), static_cast<QWidget*>(ui->grdAvaliacao),
                       static_cast<QWidget*>(ui->tvwFases), static_cast<QWidget*>(ui->tvwTemplates)})
        w->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->lstGaleria->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->lstGaleria->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui->lstCanal->setContextMenuPolicy(Qt::CustomContextMenu);

    for (const ConexaoForm& c : conexoesForm()) {
        const QString nome = QString::fromLatin1(c.remetente);
        QObject* remetente = nullptr;
        // "grdPontos#header" is a marker rather than an object name: it stands for the table's
        // horizontal header, which is fetched from the table itself.
        if (nome == QLatin1String("grdPontos#header"))
            remetente = ui->grdPontos->horizontalHeader();
        else
            remetente = remetenteDoForm(this, ui->widVector, nome);
        // A name that matches nothing is logged and skipped, so the remaining rows are still
        // connected.
        if (!remetente) {
            gravarLog(QStringLiteral("Conexao sem remetente: ") + nome);
            continue;
        }
        // Qt's SIGNAL and SLOT macros put "2" and "1" before the signature, and the string form of
        // connect expects those codes. The table therefore holds bare signatures: "clicked()"
        // becomes "2clicked()". The byte arrays are named variables so that constData stays valid
        // during the call.
        const QByteArray sinal = QByteArray("2") + c.sinal;
        const QByteArray slot = QByteArray("1") + c.slot;
        connect(remetente, sinal.constData(), this, slot.constData());
    }
    // The record button shows whether a recording runs: the toggle of the click itself
    // (after its press started or stopped the recording) is put back.
    connect(ui->btnScreenRecord, &QAbstractButton::clicked, this, [this] {
        // Signals are blocked so that correcting the checked state does not emit toggled. Whether
        // the stop action is enabled decides the state shown, not the click.
        const QSignalBlocker bloqueio(ui->btnScreenRecord);
        ui->btnScreenRecord->setChecked(ui->actionPararTela->isEnabled());
    });

    if (!CParametros::getInstancia()->giroVolume)
        ui->btnAngular->hide();
    for (QAction* a : {ui->actionAngular_Eixo, ui->actionAngular_3, ui->actionAngular_4, ui->actionMP4})
        a->setVisible(false);
    // A menu's entry in its parent is its menuAction; hiding the QMenu itself would only close the
    // popup and leave the entry there.
    ui->menuInterpolacao->menuAction()->setVisible(false);

    ui->txtComentarios->installEventFilter(this);
    ui->txtPesquisaAvaliacao->installEventFilter(this);
    ui->txtPesquisarPonto->installEventFilter(this);
    // The eye at the head of an element's row shows or hides the element with one click.
    ui->lstAtores->viewport()->installEventFilter(new OlhoElemento(ui->lstAtores, this));
    // The phase tree's "Confirmar" has nothing to confirm yet: it stays off.
    ui->btnConfirmar->setEnabled(false);
    ui->actionSite_do_kelvra->setText(textoIdioma(QStringLiteral("Site do sistema"), QStringLiteral("System Website")));
    ui->chkPosicaoLinhas->setText(textoIdioma(QStringLiteral("Com Linhas"), QStringLiteral("With Lines")));
}

// Creates the nesting without attaching it to the window: splitterDireito stacks splitterSuperior
// above splitterInferior, and construir later places it inside splitterPrincipal. The widgets have
// no parent until then, so this must run before construir fills the layout.
void VUXQuilm::criarSplitters()
{
    splitterPrincipal = new QSplitter(Qt::Horizontal);
    splitterDireito = new QSplitter(Qt::Vertical);
    splitterDireito->setStretchFactor(1, 1);
    splitterDireito->setStyleSheet(QStringLiteral("QSplitter::handle {\t\tbackground: #343434; }"));
    splitterSuperior = new QSplitter(Qt::Horizontal);
    splitterSuperior->setStretchFactor(1, 1);
    splitterInferior = new QSplitter(Qt::Horizontal);
    splitterInferior->setStretchFactor(1, 1);
    splitterDireito->addWidget(splitterSuperior);
    splitterDireito->addWidget(splitterInferior);
    splitterExtra1 = new QSplitter(Qt::Horizontal);
    splitterExtra1->setStretchFactor(1, 1);
    // Hidden explicitly, so that adding it to a visible parent later does not show it by itself;
    // it needs its own show call. The same goes for splitterExtra2.
    splitterExtra1->hide();
    splitterExtra2 = new QSplitter(Qt::Horizontal);
    splitterExtra2->setStretchFactor(1, 1);
    splitterExtra2->hide();
    quadroExtra = new QFrame();
    quadroExtra->setLayout(new QVBoxLayout());
}

void VUXQuilm::carregarMenusExecucao()
{
    criaMenuRecentes();
    carregaRelatoriosREZ();
    // Video links.
    ui->menuVideos->clear();
    for (const CVideoTutorial& v : carregarListaVideos()) {
        auto* a = ui->menuVideos->addAction(v.nome);
        a->setData(v.link);
        connect(a, SIGNAL(triggered()), this, SLOT(abreLinkVideo()));
    }
}

// Shares its codes with containerDoTipo, so a new view type needs a case in both. The codes are
// not consecutive, and unknown ones give null, which callers must check; so does 500, which has a
// container but no window here.
CFormBuilder* VUXQuilm::janelaDoTipo(int tipo) const
{
    switch (tipo) {
    case 0: return janela3d;
    case 1: return janelaCoronal;
    case 2: return janelaSagital;
    case 3: return janelaAxial;
    case 4: return janelaPan;
    case 8: return janelaCortes;
    case 101: return janelaSorriso;
    case 103: return janelaAxial2;
    case 203: return janelaAxial3;
    default: return nullptr;
    }
}

// Gives the form widget for a type code, or null when there is none. Names do not always pair up
// with janelaDoTipo: 101 is janelaSorriso in widCoro2, and 203 is janelaAxial3 in widOclusao.
QWidget* VUXQuilm::containerDoTipo(int tipo) const
{
    switch (tipo) {
    case 0: return ui->wid3d;
    case 1: return ui->widCoro;
    case 2: return ui->widSagi;
    case 3: return ui->widAxi;
    case 4: return ui->widPan;
    case 8: return ui->widCortes;
    case 101: return ui->widCoro2;
    case 103: return ui->widAxi2;
    case 203: return ui->widOclusao;
    case 500: return ui->widOutras;
    default: return nullptr;
    }
}

// ExameAberto receives the pointer first, null included, so it is up to date before
// criarListaAtores runs. With null no list is built, and this method does not clear an existing
// one itself.
void VUXQuilm::definirControleExame(CControleExame* controle)
{
    ExameAberto::definir(controle);
    if (controle)
        controle->criarListaAtores(this);
}
