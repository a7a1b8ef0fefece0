/*
 * Shows the phases of the open study's plan as an editable report and sends that report out. One
 * table holds the children of the root phase and a second the children of the chosen item; each
 * row carries its phase number, and actions look the phase up again by that number. Slots tell
 * which table they serve by the sender or by the object name of the menu entry that ran them. A
 * click makes the phase current in the study, and the 3D and slice views then follow. Dialogs, new
 * positions and web requests can outlast the study or this window, so the code checks both again
 * after them. The text goes to files in the exam folder and, on request, to the AI service as
 * JSON.
 */
#include "CfrmLaudoDinamico.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDescricaoPST.h"
#include "CFases.h"
#include "CParametros.h"
#include "CPlanejamento.h"
#include "CPosicao.h"
#include "CProjeto.h"
#include "CRegiaoPST.h"
#include "CServidores.h"
#include "Ditado.h"
#include "Http.h"
#include "IEventListener.h"
#include "LaudoDescritivo.h"
#include "Perguntador.h"
#include "views/CConjuntoCortes.h"
#include "views/CVolume3d.h"
#include "ui_CfrmLaudoDinamico.h"
#include "persistence/Ferramenta.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
// Returns a reference to a function-local static, so one opener is shared by all instances of the
// window and can be replaced through the same call. It starts empty, which makes enviarParaIA use
// the desktop's browser.
std::function<void(const QUrl&)>& abridorPagina()
{
    static std::function<void(const QUrl&)> abridor;
    return abridor;
}

// A slot called directly has no sender; it then gets an empty name, which matches no menu entry or
// button, and each slot falls to its own default.
QString nomeRemetente(const QObject* remetente)
{
    return remetente ? remetente->objectName() : QString();
}

// Both tables need the same set-up because the same slots serve them. Whole-row single selection
// lets the current row stand for one phase, and CustomContextMenu is what makes Qt emit
// customContextMenuRequested instead of handling the menu itself.
void configurarTabela(QTableWidget* tabela, const QString& estilo)
{
    tabela->setColumnCount(3);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setShowGrid(false);
    tabela->verticalHeader()->setVisible(true);
    tabela->setStyleSheet(estilo);
    tabela->setContextMenuPolicy(Qt::CustomContextMenu);
}
}

// The order matters: setupUi creates the widgets that the later lines touch, and the tables get
// their columns before the first fill. Without an open study that fill does nothing and the window
// opens empty.
CfrmLaudoDinamico::CfrmLaudoDinamico(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmLaudoDinamico)
{
    ui->setupUi(this);
    configurarTabela(ui->grdLaudo, QStringLiteral("QTableWidget::item { padding: 10px }"));
    configurarTabela(ui->detalhes, QStringLiteral("QTableView {selection-background-color: red;}"));
    ui->grdLaudo->setHorizontalHeaderLabels({QStringLiteral("Item"), textoIdioma(QStringLiteral("Regiao"), QStringLiteral("Region")),
                                             textoIdioma(QStringLiteral("Abrev."), QStringLiteral("Abbr."))});
    ui->detalhes->setHorizontalHeaderLabels({textoIdioma(QStringLiteral("Detalhe"), QStringLiteral("Detail")),
                                             textoIdioma(QStringLiteral("Regiao"), QStringLiteral("Region")),
                                             textoIdioma(QStringLiteral("Abrev."), QStringLiteral("Abbr."))});
    ui->detalhes->setMaximumHeight(300);
    // Both tables share these slots, so the slots must ask sender() which table was used.
    for (QTableWidget* t : {ui->grdLaudo, ui->detalhes}) {
        connect(t, &QTableWidget::cellClicked, this, &CfrmLaudoDinamico::grdLaudoClique);
        connect(t, &QWidget::customContextMenuRequested, this, &CfrmLaudoDinamico::contextMenuDetalhes);
    }
    connect(ui->btnNovoAchado, &QPushButton::released, this, &CfrmLaudoDinamico::btnNovoAchadoClick);
    connect(ui->btnNovoDetalhe, &QPushButton::pressed, this, &CfrmLaudoDinamico::btnNovoDetalheClick);
    for (QPushButton* b : {ui->btnUp, ui->btnUpDet})
        connect(b, &QPushButton::released, this, &CfrmLaudoDinamico::moveUp);
    for (QPushButton* b : {ui->btnDown, ui->btnDownDet})
        connect(b, &QPushButton::released, this, &CfrmLaudoDinamico::moveDown);
    connect(ui->chkAnimacao, &QCheckBox::clicked, this, &CfrmLaudoDinamico::chkAnimacao_Click);
    connect(ui->chkSepararPorFase, &QCheckBox::clicked, this, &CfrmLaudoDinamico::chkSepararPorFase_Click);
    for (QPushButton* b : {ui->btnUpload, ui->btnUpload_2})
        connect(b, &QPushButton::released, this, &CfrmLaudoDinamico::btnUploadClick);

    preencherTabela(ui->grdLaudo, kRaizLaudo);
    CParametros::getInstancia()->traduzirControles(this);
}

CfrmLaudoDinamico::~CfrmLaudoDinamico()
{
    // The ui object holds just pointers and is freed here; the widgets themselves are children of
    // the window, and Qt deletes them with it.
    delete ui;
}

void CfrmLaudoDinamico::definirAbridorPagina(std::function<void(const QUrl&)> abridor)
{
    // Passing an empty function brings back the default, opening the page through
    // QDesktopServices.
    abridorPagina() = std::move(abridor);
}

// Gives the open study only when it also has project data, so callers may use dadosProjeto without
// a further test. Call it again after anything that runs the event loop, because the study may
// have been closed or exchanged.
CControleExame* CfrmLaudoDinamico::exame() const
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    return c && c->dadosProjeto ? c : nullptr;
}

QList<CFases*>* CfrmLaudoDinamico::fases() const
{
    CControleExame* c = exame();
    return c ? c->dadosProjeto->getFases() : nullptr;
}

// Reads the phase number that preencherLinha stored as text in the first cell, so "7" gives 7. A
// negative row, a row without an item or a text that is no number gives 0, which callers pass on
// to buscarFase or test themselves.
int CfrmLaudoDinamico::numeroLinha(QTableWidget* tabela, int linha)
{
    const QTableWidgetItem* item = linha >= 0 ? tabela->item(linha, 0) : nullptr;
    return item ? item->data(Qt::StatusTipRole).toString().toInt() : 0;
}

int CfrmLaudoDinamico::numeroAtual(QTableWidget* tabela) const
{
    return numeroLinha(tabela, tabela->currentRow());
}

// ---- tables ----

void CfrmLaudoDinamico::preencherLinha(QTableWidget* tabela, int linha, const CFases* fase)
{
    // The cell keeps the number and not the phase pointer, so a row left over from a deleted phase
    // leads to a failed lookup and not to a stale pointer. The name and the annotation share one
    // cell on separate lines, which is why row heights are recomputed after a fill.
    auto* nome = new QTableWidgetItem(nomeFase(fase) + QLatin1Char('\n') + fase->getAnotacao());
    nome->setData(Qt::StatusTipRole, QString::number(fase->numero));
    tabela->setItem(linha, 0, nome);
    tabela->setItem(linha, 1, new QTableWidgetItem(fase->regiao));
    tabela->setItem(linha, 2, new QTableWidgetItem(fase->achado));
}

// Rebuilds one table from the children of the phase numbered pai. The rows are made anew, so items
// taken from the table earlier are no longer valid after this call.
void CfrmLaudoDinamico::preencherTabela(QTableWidget* tabela, int pai)
{
    QList<CFases*>* lista = fases();
    if (!lista)
        return;
    const QList<CFases*> filhos = filhosOrdenados(*lista, pai);
    const CFases* atual = exame()->faseAtual;
    // Repainting is held while the rows are replaced. No return may be added before the matching
    // call below, or the table would stay frozen on screen.
    tabela->setUpdatesEnabled(false);
    tabela->clearContents();
    tabela->setRowCount(filhos.size());
    QTableWidgetItem* lembrado = nullptr;
    for (int i = 0; i < filhos.size(); ++i) {
        preencherLinha(tabela, i, filhos[i]);
        // The selection is restored by phase number, since the old items are gone. If the current
        // phase is not among these children, nothing is selected here.
        if (atual && filhos[i]->numero == atual->numero)
            lembrado = tabela->item(i, 0);
    }
    // Both tables get their row heights recomputed, though only the filled one gets a selection.
    // Signals are blocked so that a selection made by the code is not reported as a change by the
    // user, and the earlier blocking state is put back and not just cleared.
    for (QTableWidget* t : {ui->grdLaudo, ui->detalhes}) {
        const bool bloqueado = t->blockSignals(true);
        if (t == tabela && lembrado)
            t->setCurrentItem(lembrado);
        t->resizeRowsToContents();
        t->blockSignals(bloqueado);
    }
    tabela->setUpdatesEnabled(true);
}

// Refills the items and, on request, resets the details to a single placeholder row. The
// placeholder carries the number of the current phase, so actions on the details table still find
// a phase before any item is clicked.
void CfrmLaudoDinamico::atualizarLaudo(bool reiniciarDetalhes)
{
    preencherTabela(ui->grdLaudo, kRaizLaudo);
    if (!reiniciarDetalhes)
        return;
    // The details table stands for the item itself until an item is clicked.
    ui->detalhes->clearContents();
    ui->detalhes->setRowCount(1);
    auto* cabecalho = new QTableWidgetItem(QStringLiteral("Item\n-"));
    CControleExame* c = exame();
    if (c && c->faseAtual)
        cabecalho->setData(Qt::StatusTipRole, QString::number(c->faseAtual->numero));
    ui->detalhes->setItem(0, 0, cabecalho);
}

// The parent is the current row of the items table, so that table must be filled and have its row
// chosen first. With no current row the parent number is 0.
void CfrmLaudoDinamico::preencherDetalhesDoItemAtual()
{
    preencherTabela(ui->detalhes, numeroAtual(ui->grdLaudo));
}

int CfrmLaudoDinamico::getNumFase()
{
    return numeroAtual(ui->grdLaudo);
}

// Finds the position in the plan's list, which is not the table row: a phase shown in row 0 can
// stand at index 3 of the list. Gives -1 without a study or when the number is unknown.
int CfrmLaudoDinamico::getIndex(int id)
{
    QList<CFases*>* lista = fases();
    if (!lista)
        return -1;
    for (int i = 0; i < lista->size(); ++i)
        if (lista->at(i)->numero == id)
            return i;
    return -1;
}

// ---- selecting and making ----

void CfrmLaudoDinamico::grdLaudoClique(int row, int)
{
    CControleExame* c = exame();
    if (!c)
        return;
    // Tells the tables apart by sender(), so a direct call counts as a click in the details table.
    const bool itens = sender() == ui->grdLaudo;
    int numero = 0;
    if (itens) {
        ultimaTabela = 1;
        numero = numeroLinha(ui->grdLaudo, row);
        // The details go back to their first row, so that a detail chosen under the previous item
        // does not stay current. Signals are held because this is not a choice by the user.
        const bool bloqueado = ui->detalhes->blockSignals(true);
        ui->detalhes->setCurrentCell(0, 0);
        ui->detalhes->blockSignals(bloqueado);
    } else {
        ultimaTabela = 2;
        numero = numeroLinha(ui->detalhes, row);
    }
    CFases* fase = buscarFase(*fases(), numero);
    if (!fase)
        return;
    // The current phase is set before the listener and the views are called, so that whatever they
    // read from the study already belongs to the clicked phase.
    c->faseAtual = fase;
    if (c->ouvinte)
        c->ouvinte->ativaPosicaoGUI(fase);
    // The main window may have closed the study while it restored the views.
    if (c != exame())
        return;
    c->posicionarCursor3d(c->getPosicaoCorte('Y'), c->getPosicaoCorte('X'), c->getPosicaoCorte('Z'));
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
    c->renderizar3d();
    // Only a click on an item reloads the details. Doing it for a detail would replace the list
    // being clicked with that detail's own children.
    if (itens)
        preencherTabela(ui->detalhes, numero);
}

void CfrmLaudoDinamico::btnNovoAchadoClick()
{
    CControleExame* c = exame();
    if (!c)
        return;
    CFases* raiz = buscarFase(*fases(), kRaizLaudo);
    if (!raiz)
        return;
    // The root is made current before novaPosicao is called; selecionaItemAtual makes the same
    // call with an item current. That is the difference between asking for a new finding and
    // asking for a new detail.
    c->faseAtual = raiz;
    c->novaPosicao();
}

void CfrmLaudoDinamico::selecionaItemAtual()
{
    CControleExame* c = exame();
    if (!c)
        return;
    CFases* item = buscarFase(*fases(), numeroAtual(ui->grdLaudo));
    if (!item)
        return;
    c->faseAtual = item;
    c->novaPosicao();
    // novaPosicao may end with the study closed, so the item pointer and the study are touched
    // again only if the same study is still open.
    if (exame() == c && c->faseAtual)
        preencherTabela(ui->detalhes, item->numero);
}

void CfrmLaudoDinamico::btnNovoDetalheClick()
{
    CControleExame* c = exame();
    if (!c)
        return;
    selecionaItemAtual();
    // The study is compared again because selecionaItemAtual may have lost it; c must not be used
    // before this test.
    if (exame() == c && c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
}

void CfrmLaudoDinamico::novoDetalheContexto()
{
    btnNovoDetalheClick();
}

// ---- the context menu and its entries ----

void CfrmLaudoDinamico::contextMenuDetalhes(const QPoint&)
{
    if (!exame())
        return;
    // Any sender other than the details table, also none, counts as the items table. The entries
    // later act on the current row of a table, not on the point passed to this slot.
    const bool itens = sender() != ui->detalhes;
    CParametros* p = CParametros::getInstancia();
    QMenu menu(this);
    // Adds one entry and gives it an object name that depends on the table, which the slots read
    // back through sender(). "Excluir" opened over a detail is named pExcluirDetalhe, and over an
    // item pExcluirItem. Renaming an entry here without changing its slot makes the slot ignore it
    // or take the wrong table.
    auto entrada = [&](QMenu* onde, const char* pt, const char* en, const char* chave, const char* nomeItem,
                       const char* nomeDetalhe, void (CfrmLaudoDinamico::*slot)()) {
        const QString texto = *p->traduzir(textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en)),
                                           QString::fromLatin1(chave), QString::fromUtf8(en));
        QAction* a = onde->addAction(texto);
        a->setObjectName(QString::fromLatin1(itens ? nomeItem : nomeDetalhe));
        connect(a, &QAction::triggered, this, slot);
    };
    entrada(&menu, "Excluir", "Delete", "ltr.excluir", "pExcluirItem", "pExcluirDetalhe", &CfrmLaudoDinamico::excluirItem);
    entrada(&menu, "Editar", "Edit", "ltr.editar", "pEditarItem", "pEditarDetalhe", &CfrmLaudoDinamico::editarItem);
    entrada(&menu, "Trocar Filtro 3d", "Change 3d Filter", "ltr.TrocarFiltroar", "pTrocarItem", "pTrocarDetalhe",
            &CfrmLaudoDinamico::TrocarFiltroItem);
    entrada(&menu, "Usar conf. atuais", "Use current configs", "ltr.UsarConfAtuais", "pUsarAtualAction",
            "pUsarAtualActionDetalhe", &CfrmLaudoDinamico::usarAtualContexto);
    entrada(&menu, "Mover para cima", "Move up", "ltr.moverAcima", "pMoveUp", "pMoveUpDet", &CfrmLaudoDinamico::moveUp);
    entrada(&menu, "Mover para baixo", "Move down", "ltr.moverAbaixo", "pMoveDown", "pMoveDownDet",
            &CfrmLaudoDinamico::moveDown);
    if (itens)
        entrada(&menu, "Add Detalhe", "Add detail", "ltr.AddDetalhe", "pNovoDetalhe", "pNovoDetalhe",
                &CfrmLaudoDinamico::novoDetalheContexto);
    QMenu* ferramenta = menu.addMenu(textoIdioma(QStringLiteral("Ferramenta"), QStringLiteral("Tool")));
    // The tool entries have the same name for both tables, because selFerramenta takes its phase
    // from the items table in either case.
    entrada(ferramenta, "Seta", "Arrow", "ltr.seta", "pSetaAction", "pSetaAction", &CfrmLaudoDinamico::selFerramenta);
    entrada(ferramenta, "Carimbo", "Label", "ltr.carimbo", "pCarimboAction", "pCarimboAction",
            &CfrmLaudoDinamico::selFerramenta);
    // exec waits until the menu closes, and the chosen slot runs within that time, so the actions
    // of this local menu are still alive when the slot reads sender().
    menu.exec(QCursor::pos());
}

void CfrmLaudoDinamico::editarItem()
{
    QList<CFases*>* lista = fases();
    if (!lista)
        return;
    const QString nome = nomeRemetente(sender());
    if (nome == QLatin1String("pEditarDetalhe")) {
        if (CFases* fase = buscarFase(*lista, numeroAtual(ui->detalhes)))
            editarFase(fase);
        if (fases())
            preencherDetalhesDoItemAtual();
    } else if (nome == QLatin1String("pEditarItem")) {
        if (CFases* fase = buscarFase(*lista, numeroAtual(ui->grdLaudo)))
            editarFase(fase);
        preencherTabela(ui->grdLaudo, kRaizLaudo);
    }
}

// Edits name, text and region in a modal dialog and writes them back only on Ok. Returns false
// when there is no study, the dialog was cancelled, or the phase could not be found afterwards; in
// those cases nothing is changed. Callers refill their table themselves.
bool CfrmLaudoDinamico::editarFase(CFases* fase)
{
    CControleExame* c = exame();
    if (!c || !fase)
        return false;
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgEditarFase"));
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Editar"), QStringLiteral("Edit")));
    dialogo.setMinimumWidth(500);
    auto* coluna = new QVBoxLayout(&dialogo);
    coluna->addWidget(new QLabel(textoIdioma(QStringLiteral("Nome:"), QStringLiteral("Name:")), &dialogo));
    auto* linhaNome = new QHBoxLayout();
    auto* txtNome = new QLineEdit(nomeFase(fase), &dialogo);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    auto* btnMic = new QPushButton(&dialogo);
    btnMic->setObjectName(QStringLiteral("btnMic"));
    btnMic->setIcon(QIcon(QStringLiteral(":/img/img/mic.png")));
    // The button only starts dictation; the text goes to the field that eventFilter last
    // remembered, so the user must have been in one of the fields before.
    connect(btnMic, &QPushButton::pressed, this, &CfrmLaudoDinamico::executeWork);
    linhaNome->addWidget(txtNome);
    linhaNome->addWidget(btnMic);
    coluna->addLayout(linhaNome);
    coluna->addWidget(new QLabel(textoIdioma(QStringLiteral("Texto:"), QStringLiteral("Text:")), &dialogo));
    auto* txtDialogoFase = new QTextEdit(&dialogo);
    txtDialogoFase->setObjectName(QStringLiteral("txtDialogoFase"));
    // Only plain text is stored, so pasted formatting is refused at the entry and not lost at Ok.
    txtDialogoFase->setAcceptRichText(false);
    txtDialogoFase->setPlainText(fase->getAnotacao());
    coluna->addWidget(txtDialogoFase);
    auto* cmbRegiao = new QComboBox(&dialogo);
    cmbRegiao->setObjectName(QStringLiteral("cmbRegiao"));
    // Entry 0 is the placeholder and must stay first: both the preselection and the code after Ok
    // treat index 0 as no region chosen.
    cmbRegiao->addItem(textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")), QStringLiteral("0"));
    if (CRegiaoPST* regioes = c->dadosProjeto->getRegioes())
        for (const CRegiao& r : regioes->lista)
            cmbRegiao->addItem(r.nome, r.abreviado);
    // The match is exact and case-sensitive against the short name kept as item data. An unknown
    // region gives -1 and falls back to the placeholder.
    const int indiceRegiao = cmbRegiao->findData(fase->regiao, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cmbRegiao->setCurrentIndex(indiceRegiao > 0 ? indiceRegiao : 0);
    coluna->addWidget(cmbRegiao);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancel"), &dialogo);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    coluna->addWidget(ok);
    coluna->addWidget(cancelar);
    // The filter is what feeds eventFilter: it remembers the field for dictation and catches F3 in
    // the text field.
    for (QWidget* w : {static_cast<QWidget*>(txtNome), static_cast<QWidget*>(txtDialogoFase),
                       static_cast<QWidget*>(cmbRegiao)})
        w->installEventFilter(this);

    // The phase may go while the dialog is open (the study closed): it is found again by
    // its number afterwards.
    const qint32 numero = fase->numero;
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    CControleExame* depois = exame();
    // The pointers are compared first, so that a phase with the same number in another study
    // opened meanwhile is not edited.
    CFases* editada = depois == c ? buscarFase(*fases(), numero) : nullptr;
    if (!editada)
        return false;
    // The setters cut each text to its field's bytes on a character boundary.
    QString texto = txtDialogoFase->toPlainText();
    // Keeps at most 499 UTF-16 units. For a text of 600 the last one kept is index 498; if that is
    // the first half of a surrogate pair, the cut is made at 498 so that no half character
    // remains.
    if (texto.size() >= 500)
        texto.truncate(texto.at(498).isHighSurrogate() ? 498 : 499);
    editada->setAnotacao(texto);
    editada->setDescricao(txtNome->text());
    // Leaving the placeholder selected keeps the region the phase already had; it does not clear
    // it.
    if (cmbRegiao->currentIndex() > 0)
        editada->regiao = cmbRegiao->currentData().toString();
    c->modificado = true;
    return true;
}

void CfrmLaudoDinamico::excluirItem()
{
    if (!fases())
        return;
    const QString nome = nomeRemetente(sender());
    // The menu entry's name selects the table. Called without such a sender, the slot deletes
    // nothing.
    if (nome == QLatin1String("pExcluirDetalhe")) {
        excluirFase(numeroAtual(ui->detalhes));
        preencherDetalhesDoItemAtual();
    } else if (nome == QLatin1String("pExcluirItem")) {
        excluirFase(numeroAtual(ui->grdLaudo));
        preencherTabela(ui->grdLaudo, kRaizLaudo);
        // The details shown belonged to the item that went.
        ui->detalhes->clearContents();
        ui->detalhes->setRowCount(0);
    }
}

// Takes a phase and its descendants out of the plan's lists, together with their positions. The
// root becomes the current phase if the current one was among them. The caller refills the tables,
// whose rows still show the old numbers until then.
void CfrmLaudoDinamico::excluirFase(int id)
{
    CControleExame* c = exame();
    if (!c)
        return;
    CBuildPST* dados = c->dadosProjeto;
    QList<CFases*>* lista = dados->getFases();
    CFases* fase = buscarFase(*lista, id);
    if (!fase)
        return;
    // The phase and everything below it leave the plan together, so that no phase is left
    // pointing at a parent the plan no longer holds. The records stay in memory: elements
    // and rows of the phase tree may still point at them.
    QSet<CFases*> fora{fase};
    // Repeats until a pass adds nothing, because a child may stand before its parent in the list.
    // With the order 5, 3, 2, where 5 is under 3 and 3 under 2, deleting 2 adds 3 in the first
    // pass and 5 in the second; the third finds nothing and ends the loop.
    for (bool achou = true; achou;) {
        achou = false;
        for (CFases* f : *lista)
            if (f->pai && fora.contains(f->pai) && !fora.contains(f)) {
                fora.insert(f);
                achou = true;
            }
    }
    CPlanejamento* plano = dados->getPlanejamento();
    for (CFases* f : fora) {
        lista->removeAll(f);
        // The plan's own list can be the very list already handled, so it is searched a second
        // time only when it is a different one.
        if (plano && &plano->fases != lista)
            plano->fases.removeAll(f);
        if (plano)
            plano->fasesArquivo.removeAll(f);
        if (f->posicao && dados->getPosicoes())
            dados->getPosicoes()->removeAll(f->posicao);
    }
    // The fallback happens after the removal, so the lookup cannot return a phase that has just
    // been taken out.
    if (c->faseAtual && fora.contains(c->faseAtual))
        c->faseAtual = buscarFase(*lista, kRaizLaudo);
    c->modificado = true;
}

// Needs a current item with a phase, otherwise no tool is chosen. The slice views get the tool
// kind first, then the study gets the phase's achado to go with it.
void CfrmLaudoDinamico::selFerramenta()
{
    CControleExame* c = exame();
    if (!c)
        return;
    CFases* fase = buscarFase(*fases(), numeroAtual(ui->grdLaudo));
    if (!fase)
        return;
    const QString nome = nomeRemetente(sender());
    if (c->conjuntoCortes) {
        if (nome == QLatin1String("pSetaAction"))
            c->conjuntoCortes->setFerramenta(Ferramenta::Seta);
        else if (nome == QLatin1String("pCarimboAction"))
            c->conjuntoCortes->setFerramenta(Ferramenta::Texto);
    }
    c->setFerramenta(fase->achado, nullptr);
}

// Copies the name of the filter now used by the 3D view into the saved position of the phase; the
// view itself does not change. It needs a position and a loaded filter name, and the name is kept
// as Latin-1, so other characters do not survive.
void CfrmLaudoDinamico::TrocarFiltroItem()
{
    CControleExame* c = exame();
    if (!c)
        return;
    const QString nome = nomeRemetente(sender());
    const bool detalhe = nome == QLatin1String("pTrocarDetalhe");
    if (!detalhe && nome != QLatin1String("pTrocarItem"))
        return;
    CFases* fase = buscarFase(*fases(), numeroAtual(detalhe ? ui->detalhes : ui->grdLaudo));
    if (!fase || !fase->posicao || !c->volume3d || !c->volume3d->nomeFiltro)
        return;
    fase->posicao->filtro3d = CFases::cortar(c->volume3d->nomeFiltro->toLatin1(), 52, false);
    c->modificado = true;
    if (detalhe)
        preencherDetalhesDoItemAtual();
    else
        preencherTabela(ui->grdLaudo, kRaizLaudo);
}

void CfrmLaudoDinamico::chkSepararPorFase_Click()
{
    CControleExame* c = exame();
    if (!c)
        return;
    // On: the slice views draw and step through only the current group's measurements and
    // those of no group.
    c->alternarMedidas = ui->chkSepararPorFase->isChecked();
    c->renderizar3d();
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
}

void CfrmLaudoDinamico::chkAnimacao_Click()
{
    CParametros::getInstancia()->gravarValor(QStringLiteral("Animacao"),
                                             ui->chkAnimacao->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
                                             false);
}

void CfrmLaudoDinamico::usarAtualContexto()
{
    CControleExame* c = exame();
    if (!c)
        return;
    QTableWidget* tabela = nullptr;
    // A menu entry names its table. The last clicked table counts only when there is no sender at
    // all; a sender with another name leads to no change.
    if (const QObject* s = sender()) {
        if (s->objectName() == QLatin1String("pUsarAtualAction"))
            tabela = ui->grdLaudo;
        else if (s->objectName() == QLatin1String("pUsarAtualActionDetalhe"))
            tabela = ui->detalhes;
    } else if (ultimaTabela == 1) {
        tabela = ui->grdLaudo;
    } else if (ultimaTabela == 2) {
        tabela = ui->detalhes;
    }
    if (!tabela)
        return;
    const int numero = numeroAtual(tabela);
    if (numero < 1)
        return;
    CFases* fase = buscarFase(*fases(), numero);
    if (!fase || !fase->posicao)
        return;
    // Overwrites the view state saved in the phase's position with what is on screen; the previous
    // state is not kept.
    c->salvarEstadoVisualizacao(fase->posicao);
    c->modificado = true;
}

// ---- order ----

void CfrmLaudoDinamico::moveUp()
{
    const QString n = nomeRemetente(sender());
    // Only the names of the details entry and the details button select table 2; everything else,
    // also a direct call, moves an item of the main table.
    mover(n == QLatin1String("pMoveUpDet") || n == QLatin1String("btnUpDet") ? 2 : 1, -1);
}

void CfrmLaudoDinamico::moveDown()
{
    const QString n = nomeRemetente(sender());
    mover(n == QLatin1String("pMoveDownDet") || n == QLatin1String("btnDownDet") ? 2 : 1, +1);
}

// Moves the current row one place, with direcao -1 for up and +1 for down; other values are
// refused. The first row cannot go up nor the last one down, so the neighbouring row read below
// exists.
void CfrmLaudoDinamico::mover(int tipo, int direcao)
{
    QList<CFases*>* lista = fases();
    if (!lista || (direcao != -1 && direcao != 1))
        return;
    QTableWidget* tabela = tipo == 2 ? ui->detalhes : ui->grdLaudo;
    const int linha = tabela->currentRow();
    if (linha < 0 || (direcao < 0 && linha == 0) || (direcao > 0 && linha >= tabela->rowCount() - 1))
        return;
    const int a = getIndex(numeroLinha(tabela, linha));
    const int b = getIndex(numeroLinha(tabela, linha + direcao));
    // The plan's first phase (its root) never moves.
    if (a > 0 && b > 0) {
        // Only the order values are exchanged: phases with 4 and 5 get 5 and 4, and the refill
        // shows them in their new places. Their positions in the list stay as they are, which
        // keeps the root at index 0.
        std::swap((*lista)[a]->ordem, (*lista)[b]->ordem);
        exame()->modificado = true;
    }
    if (tipo == 2)
        preencherDetalhesDoItemAtual();
    else
        atualizarLaudo(false);
}

// The search starts on the current row itself, so repeating it while that row still matches does
// not move on. Without a current row nothing is searched. Choosing a row this way emits no
// cellClicked, so the current phase and the views stay as they were.
void CfrmLaudoDinamico::procurarItem(const QString& texto)
{
    QTableWidget* t = ui->grdLaudo;
    const int inicio = t->currentRow();
    if (inicio < 0 || !exame())
        return;
    // Down to the last row only: a search never goes back above the current row.
    for (int linha = inicio; linha < t->rowCount(); ++linha) {
        const QTableWidgetItem* item = t->item(linha, 0);
        if (item && item->text().contains(texto, Qt::CaseInsensitive)) {
            t->setCurrentCell(linha, 0);
            return;
        }
    }
}

// ---- the edit dialog's fields ----

bool CfrmLaudoDinamico::eventFilter(QObject* obj, QEvent* evento)
{
    if (QWidget* campo = focoDeDitado(obj, evento)) {
        campoDitado = campo;
    } else if (evento->type() == QEvent::KeyPress && obj->objectName() == QLatin1String("txtDialogoFase")
               && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F3) {
        if (auto* campo = qobject_cast<QTextEdit*>(obj))
            completarPalavra(campo);
    }
    // The events are only watched, not consumed: the fields still get their focus changes and
    // keys.
    return QMainWindow::eventFilter(obj, evento);
}

// Replaces the word just before the cursor with the text stored for it. The descriptions are asked
// first, then the regions; if neither knows the word, the field stays unchanged.
void CfrmLaudoDinamico::completarPalavra(QTextEdit* campo)
{
    CControleExame* c = exame();
    if (!c)
        return;
    QTextCursor cursor = campo->textCursor();
    const QString texto = campo->toPlainText();
    const int fim = cursor.position();
    int inicio = fim;
    // Walks back to the nearest space, full stop, comma or low control character such as a line
    // break. In "nodulo em LSD" with the cursor at 13 it stops after the space at 9, so inicio is
    // 10 and the word is "LSD".
    while (inicio > 0) {
        const QChar ch = texto.at(inicio - 1);
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('.') || ch == QLatin1Char(',') || ch.unicode() <= 20)
            break;
        --inicio;
    }
    const QString palavra = texto.mid(inicio, fim - inicio);
    if (palavra.isEmpty())
        return;
    QString substituto;
    if (CDescricaoPST* descricoes = c->dadosProjeto->getDescricoes())
        substituto = descricoes->buscar(palavra).texto;
    // A description of one character or none does not count as a hit, and the region's name takes
    // its place.
    if (substituto.size() <= 1) {
        if (CRegiaoPST* regioes = c->dadosProjeto->getRegioes())
            substituto = regioes->buscar(palavra).nome;
    }
    if (substituto.isEmpty())
        return;
    cursor.clearSelection();
    // The first setPosition drops any old selection and the second stretches a new one over the
    // word, so that insertText replaces the word and does not add to it.
    cursor.setPosition(inicio);
    cursor.setPosition(fim, QTextCursor::KeepAnchor);
    cursor.insertText(substituto);
    campo->setTextCursor(cursor);
}

void CfrmLaudoDinamico::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    for (QTableWidget* t : {ui->grdLaudo, ui->detalhes}) {
        // The first column takes the window's width less 90, but at least 60: a width of 640 gives
        // 550 and one of 120 gives 60. Row heights follow afterwards, because the text wraps
        // differently at the new width.
        t->setColumnWidth(0, qMax(60, width() - 90));
        t->resizeRowsToContents();
    }
    ui->detalhes->setMinimumHeight(200);
}

// ---- dictation ----

void CfrmLaudoDinamico::executeWork()
{
    // Nothing to write into until one of the dialog's fields has had the focus.
    if (campoDitado)
        iniciarDitado(this, &CfrmLaudoDinamico::recognizeAsync);
}

// Receives the recognised text after dictation. The study is looked up at that moment, and without
// one the text is handled without regions. The placeholder passed on is the same text as the first
// entry of the dialog's region list.
void CfrmLaudoDinamico::recognizeAsync(QString s)
{
    CControleExame* c = exame();
    escreverDitado(campoDitado, s, c ? c->dadosProjeto->getRegioes() : nullptr,
                   RegrasDitado{textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")), {}});
}

// ---- the descriptive report and the AI service ----

void CfrmLaudoDinamico::gerarDescritivo(int pai, QString* saida)
{
    CControleExame* c = exame();
    // The leading :: is needed, because the member functions of the same name would otherwise hide
    // the free function. Without a study saida is left untouched.
    if (c)
        ::gerarDescritivo(*fases(), c->dadosProjeto->getRegioes(), pai, saida);
}

void CfrmLaudoDinamico::gerarDescritivo()
{
    CControleExame* c = exame();
    if (!c)
        return;
    CParametros* p = CParametros::getInstancia();
    // The configured clinic name wins; the project's own field is used only when it is empty. That
    // field is cut at its first zero character, so "ABC", a zero and leftover characters give
    // "ABC".
    QString clinica = p->lerValor(QStringLiteral("IdentificacaoClinica"));
    if (clinica.isEmpty() && c->projeto)
        clinica = QString::fromLatin1(c->projeto->clinica).section(QLatin1Char('\0'), 0, 0).trimmed();
    const QString logo = CServidores::servidorWeb() + QStringLiteral("/cli/p/getImagem.aspx?prn=5064");
    gravarTextoLaudo(c->pastaExame + QStringLiteral("/Laudo.doc"),
                     documentoLaudo(*fases(), c->dadosProjeto->getRegioes(), logo, clinica));
}

void CfrmLaudoDinamico::btnUploadClick()
{
    // The requests can let events through while they wait, so the flag stops a second sending from
    // starting inside the first.
    if (enviando)
        return;
    // Both buttons send the report, but only btnUpload opens the result page afterwards.
    enviarParaIA(sender() == ui->btnUpload);
}

// Writes the descriptive report to the exam folder, then sends the file and the attendance data in
// two requests. Returns true only when both ended without an error; otherwise the user is told,
// unless the window itself has gone.
bool CfrmLaudoDinamico::enviarParaIA(bool abrirPagina)
{
    CControleExame* c = exame();
    if (!c)
        return false;
    Perguntador* perguntador = Perguntador::atual();
    const QString titulo = textoIdioma(QStringLiteral("Enviar para IA"), QStringLiteral("Send to AI"));
    const QString servidor = CServidores::servidorIA();
    // Patient data leave the workstation only over HTTPS.
    if (!servidor.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        perguntador->aviso(this, titulo,
                           servidor.isEmpty()
                               ? textoIdioma(QStringLiteral("O endereço do serviço de IA não está configurado."),
                                             QStringLiteral("The AI service address is not set."))
                               : textoIdioma(QStringLiteral("O serviço de IA precisa de um endereço https."),
                                             QStringLiteral("The AI service needs an https address.")));
        return false;
    }

    const QString texto = documentoDescritivo(*fases(), c->dadosProjeto->getRegioes());
    gravarTextoLaudo(c->pastaExame + QStringLiteral("/descritivo.html"), texto);

    const qint32 idCliente = CParametros::getInstancia()->lerValor(QStringLiteral("IdCliente")).toInt();
    // A study without a project still has to be sent, so a default CProjeto takes its place. It is
    // declared out here because the reference below must stay valid to the end of the function.
    CProjeto vazio;
    const CProjeto& projeto = c->projeto ? *c->projeto : vazio;
    const qint32 seqAtend = projeto.seqAtend;
    // Both bodies are made before the first wait: the study may close meanwhile.
    const QJsonDocument arquivo(corpoArquivoIA(seqAtend, idCliente, texto));
    const QJsonDocument atendimento(corpoAtendimento(projeto));

    // Turns null if the window is deleted during a request. Until it has been tested after the
    // waits, no member or widget may be touched.
    QPointer<CfrmLaudoDinamico> vivo(this);
    enviando = true;
    ui->btnUpload->setEnabled(false);
    ui->btnUpload_2->setEnabled(false);
    QString erro;
    requisicaoPostJson(servidor + QStringLiteral("/api/mobile/GeneralAI/PostFile/"), arquivo, &erro);
    // The attendance data follow only if the file was accepted and the window still exists. Both
    // requests share erro, so the message below shows whichever failed.
    if (vivo && erro.isEmpty())
        requisicaoPostJson(servidor + QStringLiteral("/api/mobile/GeneralAI/SalvaAtendimento/") + QString::number(idCliente),
                           atendimento, &erro);
    // This test must stay ahead of the lines that reset the flag and the buttons, since they write
    // into the window.
    if (!vivo)
        return false;
    enviando = false;
    ui->btnUpload->setEnabled(true);
    ui->btnUpload_2->setEnabled(true);
    if (!erro.isEmpty()) {
        perguntador->aviso(this, titulo,
                           textoIdioma(QStringLiteral("O serviço de IA não recebeu o laudo: %1"),
                                       QStringLiteral("The AI service did not take the report: %1"))
                               .arg(erro));
        return false;
    }
    if (abrirPagina) {
        const QUrl pagina(servidor + QStringLiteral("/app/nuvra/") + QString::number(idCliente) + QLatin1Char('/')
                          + QString::number(seqAtend));
        // An opener set through definirAbridorPagina takes the place of the browser and gets the
        // same address.
        if (abridorPagina())
            abridorPagina()(pagina);
        else
            QDesktopServices::openUrl(pagina);
    }
    return true;
}

// Registers how the window is made, so that callers can get it through ILaudoDinamico without
// knowing this class. It has to run before the first request for the window. Each call of the
// factory makes a new window, which Qt deletes with the parent if one was given.
void registrarLaudoDinamico()
{
    registrarFabricaLaudoDinamico([](QWidget* pai) -> ILaudoDinamico* { return new CfrmLaudoDinamico(pai); });
}
