/*
 * Searches the description and region catalogues and hands the clicked entry to the text field
 * given by setDestino. The constructor picks the catalogues and fills the grid and the region
 * combo; typing or dictation refills the grid through pesquisar, and a click looks the row's key
 * up again in both catalogues. The key is the abbreviation, kept in the status tip of a row's
 * cells. The members descricao and regiao hold the current choice for the caller, while
 * eventFilter tracks which watched field dictation writes to.
 */
#include "CfrmPesquisaDescricao.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDescricaoPST.h"
#include "CParametros.h"
#include "CRegiaoPST.h"
#include "IEventListener.h"
#include "ui_CfrmPesquisaDescricao.h"

#include <QEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>

// Q_INIT_RESOURCE may not be used inside a namespace, hence this small function at file scope. It
// registers the images explicitly, which Qt needs when they are linked in from a static library.
static void iniciarRecursosRelatorios()
{
    Q_INIT_RESOURCE(tavuko_relatorios_img);
}

CfrmPesquisaDescricao::CfrmPesquisaDescricao(QWidget* parent, CBuildPST* dados)
    : QMainWindow(parent), descricao(std::make_unique<CDescricao>()), regiao(std::make_unique<CRegiao>()),
      ui(new Ui::frmPesquisaDescricao)
{
    // Comes before setupUi so that images the form may name are already registered when its
    // widgets are built.
    iniciarRecursosRelatorios();
    ui->setupUi(this);
    CParametros* p = CParametros::getInstancia();
    if (!dados && p->controleExame)
        dados = p->controleExame->dadosProjeto;
    // descricoes and regioes are plain pointers that own nothing: they point into the data store
    // when there is one, else into the window's own catalogues. A data store passed in or taken
    // from the study must therefore outlive this window.
    if (dados) {
        descricoes = dados->getDescricoes();
        regioes = dados->getRegioes();
    } else {
        descricoesProprias = std::make_unique<CDescricaoPST>();
        regioesProprias = std::make_unique<CRegiaoPST>();
        descricoes = descricoesProprias.get();
        regioes = regioesProprias.get();
    }

    ui->txtPesquisa->installEventFilter(this);
    connect(ui->btnMic, &QToolButton::pressed, this, &CfrmPesquisaDescricao::executeWork);

    // The grid: every description of the catalogue, name and abbreviation; the key of a
    // row (its status tip) is the abbreviation.
    QTableWidget* grade = ui->grdDescricao;
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setShowGrid(false);
    grade->verticalHeader()->setVisible(false);
    grade->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 10px }"));
    grade->setColumnCount(2);
    grade->setHorizontalHeaderLabels(
        {textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")),
         textoIdioma(QStringLiteral("Abreviado"), QStringLiteral("Abbreviation"))});
    grade->setRowCount(descricoes->lista.size());
    for (int i = 0; i < descricoes->lista.size(); ++i) {
        const CDescricao& d = descricoes->lista.at(i);
        for (int c = 0; c < 2; ++c) {
            auto* celula = new QTableWidgetItem(c == 0 ? d.nome : d.referencia);
            celula->setStatusTip(d.referencia);
            grade->setItem(i, c, celula);
        }
    }
    connect(grade, &QTableWidget::cellClicked, this, &CfrmPesquisaDescricao::grdDescricaoClique);

    ui->cmbRegiao->addItem(textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")), QStringLiteral("0"));
    for (const CRegiao& r : regioes->lista)
        ui->cmbRegiao->addItem(r.nome, r.abreviado);
    // Connected after the combo is filled: the first addItem moves the index from -1 to 0 and
    // would otherwise call cmbRegiaoChange during construction.
    connect(ui->cmbRegiao, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { cmbRegiaoChange(ui->cmbRegiao->itemText(i)); });
    ui->cmbRegiao->installEventFilter(this);
    p->traduzirControles(this);
}

CfrmPesquisaDescricao::~CfrmPesquisaDescricao()
{
    delete ui;
}

void CfrmPesquisaDescricao::setDestino(QTextEdit* campo)
{
    destino = campo;
    if (campo)
        campo->installEventFilter(this);
}

bool CfrmPesquisaDescricao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (QWidget* campo = focoDeDitado(objeto, evento))
            campoDitado = campo;
        setWindowTitle(campoDitado ? campoDitado->objectName() : QString());
    } else if (evento->type() == QEvent::KeyRelease && objeto == ui->txtPesquisa) {
        // Runs on key release because the field already contains the typed character by then. The
        // event still goes on to the base class, so nothing is swallowed.
        pesquisar();
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void CfrmPesquisaDescricao::pesquisar()
{
    const QString texto = ui->txtPesquisa->text();
    descricoes->preencherTabela(ui->grdDescricao, texto);
    // Nothing but the "Nenhum" row: the regions instead.
    if (ui->grdDescricao->rowCount() <= 1)
        regioes->preencherTabela(ui->grdDescricao, texto);
    ui->grdDescricao->resizeRowsToContents();
    descricao->nome = texto;
}

void CfrmPesquisaDescricao::grdDescricaoClique(int row, int)
{
    if (!destino)
        return;
    const QTableWidgetItem* celula = ui->grdDescricao->item(row, 0);
    const QString chave = celula ? celula->statusTip() : QString();
    // The same key is looked up in both catalogues, since the grid may be showing either. A
    // description with a name wins; otherwise the region's abbreviation becomes the name and its
    // full name the text.
    CDescricao achada = descricoes->buscar(chave);
    CRegiao regiaoAchada = regioes->buscar(chave);
    QString texto;
    if (!achada.nome.isEmpty()) {
        descricao->referencia = achada.referencia;
        descricao->nome = achada.nome;
        texto = achada.texto;
    } else {
        descricao->nome = regiaoAchada.abreviado;
        texto = regiaoAchada.nome;
    }
    descricao->texto = texto;
    // Catalogue texts are plain text, never markup.
    destino->setPlainText(texto);

    CParametros* p = CParametros::getInstancia();
    IEventListener* ouvinte = p->controleExame && p->controleExame->ouvinte ? p->controleExame->ouvinte
                                                                             : p->janelaPrincipal;
    if (ouvinte)
        ouvinte->setFerramentaDescricao(&achada, &regiaoAchada);
}

void CfrmPesquisaDescricao::cmbRegiaoChange(QString texto)
{
    regiao->nome = texto;
    regiao->abreviado = ui->cmbRegiao->currentData().toString();
}

void CfrmPesquisaDescricao::executeWork()
{
    if (!campoDitado)
        return;
    iniciarDitado(this, &CfrmPesquisaDescricao::recognizeAsync);
}

void CfrmPesquisaDescricao::recognizeAsync(QString s)
{
    RegrasDitado regras;
    regras.primeiraEntradaRegiao = textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>"));
    // Dictated text brings no key release to eventFilter, so the search is passed along as a
    // callback.
    regras.pesquisar = [this](QLineEdit*) { pesquisar(); };
    escreverDitado(campoDitado, s, regioes, regras);
}

void CfrmPesquisaDescricao::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    ui->fmeLaudo->setMinimumSize(size());
    // The name column takes the width less 150 but at least 40: a 600 wide window gives 450, a 170
    // wide one gives 40 instead of 20. Row heights are then recomputed because the wrapping
    // follows the width.
    ui->grdDescricao->setColumnWidth(0, std::max(width() - 150, 40));
    ui->grdDescricao->resizeRowsToContents();
}
