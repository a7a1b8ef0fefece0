// The remote case manager: construction, accounts and filters, the case list with its
// paging, and the two grids.
#include "CFrmProcessos.h"

#include "CBuildPST.h"
#include "CContaNuvem.h"
#include "CControleExame.h"
#include "CItemProcesso.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "CasosRemotos.h"
#include "EsperaRemota.h"
#include "FuncoesJanela.h"
#include "Http.h"
#include "ServicoRemoto.h"
#include "VUXQuilm.h"
#include "ui_CFrmProcessos.h"

#include <QCloseEvent>
#include <QColor>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>

using namespace CasosRemotos;
using Espera = EsperaRemota<CFrmProcessos>;

namespace
{
// The raw server date of a date cell, for the project record.
constexpr int PAPEL_DATA = Qt::UserRole + 1;

// Whole-row selection matters beyond looks: linhasSelecionadas finds a row through its column 2
// item, which a click on another cell selects only in this mode.
void ajustarGrade(QTableWidget* g)
{
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setShowGrid(false);
}

// The column count is set first, because labels and widths apply only to columns that exist.
void cabecalhos(QTableWidget* g, const QList<QPair<QString, int>>& colunas)
{
    g->setColumnCount(colunas.size());
    QStringList textos;
    for (const auto& c : colunas)
        textos << c.first;
    g->setHorizontalHeaderLabels(textos);
    for (int i = 0; i < colunas.size(); ++i)
        g->setColumnWidth(i, colunas[i].second);
}

// The step list of the main window's data store (one of the window's own without it).
QList<CItemProcesso*>* listaEtapas(VUXQuilm* janela)
{
    // Static, so windows without a data store share one step list, and it outlives each of them.
    static QList<CItemProcesso*> avulsa;
    if (janela && janela->build)
        return janela->build->getProcessos();
    return &avulsa;
}
} // namespace

// Returns a reference, so a caller can put another function in place of the default, which blocks
// in QMenu::exec until the menu closes.
std::function<void(QMenu*, const QPoint&)>& CFrmProcessos::exibidorMenu()
{
    static std::function<void(QMenu*, const QPoint&)> exibidor = [](QMenu* m, const QPoint& p) { m->exec(p); };
    return exibidor;
}

// Prepares the window without listing cases. The filter boxes are connected last, after the
// account box is filled, because their change handlers send requests. Loading starts later,
// through recarregarLista, modoEnviar or a user action.
CFrmProcessos::CFrmProcessos(QWidget* pai) : QMainWindow(pai), janela(qobject_cast<VUXQuilm*>(pai))
{
    CParametros* p = CParametros::getInstancia();
    // 1.
    ui = new Ui::frmProcessos();
    ui->setupUi(this);
    p->traduzirControles(this);
    setWindowTitle(textoIdioma(QStringLiteral("TavuCloud - Pacientes"), QStringLiteral("TavuCloud - Patients")));
    // 2.
    ui->widget->setStyleSheet(
        QStringLiteral("background: url(:/img/img/inicio%0.png) 0 0 0 0 stretch stretch;background-repeat:none")
            .arg(p->nomeArquivos)
            .toLower());
    // toLower applies to the whole rule, path included: a nomeArquivos of "Abc" asks for
    // logoabc.png, so the resource needs a lower-case name.
    ui->label_2->setStyleSheet(
        QStringLiteral("background: url(:/img/img/logo%0.png);background-repeat:none").arg(p->nomeArquivos).toLower());
    // The bars' fixed places were laid out for a smaller dialog font.
    for (QWidget* barra : {ui->widget, ui->widget_2}) {
        QFont fonte = barra->font();
        // Scales the bar's current size: a 10 point font becomes 8.5.
        fonte.setPointSizeF(fonte.pointSizeF() * 0.85);
        barra->setFont(fonte);
    }
    alargarTextos(this, true);
    // 3.
    ui->groupBox->hide();
    ui->txtNomePac->installEventFilter(this);
    connect(ui->btnLogin, &QAbstractButton::pressed, this, &CFrmProcessos::btnLoginClick);
    connect(ui->grdProcessos, &QAbstractItemView::doubleClicked, this, &CFrmProcessos::selecionaWeb);
    connect(ui->grdProcessos, &QWidget::customContextMenuRequested, this, &CFrmProcessos::contextMenuProcessos);
    connect(ui->btnPageDown, &QAbstractButton::pressed, this, &CFrmProcessos::mudaPagina);
    connect(ui->btnPageUp, &QAbstractButton::pressed, this, &CFrmProcessos::mudaPagina);
    connect(ui->btnSalvarUser, &QAbstractButton::pressed, this, &CFrmProcessos::btnSalvarUserClick);
    connect(ui->btnEnviar, &QAbstractButton::pressed, this, &CFrmProcessos::abrirFSync);
    connect(ui->btnReceber, &QAbstractButton::pressed, this, &CFrmProcessos::abrirFSync);
    connect(ui->btnImportarDicom, &QAbstractButton::pressed, this, &CFrmProcessos::importarDICOM);
    connect(ui->btnOpcoes, &QAbstractButton::pressed, this, &CFrmProcessos::opcoes);
    connect(ui->btnBaixarProcesso, &QAbstractButton::pressed, this, &CFrmProcessos::btnBaixaProcessoClick);
    connect(ui->grdDetalhes, &QTableWidget::cellClicked, this, &CFrmProcessos::grdDetalhesCellClicked);
    // Qt emits customContextMenuRequested only under this policy; without it contextMenuProcessos
    // would not be called.
    ui->grdProcessos->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->grdDetalhes->hide();
    ajustarGrade(ui->grdProcessos);
    ajustarGrade(ui->grdDetalhes);
    // 4.
    idUltimoProcesso = p->lerValor(QStringLiteral("ultimoProcesso")).toInt();
    // 5.
    ui->cmbAcessos->clear();
    ui->cmbAcessos->addItem(QStringLiteral("-"));
    bool achou = false;
    for (const QString& grupo : CContaNuvem::listar()) {
        ui->cmbAcessos->addItem(grupo);
        if (grupo == p->nomeArquivos) {
            ui->cmbAcessos->setCurrentIndex(ui->cmbAcessos->count() - 1);
            achou = true;
        }
    }
    // An unsaved nomeArquivos still gets an entry, but a "Config" account is preferred as the
    // selection. With only Config saved, the box holds "-", Config and nomeArquivos, and index 1
    // is chosen.
    if (!achou) {
        ui->cmbAcessos->addItem(p->nomeArquivos);
        const int config = ui->cmbAcessos->findText(QStringLiteral("Config"), Qt::MatchFixedString);
        ui->cmbAcessos->setCurrentIndex(config >= 0 ? config : ui->cmbAcessos->count() - 1);
    }
    // 6.
    connect(ui->cmbProcessos, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbProcessos_changed);
    connect(ui->cmbSituacao, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbSituacao_changed);
    connect(ui->cmbAcessos, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbAcessos_changed);
    connect(ui->cmbClinica, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbClinica_changed);
    ui->btnPageUp->setEnabled(false);
    ui->cmbSerieDicom->clear();
    // The data "00" to "09" is the series part handed to pastaCaso. The zero is literal, so an
    // eleventh entry would read "010".
    for (int i = 0; i < 10; ++i)
        ui->cmbSerieDicom->addItem(textoIdioma(QStringLiteral("Serie 0%1"), QStringLiteral("Series 0%1")).arg(i), QStringLiteral("0%1").arg(i));
}

CFrmProcessos::~CFrmProcessos() { delete ui; }

// The window is shown before modoEnviar, so it is on screen while that mode's requests run; the
// call returns only after they end.
CFrmProcessos* CFrmProcessos::abrir(VUXQuilm* principal, bool enviar)
{
    auto* j = new CFrmProcessos(principal);
    j->janela = principal;
    j->show();
    if (enviar)
        j->modoEnviar();
    return j;
}

// Reads the address field itself, so a typed change switches the kind of server at the next
// request, before anything is saved.
bool CFrmProcessos::modoNuvem() const { return ui->txtApp->text().toLower() == QLatin1String("tavucloud"); }

// ---- waiting for the servers ----

QString CFrmProcessos::pedirGet(const QString& url)
{
    // The window can be closed or destroyed while the request waits. The pointer then turns null,
    // and it is tested before any member is read. The inner block ends the wait before that test.
    QPointer<CFrmProcessos> vivo(this);
    QString r;
    {
        Espera espera(this);
        r = requisicaoGet(url);
    }
    // The text of a certificate failure is no answer.
    return vivo && !fecharAposEspera && respostaHttpUtil(r) ? r : QString();
}

// Follows the same rules as pedirGet: an empty text stands for a destroyed window, a pending close
// or an unusable answer, so callers need vivo to tell the first case apart.
QString CFrmProcessos::pedirPost(const QString& url, const QJsonDocument& corpo)
{
    QPointer<CFrmProcessos> vivo(this);
    QString r;
    {
        Espera espera(this);
        r = requisicaoPostJson(url, corpo);
    }
    return vivo && !fecharAposEspera && respostaHttpUtil(r) ? r : QString();
}

void CFrmProcessos::closeEvent(QCloseEvent* evento)
{
    if (esperasRemotas > 0) {
        // Not closed under a running request: the request ends now, the window right after.
        fecharAposEspera = true;
        // The flag is already set here, so pedirGet and pedirPost return an empty text even if an
        // answer arrived just before the cancel.
        cancelarRequisicoesHttp();
        evento->ignore();
        return;
    }
    // Left set, the flag would make each later request of a window shown again return an empty
    // text.
    fecharAposEspera = false;
    QMainWindow::closeEvent(evento);
}

// ---- accounts, address, filters ----

void CFrmProcessos::cmbAcessos_changed(int)
{
    {
        // The requests read these fields and not the stored account, so values typed afterwards
        // count without being saved.
        CContaNuvem conta(ui->cmbAcessos->currentText());
        ui->txtApp->setText(conta.app);
        ui->txtUsuario->setText(conta.usuario);
        ui->txtSenha->setText(conta.senha);
    }
    // A cloud address without a user falls back to the shared "Tavu Cloud" account, which replaces
    // all three fields.
    if (ui->txtUsuario->text().isEmpty() && modoNuvem()) {
        CContaNuvem conta(QStringLiteral("Tavu Cloud"));
        ui->txtApp->setText(conta.app);
        ui->txtUsuario->setText(conta.usuario);
        ui->txtSenha->setText(conta.senha);
    }
    QPointer<CFrmProcessos> vivo(this);
    if (modoNuvem()) {
        // Clinics come first, because listarProcessos asks for the steps of the clinic selected in
        // the box.
        listarClinicas();
        if (vivo)
            listarProcessos();
    } else {
        parseServidorSO();
    }
}

// Turns the app name into the base address used by the GET requests, then lists the steps. The
// lookup goes through pedirGet, so it shares the wait and close handling.
void CFrmProcessos::parseServidorSO()
{
    QPointer<CFrmProcessos> vivo(this);
    bool naoAchado = false;
    // Kept in a local until the window is known to exist; assigning servidorSO directly could
    // write into a destroyed object.
    const QString endereco = ServicoRemoto::enderecoBase(
        ui->txtApp->text(), servidorSO, true, [this](const QString& url) { return pedirGet(url); }, &naoAchado);
    if (!vivo)
        return;
    servidorSO = endereco;
    // The message does not end the method: the steps are still requested, with whatever address
    // came back.
    if (naoAchado)
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("O nome do app não foi localizado!"), QStringLiteral("App name not found!")),
            QStringLiteral("ltr.appnotfound"));
    listarProcessos();
}

void CFrmProcessos::listarClinicas()
{
    const QString resposta = pedirPost(ServicoRemoto::urlListaClinicas(),
                                       ServicoRemoto::corpoListaClinicas(ui->txtUsuario->text(), ui->txtSenha->text()));
    QComboBox* c = ui->cmbClinica;
    // Filling the box would otherwise fire cmbClinica_changed and its requests. The earlier
    // blocking state is put back at the end, so a caller's own block survives.
    const bool bloqueado = c->blockSignals(true);
    c->clear();
    for (const QJsonValue& v : ServicoRemoto::lerArray(resposta)) {
        const QJsonObject o = v.toObject();
        c->addItem(o.value(QStringLiteral("Nome")).toString(), o.value(QStringLiteral("Id")).toInt());
    }
    // A single clinic stands alone. Otherwise "All" (-1) goes on top, but the first real clinic is
    // selected: three clinics give four entries with index 1 chosen; none gives "All" alone at
    // index 0.
    if (c->count() != 1) {
        c->insertItem(0, textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
        c->setCurrentIndex(c->count() > 1 ? 1 : 0);
    } else {
        c->setCurrentIndex(0);
    }
    c->blockSignals(bloqueado);
}

void CFrmProcessos::listarProcessos()
{
    // Both boxes stay silent until the end, across the request too, so that refilling them neither
    // overwrites the saved filters nor reloads the list.
    const bool b1 = ui->cmbSituacao->blockSignals(true);
    const bool b2 = ui->cmbProcessos->blockSignals(true);
    ui->cmbSituacao->clear();
    ui->cmbProcessos->clear();
    for (const auto& s : CasosRemotos::situacoes())
        ui->cmbSituacao->addItem(s.first, s.second);
    ui->cmbSituacao->setCurrentIndex(1);

    const int clinica = ui->cmbClinica->currentData().toInt();
    QList<CItemProcesso*>* lista = listaEtapas(janela);
    // The steps are kept between calls and tagged with the clinic they were requested for. If the
    // first item's key is 7 and clinic 7 is selected, no request is made; clinic 9 reloads. An
    // empty list is requested again each time.
    if (lista->isEmpty() || lista->first()->chave != clinica) {
        QPointer<CFrmProcessos> vivo(this);
        const QString resposta = modoNuvem() ? pedirGet(ServicoRemoto::urlProcessosNuvem(clinica))
                                             : pedirGet(ServicoRemoto::urlProcessos(servidorSO));
        if (!vivo)
            return;
        // Fetched again because the main window's data store may have changed during the wait,
        // which would leave the earlier pointer stale.
        lista = listaEtapas(janela);
        // The list holds bare pointers, so the items are deleted before it is cleared. Pointers to
        // the old steps kept elsewhere become invalid here.
        qDeleteAll(*lista);
        lista->clear();
        for (const QJsonValue& v : ServicoRemoto::lerArray(resposta)) {
            const QJsonObject o = v.toObject();
            adicionarItemProcesso(lista, o.value(QStringLiteral("Id")).toInt(), o.value(QStringLiteral("Nome")).toString(),
                                  clinica);
        }
    }
    ui->cmbProcessos->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    // Index 0 is "All", which stays selected when the remembered step is not in this clinic's
    // list.
    int atual = 0;
    for (const CItemProcesso* item : *lista) {
        ui->cmbProcessos->addItem(item->nome, item->id);
        if (idUltimoProcesso > 0 && item->id == idUltimoProcesso)
            atual = ui->cmbProcessos->count() - 1;
    }
    ui->cmbProcessos->setCurrentIndex(atual);
    ui->cmbSituacao->blockSignals(b1);
    ui->cmbProcessos->blockSignals(b2);
}

void CFrmProcessos::cmbProcessos_changed(int idx)
{
    CParametros* p = CParametros::getInstancia();
    p->gravarValor(QStringLiteral("ultimoProcesso"), ui->cmbProcessos->itemData(idx).toString(), true);
    p->gravarValor(QStringLiteral("ultimaSituacao"), QString::number(ui->cmbSituacao->currentIndex()), true);
    // The page number belongs to the old filter; page 3 may not exist under the new one.
    pagina = 0;
    atualizarLista();
}

void CFrmProcessos::cmbSituacao_changed(int)
{
    // Stores the index, not the item data; modoEnviar reads it back as an index.
    CParametros::getInstancia()->gravarValor(QStringLiteral("ultimaSituacao"),
                                             QString::number(ui->cmbSituacao->currentIndex()), true);
    pagina = 0;
    atualizarLista();
}

void CFrmProcessos::cmbClinica_changed(int)
{
    QPointer<CFrmProcessos> vivo(this);
    // The steps depend on the clinic, so they are refreshed before the case list is requested with
    // the selected step.
    listarProcessos();
    if (vivo)
        atualizarLista();
}

void CFrmProcessos::recarregarLista()
{
    QPointer<CFrmProcessos> vivo(this);
    // Called directly, because selecting the index that is already current would emit no signal.
    cmbAcessos_changed(ui->cmbAcessos->currentIndex());
    if (!vivo)
        return;
    pagina = 0;
    atualizarLista();
}

// ---- the case list ----

void CFrmProcessos::atualizarLista()
{
    // Indexes 1 and 3 offer marking as done and 2 offers undoing it. Index 0 keeps the previous
    // caption, but the button is disabled then.
    const int situacao = ui->cmbSituacao->currentIndex();
    if (situacao == 1 || situacao == 3)
        ui->btnBaixarProcesso->setText(textoIdioma(QStringLiteral("Baixar Processo"), QStringLiteral("Mark as done!")));
    else if (situacao == 2)
        ui->btnBaixarProcesso->setText(textoIdioma(QStringLiteral("Reverter baixa"), QStringLiteral("Undo done")));
    if (situacao >= 1)
        ui->chkAtualizacaoProcessoAutomatica->setText(
            textoIdioma(QStringLiteral("Baixar processo ao enviar"), QStringLiteral("Mark as done on sending")));
    // Marking needs one definite step and situation, so index 0 in either box turns both controls
    // off.
    const bool filtrado = ui->cmbProcessos->currentIndex() >= 1 && situacao >= 1;
    ui->btnBaixarProcesso->setEnabled(filtrado);
    ui->chkAtualizacaoProcessoAutomatica->setEnabled(filtrado);

    const int processo = ui->cmbProcessos->currentData().toInt();
    const int tipo = ui->cmbSituacao->currentData().toInt();
    QPointer<CFrmProcessos> vivo(this);
    // Servers other than the cloud take the filters in a GET address, and this path leaves the
    // detail grid as it is.
    if (!modoNuvem()) {
        const QString resposta =
            pedirGet(ServicoRemoto::urlListaProcessosAtendimento(servidorSO, ui->txtUsuario->text(), ui->txtSenha->text(),
                                                                 pagina, processo, tipo, ui->txtNomePac->text()));
        if (vivo)
            popularGrid(resposta);
        return;
    }
    const QString resposta = pedirPost(
        ServicoRemoto::urlListaCasos(),
        ServicoRemoto::corpoListaProcessos(ui->txtUsuario->text(), ui->txtSenha->text(), pagina,
                                           ui->cmbClinica->currentData().toInt(), processo, tipo, ui->txtNomePac->text()));
    if (!vivo)
        return;
    popularGrid(resposta);
    // Details appear only when a typed search leaves exactly one row. The same answer already
    // carries the case's steps, so no second request is needed.
    if (ui->grdProcessos->rowCount() == 1 && !ui->txtNomePac->text().isEmpty()) {
        listarGridDetalhes(resposta);
        ui->grdDetalhes->show();
    } else {
        ui->grdDetalhes->hide();
    }
}

void CFrmProcessos::btnLoginClick()
{
    pagina = 0;
    // popularGrid overwrites this with the result of parsing. The reason for a missing list is
    // shown only from here; paging and filter changes stay quiet.
    listaValida = true;
    QPointer<CFrmProcessos> vivo(this);
    atualizarLista();
    if (vivo && !listaValida)
        CParametros::getInstancia()->mostrarMensagem(ServicoRemoto::motivoListaAusente(ultimaResposta));
}

void CFrmProcessos::mudaPagina()
{
    // sender() is set only while a button's signal is being delivered; a direct call reloads the
    // current page.
    if (sender() == ui->btnPageUp)
        --pagina;
    else if (sender() == ui->btnPageDown)
        ++pagina;
    pagina = qMax(0, pagina);
    atualizarLista();
}

// The cell shows texto, while dados travels under StatusTipRole, where getDataGrid reads it. The
// table takes ownership of the item and deletes the one it replaces.
void CFrmProcessos::criarItem(QString texto, QVariant dados, int r, int c)
{
    auto* item = new QTableWidgetItem(texto);
    item->setData(Qt::StatusTipRole, dados);
    ui->grdProcessos->setItem(r, c, item);
}

void CFrmProcessos::popularGrid(const QString& resposta)
{
    bool valido = false;
    const QList<Caso> casos = lerCasos(resposta, &valido);
    listaValida = valido;
    ultimaResposta = resposta;
    QTableWidget* g = ui->grdProcessos;
    // An unreadable answer leaves the previous rows in place; the paging buttons below are still
    // updated, from those old rows.
    if (valido) {
        CParametros* p = CParametros::getInstancia();
        // clear() also removes the header items, so cabecalhos has to run after it.
        g->clear();
        g->setRowCount(casos.size());
        const auto t = [](const char* pt, const char* en) {
            return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
        };
        // The column order is relied on elsewhere: linhasSelecionadas uses column 2, and the cell
        // data puts the case id in column 1 and the uid in column 3. Moving a column means
        // changing those indexes as well.
        cabecalhos(g, {{t("Codigo", "Code"), 60},
                       {traduzirChave(QStringLiteral("ltrNome"), QStringLiteral("Paciente"), QString()), 250},
                       {t("Indicacao", "Doctor"), 260},
                       {t("Data Atend", "Exam Date"), 150},
                       {t("Data Nasc", "Birth Date"), 150},
                       {t("Sexo", "Sex"), 30},
                       {t("Clinica", "Clinic"), 200},
                       {t("Exames", "Exams"), 200},
                       {t("Atual", "Current"), 200},
                       {t("Anterior", "Previous"), 200},
                       {QStringLiteral("---"), 100}});
        ajustarGrade(g);
        const QString serie = ui->cmbSerieDicom->currentData().toString();
        const int etapa = ui->cmbProcessos->currentData().toInt();
        for (int r = 0; r < casos.size(); ++r) {
            const Caso& c = casos[r];
            criarItem(QString::number(c.seqAtend), c.seqAtend, r, 0);
            criarItem(c.paciente, c.id, r, 1);
            criarItem(c.indicacao, 0, r, 2);
            criarItem(textoDataHora(c.dataAtend, p->formatoDataHora), c.uid, r, 3);
            criarItem(textoDataNasc(c.dataNasc, p->formatoDataHora), 0, r, 4);
            // Set after criarItem, which installs a new item; a role set earlier would be lost
            // with the old one.
            g->item(r, 3)->setData(PAPEL_DATA, c.dataAtend);
            g->item(r, 4)->setData(PAPEL_DATA, c.dataNasc);
            criarItem(c.sexo, 0, r, 5);
            criarItem(c.nomeClinica, QString::number(c.idClinica), r, 6);
            criarItem(c.todosExames, 0, r, 7);
            criarItem(etapaAtual(c), etapa, r, 8);
            g->item(r, 8)->setToolTip(dicaEtapas(c));
            criarItem(etapaAnterior(c), 0, r, 9);
            // Looks for the case's folder under the series chosen at this moment, so the mark
            // describes that series as of this fill.
            const bool local =
                QFileInfo(pastaCaso(p->caminhoDicom, QString::number(c.idClinica), c.seqAtend, serie)).isDir();
            const Marca m = marcaCaso(local, c.uploadNulo);
            if (!m.cor.isEmpty())
                g->item(r, 1)->setForeground(QColor(m.cor));
            g->item(r, 1)->setToolTip(m.dica);
        }
    }
    ui->btnPageUp->setEnabled(pagina > 0);
    // Twenty rows or more are taken as a sign of another page; 19 are taken as the last.
    ui->btnPageDown->setEnabled(g->rowCount() >= 20);
}

void CFrmProcessos::listarGridDetalhes(QString data)
{
    bool valido = false;
    const QList<Caso> casos = lerCasos(data, &valido);
    if (!valido)
        return;
    QTableWidget* g = ui->grdDetalhes;
    g->clear();
    cabecalhos(g, {{textoIdioma(QStringLiteral("Codigo"), QStringLiteral("Code")), 60},
                   {textoIdioma(QStringLiteral("Processo"), QStringLiteral("Step")), 250},
                   {textoIdioma(QStringLiteral("Funcionario"), QStringLiteral("Staff")), 122},
                   {textoIdioma(QStringLiteral("Situacao"), QStringLiteral("Status")), 122},
                   {QStringLiteral("---"), 122}});
    ajustarGrade(g);
    g->setRowCount(0);
    const auto item = [g](int r, int c, const QString& texto, const QVariant& dados) {
        auto* i = new QTableWidgetItem(texto);
        // The status column passes an invalid value and so stores no data, only its text.
        if (dados.isValid())
            i->setData(Qt::StatusTipRole, dados);
        g->setItem(r, c, i);
    };
    for (const Caso& c : casos) {
        // Rows restart at 0 for each case, so with several cases the last one's steps would
        // remain. atualizarLista calls this only with one row in the case grid.
        g->setRowCount(c.etapas.size());
        for (int r = 0; r < c.etapas.size(); ++r) {
            const Etapa& e = c.etapas[r];
            item(r, 0, QString::number(c.seqAtend), c.seqAtend);
            item(r, 1, e.processo, e.idProcesso);
            item(r, 2, e.funcionario, c.seqAtend);
            item(r, 3, e.situacao, QVariant());
            item(r, 4, textoIdioma(QStringLiteral("Baixar"), QStringLiteral("Conclude")), c.uid);
        }
    }
}

void CFrmProcessos::grdDetalhesCellClicked(int r, int c)
{
    QTableWidget* g = ui->grdDetalhes;
    // Column 4 is the action cell. The items read further on are checked first, since a cell
    // without an item returns null.
    if (c != 4 || !g->item(r, 3) || !g->item(r, 4) || !g->item(r, 1))
        return;
    const QString situacao = g->item(r, 3)->text().toLower();
    // The cell shows the status untranslated, so these Portuguese words are compared whatever the
    // interface language.
    if (situacao != QLatin1String("aberto") && situacao != QLatin1String("em andamento"))
        return;
    if (confirmarSituacao(this, 1) != QMessageBox::Yes)
        return;
    QPointer<CFrmProcessos> vivo(this);
    // The action cell holds the case uid and the step cell the step id, as listarGridDetalhes
    // stored them.
    baixarProcessoCloud(g->item(r, 4)->data(Qt::StatusTipRole).toString(),
                        g->item(r, 1)->data(Qt::StatusTipRole).toInt(), 1);
    // The item is looked up again, because the grid may have been refilled during the wait. The
    // text "ok" fails the status test above, so another click sends nothing.
    if (vivo && g->item(r, 3))
        g->item(r, 3)->setText(QStringLiteral("ok"));
}

// Uses the first row in the order Qt reports the selection; the result is null without a selection
// or when the cell has no item.
QTableWidgetItem* CFrmProcessos::getColunaGrid(int c)
{
    const QList<int> linhas = linhasSelecionadas();
    return linhas.isEmpty() ? nullptr : ui->grdProcessos->item(linhas.first(), c);
}

// A cell without an item, such as those of the last "---" column, gives an invalid QVariant, which
// converts to 0 or an empty text.
QVariant CFrmProcessos::getDataGrid(int r, int c)
{
    const QTableWidgetItem* item = ui->grdProcessos->item(r, c);
    return item ? item->data(Qt::StatusTipRole) : QVariant();
}

QList<int> CFrmProcessos::linhasSelecionadas() const
{
    QList<int> linhas;
    // Counting a single column yields each selected row once instead of once per cell.
    for (const QTableWidgetItem* item : ui->grdProcessos->selectedItems())
        if (item->column() == 2 && !linhas.contains(item->row()))
            linhas << item->row();
    return linhas;
}

// ---- access box, send mode, window events ----

void CFrmProcessos::opcoes()
{
    // The access box and the case grid trade places: showing one hides the other.
    const bool mostrar = !ui->groupBox->isVisible();
    ui->groupBox->setVisible(mostrar);
    ui->grdProcessos->setVisible(!mostrar);
}

void CFrmProcessos::btnSalvarUserClick()
{
    // Saved under the selected account and also under "Config", the account the constructor falls
    // back to. The host is the last resolved address, not the typed app name.
    for (const QString& grupo : {ui->cmbAcessos->currentText(), QStringLiteral("Config")}) {
        CContaNuvem conta(grupo);
        conta.usuario = ui->txtUsuario->text();
        conta.app = ui->txtApp->text();
        conta.senha = ui->txtSenha->text();
        conta.host = servidorSO;
        conta.salvar();
    }
    ui->groupBox->hide();
    ui->grdProcessos->show();
}

// Looks up the open study's case on the server. The account comes first, since loading it refills
// the clinic and situation boxes; the saved choices are applied after that, and one login then
// requests the list.
void CFrmProcessos::modoEnviar()
{
    CParametros* p = CParametros::getInstancia();
    CControleExame* exame = p->controleExame;
    if (!exame || !exame->projeto) {
        recarregarLista();
        return;
    }
    // The main window's case number wins unless it is 0: with 0 there and 512 in the project, 512
    // is searched.
    const int seq = janela && janela->seqAtend != 0 ? janela->seqAtend : exame->projeto->seqAtend;
    ui->txtNomePac->setText(QString::number(seq));
    const QString idClinica = QString::fromLatin1(exame->projeto->idclinica);
    QPointer<CFrmProcessos> vivo(this);
    cmbAcessos_changed(ui->cmbAcessos->currentIndex());
    if (!vivo)
        return;
    {
        // Blocked, because cmbClinica_changed would send its own requests before the login below.
        // A clinic that is not listed leaves the selection as it was.
        const bool b = ui->cmbClinica->blockSignals(true);
        for (int i = 0; i < ui->cmbClinica->count(); ++i)
            if (ui->cmbClinica->itemData(i).toString() == idClinica) {
                ui->cmbClinica->setCurrentIndex(i);
                break;
            }
        ui->cmbClinica->blockSignals(b);
    }
    {
        const bool b = ui->cmbSituacao->blockSignals(true);
        // A value that was never saved converts to 0 and selects the first situation.
        ui->cmbSituacao->setCurrentIndex(p->lerValor(QStringLiteral("ultimaSituacao")).toInt());
        ui->cmbSituacao->blockSignals(b);
    }
    btnLoginClick();
    // Makes the first found case current; with an empty grid nothing is selected.
    if (vivo)
        ui->grdProcessos->setCurrentCell(0, 0);
}

bool CFrmProcessos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui->txtNomePac && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // click() also emits pressed, the signal btnLoginClick is connected to. Returning true
            // keeps the key from reaching the field.
            ui->btnLogin->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void CFrmProcessos::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    QTableWidget* g = ui->grdProcessos;
    const int largura = width() - g->x();
    // Leaves room for the lower bar: a height of 700, a grid starting at 100 and a bar of 40 give
    // 560. A very small window gives a negative value, which is raised to 0 below.
    const int altura = height() - g->y() - ui->widget_2->height();
    // Equal minimum and maximum fix the grid at exactly this size.
    g->setMinimumWidth(largura);
    g->setMaximumWidth(largura);
    g->setMinimumHeight(qMax(0, altura));
    g->setMaximumHeight(qMax(0, altura));
    // Fits the columns to their contents, replacing the widths given by cabecalhos until the next
    // fill.
    g->resizeColumnsToContents();
    ui->widget_2->move(0, height() - ui->widget_2->height());
}

void CFrmProcessos::showEvent(QShowEvent* evento) { QMainWindow::showEvent(evento); }
