/*
 * Edits landmark records: mostrarRegistro fills the form, lerControles reads it back, salvar
 * writes the .pto and .xml files, and levarAoEstudo then hands the point to the open study. Two
 * catalogues are kept: m_todos feeds the six point boxes, while m_lista is loaded for type 0 and
 * feeds the list. m_atual is the copy being edited, and an id of 0 in it means a record not saved
 * yet. CarregarPontos empties and refills the choice boxes, so a record has to be shown after it
 * to restore the selections.
 */
#include "CfrmPontos.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "CPontosPST.h"
#include "CfrmPontosCalculados.h"
#include "ListarArquivos.h"

#include <QHash>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Sizes given to textoCampo for the record's text fields. The longest name in ferramentas(),
// "Linha Paralela Movel", has 20 characters, as many as TAM_FERRAMENTA, so a longer tool name
// means revisiting this value.
constexpr int TAM_NOME = 50, TAM_SIGLA = 10, TAM_DESCRICAO = 500, TAM_FILTRO = 20, TAM_FERRAMENTA = 20;

// This helper and the two below let loops reach the record's numbered fields by index, counting
// from 0. They return references into p, so the result can be read or assigned. They check no
// bounds: desvio and pontoF take 0 to 5, filtro 0 to 2.
CPonto3d& desvio(CPontos& p, int i)
{
    CPonto3d* d[6] = {&p.desvioFerramenta1, &p.desvioFerramenta2, &p.desvioFerramenta3,
                      &p.desvioFerramenta4, &p.desvioFerramenta5, &p.desvioFerramenta6};
    return *d[i];
}
qint32& pontoF(CPontos& p, int i)
{
    qint32* f[6] = {&p.pontoF1, &p.pontoF2, &p.pontoF3, &p.pontoF4, &p.pontoF5, &p.pontoF6};
    return *f[i];
}
QByteArray& filtro(CPontos& p, int i)
{
    QByteArray* f[3] = {&p.filtro1, &p.filtro2, &p.filtro3};
    return *f[i];
}
} // namespace

// The names as the record stores them. The empty first entry stands for no tool and is what a new
// record selects. Renaming one here would leave saved points with a name the box no longer finds.
QStringList CfrmPontos::ferramentas()
{
    return {QString(), QStringLiteral("Bissetriz"), QStringLiteral("Bissetriz 4 Pontos"),
            QStringLiteral("Bissetriz 45 Graus"), QStringLiteral("Circulo"), QStringLiteral("Linha Mediana"),
            QStringLiteral("Linha Paralela"), QStringLiteral("Linha Paralela Movel"),
            QStringLiteral("Linha Perp. Horz."), QStringLiteral("Linha Perpendicular"),
            QStringLiteral("Meia Lua"), QStringLiteral("Paquimetro"), QStringLiteral("Reta"),
            QStringLiteral("Reta Continua"), QString::fromUtf8(u8"Reta Móvel"), QStringLiteral("Xi")};
}

CfrmPontos::CfrmPontos(QWidget* pai)
    : CJanelaCadastro(pai, QStringLiteral("frmPontos"), textoIdioma(QStringLiteral("Pontos"), QStringLiteral("Landmarks")), ComBusca | ComCor | ComId)
{
    txtNome = linhaTexto(QStringLiteral("txtNome"), textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")));
    txtSigla = linhaTexto(QStringLiteral("txtSigla"), textoIdioma(QStringLiteral("Sigla :"), QStringLiteral("Abbreviation :")));
    txtDescricao = linhaTextoLongo(QStringLiteral("txtDescricao"), textoIdioma(QString::fromUtf8(u8"Descrição :"), QStringLiteral("Description :")));
    txtSequencia = linhaTexto(QStringLiteral("txtSequencia"), textoIdioma(QStringLiteral("Sequencia :"), QStringLiteral("Sequence :")));
    for (int i = 0; i < 3; ++i) {
        cmbFiltro[i] = linhaEscolha(QStringLiteral("cmbFiltro%1").arg(i + 1),
                                    textoIdioma(QStringLiteral("Filtro %1 :"), QStringLiteral("Filter %1 :")).arg(i + 1));
        cmbFiltro[i]->setIconSize(QSize(60, 60));
    }
    linhaCor();
    cmbGrupo = linhaEscolha(QStringLiteral("cmbGrupo"), textoIdioma(QStringLiteral("Grupo :"), QStringLiteral("Group :")));
    btnCalculado = new QPushButton(textoIdioma(QStringLiteral("Calculados\n   x  +\n  %  -"), QStringLiteral("Calculated\n   x  +\n  %  -")), tabCadastro);
    btnCalculado->setObjectName(QStringLiteral("btnCalculado"));
    grade->addWidget(btnCalculado, grade->rowCount(), 1, Qt::AlignLeft);

    // Tab "Ferramentas".
    auto* tab_3 = new QWidget;
    tab_3->setObjectName(QStringLiteral("tab_3"));
    auto* coluna = new QVBoxLayout(tab_3);
    auto* g = new QGridLayout;
    coluna->addLayout(g);
    auto novoRotulo = [&](const QString& nome, const QString& texto) {
        auto* r = new QLabel(texto, tab_3);
        r->setObjectName(nome);
        return r;
    };
    g->addWidget(novoRotulo(QStringLiteral("lblFerramentas"), textoIdioma(QStringLiteral("Ferramentas :"), QStringLiteral("Tools :"))), 0, 0);
    cmbFerramentas = new QComboBox(tab_3);
    cmbFerramentas->setObjectName(QStringLiteral("cmbFerramentas"));
    // The record keeps the tool's Portuguese name; the box shows it in the UI's language.
    {
        static const QHash<QString, QString> ingles = {
            {QStringLiteral("Bissetriz"), QStringLiteral("Bisector")},
            {QStringLiteral("Bissetriz 4 Pontos"), QStringLiteral("Bisector 4 Landmarks")},
            {QStringLiteral("Bissetriz 45 Graus"), QStringLiteral("Bisector 45 Degrees")},
            {QStringLiteral("Circulo"), QStringLiteral("Circle")},
            {QStringLiteral("Linha Mediana"), QStringLiteral("Median Line")},
            {QStringLiteral("Linha Paralela"), QStringLiteral("Parallel Line")},
            {QStringLiteral("Linha Paralela Movel"), QStringLiteral("Movable Parallel Line")},
            {QStringLiteral("Linha Perp. Horz."), QStringLiteral("Horiz. Perp. Line")},
            {QStringLiteral("Linha Perpendicular"), QStringLiteral("Perpendicular Line")},
            {QStringLiteral("Meia Lua"), QStringLiteral("Half Moon")},
            {QStringLiteral("Paquimetro"), QStringLiteral("Caliper")},
            {QStringLiteral("Reta"), QStringLiteral("Line")},
            {QStringLiteral("Reta Continua"), QStringLiteral("Continuous Line")},
            {QString::fromUtf8(u8"Reta Móvel"), QStringLiteral("Movable Line")}};
        // The visible text follows the UI's language, while the item data keeps the Portuguese
        // name that mostrarRegistro searches and lerControles saves. A name with no translation,
        // such as "Xi", is shown as it is.
        for (const QString& f : ferramentas())
            cmbFerramentas->addItem(textoIdioma(f, ingles.value(f, f)), f);
    }
    g->addWidget(cmbFerramentas, 0, 1, 1, 4);
    g->addWidget(novoRotulo(QStringLiteral("lblDesvioX"), textoIdioma(QStringLiteral("Desvio X :"), QStringLiteral("Offset X :"))), 1, 2);
    g->addWidget(novoRotulo(QStringLiteral("lblDesvioY"), textoIdioma(QStringLiteral("Desvio Y :"), QStringLiteral("Offset Y :"))), 1, 3);
    g->addWidget(novoRotulo(QStringLiteral("lblDesvioZ"), textoIdioma(QStringLiteral("Desvio Z :"), QStringLiteral("Offset Z :"))), 1, 4);
    // Rows 0 and 1 hold the tool and the offset headings, so point i sits on row i + 2. For i = 0
    // and k = 1 the field is named txtDesvioY1 and lands on row 2, column 3, under the Y heading.
    for (int i = 0; i < 6; ++i) {
        g->addWidget(novoRotulo(QStringLiteral("lblPonto%1").arg(i + 1), textoIdioma(QStringLiteral("Ponto %1 : "), QStringLiteral("Landmark %1 : ")).arg(i + 1)), i + 2, 0);
        cmbPonto[i] = new QComboBox(tab_3);
        cmbPonto[i]->setObjectName(QStringLiteral("cmbPonto%1").arg(i + 1));
        g->addWidget(cmbPonto[i], i + 2, 1);
        const char eixos[3] = {'X', 'Y', 'Z'};
        for (int k = 0; k < 3; ++k) {
            txtDesvio[i][k] = new QLineEdit(tab_3);
            txtDesvio[i][k]->setObjectName(QStringLiteral("txtDesvio%1%2").arg(QLatin1Char(eixos[k])).arg(i + 1));
            txtDesvio[i][k]->setMaximumWidth(80);
            g->addWidget(txtDesvio[i][k], i + 2, 2 + k);
        }
    }
    btnCorrigirSeq = new QPushButton(textoIdioma(QStringLiteral("Corrigir Sequencias"), QStringLiteral("Fix Sequences")), tab_3);
    btnCorrigirSeq->setObjectName(QStringLiteral("btnCorrigirSeq"));
    coluna->addWidget(btnCorrigirSeq, 0, Qt::AlignLeft);
    coluna->addStretch(1);
    tabWidget->addTab(tab_3, textoIdioma(QStringLiteral("Ferramentas"), QStringLiteral("Tools")));

    lblMsg = new QLabel(QStringLiteral("..."), centralWidget());
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    centralWidget()->layout()->addWidget(lblMsg);

    connect(btnCalculado, SIGNAL(pressed()), this, SLOT(abrirCalculados()));
    connect(btnCorrigirSeq, SIGNAL(pressed()), this, SLOT(corrigirSeq()));

    // Both catalogues must exist before the calls below. CarregarPontos goes first because
    // ListaPontos ends by showing a record, which selects entries in boxes that must already be
    // filled.
    m_todos = new CPontosPST(this);
    m_lista = new CPontosPST(this);
    CarregarPontos();
    ListaPontos();
    m_novo = false;
    resize(560, 520);
}

CfrmPontos::~CfrmPontos() = default;

void CfrmPontos::CarregarPontos()
{
    m_todos->carregarTodos();
    // Filled from m_todos, not m_lista, so a search in the list does not shorten the choice of
    // points.
    preencherEscolhas({cmbPonto[0], cmbPonto[1], cmbPonto[2], cmbPonto[3], cmbPonto[4], cmbPonto[5]},
                      m_todos->registros);
    for (QComboBox* c : cmbFiltro) {
        c->clear();
        c->addItem(QString(), 0);
    }
    const QString pasta = CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"));
    for (const char* padrao : {"*.flt", "*.f3d"}) {
        for (const QString& arquivo : listarArquivos(pasta, QLatin1String(padrao))) {
            // A filter is offered by its file name without the last extension: "x.flt" appears as
            // "x" with "x.bmp" as its icon. That text is what the record keeps.
            const QFileInfo info(pasta + arquivo);
            const QIcon icone(pasta + info.completeBaseName() + QStringLiteral(".bmp"));
            for (QComboBox* c : cmbFiltro)
                c->addItem(icone, info.completeBaseName(), QVariant());
        }
    }
    cmbGrupo->clear();
    // The record stores the position in this box as its group, so reordering these entries would
    // change the meaning of saved points; a new group goes at the end.
    cmbGrupo->addItem(QStringLiteral("REZ"), 0);
    cmbGrupo->addItem(QStringLiteral("kelvra"), 1);
    cmbGrupo->addItem(QStringLiteral("cef"), 2);
}

// Refills the list, through the search if there is a text, and then shows its first record, or an
// empty one when the list has none. This replaces what the form and m_atual held, so a caller that
// still needs it keeps a copy.
void CfrmPontos::ListaPontos()
{
    if (txtBusca->text().isEmpty()) {
        m_lista->carregarPorTipo(0);
        mostrarModelo(m_lista);
    } else {
        Buscar();
    }
    mostrarRegistro(m_lista->registros.isEmpty() ? CPontos() : *m_lista->registros.first());
}

void CfrmPontos::Buscar()
{
    m_lista->buscar(txtBusca->text(), 0);
    mostrarModelo(m_lista);
}

QList<CPontos> CfrmPontos::pontosDoTipo(int tipo)
{
    // A catalogue of its own, so neither the contents of m_lista nor a search in it affects the
    // result.
    CPontosPST leitura;
    leitura.carregarPorTipo(tipo);
    QList<CPontos> r;
    for (const CPontos* p : leitura.registros)
        r.append(*p);
    qDeleteAll(leitura.registros);   // read here, handed to no one
    leitura.registros.clear();
    return r;
}

// Calls mostrar at most once, with a reference into a temporary list that lives until the loop
// ends, so mostrar has to copy what it wants to keep. Returns false when no point of that type has
// the id.
bool CfrmPontos::mostrarDoTipo(int id, int tipo, const std::function<void(const CPontos&)>& mostrar)
{
    for (const CPontos& p : pontosDoTipo(tipo)) {
        if (p.id == id) {
            mostrar(p);
            return true;
        }
    }
    return false;
}

void CfrmPontos::mostrarRegistro(const CPontos& ponto)
{
    m_atual = ponto;
    lblMsg->clear();
    QString ferramenta;
    if (ponto.id != 0) {
        txtId->setText(QString::number(ponto.id));
        txtSequencia->setText(QString::number(ponto.sequencia));
        ferramenta = textoRegistro(ponto.ferramenta);
    } else {
        // A new record is offered the id from proximoId and a sequence one past the number of type
        // 0 points: with 12 stored it is 13. These go only into the form; m_atual.id stays 0 until
        // lerControles, and salvar uses that to recognise a new record.
        txtId->setText(QString::number(m_lista->proximoId()));
        txtSequencia->setText(QString::number(pontosDoTipo(0).size() + 1));
    }
    // Searched by the item data, so the stored name is found whatever language the box shows.
    const int iFerramenta = cmbFerramentas->findData(ferramenta);
    if (iFerramenta >= 0)
        cmbFerramentas->setCurrentIndex(iFerramenta);
    txtNome->setText(textoRegistro(ponto.nome));
    txtDescricao->setPlainText(textoRegistro(ponto.descricao));
    txtSigla->setText(textoRegistro(ponto.sigla));
    for (int i = 0; i < 6; ++i) {
        // pontoF, desvio and filtro need a record they may change, so these fields are read from
        // the copy in m_atual and not from ponto.
        selecionarPorDado(cmbPonto[i], pontoF(m_atual, i));
        const CPonto3d& d = desvio(m_atual, i);
        txtDesvio[i][0]->setText(textoReal(d.x));
        txtDesvio[i][1]->setText(textoReal(d.y));
        txtDesvio[i][2]->setText(textoReal(d.z));
    }
    for (int i = 0; i < 3; ++i) {
        const int f = cmbFiltro[i]->findText(textoRegistro(filtro(m_atual, i)));
        if (f >= 0)
            cmbFiltro[i]->setCurrentIndex(f);
    }
    cmbGrupo->setCurrentIndex(ponto.grupo < 0 ? 0 : ponto.grupo);
    pintarCor(ponto.cor.isValid() ? ponto.cor : QColor(Qt::black));
}

void CfrmPontos::novo()
{
    // Stays set until a save succeeds. A failed save has already put the form's id into m_atual,
    // so the id alone would no longer show that the record is new.
    m_novo = true;
    mostrarRegistro(CPontos());
}

void CfrmPontos::seleciona(QModelIndex index)
{
    // The point as its file holds it now; a point deleted meanwhile selects nothing.
    if (index.isValid()
        && mostrarDoTipo(idDaLinha(index.row()), 0, [this](const CPontos& p) { mostrarRegistro(p); }))
        tabWidget->setCurrentWidget(tabCadastro);
}

void CfrmPontos::lerControles()
{
    CPontos& p = m_atual;
    p.id = lerInteiro(txtId->text());
    p.nome = textoCampo(txtNome->text(), TAM_NOME);
    p.sigla = textoCampo(txtSigla->text(), TAM_SIGLA);
    p.descricao = textoCampo(txtDescricao->toPlainText(), TAM_DESCRICAO);
    p.sequencia = lerInteiro(txtSequencia->text());
    p.ferramenta = textoCampo(cmbFerramentas->currentData().toString(), TAM_FERRAMENTA);
    for (int i = 0; i < 6; ++i) {
        pontoF(p, i) = dadoAtual(cmbPonto[i]);
        desvio(p, i) = CPonto3d(lerReal(txtDesvio[i][0]->text()), lerReal(txtDesvio[i][1]->text()),
                                lerReal(txtDesvio[i][2]->text()));
    }
    for (int i = 0; i < 3; ++i)
        filtro(p, i) = textoCampo(cmbFiltro[i]->currentText(), TAM_FILTRO);
    p.cor = corAtual();
    // The list is loaded for type 0, so a point saved here under another type would be missing
    // from it.
    p.tipo = 0;
    // With nothing selected the index is -1, which is stored as 0, the first group.
    p.grupo = cmbGrupo->currentIndex() < 0 ? 0 : cmbGrupo->currentIndex();
}

void CfrmPontos::salvar()
{
    // A record not yet in the catalogue (also the empty one a window opens on) joins the
    // list and the choice boxes once saved.
    const bool novoRegistro = m_novo || m_atual.id == 0;
    // Has to follow the test above, because it replaces the 0 in m_atual.id with the id from the
    // form.
    lerControles();
    const QString nome = QStringLiteral("%1.pto").arg(m_atual.id);
    // The .xml is tried only once the .pto is written. If either fails the method ends below,
    // before the list or the study takes the change.
    const bool gravou = m_lista->salvarArquivo(nome, m_atual)
        && m_lista->salvarXml(QStringLiteral("%1.xml").arg(m_atual.id), m_atual);
    if (!gravou) {
        avisarGravacao(false, windowTitle(), m_lista->caminho(nome, true), false);
        return;
    }
    // Needed because ListaPontos shows the first record and so overwrites m_atual. CarregarPontos
    // then empties the boxes, and only after both can the saved point be shown with its
    // selections.
    const CPontos salvo = m_atual;
    if (novoRegistro) {
        ListaPontos();
        CarregarPontos();
        mostrarRegistro(salvo);
    }
    levarAoEstudo(salvo);
    avisarGravacao(true, textoIdioma(QStringLiteral("Pontos"), QStringLiteral("Landmarks")), QString(), false);
    // Set after mostrarRegistro, which clears this label.
    lblMsg->setText(textoIdioma(QStringLiteral("Registro salvo com sucesso!"), QStringLiteral("Record saved!")));
    m_novo = false;
}

void CfrmPontos::levarAoEstudo(const CPontos& ponto)
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c || !c->dadosProjeto)
        return;
    // The study's landmark list and the main window's landmark grid both take it now.
    if (CPontosPST* pontos = c->dadosProjeto->getPontos())
        pontos->atualizarPonto(ponto);
    // This local grade is a list of points and hides the form's grid layout of the same name.
    if (CPontosPST* grade = c->dadosProjeto->getGradePontos())
        grade->atualizarPonto(ponto);
}

void CfrmPontos::excluirRegistro()
{
    const int linha = linhaModeloAtual();
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    // Taken before the reload below, which refills the list this row refers to.
    const int id = m_lista->registros.at(linha)->id;
    if (!apagarArquivo(m_lista->caminho(QStringLiteral("%1.pto").arg(id), true)))
        return;
    if (CControleExame* c = CParametros::getInstancia()->controleExame; c && c->dadosProjeto) {
        c->dadosProjeto->getPontos()->removerPonto(id);
        c->dadosProjeto->getGradePontos()->removerPonto(id);
    }
    // The boxes are refilled first, so that the record ListaPontos shows finds its entries in
    // them.
    CarregarPontos();
    ListaPontos();
}

void CfrmPontos::corrigirSeq()
{
    // Works on the points m_lista holds now, by reference because ordenar rearranges them in
    // place. The id goes in as the sequence before ordering, then the points are numbered from 1
    // in steps of ten: if ordenar leaves ids 3, 7 and 12 in that order, they get 1, 11 and 21,
    // with nine free numbers between neighbours.
    QList<CPontos*>& lista = m_lista->registros;
    for (CPontos* p : lista)
        p->sequencia = p->id;
    m_lista->ordenar();
    // A file that cannot be written does not stop the others; the failures are gathered and
    // reported together at the end.
    QStringList falhas;
    for (int i = 0; i < lista.size(); ++i) {
        lista[i]->sequencia = 10 * i + 1;
        const QString nome = QStringLiteral("%1.pto").arg(lista[i]->id);
        if (!m_lista->salvarArquivo(nome, *lista[i]))
            falhas << m_lista->caminho(nome, true);
    }
    mostrarModelo(m_lista);
    if (!falhas.isEmpty())
        avisar(textoIdioma(QStringLiteral("Não foi possível gravar:\n%1"), QStringLiteral("Could not write:\n%1"))
                   .arg(falhas.join(QLatin1Char('\n'))));
}

void CfrmPontos::abrirCalculados()
{
    // Each press opens another window. It deletes itself when closed, or goes with this one, its
    // parent.
    auto* janela = new CfrmPontosCalculados(this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
}
