/*
 * Edits the normal values of cephalometric factors, stored one record per file. The factor,
 * population group, sex and table boxes act both as the filter for the list and as the values
 * stored in a saved record. Changing one of them leads to ListaParametros, which reloads and
 * filters m_modelo, rebuilds the table and shows the first match; m_preenchido holds this back
 * while the boxes are being filled. Records are written through gravar, one file per call, and
 * copies for other sexes, groups or factors take fresh ids from proximoId.
 */
#include "CfrmFatoresNormalidade.h"

#include "CFatores.h"
#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"
#include "CJanelaCadastro.h"
#include "CParametros.h"
#include "CRaca.h"
#include "CRacaPST.h"
#include "Perguntador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Length limits for textoCampo in salvar: 500 for the description, 20 for the variation and normal
// texts, 12 for the word stored as the sex.
constexpr int TAM_DESCRICAO = 500, TAM_CURTO = 20, TAM_SEXO = 12;
const char* const kTitulo = "Protocolo REZ";

// Works for widget types that can be built from a parent alone. Buttons and check boxes that need
// a caption at construction are created directly and named by hand.
template <class W>
W* criar(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}
QLabel* rotulo(QWidget* pai, const QString& texto)
{
    auto* r = new QLabel(texto, pai);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}
} // namespace

// The boxes are connected before the models exist, which works because CarregarFatoresRaca keeps
// ListaParametros from running until everything is filled. The three models must therefore be
// created before that call, and ListaParametros is called once by hand afterwards.
CfrmFatoresNormalidade::CfrmFatoresNormalidade(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmFatoresNormalidade"));
    setWindowTitle(textoIdioma(QStringLiteral("Normalidade"), QStringLiteral("Normal Values")));
    // Qt::Window keeps this a separate top-level window even when it has a parent.
    setWindowFlags(Qt::Window);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* coluna = new QVBoxLayout(central);
    tabWidget = criar<QTabWidget>(central, "tabWidget");
    coluna->addWidget(tabWidget);
    setCentralWidget(central);
    // Created without a parent because addTab gives it one.
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabCadastro"));
    tabWidget->addTab(pagina, textoIdioma(QStringLiteral("Cadastro"), QStringLiteral("Form")));
    auto* lados = new QHBoxLayout(pagina);

    // Left: factor, filters and the list.
    auto* esquerda = new QVBoxLayout;
    auto* linhaFator = new QHBoxLayout;
    linhaFator->addWidget(rotulo(pagina, textoIdioma(QStringLiteral("Fator : "), QStringLiteral("Factor : "))));
    cmbFatores = criar<QComboBox>(pagina, "cmbFatores");
    linhaFator->addWidget(cmbFatores, 1);
    esquerda->addLayout(linhaFator);
    auto* linhaBusca = new QHBoxLayout;
    linhaBusca->addWidget(rotulo(pagina, textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :"))));
    txtBusca = criar<QLineEdit>(pagina, "txtBusca");
    linhaBusca->addWidget(txtBusca, 1);
    btnBusca = new QPushButton(textoIdioma(QStringLiteral("Pesquisar Fator"), QStringLiteral("Search Factor")), pagina);
    btnBusca->setObjectName(QStringLiteral("btnBusca"));
    linhaBusca->addWidget(btnBusca);
    esquerda->addLayout(linhaBusca);

    auto* filtros = criar<QGroupBox>(pagina, "groupBox_2");
    filtros->setTitle(textoIdioma(QStringLiteral("Filtros"), QStringLiteral("Filters")));
    auto* gFiltros = new QGridLayout(filtros);
    cmbTabela = criar<QComboBox>(filtros, "cmbTabela");
    // The index is stored as tabela (0 for the default table, 1 for the other), so the order of
    // the entries must not change.
    cmbTabela->addItems({textoIdioma(QString::fromUtf8(u8"Padrão"), QStringLiteral("Default")), QStringLiteral("Michigan")});
    cmbSexo = criar<QComboBox>(filtros, "cmbSexo");
    // The record keeps the Portuguese word; the box shows it in the UI's language.
    cmbSexo->addItem(textoIdioma(QStringLiteral("Masculino"), QStringLiteral("Male")), QStringLiteral("Masculino"));
    cmbSexo->addItem(textoIdioma(QStringLiteral("Feminino"), QStringLiteral("Female")), QStringLiteral("Feminino"));
    cmbRaca = criar<QComboBox>(filtros, "cmbRaca");
    gFiltros->addWidget(rotulo(filtros, textoIdioma(QStringLiteral("Tabela :"), QStringLiteral("Table :"))), 0, 0);
    gFiltros->addWidget(cmbTabela, 0, 1);
    gFiltros->addWidget(rotulo(filtros, textoIdioma(QStringLiteral("Sexo :"), QStringLiteral("Sex :"))), 0, 2);
    gFiltros->addWidget(cmbSexo, 0, 3);
    gFiltros->addWidget(rotulo(filtros, textoIdioma(QString::fromUtf8(u8"Raça :"), QStringLiteral("Population Group :"))), 1, 0);
    gFiltros->addWidget(cmbRaca, 1, 1, 1, 3);
    ckbSexoOposto = new QCheckBox(textoIdioma(QStringLiteral("Salvar para o sexo oposto"), QStringLiteral("Save for the other sex")), filtros);
    ckbSexoOposto->setObjectName(QStringLiteral("ckbSexoOposto"));
    ckbTodasRacas = new QCheckBox(textoIdioma(QString::fromUtf8(u8"Salvar para todas as Raças"), QStringLiteral("Save for all population groups")), filtros);
    ckbTodasRacas->setObjectName(QStringLiteral("ckbTodasRacas"));
    gFiltros->addWidget(ckbSexoOposto, 2, 0, 1, 2);
    gFiltros->addWidget(ckbTodasRacas, 2, 2, 1, 2);
    esquerda->addWidget(filtros);

    tableView = criar<QTableView>(pagina, "tableView");
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy a right click on the table emits customContextMenuRequested, which is
    // connected below to the menu slot.
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    proxy = new CProxyCatalogo(this);
    tableView->setModel(proxy);
    esquerda->addWidget(tableView, 1);
    lados->addLayout(esquerda, 3);

    // Right: the details of one normal value.
    auto* direita = new QVBoxLayout;
    groupBox = criar<QGroupBox>(pagina, "groupBox");
    groupBox->setTitle(textoIdioma(QStringLiteral(" Detalhes "), QStringLiteral(" Details ")));
    auto* g = new QGridLayout(groupBox);
    // Appends a caption and a field as the next row of the details grid. A new QGridLayout already
    // reports one row, so the eight fields made with it take rows 1 to 8, the description row 9
    // and the colour row 10.
    auto linha = [&](const char* nome, const QString& texto) {
        auto* t = criar<QLineEdit>(groupBox, nome);
        const int n = g->rowCount();
        g->addWidget(rotulo(groupBox, texto), n, 0);
        g->addWidget(t, n, 1);
        return t;
    };
    txtId = linha("txtId", QStringLiteral("ID :"));
    txtId->setEnabled(false);
    txtCodigo = linha("txtCodigo", textoIdioma(QStringLiteral("Codigo :"), QStringLiteral("Code :")));
    txtIdadeIni = linha("txtIdadeIni", textoIdioma(QStringLiteral("Idade Inicial :"), QStringLiteral("Start Age :")));
    txtIdadeFim = linha("txtIdadeFim", textoIdioma(QStringLiteral("Idade Final :"), QStringLiteral("End Age :")));
    txtValorIni = linha("txtValorIni", textoIdioma(QStringLiteral("Valor Inicial :"), QStringLiteral("Start Value :")));
    txtValorFim = linha("txtValorFim", textoIdioma(QStringLiteral("Valor Final :"), QStringLiteral("End Value :")));
    txtVariacao = linha("txtVariacao", textoIdioma(QString::fromUtf8(u8"Variação :"), QStringLiteral("Variation :")));
    txtNormal = linha("txtNormal", textoIdioma(QStringLiteral("Normal :"), QStringLiteral("Normal :")));
    txtDescricao = criar<QTextEdit>(groupBox, "txtDescricao");
    txtDescricao->setAcceptRichText(false);
    const int n = g->rowCount();
    g->addWidget(rotulo(groupBox, textoIdioma(QString::fromUtf8(u8"Descrição :"), QStringLiteral("Description :"))), n, 0, Qt::AlignTop);
    g->addWidget(txtDescricao, n, 1);
    btnCor = criar<QPushButton>(groupBox, "btnCor");
    btnCor->setFixedWidth(60);
    g->addWidget(rotulo(groupBox, textoIdioma(QStringLiteral("Cor :"), QStringLiteral("Colour :"))), n + 1, 0);
    g->addWidget(btnCor, n + 1, 1, Qt::AlignLeft);
    // The details stay locked until a row is clicked or a new record is started, so the record
    // shown automatically after a filter change cannot be edited by accident.
    groupBox->setEnabled(false);
    direita->addWidget(groupBox, 1);

    auto* botoes = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& texto) {
        return CJanelaCadastro::botaoNaLinha(botoes, pagina, nome, texto);
    };
    btnNovo = botao("btnNovo", textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")));
    btnSalvar = botao("btnSalvar", textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
    btnCancelar = botao("btnCancelar", textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    btnClone = botao("btnClone", textoIdioma(QStringLiteral("Clonar"), QStringLiteral("Clone")));
    direita->addLayout(botoes);
    auto* lembrete = new QLabel(textoIdioma(QString::fromUtf8(u8"* Nao esqueça de alterar em todos os sexos e raças"), QStringLiteral("* Remember to change it for every sex and population group")), pagina);
    lembrete->setObjectName(QStringLiteral("lblLembrete"));
    direita->addWidget(lembrete);
    lados->addLayout(direita, 2);

    connect(btnSalvar, SIGNAL(pressed()), this, SLOT(salvar()));
    connect(btnCancelar, SIGNAL(pressed()), this, SLOT(cancelar()));
    connect(btnNovo, SIGNAL(pressed()), this, SLOT(novo()));
    connect(btnCor, SIGNAL(pressed()), this, SLOT(AlteraCor()));
    connect(btnBusca, SIGNAL(pressed()), this, SLOT(Buscar()));
    connect(btnClone, SIGNAL(pressed()), this, SLOT(clonarFator()));
    connect(txtBusca, SIGNAL(returnPressed()), this, SLOT(Buscar()));
    // The four boxes share this pattern: the lambda turns the index into the text the slot
    // expects. The slots ignore the text and read the boxes' current state through
    // ListaParametros.
    connect(cmbFatores, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbFatores](int indice) { fatorAlteraIndex(c->itemText(indice)); });
    connect(cmbRaca, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbRaca](int indice) { racaAlteraIndex(c->itemText(indice)); });
    connect(cmbSexo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbSexo](int indice) { sexoAlteraIndex(c->itemText(indice)); });
    connect(cmbTabela, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbTabela](int indice) { tabelaAlteraIndex(c->itemText(indice)); });
    connect(tableView, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuEvent(QPoint)));
    connect(tableView, SIGNAL(clicked(QModelIndex)), this, SLOT(seleciona(QModelIndex)));

    m_modelo = new CFatoresNormalidadePST(this);
    m_fatores = new CFatoresPST(CFatoresPST::Vazio, this);
    m_racas = new CRacaPST(this);
    CarregarFatoresRaca();
    ListaParametros();
    resize(1000, 689);
}

CfrmFatoresNormalidade::~CfrmFatoresNormalidade() = default;

// Returns the records that pass the current filter. The list is a copy but its pointers refer to
// the model's own objects.
QList<CFatoresNormalidade*> CfrmFatoresNormalidade::listados() const { return m_modelo->filtrados; }

// Reads the catalogue from disk and then narrows it by the four boxes. The sex is compared through
// the item data, the Portuguese word kept in the records, and not through the caption, which
// depends on the interface language.
void CfrmFatoresNormalidade::recarregarModelo()
{
    m_modelo->carregar(m_modelo->pastaCatalogo());
    m_modelo->filtrar(CJanelaCadastro::dadoAtual(cmbFatores), CJanelaCadastro::dadoAtual(cmbRaca), cmbSexo->currentData().toString(),
                      cmbTabela->currentIndex());
}

// Loads factors and population groups and resets all four filter boxes to their first entry, or to
// no selection where a box is empty. It does not list anything itself, so the caller runs
// ListaParametros next.
void CfrmFatoresNormalidade::CarregarFatoresRaca()
{
    // Clearing, filling and selecting all emit index changes. Without this flag, each of them
    // would reload the catalogue with the boxes half filled.
    m_preenchido = false;
    m_fatores->carregar(m_fatores->pastaCatalogo());
    m_racas->carregar(m_racas->pastaCatalogo());
    cmbFatores->clear();
    cmbRaca->clear();
    for (const CFatores* f : m_fatores->registros)
        cmbFatores->addItem(CJanelaCadastro::nomeFator(*f), f->id);
    for (const CRaca* r : m_racas->registros)
        cmbRaca->addItem(CJanelaCadastro::textoRegistro(r->nome), r->id);
    // Sorts by the visible text. The ids move with their items, so findData and the current data
    // remain correct; the first entry is selected after sorting because sorting changes which item
    // that is.
    cmbFatores->model()->sort(0);
    cmbRaca->model()->sort(0);
    cmbRaca->setCurrentIndex(cmbRaca->count() ? 0 : -1);
    cmbTabela->setCurrentIndex(0);
    cmbFatores->setCurrentIndex(cmbFatores->count() ? 0 : -1);
    cmbSexo->setCurrentIndex(0);
    m_preenchido = true;
}

// The common refresh after a filter change or a write. It replaces what the form shows, so values
// typed but not saved are lost.
void CfrmFatoresNormalidade::ListaParametros()
{
    if (!m_preenchido)
        return;
    recarregarModelo();
    // m_modelo is refilled in place, so the proxy is detached and attached again to make it drop
    // its old row mapping and rebuild the table.
    proxy->setSourceModel(nullptr);
    proxy->setSourceModel(m_modelo);
    tableView->resizeColumnsToContents();
    // Set after the automatic sizing, which would otherwise override it.
    tableView->setColumnWidth(1, 280);
    // The first record in the model's order is shown, which need not be the top row of a sorted
    // table. With no match, a blank record is shown under the next free id.
    mostrarRegistro(m_modelo->filtrados.isEmpty() ? CFatoresNormalidade() : *m_modelo->filtrados.first());
}

// Keeps the record in m_atual and shows its details. The factor, group, sex and table have no
// field here because the filter boxes already stand for them.
void CfrmFatoresNormalidade::mostrarRegistro(const CFatoresNormalidade& r)
{
    m_atual = r;
    // Id 0 means the record has no file yet, so the next free id is proposed; salvar takes the id
    // from this field.
    txtId->setText(QString::number(r.id != 0 ? r.id : m_modelo->proximoId()));
    txtDescricao->setPlainText(CJanelaCadastro::textoRegistro(r.descricao));
    txtIdadeIni->setText(CJanelaCadastro::textoReal(r.idadeInicio));
    txtIdadeFim->setText(CJanelaCadastro::textoReal(r.idadeFim));
    txtValorIni->setText(CJanelaCadastro::textoReal(r.valorInicio));
    txtValorFim->setText(CJanelaCadastro::textoReal(r.valorFim));
    txtVariacao->setText(CJanelaCadastro::textoRegistro(r.variacao));
    txtNormal->setText(CJanelaCadastro::textoRegistro(r.normal));
    txtCodigo->setText(QString::number(r.codigo));
    // Black stands in for a missing colour, and since this also sets m_cor, saving such a record
    // stores black.
    pintarCor(r.cor.isValid() ? r.cor : QColor(Qt::black));
}

void CfrmFatoresNormalidade::fatorAlteraIndex(QString) { ListaParametros(); }
void CfrmFatoresNormalidade::racaAlteraIndex(QString) { ListaParametros(); }
void CfrmFatoresNormalidade::sexoAlteraIndex(QString) { ListaParametros(); }
void CfrmFatoresNormalidade::tabelaAlteraIndex(QString) { ListaParametros(); }

// Looks at the first letter only: "Masculino" gives "Feminino", and any other value, including an
// empty one, gives "Masculino". The results are the Portuguese words used in the files, whatever
// language the window shows.
QByteArray CfrmFatoresNormalidade::sexoOposto(const QByteArray& sexo)
{
    return sexo.startsWith('M') ? QByteArray("Feminino") : QByteArray("Masculino");
}

// Writes one record under a name made from its id, so id 7 becomes 7.ftn. A failure is reported
// here, so callers just stop and need no message of their own.
bool CfrmFatoresNormalidade::gravar(const CFatoresNormalidade& registro)
{
    const QString nome = QStringLiteral("%1.ftn").arg(registro.id);
    if (m_modelo->salvarArquivo(nome, registro))
        return true;
    avisar(CJanelaCadastro::textoNaoGravado(m_modelo->caminho(nome, true)));
    return false;
}

void CfrmFatoresNormalidade::avisar(const QString& texto) { Perguntador::atual()->aviso(this, windowTitle(), texto); }

// Writes the shown record first and then the optional copies for the other sex and the other
// groups. A failure stops at that point: files already written remain, the table is not refreshed
// and no success message appears.
void CfrmFatoresNormalidade::salvar()
{
    if (cmbFatores->currentIndex() < 0 || cmbRaca->currentIndex() < 0) {
        avisar(textoIdioma(QStringLiteral("Escolha um fator e uma raça: a normalidade pertence a eles."),
                           QStringLiteral("Choose a factor and a population group: the normal value belongs to them.")));
        return;
    }
    // The shown record takes the typed values only once its file is written.
    CFatoresNormalidade r = m_atual;
    // For a new record this picks up the id proposed by mostrarRegistro; for an existing one it is
    // the same id, so the same file name is used.
    r.id = CJanelaCadastro::lerInteiro(txtId->text());
    r.descricao = CJanelaCadastro::textoCampo(txtDescricao->toPlainText(), TAM_DESCRICAO);
    r.variacao = CJanelaCadastro::textoCampo(txtVariacao->text(), TAM_CURTO);
    r.normal = CJanelaCadastro::textoCampo(txtNormal->text(), TAM_CURTO);
    // Factor, group, sex and table come from the filter boxes. Because changing a box shows
    // another record, these values match the list from which the record was taken.
    r.idFator = CJanelaCadastro::dadoAtual(cmbFatores);
    r.idRaca = CJanelaCadastro::dadoAtual(cmbRaca);
    r.sexo = CJanelaCadastro::textoCampo(cmbSexo->currentData().toString(), TAM_SEXO);
    r.tabela = cmbTabela->currentIndex();
    r.idadeInicio = CJanelaCadastro::lerReal(txtIdadeIni->text());
    r.idadeFim = CJanelaCadastro::lerReal(txtIdadeFim->text());
    r.valorInicio = CJanelaCadastro::lerReal(txtValorIni->text());
    r.valorFim = CJanelaCadastro::lerReal(txtValorFim->text());
    r.codigo = CJanelaCadastro::lerInteiro(txtCodigo->text());
    r.cor = m_cor;
    if (!gravar(r))
        return;
    m_atual = r;

    // Clones the saved record for another group or sex. The clone needs an id of its own, or it
    // would go to the file of the record just saved.
    auto copia = [&](int idRaca, const QByteArray& sexo) {
        CFatoresNormalidade c = r;
        c.idRaca = idRaca;
        c.sexo = sexo;
        c.id = m_modelo->proximoId();   // counts the files written just before
        return gravar(c);
    };
    const bool oposto = ckbSexoOposto->isChecked();
    // The other sex is saved for the record's own group first; the loop below covers the remaining
    // groups.
    if (oposto && !copia(r.idRaca, sexoOposto(r.sexo)))
        return;
    if (ckbTodasRacas->isChecked()) {
        // Reloaded so that groups registered since this window was opened are included.
        m_racas->carregar(m_racas->pastaCatalogo());
        for (const CRaca* g : m_racas->registros) {
            // The record's own group has been written already. With both boxes ticked and four
            // groups, the total is 8 files: the record, its opposite, and two for each of the
            // other three groups.
            if (g->id == r.idRaca)
                continue;
            if (!copia(g->id, r.sexo) || (oposto && !copia(g->id, sexoOposto(r.sexo))))
                return;
        }
    }
    // The list then shows its first match again, which may not be the record just saved.
    ListaParametros();
    Perguntador::atual()->informacao(this, QString::fromLatin1(kTitulo), textoIdioma(QStringLiteral("Registro salvo com sucesso!"), QStringLiteral("Record saved!")));
}

void CfrmFatoresNormalidade::cancelar() { close(); }

// Narrows the factor box to the factors matching the search text, leaving the other filters as
// they are. The box stays narrowed until another search or a full refill.
void CfrmFatoresNormalidade::Buscar()
{
    m_preenchido = false;
    cmbFatores->clear();
    m_fatores->buscar(txtBusca->text());
    for (const CFatores* f : m_fatores->registros)
        cmbFatores->addItem(CJanelaCadastro::nomeFator(*f), f->id);
    cmbFatores->model()->sort(0);
    m_preenchido = true;
    // Adding items already selects one, so going straight to index 0 might change nothing and emit
    // nothing. Passing through -1 ensures that selecting the first match counts as a change, and
    // m_preenchido is set beforehand so that the change reaches ListaParametros.
    cmbFatores->setCurrentIndex(-1);
    cmbFatores->setCurrentIndex(cmbFatores->count() ? 0 : -1);
}

// Unlocks the details and shows a blank record. The filter boxes keep their selection, and salvar
// will file the new record under it.
void CfrmFatoresNormalidade::novo()
{
    groupBox->setEnabled(true);
    recarregarModelo();
    mostrarRegistro(CFatoresNormalidade());
}

// Selects a factor by id from outside the window. setCurrentIndex emits only on a change: if the
// factor at index 3 is wanted and 3 is already current, the list has to be refreshed directly. An
// id missing from the box gives -1 and clears the selection.
void CfrmFatoresNormalidade::setaFator(int fator)
{
    const int i = cmbFatores->findData(fator);
    if (i == cmbFatores->currentIndex())
        ListaParametros();
    else
        cmbFatores->setCurrentIndex(i);
}

void CfrmFatoresNormalidade::seleciona(QModelIndex index)
{
    if (!index.isValid())
        return;
    groupBox->setEnabled(true);
    // The clicked row belongs to the proxy and may be sorted, while filtrados follows the source
    // model. If the top row maps to source row 5, the record is filtrados.at(5).
    const int linha = proxy->mapToSource(proxy->index(index.row(), 0)).row();
    if (linha >= 0 && linha < m_modelo->filtrados.size())
        mostrarRegistro(*m_modelo->filtrados.at(linha));
}

// The position argument is relative to the table, while exec needs screen coordinates, so the
// cursor position is used instead. exec blocks until the menu closes, which is why a menu on the
// stack is enough.
void CfrmFatoresNormalidade::contextMenuEvent(QPoint)
{
    QMenu menu(this);
    connect(menu.addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete"))), SIGNAL(triggered()), this, SLOT(excluirRegistro()));
    connect(menu.addAction(textoIdioma(QStringLiteral("Excluir todas"), QStringLiteral("Delete all"))), SIGNAL(triggered()), this, SLOT(excluirTodas()));
    connect(menu.addAction(textoIdioma(QStringLiteral("Copiar para sexo oposto"), QStringLiteral("Copy to the other sex"))), SIGNAL(triggered()), this,
            SLOT(copiarParaSexoOposto()));
    menu.exec(QCursor::pos());
}

// Acts on the table's current row and maps it to the model's order as seleciona does. Without a
// current row, nothing is deleted.
void CfrmFatoresNormalidade::excluirRegistro()
{
    const QModelIndex atual = tableView->currentIndex();
    if (!atual.isValid())
        return;
    const int linha = proxy->mapToSource(proxy->index(atual.row(), 0)).row();
    if (linha < 0 || linha >= m_modelo->filtrados.size())
        return;
    m_atual = *m_modelo->filtrados.at(linha);
    QFile::remove(m_modelo->caminho(QStringLiteral("%1.ftn").arg(m_atual.id), true));
    ListaParametros();
}

// Covers the records that pass the current filters, not all those of the factor. The loop touches
// files alone; the records it walks through are reloaded once it has finished.
void CfrmFatoresNormalidade::excluirTodas()
{
    for (const CFatoresNormalidade* r : m_modelo->filtrados)
        QFile::remove(m_modelo->caminho(QStringLiteral("%1.ftn").arg(r->id), true));
    ListaParametros();
}

// Duplicates the filtered records for the other sex under new ids, leaving the originals as they
// are. Records the other sex already has are neither looked up nor replaced.
void CfrmFatoresNormalidade::copiarParaSexoOposto()
{
    // The loop runs over its own copy of the list, so it does not depend on filtrados staying the
    // same while files are written.
    const QList<CFatoresNormalidade*> lista = m_modelo->filtrados;
    for (const CFatoresNormalidade* r : lista) {
        CFatoresNormalidade c = *r;
        c.sexo = sexoOposto(r->sexo);
        c.id = m_modelo->proximoId();
        if (!gravar(c))
            break;
    }
    // Runs even when a write failed, so the table reflects what is on disk. The copies carry the
    // other sex and do not belong to the one currently selected.
    ListaParametros();
}

// Copies the normal values of the current factor to another factor chosen by name. The source is
// found through the filtered list, so at least one record must be listed to start.
void CfrmFatoresNormalidade::clonarFator()
{
    const QString titulo = QString::fromLatin1(kTitulo);
    if (m_modelo->filtrados.isEmpty()) {
        Perguntador::atual()->informacao(this, titulo, textoIdioma(QStringLiteral("Este fator nao possui normalidades!"), QStringLiteral("This factor has no normal values!")));
        return;
    }
    // A search may have narrowed m_fatores, so the full catalogue is loaded before the choice is
    // offered.
    m_fatores->carregar(m_fatores->pastaCatalogo());
    QStringList nomes;
    for (const CFatores* f : m_fatores->registros)
        nomes << CJanelaCadastro::textoRegistro(f->nome);
    nomes.sort(Qt::CaseSensitive);
    bool ok = false;
    // The dialog starts on the second name when there is more than one and on the first otherwise.
    // The list is not editable, so the answer is meant to be one of the names given.
    const QString escolhido = Perguntador::atual()->item(this, textoIdioma(QStringLiteral("Selecione o fator"), QStringLiteral("Select the factor")),
                                                         textoIdioma(QStringLiteral("Fator: "), QStringLiteral("Factor: ")), nomes, nomes.size() > 1 ? 1 : 0,
                                                         false, &ok);
    if (!ok)
        return;
    const CFatores* alvo = nullptr;
    // The dialog returns text, so the factor is looked up by name; if two share it, the first in
    // the catalogue is taken. alvo points into m_fatores, which must not be reloaded before the
    // cloning loop ends.
    for (const CFatores* f : m_fatores->registros)
        if (CJanelaCadastro::textoRegistro(f->nome) == escolhido) {
            alvo = f;
            break;
        }
    if (!alvo) {
        // Cloning needs a target: an accepted dialog without a choice clones nothing.
        avisar(textoIdioma(QStringLiteral("Nenhum fator foi escolhido: nada foi clonado."),
                           QStringLiteral("No factor was chosen: nothing was cloned.")));
        return;
    }
    // Widens the filter from the four boxes to the factor alone, so values for both sexes, all
    // groups and both tables are cloned. It waits until a target is known, so cancelling leaves
    // the list as it was.
    m_modelo->filtrarPorFator(m_modelo->filtrados.first()->idFator);
    const QList<CFatoresNormalidade*> origem = m_modelo->filtrados;
    for (const CFatoresNormalidade* r : origem) {
        // Everything but the id and the factor is carried over, so a factor with 12 values
        // produces 12 new files. The first failed write ends the loop and keeps the clones made so
        // far.
        CFatoresNormalidade c = *r;
        c.id = m_modelo->proximoId();
        c.idFator = alvo->id;
        if (!gravar(c))
            return;
    }
    Perguntador::atual()->informacao(this, titulo, textoIdioma(QStringLiteral("Fator clonado com sucesso!"), QStringLiteral("Factor cloned!")));
}

// Changes the colour in the form alone; it reaches the file when salvar copies m_cor into the
// record.
void CfrmFatoresNormalidade::AlteraCor()
{
    // A cancelled dialog keeps the colour shown.
    const QColor escolhida = Perguntador::atual()->cor(this, Qt::white, QString());
    if (!escolhida.isValid())
        return;
    pintarCor(escolhida);
}

// m_cor holds the value that is saved, and the button merely displays it, so colour changes should
// go through here to keep the two equal.
void CfrmFatoresNormalidade::pintarCor(const QColor& cor)
{
    m_cor = cor;
    btnCor->setStyleSheet(CJanelaCadastro::estiloCor(cor));
    btnCor->setAutoFillBackground(true);
}
