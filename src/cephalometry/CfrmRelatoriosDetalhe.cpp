/*
 * Shows one report definition as a table of items plus a form for the selected item, and writes
 * changes back through the project store's report model. A definition arrives by setaRelatorio, or
 * from the combo while none is set; ListaRelatorioDetalhe then builds a fresh item model and
 * passes an item to mostrarRegistro, which makes it the target of salvar. Saving and deleting
 * first build a candidate list, let gravarDefinicao write it, and change memory only after
 * success. aposGravacao then passes the result to the open study, the table and the registry
 * window.
 */
#include "CfrmRelatoriosDetalhe.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFatores.h"
#include "CFatoresPST.h"
#include "CJanelaCadastro.h"
#include "CParametros.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosDetalhePST.h"
#include "CRelatoriosPST.h"
#include "IEventListener.h"
#include "Perguntador.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Sizes passed to textoCampo when salvar converts the item's text and font name for the record.
constexpr int TAM_TEXTO = 200, TAM_FONTE = 24;
}

CfrmRelatoriosDetalhe::CfrmRelatoriosDetalhe(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmRelatoriosDetalhe"));
    setWindowTitle(textoIdioma(QString::fromUtf8(u8"Detalhes da avaliação"), QStringLiteral("Evaluation details")));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);

    auto* topo = new QFrame(central);
    topo->setObjectName(QStringLiteral("frame"));
    auto* linhaTopo = new QHBoxLayout(topo);
    linhaTopo->setContentsMargins(0, 0, 0, 0);
    linhaTopo->addWidget(new QLabel(textoIdioma(QString::fromUtf8(u8"Avaliação:"), QStringLiteral("Evaluation:")), topo));
    cmbRelatorios = new QComboBox(topo);
    cmbRelatorios->setObjectName(QStringLiteral("cmbRelatorios"));
    linhaTopo->addWidget(cmbRelatorios, 1);
    coluna->addWidget(topo);

    tableView = new QTableView(central);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    coluna->addWidget(tableView, 1);
    // Item texts are stored as UTF-8 and shown as such.
    m_proxy = new CProxyCatalogo(this);
    // The proxy stays on the table for the editor's whole life; ListaRelatorioDetalhe changes only
    // its source model.
    tableView->setModel(m_proxy);

    auto* grupo = new QGroupBox(textoIdioma(QStringLiteral(" Detalhes "), QStringLiteral(" Details ")), central);
    grupo->setObjectName(QStringLiteral("groupBox"));
    auto* g = new QGridLayout(grupo);
    auto rotulo = [&](const QString& texto, int linha) {
        auto* r = new QLabel(texto, grupo);
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(r, linha, 0);
    };
    auto escolha = [&](const char* nome, const QString& texto, int linha) {
        auto* c = new QComboBox(grupo);
        c->setObjectName(QLatin1String(nome));
        rotulo(texto, linha);
        g->addWidget(c, linha, 1);
        return c;
    };
    cmbTipo = escolha("cmbTipo", textoIdioma(QStringLiteral("Tipo :"), QStringLiteral("Type :")), 0);
    // The position in this list is the stored value of the item's tipo: 0 none, 1 factor, 2
    // landmark, 3 text, 4 image. salvar stores currentIndex() and mostrarRegistro sets it back, so
    // inserting or reordering entries would change the meaning of items already on file.
    cmbTipo->addItems({textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")), textoIdioma(QStringLiteral("Fator"), QStringLiteral("Factor")), textoIdioma(QStringLiteral("Ponto"), QStringLiteral("Landmark")), textoIdioma(QStringLiteral("Texto"), QStringLiteral("Text")),
                       textoIdioma(QStringLiteral("Imagem/stl"), QStringLiteral("Image/stl"))});
    cmbFatores = escolha("cmbFatores", textoIdioma(QStringLiteral("Fator :"), QStringLiteral("Factor :")), 1);
    cmbPontos = escolha("cmbPontos", textoIdioma(QStringLiteral("Ponto :"), QStringLiteral("Landmark :")), 2);
    ckbExibePonto = new QCheckBox(grupo);
    ckbExibePonto->setObjectName(QStringLiteral("ckbExibePonto"));
    ckbExibePonto->setToolTip(textoIdioma(QStringLiteral("Mostrar nome do ponto"), QStringLiteral("Show the landmark's name")));
    g->addWidget(ckbExibePonto, 2, 2);
    txtTexto = new QTextEdit(grupo);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    // salvar reads the field with toPlainText, so pasted formatting would be lost anyway.
    txtTexto->setAcceptRichText(false);
    txtTexto->setMaximumHeight(60);
    rotulo(textoIdioma(QStringLiteral("Texto :"), QStringLiteral("Text :")), 3);
    g->addWidget(txtTexto, 3, 1, 1, 2);
    cmbFonte = escolha("cmbFonte", textoIdioma(QStringLiteral("Fonte :"), QStringLiteral("Font :")), 4);
    cmbFonte->addItem(QStringLiteral("Arial"));
    txtTamanho = new QLineEdit(grupo);
    txtTamanho->setObjectName(QStringLiteral("txtTamanho"));
    rotulo(textoIdioma(QStringLiteral("Tamanho :"), QStringLiteral("Size :")), 5);
    g->addWidget(txtTamanho, 5, 1);
    g->setColumnStretch(1, 1);
    coluna->addWidget(grupo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto botao = [&](const char* nome, const QString& texto) {
        return CJanelaCadastro::botaoNaLinha(botoes, central, nome, texto);
    };
    btnNovo = botao("btnNovo", textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")));
    btnSalvar = botao("btnSalvar", textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
    btnCancelar = botao("btnCancelar", textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    coluna->addLayout(botoes);

    // The signature in SLOT picks the QPoint overload; the inherited contextMenuEvent, which takes
    // an event pointer, is a different function. The signal is emitted because the table's policy
    // is CustomContextMenu.
    connect(tableView, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuEvent(QPoint)));
    connect(btnSalvar, SIGNAL(pressed()), this, SLOT(salvar()));
    connect(btnCancelar, SIGNAL(pressed()), this, SLOT(cancelar()));
    connect(btnNovo, SIGNAL(pressed()), this, SLOT(novo()));
    connect(cmbRelatorios, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbRelatorios](int indice) { relatorioAlteraIndex(c->itemText(indice)); });
    connect(tableView, SIGNAL(clicked(QModelIndex)), this, SLOT(seleciona(QModelIndex)));
    resize(359, 473);
}

// Only the unsaved blank item is freed by hand. Saved items belong to their definition, and the
// item model and the proxy have this window as parent.
CfrmRelatoriosDetalhe::~CfrmRelatoriosDetalhe() { delete m_itemNovo; }

// The definitions are loaded before the items are listed, because with no definition set yet
// ListaRelatorioDetalhe takes the one selected in the combo.
void CfrmRelatoriosDetalhe::setControlador(CBuildPST* dados)
{
    m_dados = dados;
    CarregarRelatorios();
    ListaRelatorioDetalhe();
    CarregarPontos();
    tableView->resizeColumnsToContents();
}

void CfrmRelatoriosDetalhe::CarregarRelatorios()
{
    // Clearing, filling and selecting would each emit currentIndexChanged and list the items again
    // while the combo is half filled.
    const QSignalBlocker bloqueio(cmbRelatorios);
    cmbRelatorios->clear();
    if (m_dados)
        for (const CRelatorios* r : m_dados->getRelatorios()->registros)
            cmbRelatorios->addItem(CJanelaCadastro::nomeRelatorio(*r), r->id);
    // Sorting moves whole rows, so each id stays with its name. The selection is made afterwards,
    // since the first row is known only then.
    cmbRelatorios->model()->sort(0);
    cmbRelatorios->setCurrentIndex(cmbRelatorios->count() ? 0 : -1);
    cmbTipo->setCurrentIndex(0);
    cmbFonte->setCurrentIndex(0);
}

void CfrmRelatoriosDetalhe::CarregarPontos()
{
    cmbPontos->clear();
    if (m_dados)
        for (const CPontos* p : m_dados->getPontos()->registros)
            cmbPontos->addItem(CJanelaCadastro::textoRegistro(p->nome), p->id);
    cmbPontos->model()->sort(0);
    cmbPontos->setCurrentIndex(cmbPontos->count() ? 0 : -1);
}

// Offers the factors whose tipo equals that of the definition; a definition of tipo 1 also accepts
// factors of tipo 2. So tipo 1 lists factors 1 and 2, while tipo 2 lists only 2. It depends on
// m_relatorio and is therefore run again whenever the items are listed.
void CfrmRelatoriosDetalhe::CarregarFatores()
{
    cmbFatores->clear();
    if (m_dados && m_relatorio) {
        for (const CFatores* f : m_dados->getFatores()->registros)
            if (f->tipo == m_relatorio->tipo || (m_relatorio->tipo == 1 && f->tipo == 2))
                cmbFatores->addItem(CJanelaCadastro::nomeFator(*f), f->id);
    }
    cmbFatores->model()->sort(0);
    cmbFatores->setCurrentIndex(cmbFatores->count() ? 0 : -1);
}

void CfrmRelatoriosDetalhe::relatorioAlteraIndex(QString) { ListaRelatorioDetalhe(); }

// Builds a new item model over the definition's own list, not over a copy, and puts it behind the
// proxy. It ends by showing the first item, or the blank one for an empty list, so m_item changes
// with every call that finds a definition.
void CfrmRelatoriosDetalhe::ListaRelatorioDetalhe()
{
    if (!m_relatorio && m_dados)
        m_relatorio = m_dados->getRelatorios()->getRelatorio(CJanelaCadastro::dadoAtual(cmbRelatorios));
    if (!m_relatorio)
        return;
    // The old model is deleted only after the proxy has its new source, so the table is never left
    // reading a freed model.
    auto* anterior = m_modeloItens;
    m_modeloItens = new CRelatoriosDetalhePST(2, false);
    m_modeloItens->setParent(this);
    m_modeloItens->itens = m_relatorio->detalhes;
    if (m_dados)
        m_modeloItens->fatores = m_dados->getFatores();
    // Must come before mostrarRegistro, which selects the item's factor among the rows loaded
    // here.
    CarregarFatores();
    m_proxy->setSourceModel(m_modeloItens);
    tableView->resizeColumnsToContents();
    delete anterior;   // the items belong to the definition, not to the model
    if (!m_relatorio->detalhes->isEmpty()) {
        mostrarRegistro(m_relatorio->detalhes->first());
    } else {
        mostrarRegistro(itemEmBranco());
    }
}

// The same object is reset by assignment rather than replaced, so an m_item that already points to
// it stays valid.
CRelatoriosDetalhe* CfrmRelatoriosDetalhe::itemEmBranco()
{
    if (m_itemNovo)
        *m_itemNovo = CRelatoriosDetalhe();
    else
        m_itemNovo = new CRelatoriosDetalhe;
    return m_itemNovo;
}

// Copies the item into the form and remembers it as the one salvar will change. With null the
// fields keep their contents, but salvar then does nothing.
void CfrmRelatoriosDetalhe::mostrarRegistro(CRelatoriosDetalhe* item)
{
    m_item = item;
    if (!item)
        return;
    CJanelaCadastro::selecionarPorDado(cmbFatores, item->fator);
    CJanelaCadastro::selecionarPorDado(cmbPontos, item->ponto);
    // A stored tipo outside the list, such as 7 with five entries, leaves the combo with no
    // selection.
    cmbTipo->setCurrentIndex(item->tipo >= 0 && item->tipo < cmbTipo->count() ? item->tipo : -1);
    cmbFonte->setCurrentIndex(cmbFonte->findText(QString::fromLatin1(item->formatacao.fonte)));
    txtTexto->setPlainText(CJanelaCadastro::textoRegistro(item->texto));
    txtTamanho->setText(CJanelaCadastro::textoReal(item->formatacao.tamanho));
    ckbExibePonto->setChecked(item->mostraNomePonto);
}

void CfrmRelatoriosDetalhe::setaRelatorio(CRelatorios* relatorio)
{
    {
        // Blocked because the combo's signal would list the items while m_relatorio still points
        // to the previous definition.
        const QSignalBlocker bloqueio(cmbRelatorios);
        cmbRelatorios->setCurrentIndex(relatorio ? cmbRelatorios->findData(relatorio->id) : -1);
    }
    m_relatorio = relatorio;
    ListaRelatorioDetalhe();
}

void CfrmRelatoriosDetalhe::novo() { mostrarRegistro(itemEmBranco()); }

// The row is used directly as a position in the definition's list, so the table has to show the
// items in list order.
void CfrmRelatoriosDetalhe::seleciona(QModelIndex index)
{
    if (!m_relatorio || !index.isValid() || index.row() >= m_relatorio->detalhes->size())
        return;
    mostrarRegistro(m_relatorio->detalhes->at(index.row()));
}

void CfrmRelatoriosDetalhe::avisar(const QString& texto)
{
    Perguntador::atual()->aviso(this, windowTitle(), texto);
}

bool CfrmRelatoriosDetalhe::gravarDefinicao(const QList<CRelatoriosDetalhe*>& itens)
{
    if (!m_relatorio || !m_dados)
        return false;
    // The placeholder "Nenhum" and a definition not saved yet (id 0) have no file of their
    // own: their items would land in "-1.rel" or "0.rel".
    if (m_relatorio->id <= 0) {
        avisar(textoIdioma(QStringLiteral("Salve a avaliação antes de alterar seus detalhes."),
                           QStringLiteral("Save the evaluation before changing its details.")));
        return false;
    }
    // The copy is given a local list of items, so the file gets the candidate items while the
    // definition in memory keeps its own. This relies on CRelatorios not deleting detalhes in its
    // destructor, as the list lives on the stack.
    CRelatorios copia = *m_relatorio;
    QList<CRelatoriosDetalhe*> lista = itens;
    copia.detalhes = &lista;
    CRelatoriosPST* modelo = m_dados->getRelatorios();
    // The id alone names the file: definition 12 is written to "12.rel".
    const QString nome = QStringLiteral("%1.rel").arg(copia.id);
    if (!modelo->salvarArquivo(nome, copia)) {
        avisar(CJanelaCadastro::textoNaoGravado(modelo->caminho(nome, true)));
        return false;
    }
    // salvarArquivo worked on the copy, so whatever it set in these two fields has to be brought
    // back to the definition in memory.
    m_relatorio->versao = copia.versao;
    m_relatorio->reservado = copia.reservado;
    return true;
}

// Call it only after gravarDefinicao succeeded: that guarantees m_relatorio, which is dereferenced
// here. Listing the items again also moves m_item to the first item, so callers must finish with
// m_item beforehand.
void CfrmRelatoriosDetalhe::aposGravacao()
{
    if (m_dados)
        levarAoEstudo(*m_relatorio, m_dados->getRelatorios());
    ListaRelatorioDetalhe();
    atualizaRelatorios();
}

void CfrmRelatoriosDetalhe::levarAoEstudo(const CRelatorios& relatorio, const CRelatoriosPST* jaTem)
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    CRelatoriosPST* doEstudo = c && c->dadosProjeto ? c->dadosProjeto->getRelatorios() : nullptr;
    // When the study uses the very model that was written through, its list already holds this
    // definition and a copy would only take its place.
    if (!doEstudo || doEstudo == jaTem)
        return;
    auto* copia = new CRelatorios(relatorio);   // the study's model keeps it
    // The loop variable is a reference to the pointer, so the assignment replaces the entry in the
    // study's list itself. The search stops at the first entry with this id.
    for (CRelatorios*& r : doEstudo->registros)
        if (r->id == copia->id) {
            r = copia;
            return;
        }
    doEstudo->registros.append(copia);
}

// Writes the items as they are in memory; values typed in the form but not saved are not included.
bool CfrmRelatoriosDetalhe::salvaArquivo()
{
    if (!m_relatorio || !gravarDefinicao(*m_relatorio->detalhes))
        return false;
    aposGravacao();
    return true;
}

void CfrmRelatoriosDetalhe::salvar()
{
    if (!m_relatorio || !m_item)
        return;
    // Starting from a copy of the item keeps the members that have no field in the form.
    CRelatoriosDetalhe lido = *m_item;
    lido.texto = CJanelaCadastro::textoCampo(txtTexto->toPlainText(), TAM_TEXTO);
    lido.fator = CJanelaCadastro::dadoAtual(cmbFatores);
    lido.ponto = CJanelaCadastro::dadoAtual(cmbPontos);
    lido.tipo = cmbTipo->currentIndex();
    lido.formatacao.fonte = CJanelaCadastro::textoCampo(cmbFonte->currentText(), TAM_FONTE);
    lido.formatacao.tamanho = CJanelaCadastro::lerReal(txtTamanho->text());
    lido.mostraNomePonto = ckbExibePonto->isChecked();
    // The cached factor may belong to the id chosen before, so the copy must not carry it along.
    lido.fatorCache = nullptr;
    lido.modeloFatorCache = nullptr;

    // The file is written with the typed values first; the item and the list in memory
    // take them only once it was.
    QList<CRelatoriosDetalhe*> itens = *m_relatorio->detalhes;
    // The position is -1 for a blank item, which is then appended. For the third of four items it
    // is 2, and only that entry of the local list is replaced by the typed values. The address of
    // the local variable lasts just for the write; the definition's list goes on holding m_item.
    const int posicao = itens.indexOf(m_item);
    if (posicao >= 0)
        itens[posicao] = &lido;
    else
        itens.append(&lido);
    if (!gravarDefinicao(itens))
        return;
    *m_item = lido;
    // A new item passes to the definition here. If m_itemNovo kept pointing to it, the next blank
    // item would overwrite it and the destructor would free it.
    if (posicao < 0) {
        m_relatorio->detalhes->append(m_item);
        if (m_item == m_itemNovo)
            m_itemNovo = nullptr;   // now an item of the definition
    }
    aposGravacao();
    if (IEventListener* principal = CParametros::getInstancia()->janelaPrincipal)
        principal->mensagemTrayIcon(textoIdioma(QStringLiteral("Detalhes"), QStringLiteral("Details")), textoIdioma(QStringLiteral("Registro salvo com sucesso!"), QStringLiteral("Record saved!")),
                                    QStringLiteral("ltr.registroSalvo"));
}

// Deletes the table's current row, which need not be the item in the form. If the write fails, the
// list in memory stays as it was.
void CfrmRelatoriosDetalhe::excluirRegistro()
{
    const QModelIndex atual = tableView->currentIndex();
    if (!m_relatorio || !atual.isValid() || atual.row() >= m_relatorio->detalhes->size())
        return;
    QList<CRelatoriosDetalhe*> itens = *m_relatorio->detalhes;
    itens.removeAt(atual.row());
    if (!gravarDefinicao(itens))
        return;
    // The removed item stays allocated: an evaluation shown for the study may still use it.
    *m_relatorio->detalhes = itens;
    aposGravacao();
}

// The position in the signal is relative to the table, so the menu opens at the global cursor
// position instead.
void CfrmRelatoriosDetalhe::contextMenuEvent(QPoint)
{
    QMenu menu(this);
    QAction* excluir = menu.addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    excluir->setObjectName(QStringLiteral("actionExcluir"));
    connect(excluir, SIGNAL(triggered()), this, SLOT(excluirRegistro()));
    menu.exec(QCursor::pos());
}

// Hides the window without touching the item; typed values reach it only through salvar.
void CfrmRelatoriosDetalhe::cancelar() { hide(); }

void CfrmRelatoriosDetalhe::atualizaRelatorios()
{
    // The registry window that holds this editor; another one only when it has none.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("frmRelatorios")) {
            // Called by name through the meta-object system, so renaming that slot or the window's
            // object name would still compile but stop the refresh.
            QMetaObject::invokeMethod(w, "recarregar");
            return;
        }
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmRelatorios")) {
            QMetaObject::invokeMethod(w, "recarregar");
            return;
        }
}
