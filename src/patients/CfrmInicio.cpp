// The start window: construction, how the main window shows it, the tab changes and the
// open actions of its buttons and context menu.
#include "CfrmInicio.h"

#include "CContaNuvem.h"
#include "CFrmProcessos.h"
#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CfrmDicomInfo.h"
#include "CParametros.h"
#include "CTarefaFundo.h"
#include "FuncoesJanela.h"
#include "IconesTavuko.h"
#include "Perguntador.h"
#include "VUXQuilm.h"
#include "ui_CfrmInicio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

const char* const kSite = "https://www.tavuko.app";
const char* const kCanalVideos = "https://www.tavuko.app/videos";
const char* const kComunidade = "https://www.tavuko.app/comunidade";

// Buttons of the form whose pictures are resource paths of the maker's set: drawn or theme
// icons stand in for them.
void aplicarIcones(Ui_frmInicio* ui)
{
    // The pointers are read while this table is built, so setupUi() must have created the buttons
    // before the call.
    const std::pair<QAbstractButton*, const char*> botoes[] = {
        {ui->btnVUX, ":/img/img/Logovux.png"},  {ui->btnYtube, ":/img/img/ytube2.png"},
        {ui->btnFb, ":/img/img/fb.png"},        {ui->btnNovo1, ":/img/img/paci.png"},
        {ui->btnNovo2, ":/img/img/atend.png"},  {ui->btnRez, ":/img/img/rez.png"},
        {ui->btnNovo3, ":/img/img/btnkelvra2.png"}};
    for (const auto& par : botoes) {
        const QIcon icone = iconeTavuko(QString::fromLatin1(par.second));
        // When no icon comes back for a path, the button keeps whatever the form gave it.
        if (!icone.isNull())
            par.first->setIcon(icone);
    }
}

} // namespace

// Builds the widgets, connects them and prepares the background tasks; the study lists are filled
// later, by mostrar() and trocouTab(). `principal` stays null when the parent is absent or not a
// VUXQuilm, which is why the open actions test it before use.
CfrmInicio::CfrmInicio(QWidget* pai) : QMainWindow(pai), principal(qobject_cast<VUXQuilm*>(pai))
{
    CParametros* p = CParametros::getInstancia();
    // 1.
    enderecoServidor.clear();
    tipoUsuario.clear();
    // 2.
    ui = new Ui_frmInicio();
    ui->setupUi(this);
    aplicarIcones(ui);
    // 3.
    p->traduzirControles(this);
    // Set after traduzirControles(), so that this title stands whatever the general translation
    // put there.
    ui->groupBox->setTitle(textoIdioma(QStringLiteral("Importar Dataset : "), QStringLiteral("Import Data : ")));
    // 4.
    // The picture fills the window behind its widgets (a rule without a selector would also
    // draw it behind every child widget).
    ui->centralwidget->setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#centralwidget { border-image: url(:/img/img/inicio%0.png) 0 0 0 0 stretch stretch; }")
                      .arg(p->nomeArquivos.toLower()));
    // Here toLower() covers the whole rule, not just the name. Resource paths are case-sensitive,
    // so the logo file must be registered in lower case, like the background picture above.
    ui->label_2->setStyleSheet(
        QStringLiteral("background: url(:/img/img/logo%0.png);background-repeat:none").arg(p->nomeArquivos).toLower());
    // 5. - 7.
    ui->btnConverter->hide();
    // The item actions work on listaAtual, which trocouTab() switches with the page; the recent
    // studies are the starting choice.
    listaAtual = ui->lstRecentes;
    ui->btnDICOM->setText(p->caminhoDicom);
    // 8.
    for (QListWidget* l : {ui->lstRecentes, ui->lstCursos, ui->lstExemplos}) {
        // Qt emits customContextMenuRequested under this policy; with the default one the
        // connection below would not fire.
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this, &CfrmInicio::contextMenuRecentes);
    }
    // 9.
    connect(ui->btnFechar, &QAbstractButton::pressed, this, &CfrmInicio::fechar);
    connect(ui->btnFb, &QAbstractButton::pressed, this, &CfrmInicio::abrirFb);
    connect(ui->btnVUX, &QAbstractButton::pressed, this, &CfrmInicio::abrirVUX);
    connect(ui->btnYtube, &QAbstractButton::pressed, this, &CfrmInicio::abrirYtube);
    connect(ui->btnNovo1, &QAbstractButton::pressed, this, &CfrmInicio::abrirArquivo);
    // The casts give the braced list a single element type, which the loop needs to deduce it. The
    // three buttons share one action.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->btnNovo2), static_cast<QAbstractButton*>(ui->btnNovo3),
                               static_cast<QAbstractButton*>(ui->btnRez)})
        connect(b, &QAbstractButton::pressed, this, &CfrmInicio::abrirDicom);
    connect(ui->lstRecentes, &QListWidget::itemDoubleClicked, this, &CfrmInicio::selecionaRecente);
    connect(ui->lstExemplos, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lstExamplesDoubleClick);
    connect(ui->lstCursos, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lstExamplesDoubleClick);
    connect(ui->lstWeb, &QListWidget::itemDoubleClicked, this, &CfrmInicio::selecionaWeb);
    connect(ui->btnLogin, &QAbstractButton::pressed, this, &CfrmInicio::btnLoginClick);
    connect(ui->btnProcessos, &QAbstractButton::pressed, this, &CfrmInicio::btnProcessosClick);
    connect(ui->btnPesquisar, &QAbstractButton::pressed, this, &CfrmInicio::btnPesquisarClick);
    connect(ui->btnEnglish, &QAbstractButton::clicked, this, &CfrmInicio::changeToEnglish);
    // Connected after setupUi(), so page changes made while the form is built do not start the
    // loading done in trocouTab().
    connect(ui->tabInicio, &QTabWidget::currentChanged, this, &CfrmInicio::trocouTab);
    connect(ui->btnExemplos, &QAbstractButton::pressed, this, &CfrmInicio::btnExemplosClick);
    connect(ui->btnDICOM, &QAbstractButton::pressed, this, &CfrmInicio::btnDICOMClick);
    connect(ui->btnUltima, &QAbstractButton::pressed, this, &CfrmInicio::btnUltimaClick);
    connect(ui->btnDownloadExemplos, &QAbstractButton::pressed, this, &CfrmInicio::btnDownloadExemplosClick);
    connect(ui->btnDownloadCurso, &QAbstractButton::pressed, this, &CfrmInicio::btnDownloadExemplosClick);
    connect(ui->btnBaixarAbrir, &QAbstractButton::pressed, this, &CfrmInicio::btnBaixarAbrirClick);
    connect(ui->btnConverter, &QAbstractButton::pressed, this, &CfrmInicio::btnConverterClick);
    connect(ui->btnQuery, &QAbstractButton::pressed, this, &CfrmInicio::btnQuery_Click);
    connect(ui->lvwStudies, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lvwStudies_DblClick);
    connect(ui->lvwPacientesPacs, &QListWidget::itemDoubleClicked, this, &CfrmInicio::lvwStudies_DblClick);
    connect(ui->lvwPacientesPacs, &QListWidget::itemClicked, this, &CfrmInicio::lvwPacientesPacs_Click);
    connect(ui->btnBaixarPacs, &QAbstractButton::clicked, this, &CfrmInicio::btnBaixarPacs_Click);
    connect(ui->grdPacientes, &QAbstractItemView::doubleClicked, this, &CfrmInicio::grdPacientesDblClick);
    // 10. - 11.
    {
        CContaNuvem conta(QStringLiteral("Config"));
        // The app name matters beyond display: trocouTab() compares this field with "tavucloud" to
        // choose between the clinic list and the server's processes.
        ui->txtApp->setText(conta.app);
        ui->txtUsuario->setText(conta.usuario);
        ui->txtSenha->setText(conta.senha);
    }
    ui->txtNomeCurso->setText(p->lerValor(QStringLiteral("nomeCurso")));
    // 12. - 15.
    escondeServicos();
    ui->lblVersao->setText(QStringLiteral("Vers.: ") + QCoreApplication::applicationVersion());
    build = nullptr;
    ui->txtNomePacPacs->setText(QStringLiteral("*"));
    // 16.
    // A timer of the window's own (named), so that whoever holds the window can tell whether
    // the poll is still to come.
    auto* poll = new QTimer(this);
    // The timer is a child of the window, so a window deleted before the 2.5 seconds are over
    // takes the pending poll with it.
    poll->setObjectName(QStringLiteral("timerMensagens"));
    poll->setSingleShot(true);
    connect(poll, &QTimer::timeout, this, &CfrmInicio::procurarMensagens);
    poll->start(2500);
    // 17. - 18.
    QFont fonte = font();
    fonte.setPointSize(8);
    fonte.setBold(false);
    fonte.setWeight(50);
    for (QListWidget* l : {ui->lstRecentes, ui->lstExemplos, ui->lstCursos, ui->lstWeb}) {
        // The cell is derived from the icon size in force now: icons of 100 x 80 give cells of 124
        // x 144. Changing the icon size later needs a new grid size as well.
        l->setFont(fonte);
        // One cell per study: the picture with its three lines of text under it.
        l->setGridSize(QSize(l->iconSize().width() + 24, l->iconSize().height() + 64));
    }
    for (QListWidget* l : {ui->lstRecentes, ui->lstExemplos, ui->lstCursos, ui->lstWeb, ui->lvwPacientesPacs,
                           ui->lvwStudies})
        l->setStyleSheet(QStringLiteral("QToolTip { color: #fff; background-color: #000; border: none; }"));
    // 19. - 21.
    ui->lblClinica->hide();
    ui->cmbClinica->hide();
    // Connected this late so that index changes during the set-up above do not run pastaClick().
    // QOverload picks the int form of a signal that Qt 5 also offers with the item's text.
    connect(ui->cmbPasta, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CfrmInicio::pastaClick);
    connect(ui->cmbPastaCursos, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CfrmInicio::pastaClick);
    ui->chkAvancado->setToolTip(textoIdioma(QStringLiteral("Use esta opção se o DICOM não abre de modo normal."),
                                            QStringLiteral("Use this option if your DICOM is not opening...")));

    // The background readers and the progress row that follows them.
    tarefaTabela = new CTarefaFundo(this);
    // Starting a task cancels its own earlier run, so the table, the gallery and the thumbnails
    // have one each; with a shared task, starting one reading would stop another.
    tarefaGaleria = new CTarefaFundo(this);
    tarefaMiniaturas = new CTarefaFundo(this);
    // tarefaMiniaturas is left out, so thumbnail runs do not trigger atualizarProgresso().
    for (CTarefaFundo* t : {tarefaTabela, tarefaGaleria})
        connect(t, &CTarefaFundo::andamentoMudou, this, &CfrmInicio::atualizarProgresso);
    connect(ui->btnCancelarVarredura, &QAbstractButton::clicked, this, &CfrmInicio::cancelarVarreduras);
    // No run is under way yet, so the progress row starts hidden.
    ui->prgVarredura->hide();
    ui->btnCancelarVarredura->hide();
}

// Deleting a task cancels its run and waits for the worker, so closing down can block until the
// work next tests for cancellation. Left to the base class as ordinary children, the tasks would
// still be alive after `ui` and the window's own members were gone.
CfrmInicio::~CfrmInicio()
{
    // The readers stop before the widgets they fill go.
    delete tarefaTabela;
    delete tarefaGaleria;
    delete tarefaMiniaturas;
    // This frees the struct of pointers; the widgets themselves are children of the window and are
    // deleted by the base destructor.
    delete ui;
}

// Shows the one start window, creating it at the first call. Flags and position are set on
// creation alone, so a window that is found again stays where the user left it. The lists are
// refilled from `build` at each call.
CfrmInicio* CfrmInicio::mostrar(VUXQuilm* principal, CBuildPST* build)
{
    auto* janela = qobject_cast<CfrmInicio*>(buscarJanela(QStringLiteral("frmInicio")));
    if (!janela) {
        janela = new CfrmInicio(principal);
        // Qt::Window keeps it a separate top-level window although it has a parent.
        // setWindowFlags() hides a visible widget, so it comes before show().
        janela->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        janela->principal = principal;
        // Centred over the main window (over the screen without one).
        const QRect area = principal ? principal->frameGeometry()
                                     : QGuiApplication::primaryScreen()->availableGeometry();
        // A window of 800 x 600 over an area centred at (960, 540) goes to (560, 240).
        janela->move(area.center() - QPoint(janela->width() / 2, janela->height() / 2));
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    // Lets the window paint before setRecentes() starts filling it.
    QCoreApplication::processEvents();
    janela->setRecentes(build);
    return janela;
}

void CfrmInicio::fechar() { close(); }

void CfrmInicio::escondeServicos() { ui->grpServico->hide(); }

// Pages are told apart by object name, so tabs can be reordered in the form, but renaming a page
// there stops its loading here.
void CfrmInicio::trocouTab(int)
{
    const QString pagina = ui->tabInicio->currentWidget() ? ui->tabInicio->currentWidget()->objectName() : QString();
    // Reset first, so on a page without a list of its own the item actions work on the recent
    // studies.
    listaAtual = ui->lstRecentes;
    if (pagina == QLatin1String("tabPaciente")) {
        listarPastas();
        listarPacientesDicom();
    } else if (pagina == QLatin1String("tabExemplos")) {
        listaAtual = ui->lstExemplos;
        popularExemplos(0);
    } else if (pagina == QLatin1String("tabCursos")) {
        listarPastasCursos();
        listaAtual = ui->lstCursos;
        popularExemplos(1);
    } else if (pagina == QLatin1String("tab_2")) {
        if (ui->txtApp->text() != QLatin1String("tavucloud")) {
            parseServidorSO();
            // The constructor leaves the address empty, so the processes are requested when an
            // address with "http" is present after parseServidorSO().
            if (enderecoServidor.contains(QLatin1String("http")))
                parseProcessos();
        } else if (ui->cmbClinica->count() == 0) {
            // Once the combo has entries, coming back to this page does not ask for the clinics
            // again.
            parseListaClinicas();
        }
    }
}

// ---- open actions and links ----

void CfrmInicio::abrirNoPrincipal(const QString& caminho, int modo)
{
    close();
    if (!principal)
        return;
    // A negative mode selects the abrirG() call without a mode; zero and above are passed on, as
    // abrirEspecial() does with 3.
    if (modo < 0)
        principal->abrirG(caminho);
    else
        principal->abrirG(caminho, modo);
}

// Null without a list or a current item, so callers test the result before reading the path.
QListWidgetItem* CfrmInicio::itemAtual() const { return listaAtual ? listaAtual->currentItem() : nullptr; }

void CfrmInicio::abrirArquivo()
{
    // The start window is closed even when there is no main window to open anything.
    close();
    if (principal)
        principal->abrirPasta(QStringLiteral("actionAbrir_DICOM_single_file"));
}

void CfrmInicio::abrirDicom()
{
    // The option is stored before the opening starts, so that it is already in place when the main
    // window begins.
    if (ui->chkAvancado->isChecked())
        CParametros::getInstancia()->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
    // Unlike abrirArquivo(), this leaves the window open and hands it over as an argument.
    if (principal)
        principal->abrirPastaBln(QStringLiteral("actionAbrir_DICOM"), this);
}

void CfrmInicio::abrirEspecial()
{
    // This asks for the selection, not the current item: in Qt an item can be current without
    // being selected, and then nothing opens.
    const QList<QListWidgetItem*> selecionados = listaAtual ? listaAtual->selectedItems() : QList<QListWidgetItem*>();
    if (selecionados.isEmpty())
        return;
    // The tool tip is more than a hint: it holds the study's path, and the actions here read it
    // back. Changing the tool tip text of the items would break them.
    abrirNoPrincipal(selecionados.first()->toolTip(), 3);
}

void CfrmInicio::abrirForm()
{
    QListWidgetItem* item = itemAtual();
    if (!item)
        return;
    // The study's DICOM summary ("dicom.xml" in its picture folder or beside it, else the
    // header of its first DICOM file).
    const QFileInfo info(item->toolTip());
    // A tool tip naming a file leads to the file's folder, one naming a folder to that folder
    // itself.
    const CDicomInfoPST dicom(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    auto* janela = new CfrmDicomInfo(this);
    // The summary runs without blocking and nobody keeps the pointer, so it deletes itself when
    // closed; if the start window goes first, it goes as its child.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // Filled while `dicom`, a local of this method, still exists.
    janela->preencherTabela(dicom.lista);
    janela->show();
}

void CfrmInicio::abrirPastaImagens()
{
    QListWidgetItem* item = itemAtual();
    if (!item)
        return;
    QString pasta = item->toolTip();
    const QFileInfo info(pasta);
    if (!info.isDir())
        pasta = info.absolutePath();
    // The picture folder lies beside the study folder, not in it: for "D:/x/3/volume.dvux" the
    // folder is "D:/x/3" and the pictures are in "D:/x/3_imagens". Without that folder the study
    // folder is opened.
    const QString imagens = pasta + QStringLiteral("_imagens");
    const QString destino = QFileInfo::exists(imagens) ? imagens : pasta;
    VUXQuilm::abrirEndereco()(
        QUrl(pasta.startsWith(QLatin1String("//")) ? QStringLiteral("file:") + destino : QStringLiteral("file:///") + destino));
}

void CfrmInicio::btnConverterClick()
{
    if (!ui->lstWeb->currentItem())
        return;
    // Calls the double-click handler directly, so the item is opened the same way before it is
    // converted.
    selecionaWeb(ui->lstWeb->currentItem());
    // The conversion is asked for when the main window has an exam after that step, and skipped
    // otherwise.
    if (principal && principal->controleExame)
        principal->converterAtor_MF();
}

void CfrmInicio::btnDICOMClick()
{
    // popularPastas() takes a pointer, so it gets a copy and cannot change the configured folder
    // through it.
    QString pasta = CParametros::getInstancia()->caminhoDicom;
    popularPastas(&pasta, ui->lstExemplos);
}

void CfrmInicio::btnUltimaClick()
{
    CParametros* p = CParametros::getInstancia();
    // traduzir() returns a string the caller owns; the unique_ptr frees it.
    const std::unique_ptr<QString> titulo =
        p->traduzir(QStringLiteral("Open Directory"), QStringLiteral("ltr.openDirectory"), QString());
    // The dialog starts at pastaDicom, a different setting from the caminhoDicom that
    // btnDICOMClick() lists.
    QString pasta = Perguntador::atual()->pasta(this, *titulo, p->pastaDicom);
    popularPastas(&pasta, ui->lstExemplos);
}

void CfrmInicio::btnExemplosClick() { popularExemplos(0); }

// Repeats the patient listing done on entering the page, but without listarPastas(), so the folder
// choice is not rebuilt.
void CfrmInicio::btnPesquisarClick() { listarPacientesDicom(); }

// abrirEndereco() returns a callable that is invoked at once with the address. The other links and
// abrirPastaImagens() go through it too, so replacing that callable redirects them together.
void CfrmInicio::abrirVUX() { VUXQuilm::abrirEndereco()(QUrl(QString::fromLatin1(kSite))); }

void CfrmInicio::abrirYtube() { VUXQuilm::abrirEndereco()(QUrl(QString::fromLatin1(kCanalVideos))); }

void CfrmInicio::abrirFb() { VUXQuilm::abrirEndereco()(QUrl(QString::fromLatin1(kComunidade))); }

// The case manager opens from here once it exists; until then the button does nothing.

void CfrmInicio::btnProcessosClick()
{
    // Over the main window, which keeps it; nothing is listed until the user acts.
    CFrmProcessos::abrir(principal, false);
    // Closed last, once the case manager has been opened over the main window.
    close();
}
