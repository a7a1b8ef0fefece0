/*
 * Runs the editing window for cephalometric factors: a form, a searchable table and the buttons
 * around them. A record travels from m_lista through mostrarRegistro into the widgets and m_atual,
 * and salvar gathers the widgets back into m_atual before writing its file. The landmark and
 * factor boxes are fed by separate models and must be filled before a record is shown, because
 * selections are made by stored id. Saving also updates the open study's factors in memory. After
 * modoSelecao, choosing a row adds the factor to the current evaluation instead of opening it in
 * the form.
 */
#include "CfrmFatores.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"
#include "CParametros.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "RegistroJanelas.h"
#include "TiposCalculo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
// Length limits that salvar hands to textoCampo: 52 for the main name, 50 for the English and
// Spanish names, 23 for the free text.
constexpr int TAM_NOME = 52, TAM_NOME_OUTRO = 50, TAM_TEXTO = 23;

QCheckBox* caixaMarcar(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}
} // namespace

// The widgets are built first, then the signals are connected, then the models are created and
// last the first record is shown. mostrarRegistro depends on that order: it selects ids in boxes
// that must already be filled and asks m_lista for the next free id.
CfrmFatores::CfrmFatores(QWidget* pai)
    : CJanelaCadastro(pai, QStringLiteral("frmFatores"), textoIdioma(QStringLiteral("Fatores"), QStringLiteral("Factors")), ComBusca | ComCor | ComId)
{
    txtNome = linhaTexto(QStringLiteral("txtNome"), textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")));
    txtNomeEng = linhaTexto(QStringLiteral("txtNomeEng"), textoIdioma(QString::fromUtf8(u8"Inglês :"), QStringLiteral("English :")));
    txtNomeEspa = linhaTexto(QStringLiteral("txtNomeEspa"), textoIdioma(QStringLiteral("Espanhol :"), QStringLiteral("Spanish :")));
    txtSequencia = linhaTexto(QStringLiteral("txtSequencia"), textoIdioma(QStringLiteral("Sequencia :"), QStringLiteral("Sequence :")));
    cmbTipo = linhaEscolha(QStringLiteral("cmbTipo"), textoIdioma(QStringLiteral("Tipo :"), QStringLiteral("Type :")));
    // The position in this box is the value stored in tipo (0 factor, 1 chart, 2 3D chart).
    // Inserting an entry before the end would change the meaning of records already saved.
    cmbTipo->addItems({textoIdioma(QStringLiteral("Fator"), QStringLiteral("Factor")), textoIdioma(QString::fromUtf8(u8"Gráfico"), QStringLiteral("Chart")), textoIdioma(QString::fromUtf8(u8"Gráfico 3d"), QStringLiteral("3D Chart"))});
    linhaCor();
    cmbTipoCalculo = linhaEscolha(QStringLiteral("cmbTipoCalculo"), textoIdioma(QStringLiteral("Calculo :"), QStringLiteral("Calculation :")));
    // The labels have to follow the same order as the kinds understood by entradasFator, since the
    // index of this box is both saved as tipoCalculo and passed to that function.
    cmbTipoCalculo->addItems(tiposCalculo::rotulosFator());

    // Landmark and factor inputs: the kind shows the rows it takes.
    groupPontos = new QGroupBox(tabCadastro);
    groupPontos->setObjectName(QStringLiteral("groupPontos"));
    auto* gPontos = new QGridLayout(groupPontos);
    // The widgets become children of the group but are not placed in its grid yet;
    // tipoCalculoAlteraIndex adds those the calculation needs. Names and captions count from 1
    // while the arrays count from 0, so cmbPonto[2] is named "cmbPonto3".
    for (int i = 0; i < 4; ++i) {
        lblPonto[i] = new QLabel(textoIdioma(QStringLiteral("Ponto %1 : "), QStringLiteral("Landmark %1 : ")).arg(i + 1), groupPontos);
        lblPonto[i]->setObjectName(QStringLiteral("lblPonto%1").arg(i + 1));
        cmbPonto[i] = new QComboBox(groupPontos);
        cmbPonto[i]->setObjectName(QStringLiteral("cmbPonto%1").arg(i + 1));
        lblFator[i] = new QLabel(textoIdioma(QStringLiteral("Fator %1 : "), QStringLiteral("Factor %1 : ")).arg(i + 1), groupPontos);
        lblFator[i]->setObjectName(QStringLiteral("lblFator%1").arg(i + 1));
        cmbFator[i] = new QComboBox(groupPontos);
        cmbFator[i]->setObjectName(QStringLiteral("cmbFator%1").arg(i + 1));
    }
    gPontos->setColumnStretch(1, 1);
    grade->addWidget(groupPontos, grade->rowCount(), 0, 1, 2);

    // Options of a factor.
    groupFator2 = new QGroupBox(tabCadastro);
    groupFator2->setObjectName(QStringLiteral("groupFator2"));
    auto* gFator = new QGridLayout(groupFator2);
    ckbConsideraDE = caixaMarcar(groupFator2, "ckbConsideraDE", textoIdioma(QString::fromUtf8(u8"Considera Direção X"), QStringLiteral("Use X Direction")));
    ckbConsideraAcAb = caixaMarcar(groupFator2, "ckbConsideraAcAb", textoIdioma(QString::fromUtf8(u8"Considera Direção Y"), QStringLiteral("Use Y Direction")));
    ckbConsideraZ = caixaMarcar(groupFator2, "ckbConsideraZ", textoIdioma(QString::fromUtf8(u8"Considera Direção Z"), QStringLiteral("Use Z Direction")));
    ckbInverteSinal = caixaMarcar(groupFator2, "ckbInverteSinal", textoIdioma(QStringLiteral("Inverter Sinal"), QStringLiteral("Invert Sign")));
    gFator->addWidget(ckbConsideraDE, 0, 0, 1, 2);
    gFator->addWidget(ckbConsideraAcAb, 0, 2, 1, 2);
    gFator->addWidget(ckbConsideraZ, 1, 0, 1, 2);
    gFator->addWidget(ckbInverteSinal, 1, 2, 1, 2);
    auto rotuloEm = [](QWidget* pai, const char* nome, const QString& texto) {
        auto* r = new QLabel(texto, pai);
        r->setObjectName(QLatin1String(nome));
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return r;
    };
    cmbPosicaoImp = new QComboBox(groupFator2);
    cmbPosicaoImp->setObjectName(QStringLiteral("cmbPosicaoImp"));
    gFator->addWidget(rotuloEm(groupFator2, "lblPosicaoImp", textoIdioma(QString::fromUtf8(u8"Posição Impressão :"), QStringLiteral("Print Position :"))), 2, 0);
    gFator->addWidget(cmbPosicaoImp, 2, 1, 1, 3);
    auto linhaEm = [&](QWidget* pai, const char* nome) {
        auto* t = new QLineEdit(pai);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    txtDesvioX = linhaEm(groupFator2, "txtDesvioX");
    txtDesvioY = linhaEm(groupFator2, "txtDesvioY");
    txtDesvioZ = linhaEm(groupFator2, "txtDesvioZ");
    // Created without a parent because addLayout below hands it to the grid, where the three
    // offsets share a single cell span.
    auto* linhaDesvio = new QHBoxLayout;
    linhaDesvio->addWidget(txtDesvioX);
    linhaDesvio->addWidget(rotuloEm(groupFator2, "lblDesvioY", QStringLiteral("Y :")));
    linhaDesvio->addWidget(txtDesvioY);
    linhaDesvio->addWidget(rotuloEm(groupFator2, "lblDesvioZ", QStringLiteral("Z :")));
    linhaDesvio->addWidget(txtDesvioZ);
    gFator->addWidget(rotuloEm(groupFator2, "lblDesvioX", textoIdioma(QStringLiteral("Desvio X :"), QStringLiteral("Offset X :"))), 3, 0);
    gFator->addLayout(linhaDesvio, 3, 1, 1, 3);
    txtTexto = linhaEm(groupFator2, "txtTexto");
    gFator->addWidget(rotuloEm(groupFator2, "lblTexto", textoIdioma(QStringLiteral("Texto :"), QStringLiteral("Text :"))), 4, 0);
    gFator->addWidget(txtTexto, 4, 1, 1, 3);

    // Options of a drawing.
    groupGrafico = new QGroupBox(tabCadastro);
    groupGrafico->setObjectName(QStringLiteral("groupGrafico"));
    auto* gGrafico = new QGridLayout(groupGrafico);
    // Puts the caption at coluna and its box one column to the right, so columns 0 and 2 give two
    // pairs in a row: linha 1 with coluna 2 places the caption in column 2 and the box in column
    // 3.
    auto escolhaEm = [&](const char* nome, const char* nomeRotulo, const QString& texto, int linha, int coluna) {
        auto* c = new QComboBox(groupGrafico);
        c->setObjectName(QLatin1String(nome));
        gGrafico->addWidget(rotuloEm(groupGrafico, nomeRotulo, texto), linha, coluna);
        gGrafico->addWidget(c, linha, coluna + 1);
        return c;
    };
    cmbP1R1 = escolhaEm("cmbP1R1", "lblP1R1", textoIdioma(QStringLiteral("Ponto 1 Reta 1 : "), QStringLiteral("Landmark 1 Line 1 : ")), 0, 0);
    cmbP2R1 = escolhaEm("cmbP2R1", "lblP2R1", textoIdioma(QStringLiteral("Ponto 2 Reta 1 : "), QStringLiteral("Landmark 2 Line 1 : ")), 0, 2);
    cmbP1R2 = escolhaEm("cmbP1R2", "lblP1R2", textoIdioma(QStringLiteral("Ponto 1 Reta 2 : "), QStringLiteral("Landmark 1 Line 2 : ")), 1, 0);
    cmbP2R2 = escolhaEm("cmbP2R2", "lblP2R2", textoIdioma(QStringLiteral("Ponto 2 Reta 2 : "), QStringLiteral("Landmark 2 Line 2 : ")), 1, 2);
    txtParametro1 = linhaEm(groupGrafico, "txtParametro1");
    txtParametro2 = linhaEm(groupGrafico, "txtParametro2");
    gGrafico->addWidget(rotuloEm(groupGrafico, "lblParametro1", textoIdioma(QStringLiteral("Parametro 1 :"), QStringLiteral("Parameter 1 :"))), 2, 0);
    gGrafico->addWidget(txtParametro1, 2, 1);
    gGrafico->addWidget(rotuloEm(groupGrafico, "lblParametro2", textoIdioma(QStringLiteral("Parametro 2 :"), QStringLiteral("Parameter 2 :"))), 2, 2);
    gGrafico->addWidget(txtParametro2, 2, 3);
    cmbEstilo = escolhaEm("cmbEstilo", "lblEstilo", textoIdioma(QStringLiteral("Estilo :"), QStringLiteral("Style :")), 3, 0);
    // As with the type, the index is what gets stored in estilo, so the order of these entries is
    // part of the file's meaning.
    cmbEstilo->addItems({textoIdioma(QStringLiteral("Solida"), QStringLiteral("Solid")), textoIdioma(QString::fromUtf8(u8"Traço"), QStringLiteral("Dash")), textoIdioma(QStringLiteral("Ponto"), QStringLiteral("Dot")),
                         textoIdioma(QString::fromUtf8(u8"Traço Ponto"), QStringLiteral("Dash Dot")), textoIdioma(QString::fromUtf8(u8"Traço Ponto Ponto"), QStringLiteral("Dash Dot Dot"))});
    ckbVertical = caixaMarcar(groupGrafico, "ckbVertical", QStringLiteral("Vertical"));
    gGrafico->addWidget(ckbVertical, 3, 2, 1, 2);
    txtEspessura = linhaEm(groupGrafico, "txtEspessura");
    gGrafico->addWidget(rotuloEm(groupGrafico, "lblEspessura", textoIdioma(QStringLiteral("Espessura :"), QStringLiteral("Thickness :"))), 4, 0);
    gGrafico->addWidget(txtEspessura, 4, 1);

    // Both option groups go into the same row, since tipoAlteraIndex shows one and hides the
    // other. The row is read once because adding the first group raises rowCount(): with 12 rows
    // both land in row 12, whereas a second call would return 13.
    const int linhaOpcoes = grade->rowCount();
    grade->addWidget(groupFator2, linhaOpcoes, 0, 1, 2);
    grade->addWidget(groupGrafico, linhaOpcoes, 0, 1, 2);

    btnNormalidade = new QPushButton(textoIdioma(QStringLiteral("Normalidades"), QStringLiteral("Normal Values")), tabCadastro);
    btnNormalidade->setObjectName(QStringLiteral("btnNormalidade"));
    btnExportar = new QPushButton(textoIdioma(QStringLiteral("Exportar AI"), QStringLiteral("Export AI")), tabCadastro);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    // Both buttons are inserted at the front, so the one inserted last, btnNormalidade, comes
    // first in the row.
    linhaBotoes->insertWidget(0, btnExportar);
    linhaBotoes->insertWidget(0, btnNormalidade);

    // Sorting is driven by clickHeader rather than by the view, so the arrow stays hidden until a
    // column has been clicked.
    tableView->horizontalHeader()->setSectionsClickable(true);
    tableView->horizontalHeader()->setSortIndicatorShown(false);
    connect(tableView->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(clickHeader(int)));
    connect(btnNormalidade, SIGNAL(pressed()), this, SLOT(normalidades()));
    connect(btnExportar, SIGNAL(pressed()), this, SLOT(exportarAI()));
    // The signal delivers an index and the slot takes text, so a lambda bridges the two.
    // Connecting after the items were added keeps the initial filling from calling the slot.
    connect(cmbTipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbTipo](int indice) { tipoAlteraIndex(c->itemText(indice)); });
    connect(cmbTipoCalculo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbTipoCalculo](int indice) { tipoCalculoAlteraIndex(c->itemText(indice)); });

    // m_lista backs the table and is narrowed by searches. m_todos starts empty and is filled by
    // CarregarPontosFatores, so the factor boxes go on offering the full catalogue while a search
    // is active.
    m_lista = new CFatoresPST(this);
    m_todos = new CFatoresPST(CFatoresPST::Vazio, this);
    m_pontos = new CPontosPST(this);
    // Copied by value, so the record does not depend on the objects in the list. An empty
    // catalogue yields a default record, which the form treats as a new one.
    const CFatores primeiro = m_lista->registros.isEmpty() ? CFatores() : *m_lista->registros.first();
    mostrarModelo(m_lista);
    CarregarPontosFatores();
    mostrarRegistro(primeiro);
    tipoCalculoAlteraIndex(QString());
    resize(648, 600);
}

CfrmFatores::~CfrmFatores() = default;

// Reads both catalogues again and refills the boxes that refer to them. The print position is
// stored as a landmark id, which is why its box is filled along with the landmark boxes. Callers
// follow this with mostrarRegistro, so that the record's ids are selected in the new contents.
void CfrmFatores::CarregarPontosFatores()
{
    m_todos->carregar(m_todos->pastaCatalogo());
    m_pontos->carregarTodos();
    preencherEscolhas({cmbPonto[0], cmbPonto[1], cmbPonto[2], cmbPonto[3], cmbP1R1, cmbP2R1, cmbP1R2, cmbP2R2,
                       cmbPosicaoImp},
                      m_pontos->registros);
    preencherEscolhas({cmbFator[0], cmbFator[1], cmbFator[2], cmbFator[3]}, m_todos->registros);
}

// Brings the table up to date after a file has changed without losing the user's search: text in
// the search box repeats that search, and an empty box reloads the whole catalogue.
void CfrmFatores::mostrarLista()
{
    if (txtBusca->text().isEmpty()) {
        m_lista->carregar(m_lista->pastaCatalogo());
        mostrarModelo(m_lista);
    } else {
        Buscar();
    }
}

void CfrmFatores::mostrarRegistro(const CFatores& fator)
{
    // The whole record is kept, including fields that have no widget, so that salvar writes those
    // back with the values they were loaded with.
    m_atual = fator;
    // Id 0 marks a record that has no file yet. It is shown with the next free id, which also
    // becomes its initial sequence: if proximoId() returns 41, both boxes read 41. m_atual.id
    // itself stays 0 until salvar reads the box.
    if (fator.id != 0) {
        txtId->setText(QString::number(fator.id));
        txtSequencia->setText(QString::number(fator.sequencia));
    } else {
        const QString proximo = QString::number(m_lista->proximoId());
        txtId->setText(proximo);
        txtSequencia->setText(proximo);
    }
    txtNome->setText(textoRegistro(fator.nome));
    txtNomeEng->setText(textoRegistro(fator.nomeeng));
    txtNomeEspa->setText(textoRegistro(fator.nomeesp));
    // A stored value outside the range of the box selects nothing. With three types, 2 selects the
    // last entry, while 3 becomes -1.
    cmbTipo->setCurrentIndex(fator.tipo >= 0 && fator.tipo < cmbTipo->count() ? fator.tipo : -1);
    cmbTipoCalculo->setCurrentIndex(
        fator.tipoCalculo >= 0 && fator.tipoCalculo < cmbTipoCalculo->count() ? fator.tipoCalculo : -1);
    const qint32 pontos[4] = {fator.ponto1, fator.ponto2, fator.ponto3, fator.ponto4};
    const qint32 fatores[4] = {fator.fator1, fator.fator2, fator.fator3, fator.fator4};
    for (int i = 0; i < 4; ++i) {
        selecionarPorDado(cmbPonto[i], pontos[i]);
        selecionarPorDado(cmbFator[i], fatores[i]);
    }
    selecionarPorDado(cmbP1R1, fator.ponto1reta1);
    selecionarPorDado(cmbP2R1, fator.ponto2reta1);
    selecionarPorDado(cmbP1R2, fator.ponto1reta2);
    selecionarPorDado(cmbP2R2, fator.ponto2reta2);
    selecionarPorDado(cmbPosicaoImp, fator.posicaoImpressao);
    ckbConsideraDE->setChecked(fator.consideraDirecaoX);
    ckbConsideraAcAb->setChecked(fator.consideraDirecaoY);
    ckbConsideraZ->setChecked(fator.consideraDirecaoZ);
    ckbInverteSinal->setChecked(fator.inverterSinal);
    ckbVertical->setChecked(fator.vertical);
    txtDesvioX->setText(textoReal(fator.desvio.x));
    txtDesvioY->setText(textoReal(fator.desvio.y));
    txtDesvioZ->setText(textoReal(fator.desvio.z));
    txtParametro1->setText(textoReal(fator.parametro1));
    txtParametro2->setText(textoReal(fator.parametro2));
    txtTexto->setText(textoRegistro(fator.texto));
    txtEspessura->setText(QString::number(fator.espessura));
    cmbEstilo->setCurrentIndex(fator.estilo >= 0 && fator.estilo < cmbEstilo->count() ? fator.estilo : -1);
    // A record without a valid colour is shown in black.
    pintarCor(fator.cor.isValid() ? fator.cor : QColor(Qt::black));
    // Called directly because setCurrentIndex emits nothing when the index stays the same. Without
    // these calls, the first record could leave both option groups visible if its type matched the
    // index already selected.
    tipoAlteraIndex(QString());
    tipoCalculoAlteraIndex(QString());
}

// Index 0 and -1 both count as a factor, so an empty type box still shows one option group; 1 and
// 2 bring up the drawing options. The text argument is ignored, which lets mostrarRegistro call
// this with an empty string.
void CfrmFatores::tipoAlteraIndex(QString)
{
    const bool fator = cmbTipo->currentIndex() <= 0;
    groupFator2->setVisible(fator);
    groupGrafico->setVisible(!fator);
}

// Clears the previous arrangement so that tipoCalculoAlteraIndex starts with an empty grid.
// Removing a widget from a layout neither deletes nor hides it, so it is hidden too; otherwise it
// would remain visible at its old position. The cast holds because the constructor gives
// groupPontos a QGridLayout.
void CfrmFatores::escondePontosFatores()
{
    auto* g = static_cast<QGridLayout*>(groupPontos->layout());
    for (int i = 0; i < 4; ++i) {
        // The casts give the braced list a single element type, without which the loop could not
        // deduce it.
        for (QWidget* w : {static_cast<QWidget*>(lblPonto[i]), static_cast<QWidget*>(cmbPonto[i]),
                           static_cast<QWidget*>(lblFator[i]), static_cast<QWidget*>(cmbFator[i])}) {
            g->removeWidget(w);
            w->hide();
        }
    }
}

// Lays out the inputs that the chosen calculation takes. Rows are packed from 0 in the order of
// the entries: a kind listing landmark 1, landmark 3 and factor 1 would fill rows 0, 1 and 2 with
// no gap for landmark 2.
void CfrmFatores::tipoCalculoAlteraIndex(QString)
{
    escondePontosFatores();
    auto* g = static_cast<QGridLayout*>(groupPontos->layout());
    int linha = 0;
    for (const tiposCalculo::Entrada& e : tiposCalculo::entradasFator(cmbTipoCalculo->currentIndex())) {
        // numero counts from 1 and must stay within 1 to 4, the size of the arrays. The fator flag
        // picks the array, so a landmark entry with numero 3 uses lblPonto[2] and cmbPonto[2].
        QLabel* r = e.fator ? lblFator[e.numero - 1] : lblPonto[e.numero - 1];
        QComboBox* c = e.fator ? cmbFator[e.numero - 1] : cmbPonto[e.numero - 1];
        g->addWidget(r, linha, 0);
        g->addWidget(c, linha, 1);
        r->show();
        c->show();
        ++linha;
    }
    // A kind without inputs would leave an empty frame, so the whole group is hidden.
    groupPontos->setVisible(linha > 0);
}

// Works in three stages: the form goes into m_atual and its file, the lists of this window are
// reloaded, and the open study receives the new values. A failed write ends it after the first
// stage, with the typed text still in the form and the study untouched.
void CfrmFatores::salvar()
{
    CFatores& f = m_atual;
    f.id = lerInteiro(txtId->text());
    f.sequencia = lerInteiro(txtSequencia->text());
    f.nome = textoCampo(txtNome->text(), TAM_NOME);
    f.nomeeng = textoCampo(txtNomeEng->text(), TAM_NOME_OUTRO);
    f.nomeesp = textoCampo(txtNomeEspa->text(), TAM_NOME_OUTRO);
    f.traduzir = 'S';
    f.tipo = cmbTipo->currentIndex();
    f.tipoCalculo = cmbTipoCalculo->currentIndex();
    // Inputs are stored whether or not the current calculation shows them, so a landmark chosen
    // for one kind is still there after switching to another and back.
    f.ponto1 = dadoAtual(cmbPonto[0]);
    f.ponto2 = dadoAtual(cmbPonto[1]);
    f.ponto3 = dadoAtual(cmbPonto[2]);
    f.ponto4 = dadoAtual(cmbPonto[3]);
    f.fator1 = dadoAtual(cmbFator[0]);
    f.fator2 = dadoAtual(cmbFator[1]);
    f.fator3 = dadoAtual(cmbFator[2]);
    f.fator4 = dadoAtual(cmbFator[3]);
    f.ponto1reta1 = dadoAtual(cmbP1R1);
    f.ponto2reta1 = dadoAtual(cmbP2R1);
    f.ponto1reta2 = dadoAtual(cmbP1R2);
    f.ponto2reta2 = dadoAtual(cmbP2R2);
    f.posicaoImpressao = dadoAtual(cmbPosicaoImp);
    f.consideraDirecaoX = ckbConsideraDE->isChecked();
    f.consideraDirecaoY = ckbConsideraAcAb->isChecked();
    f.consideraDirecaoZ = ckbConsideraZ->isChecked();
    f.inverterSinal = ckbInverteSinal->isChecked();
    f.vertical = ckbVertical->isChecked();
    f.parametro1 = lerReal(txtParametro1->text());
    f.parametro2 = lerReal(txtParametro2->text());
    f.desvio = CPonto3d(lerReal(txtDesvioX->text()), lerReal(txtDesvioY->text()), lerReal(txtDesvioZ->text()));
    f.texto = textoCampo(txtTexto->text(), TAM_TEXTO);
    f.espessura = lerInteiro(txtEspessura->text());
    f.estilo = cmbEstilo->currentIndex();
    f.cor = corAtual();

    // The id alone names the file: id 12 is written as 12.ftr. excluirRegistro builds the same
    // name to delete it, so the two must stay in step.
    const QString nome = QStringLiteral("%1.ftr").arg(f.id);
    if (!m_lista->salvarArquivo(nome, f)) {
        avisarGravacao(false, windowTitle(), m_lista->caminho(nome, true), false);
        return;
    }
    // f refers to m_atual, which mostrarRegistro assigns, so the remaining steps work from a
    // separate copy.
    const CFatores salvo = f;
    // The boxes are refilled before the record is shown again, so that a factor saved for the
    // first time is already among the choices.
    CarregarPontosFatores();
    mostrarLista();
    mostrarRegistro(salvo);

    // Without an open study there is nothing more to update. With one, the change reaches its
    // factors at once, without loading them again.
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (c && c->dadosProjeto) {
        if (CFatoresPST* fatores = c->dadosProjeto->getFatores()) {
            auto* copia = new CFatores(salvo);   // the study's model keeps it for the process's life
            bool trocado = false;
            // Iterating by reference lets the assignment replace the pointer held in the list
            // rather than a local one. The match is by id, and a factor the study does not hold
            // yet is appended after the loop.
            for (CFatores*& r : fatores->registros) {
                if (r->id == salvo.id) {
                    r = copia;
                    trocado = true;
                    break;
                }
            }
            if (!trocado)
                fatores->registros.append(copia);
        }
    }
    avisarGravacao(true, textoIdioma(QStringLiteral("Fatores"), QStringLiteral("Factors")), QString(), false);
}

// Relies on a default CFatores having id 0, which makes mostrarRegistro propose the next free id.
// No file exists until salvar runs.
void CfrmFatores::novo() { mostrarRegistro(CFatores()); }

// The matches replace the contents of m_lista itself, so rows looked up afterwards refer to the
// found records.
void CfrmFatores::Buscar()
{
    m_lista->buscar(txtBusca->text());
    mostrarModelo(m_lista);
}

// The window is opened by its registered name, which keeps this class independent of its header,
// and is given the id of the current factor. A false result is reported as the registry being
// unavailable.
void CfrmFatores::normalidades()
{
    if (!abrirJanelaRegistrada(QStringLiteral("frmFatoresNormalidade"), this, m_atual.id))
        avisar(textoIdioma(QStringLiteral("O cadastro de normalidades não está disponível nesta versão."),
                           QStringLiteral("The normal-value registry is not available in this version.")));
}

// The normal values come from the open study, so without one the user is told and the export is
// not started.
void CfrmFatores::exportarAI()
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c || !c->dadosProjeto) {
        avisar(textoIdioma(QStringLiteral("Abra um exame: a exportação usa as normalidades do exame aberto."),
                           QStringLiteral("Open a study: the export uses the open study's normal values.")));
        return;
    }
    if (!m_lista->exportarNormalidadesJson(c->dadosProjeto->getFatoresNormalidade()))
        avisar(textoIdioma(QStringLiteral("Não foi possível gravar \"%1\"."), QStringLiteral("\"%1\" could not be written."))
                   .arg(CParametros::getInstancia()->caminhoDados(QStringLiteral("normalidades.json"))));
}

// Serves two modes. Normally the chosen record is copied into the form and its tab is brought
// forward; in selection mode the factor joins the current evaluation and the form is not touched.
void CfrmFatores::seleciona(QModelIndex index)
{
    if (!index.isValid())
        return;
    // The table may be sorted, so the row is turned into a record id and the record is then found
    // by that id instead of by position.
    const int id = idDaLinha(index.row());
    if (!m_selecao) {
        if (const CFatores* f = buscarPorId(m_lista, id)) {
            mostrarRegistro(*f);
            tabWidget->setCurrentWidget(tabCadastro);
        }
        return;
    }
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c || !c->avaliacaoAtual || !c->avaliacaoAtual->detalhes) {
        avisar(textoIdioma(QStringLiteral("Abra um exame e escolha uma avaliação para lhe acrescentar fatores."),
                           QStringLiteral("Open a study and choose an evaluation to add factors to it.")));
        return;
    }
    // The detail refers to the factor by id and holds no copy of its data here. Choosing the same
    // factor twice appends two details.
    auto* item = new CRelatoriosDetalhe();
    item->fator = id;
    c->avaliacaoAtual->detalhes->append(item);
    // Temporary actors are removed before the evaluation is drawn again, and rendering comes last
    // so that the view shows the finished drawing.
    c->removerAtoresTemporarios();
    c->desenharAvaliacao(c->avaliacaoAtual);
    c->renderizar3d();
}

// Removing a tab does not delete its page, so the form's widgets and the pointers to them stay
// valid. A second call finds no tab (indexOf gives -1) and changes nothing. The mode lasts for the
// life of the window, since m_selecao is not reset.
void CfrmFatores::modoSelecao()
{
    m_selecao = true;
    const int i = tabWidget->indexOf(tabCadastro);
    if (i >= 0)
        tabWidget->removeTab(i);
}

// m_colunaOrdem starts at -1, which matches no column. Clicking column 2 three times gives
// descending, ascending, descending; a click on column 3 then starts at descending again. The
// comparison has to use the old column, so m_colunaOrdem is updated after it.
void CfrmFatores::clickHeader(int coluna)
{
    // The first click on a column sorts it descending, each further click reverses it.
    m_ordem = coluna == m_colunaOrdem && m_ordem == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_colunaOrdem = coluna;
    proxy->sort(coluna, m_ordem);
    tableView->horizontalHeader()->setSortIndicatorShown(true);
    tableView->horizontalHeader()->setSortIndicator(coluna, m_ordem);
}

void CfrmFatores::excluirRegistro()
{
    // The row is needed in the model's order, because it indexes registros while the table may be
    // sorted differently. A negative row or one past the end stops the deletion.
    const int linha = linhaModeloAtual();
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    m_atual = *m_lista->registros.at(linha);
    // If the file was not deleted, the lists are left as they are.
    if (!apagarArquivo(m_lista->caminho(QStringLiteral("%1.ftr").arg(m_atual.id), true)))
        return;
    // The form goes on showing the deleted record under its old id, so pressing save would write
    // it again. The copy keeps it independent of the lists that are reloaded next.
    const CFatores apagado = m_atual;
    CarregarPontosFatores();
    mostrarLista();
    mostrarRegistro(apagado);
}
