/*
 * Edits the landmarks that are computed from other landmarks and keeps them as ".pto" records of
 * tipo 1. The form works on m_atual, a private copy: mostrarRegistro fills the fields from it and
 * salvar reads them back into it. A change of construction kind runs tipoAlteraIndex, which
 * enables inputs and captions the offsets. ListaPontos also shows a record, so it replaces m_atual
 * and whatever the form held. The choice boxes are matched by id and must be filled before a
 * record is shown.
 */
#include "CfrmPontosCalculados.h"

#include "CFatoresPST.h"
#include "CPontosPST.h"
#include "CfrmPontos.h"
#include "TiposCalculo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace {
constexpr int TAM_NOME = 50, TAM_SIGLA = 10, TAM_DESCRICAO = 500, TAM_S = 10;
// Kinds whose fourth input is the plane of a factor (stored in pontoF3).
bool usaFator(int tipo) { return tipo == 12 || tipo == 13; }
} // namespace

CfrmPontosCalculados::CfrmPontosCalculados(QWidget* pai)
    : CJanelaCadastro(pai, QStringLiteral("frmPontosCalculados"), textoIdioma(QStringLiteral("Pontos Calculados"), QStringLiteral("Calculated Landmarks")),
                      ComBusca | ComId)
{
    txtNome = linhaTexto(QStringLiteral("txtNome"), textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")));
    txtSigla = linhaTexto(QStringLiteral("txtSigla"), textoIdioma(QStringLiteral("Sigla :"), QStringLiteral("Abbreviation :")));
    txtDescricao = linhaTextoLongo(QStringLiteral("txtDescricao"), textoIdioma(QString::fromUtf8(u8"Descrição :"), QStringLiteral("Description :")));
    cmbTipo = linhaEscolha(QStringLiteral("cmbTipo"), textoIdioma(QStringLiteral("Tipo :"), QStringLiteral("Type :")));
    cmbTipo->addItems(tiposCalculo::rotulosPonto());
    for (int i = 0; i < 4; ++i)
        cmbPonto[i] = linhaEscolha(QStringLiteral("cmbPonto%1").arg(i + 1), textoIdioma(QStringLiteral("Ponto %1 : "), QStringLiteral("Landmark %1 : ")).arg(i + 1));
    cmbFator1 = linhaEscolha(QStringLiteral("cmbFator1"), textoIdioma(QStringLiteral("Fator 1:"), QStringLiteral("Factor 1:")));
    const char* legendas[3] = {"mm  x :", "mm y:", "mm z:"};
    for (int i = 0; i < 3; ++i) {
        txtAux[i] = linhaTexto(QStringLiteral("txtAux%1").arg(i + 1), QLatin1String(legendas[i]));
        // tipoAlteraIndex rewrites these captions, so the labels are looked up by object name; the
        // names must stay lblAux1 to lblAux3.
        lblAux[i] = findChild<QLabel*>(QStringLiteral("lblAux%1").arg(i + 1));
    }
    txtSx = linhaTexto(QStringLiteral("txtSx"), QStringLiteral("S x:"));
    txtSy = linhaTexto(QStringLiteral("txtSy"), QStringLiteral("S y:"));
    txtSz = linhaTexto(QStringLiteral("txtSz"), QStringLiteral("S z:"));

    // Connected after addItems, so filling the box does not run the handler. Index -1 (no kind)
    // arrives as an empty text and takes the branch for kinds without offsets.
    connect(cmbTipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbTipo](int indice) { tipoAlteraIndex(c->itemText(indice)); });

    m_todos = new CPontosPST(this);
    m_lista = new CPontosPST(this);
    m_fatores = new CFatoresPST(this);
    CarregarPontos();
    ListaPontos();
    resize(520, 560);
}

CfrmPontosCalculados::~CfrmPontosCalculados() = default;

// Refilling the boxes loses the record's choices, so a caller that wants to keep a record on
// screen must call mostrarRegistro afterwards, as salvar does.
void CfrmPontosCalculados::CarregarPontos()
{
    m_todos->carregarTodos();
    preencherEscolhas({cmbPonto[0], cmbPonto[1], cmbPonto[2], cmbPonto[3]}, m_todos->registros);
    m_fatores->carregar(m_fatores->pastaCatalogo());
    preencherEscolhas({cmbFator1}, m_fatores->registros);
}

void CfrmPontosCalculados::ListaPontos()
{
    m_lista->carregarPorTipo(1);
    mostrarModelo(m_lista);
    mostrarRegistro(m_lista->registros.isEmpty() ? CPontos() : *m_lista->registros.first());
}

// The search narrows m_lista itself, the model the table shows, so the row that excluirRegistro
// uses as an index still points at the record on screen.
void CfrmPontosCalculados::Buscar()
{
    m_lista->buscar(txtBusca->text(), 1);
    mostrarModelo(m_lista);
}

// The kind is recognised by its label, so these literals must equal the entries of
// tiposCalculo::rotulosPonto(); a label matching none of them is treated as a kind built from
// landmarks only.
void CfrmPontosCalculados::tipoAlteraIndex(QString send)
{
    const bool comOffsets = send == QLatin1String("X(P1)") || send == QLatin1String("Angulo + x Graus")
        || send == QLatin1String("Ponto 1/3 - 3/4 - %") || send == QLatin1String("Reta tamanho definido");
    if (comOffsets) {
        // Of the offset kinds only X(P1) takes a third landmark; none takes a fourth.
        cmbPonto[2]->setEnabled(send == QLatin1String("X(P1)"));
        cmbPonto[3]->setEnabled(false);
        for (QLineEdit* t : txtAux)
            t->setEnabled(true);
        if (send == QLatin1String("X(P1)")) {
            lblAux[0]->setText(QStringLiteral("mm x"));
            lblAux[1]->setText(QStringLiteral("mm y"));
            lblAux[2]->setText(QStringLiteral("mm z"));
        } else if (send == QLatin1String("Angulo + x Graus")) {
            lblAux[0]->setText(QString());
            lblAux[1]->setText(QStringLiteral("mm"));
        } else {
            lblAux[0]->setText(QStringLiteral("%"));
            lblAux[1]->setText(QStringLiteral("mm"));
        }
        return;
    }
    cmbPonto[2]->setEnabled(true);
    if (send != QLatin1String("Linha ao plano"))
        cmbPonto[3]->setEnabled(true);
}

// An id of 0 shows the next free number, but m_atual keeps 0 until salvar reads the field.
void CfrmPontosCalculados::mostrarRegistro(const CPontos& ponto)
{
    m_atual = ponto;
    txtId->setText(QString::number(ponto.id != 0 ? ponto.id : m_lista->proximoId()));
    txtNome->setText(textoRegistro(ponto.nome));
    txtDescricao->setPlainText(textoRegistro(ponto.descricao));
    txtSigla->setText(textoRegistro(ponto.sigla));
    // A kind outside the list shows no selection instead of a wrong one; salvar would then store
    // -1.
    cmbTipo->setCurrentIndex(ponto.tipoCalculo >= 0 && ponto.tipoCalculo < cmbTipo->count() ? ponto.tipoCalculo : -1);
    const qint32 f[4] = {ponto.pontoF1, ponto.pontoF2, ponto.pontoF3, ponto.pontoF4};
    for (int i = 0; i < 4; ++i)
        selecionarPorDado(cmbPonto[i], f[i]);
    // pontoF3 holds a factor id for kinds 12 and 13 and a landmark id otherwise. With kind 12 and
    // pontoF3 = 7, the loop above looks for landmark 7; here factor 7 is selected and the third
    // landmark box goes back to its first entry.
    if (usaFator(ponto.tipoCalculo)) {
        selecionarPorDado(cmbFator1, ponto.pontoF3);
        cmbPonto[2]->setCurrentIndex(0);
    } else {
        cmbFator1->setCurrentIndex(0);
    }
    const double aux[3] = {ponto.aux1, ponto.aux2, ponto.aux3};
    for (int i = 0; i < 3; ++i)
        txtAux[i]->setText(textoReal(aux[i]));
    txtSx->setText(textoRegistro(ponto.sx));
    txtSy->setText(textoRegistro(ponto.sy));
    txtSz->setText(textoRegistro(ponto.sz));
}

void CfrmPontosCalculados::novo() { mostrarRegistro(CPontos()); }

// The record is fetched again by id, not taken from the table's model, and the tab changes only
// when it was found.
void CfrmPontosCalculados::seleciona(QModelIndex index)
{
    if (index.isValid()
        && CfrmPontos::mostrarDoTipo(idDaLinha(index.row()), 1, [this](const CPontos& p) { mostrarRegistro(p); }))
        tabWidget->setCurrentWidget(tabCadastro);
}

void CfrmPontosCalculados::salvar()
{
    // An alias, not a copy: the fields go straight into m_atual, which keeps them even when
    // writing fails.
    CPontos& p = m_atual;
    p.id = lerInteiro(txtId->text());
    p.nome = textoCampo(txtNome->text(), TAM_NOME);
    p.sigla = textoCampo(txtSigla->text(), TAM_SIGLA);
    p.descricao = textoCampo(txtDescricao->toPlainText(), TAM_DESCRICAO);
    p.tipoCalculo = cmbTipo->currentIndex();
    p.pontoF1 = dadoAtual(cmbPonto[0]);
    p.pontoF2 = dadoAtual(cmbPonto[1]);
    p.pontoF3 = usaFator(p.tipoCalculo) ? dadoAtual(cmbFator1) : dadoAtual(cmbPonto[2]);
    p.pontoF4 = dadoAtual(cmbPonto[3]);
    p.aux1 = lerReal(txtAux[0]->text());
    p.aux2 = lerReal(txtAux[1]->text());
    p.aux3 = lerReal(txtAux[2]->text());
    p.sx = textoCampo(txtSx->text(), TAM_S);
    p.sy = textoCampo(txtSy->text(), TAM_S);
    p.sz = textoCampo(txtSz->text(), TAM_S);
    // Marks the record as calculated, which is what carregarPorTipo(1) selects on.
    p.tipo = 1;
    const QString nome = QStringLiteral("%1.pto").arg(p.id);
    if (!m_lista->salvarArquivo(nome, p)) {
        avisarGravacao(false, windowTitle(), m_lista->caminho(nome, true), false);
        return;
    }
    // The copy is needed because ListaPontos shows the first record and so overwrites m_atual, to
    // which p refers. CarregarPontos then refills the boxes, and only after that can the saved
    // record be shown with its choices.
    const CPontos salvo = p;
    ListaPontos();
    CarregarPontos();
    mostrarRegistro(salvo);
    CfrmPontos::levarAoEstudo(salvo);
    avisarGravacao(true, textoIdioma(QStringLiteral("Ponto Calculado"), QStringLiteral("Calculated Landmark")), QString(), false);
}

void CfrmPontosCalculados::excluirRegistro()
{
    const int linha = linhaModeloAtual();
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    if (!apagarArquivo(m_lista->caminho(QStringLiteral("%1.pto").arg(m_lista->registros.at(linha)->id), true)))
        return;
    // Boxes first: ListaPontos shows the first remaining record, whose landmarks must be found in
    // the refilled boxes.
    CarregarPontos();
    ListaPontos();
}
