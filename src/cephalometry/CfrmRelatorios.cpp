/*
 * Edits the evaluation definitions, stored as ".rel" records, directly in the report model that
 * setControlador takes from the shared data object. m_atual points at the definition on screen,
 * either one in that model or the blank m_novo, and is not a copy. mostrarRegistro fills the
 * fields and hands the same pointer to the embedded item editor. salvar gathers the fields in a
 * temporary, writes the file and only then changes the shared definition. Searches fill a separate
 * model, so the shared list is never narrowed. Nothing can be edited before setControlador has
 * run.
 */
#include "CfrmRelatorios.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFatores.h"
#include "CFatoresPST.h"
#include "CParametros.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "CfrmRelatoriosDetalhe.h"
#include "ListarArquivos.h"
#include "Perguntador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <QVBoxLayout>

namespace {
// TAM_FILTRO is checked by filtroCabe, which refuses a long name; the other two limits go to
// textoCampo.
constexpr int TAM_NOME = 52, TAM_NOME_OUTRO = 50, TAM_FILTRO = 20;

// The letter travels as the entry's data, so the stored side does not depend on language or
// position; '\0' stands for no side.
const struct
{
    const char* texto;
    const char* ingles;
    char lado;
} kLados[] = {{"Sem Lado", "No Side", '\0'},         {"R = Direita", "R = Right", 'R'},
              {"L = Esquerda", "L = Left", 'L'},     {"S = Superior", "S = Upper", 'S'},
              {"I = Inferior", "I = Lower", 'I'},    {"A = Anterior", "A = Anterior", 'A'},
              {"P = Posterior", "P = Posterior", 'P'}, {"X = Plano", "X = Plane", 'X'}};

// The codes do not follow the list order (7 comes before 5), so the code is kept as entry data and
// the index must not be stored.
const struct
{
    const char* texto;
    const char* ingles;
    int codigo;
} kImagens[] = {{"3D", "3D", 0},
                {"Coronal", "Coronal", 1},
                {"Sagital", "Sagittal", 2},
                {"Axial", "Axial", 3},
                {u8"Panorâmica RX", "Panoramic RX", 4},
                {u8"Panorâmica MIP", "Panoramic MIP", 7},
                {"ATM Direita", "Right TMJ", 5},
                {"ATM Esquerda", "Left TMJ", 6},
                {"Obliquo", "Oblique", 9},
                {"Axial Inferior", "Lower Axial", 103}};

// Chooses which factors ListaLadosPlanos offers in the two plane boxes, by their kind of
// calculation.
bool tipoPlano(int k)
{
    switch (k) {
    case 19: case 20: case 21: case 22: case 24: case 26: case 27: case 28:
    case 39: case 40: case 41: case 42: case 43: case 44:
        return true;
    default:
        return false;
    }
}
} // namespace

// Only builds the widgets; the boxes that depend on the catalogue stay empty until setControlador
// fills them.
CfrmRelatorios::CfrmRelatorios(QWidget* pai)
    : CJanelaCadastro(pai, QStringLiteral("frmRelatorios"), textoIdioma(QString::fromUtf8(u8"Avaliações"), QStringLiteral("Evaluations")), ComBusca | ComId)
{
    txtNome = linhaTexto(QStringLiteral("txtNome"), textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")));
    cmbTipo = linhaEscolha(QStringLiteral("cmbTipo"), textoIdioma(QStringLiteral("Tipo :"), QStringLiteral("Type :")));
    cmbTipo->addItems({textoIdioma(QStringLiteral("Fator"), QStringLiteral("Factor")), textoIdioma(QString::fromUtf8(u8"Gráfico"), QStringLiteral("Chart"))});
    cmbLado = linhaEscolha(QStringLiteral("cmbLado"), textoIdioma(QStringLiteral("Lado :"), QStringLiteral("Side :")));
    cmbPlano = linhaEscolha(QStringLiteral("cmbPlano"), textoIdioma(QStringLiteral("Plano H :"), QStringLiteral("H Plane :")));
    cmbPlanoV = linhaEscolha(QStringLiteral("cmbPlanoV"), textoIdioma(QStringLiteral("Plano V :"), QStringLiteral("V Plane :")));
    cmbFiltro = linhaEscolha(QStringLiteral("cmbFiltro"), textoIdioma(QStringLiteral("Filtro :"), QStringLiteral("Filter :")));
    cmbTipoImg = linhaEscolha(QStringLiteral("cmbTipoImg"), textoIdioma(QStringLiteral("Imagem :"), QStringLiteral("Image :")));
    auto* titulo = rotulo(QStringLiteral("label_20"), textoIdioma(QStringLiteral("Pontos de Corte da imagem"), QStringLiteral("Image crop points")));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(8);
    titulo->setFont(negrito);
    titulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grade->addWidget(titulo, grade->rowCount(), 0, 1, 2);
    cmbImgSE = linhaEscolha(QStringLiteral("cmbImgSE"), textoIdioma(QStringLiteral("Supeior/Esquerdo :"), QStringLiteral("Upper/Left :")));
    cmbImgID = linhaEscolha(QStringLiteral("cmbImgID"), textoIdioma(QStringLiteral("Inferior/Direito :"), QStringLiteral("Lower/Right :")));
    cmbImgPI = linhaEscolha(QStringLiteral("cmbImgPI"), textoIdioma(QStringLiteral("Profundidade Inicial :"), QStringLiteral("Start Depth :")));
    cmbImgPF = linhaEscolha(QStringLiteral("cmbImgPF"), textoIdioma(QStringLiteral("Profundidade Final :"), QStringLiteral("End Depth :")));
    txtCortesAntes = linhaTexto(QStringLiteral("txtCortesAntes"), textoIdioma(QStringLiteral("Cortes antes:"), QStringLiteral("Slices before:")));
    txtCortesDepois = linhaTexto(QStringLiteral("txtCortesDepois"), textoIdioma(QStringLiteral("Cortes depois:"), QStringLiteral("Slices after:")));
    chkEspelhado = new QCheckBox(textoIdioma(QStringLiteral("Espelhar"), QStringLiteral("Mirror")), tabCadastro);
    chkEspelhado->setObjectName(QStringLiteral("chkEspelhado"));
    grade->addWidget(chkEspelhado, grade->rowCount(), 1);
    txtOrdem = linhaTexto(QStringLiteral("txtOrdem"), textoIdioma(QStringLiteral("Ordem:"), QStringLiteral("Order:")));
    txtNomeEng = linhaTexto(QStringLiteral("txtNomeEng"), textoIdioma(QString::fromUtf8(u8"Inglês :"), QStringLiteral("English :")));
    txtNomeEspa = linhaTexto(QStringLiteral("txtNomeEspa"), textoIdioma(QStringLiteral("Espanhol :"), QStringLiteral("Spanish :")));
    txtAngH = linhaTexto(QStringLiteral("txtAngH"), QStringLiteral("Ang H:"));
    txtAngV = linhaTexto(QStringLiteral("txtAngV"), QStringLiteral("Ang V:"));
    txtAngE = linhaTexto(QStringLiteral("txtAngE"), QStringLiteral("Ang E:"));
    cmbPontoDir = linhaEscolha(QStringLiteral("cmbPontoDir"), textoIdioma(QStringLiteral("Ponto Dir:"), QStringLiteral("Point Right:")));
    cmbPontoEsq = linhaEscolha(QStringLiteral("cmbPontoEsq"), textoIdioma(QStringLiteral("Ponto Esq:"), QStringLiteral("Point Left:")));
    cmbFiltro->setIconSize(QSize(40, 40));

    // The item editor stands beside the fields.
    widDetalhesHolder = new QWidget(tabCadastro);
    widDetalhesHolder->setObjectName(QStringLiteral("widDetalhesHolder"));
    auto* holder = new QVBoxLayout(widDetalhesHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    // Spans the rows that exist at this moment, so it has to come after the last field; a field
    // added later would lie below the editor.
    grade->addWidget(widDetalhesHolder, 0, 2, grade->rowCount(), 1);
    grade->setColumnStretch(1, 2);
    grade->setColumnStretch(2, 3);
    btnDetalhes = new QPushButton(textoIdioma(QStringLiteral("Detalhes"), QStringLiteral("Details")), tabCadastro);
    btnDetalhes->setObjectName(QStringLiteral("btnDetalhes"));
    linhaBotoes->insertWidget(0, btnDetalhes);
    // Connected by name at run time, so abrirDetalhes must remain a slot with this signature.
    connect(btnDetalhes, SIGNAL(pressed()), this, SLOT(abrirDetalhes()));
    resize(790, 641);
}

CfrmRelatorios::~CfrmRelatorios() = default;

// Counts UTF-8 bytes, not letters, and allows at most 19: 18 plain letters plus one "ã" make 20
// bytes and are refused.
bool CfrmRelatorios::filtroCabe(const QString& filtro) { return filtro.toUtf8().size() < TAM_FILTRO; }

// The boxes are filled before the first definition is shown, since mostrarRegistro selects entries
// by their data and would find none in empty boxes. A null controller is stored and nothing else
// happens.
void CfrmRelatorios::setControlador(CBuildPST* dados)
{
    m_dados = dados;
    if (!dados)
        return;
    m_modelo = dados->getRelatorios();
    m_busca = new CRelatoriosPST(this);
    // With an empty catalogue the window starts on a blank definition, remembered in m_novo so
    // that novo reuses it and salvar knows it is not in the model yet.
    m_atual = m_modelo->registros.isEmpty() ? (m_novo = new CRelatorios) : m_modelo->registros.first();
    mostrarModelo(m_modelo);
    ListaLadosPlanos();
    ListarPontos();
    mostrarRegistro(m_atual);
    tableView->resizeColumnsToContents();
}

// Clears and rebuilds the boxes, which drops their selections; a definition has to be shown again
// afterwards.
void CfrmRelatorios::ListaLadosPlanos()
{
    cmbLado->clear();
    for (const auto& l : kLados)
        cmbLado->addItem(textoIdioma(QString::fromUtf8(l.texto), QString::fromUtf8(l.ingles)), int(l.lado));
    cmbTipoImg->clear();
    for (const auto& i : kImagens)
        cmbTipoImg->addItem(textoIdioma(QString::fromUtf8(i.texto), QString::fromUtf8(i.ingles)), i.codigo);

    cmbPlano->clear();
    cmbPlanoV->clear();
    if (m_dados)
        for (const CFatores* f : m_dados->getFatores()->registros)
            if (tipoPlano(f->tipoCalculo))
                for (QComboBox* c : {cmbPlano, cmbPlanoV})
                    c->addItem(nomeFator(*f), f->id);
    // Sorting moves the entries together with their ids, and definitions are matched by id, so the
    // order is free to change.
    cmbPlano->model()->sort(0);
    cmbPlanoV->model()->sort(0);

    // The blank entry is added first and pushed to index 1 when "Sem Filtro" is inserted at the
    // end of this method. The files therefore start at index 2, and mostrarRegistro relies on the
    // blank one being at 1.
    cmbFiltro->clear();
    cmbFiltro->addItem(QString(), 0);
    const QString pasta = CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros"));
    QStringList arquivos = listarArquivos(pasta, QStringLiteral("*.flt")) + listarArquivos(pasta, QStringLiteral("*.f3d"));
    std::sort(arquivos.begin(), arquivos.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& arquivo : arquivos) {
        // "osso.flt" gets the picture "osso.bmp" and the text "osso", while "osso.f3d" gets the
        // same picture but keeps its extension in the text. That text is what a definition stores,
        // so the two kinds of filter stay distinguishable.
        QString figura = arquivo;
        figura.replace(QLatin1String(".flt"), QLatin1String(".bmp")).replace(QLatin1String(".f3d"), QLatin1String(".bmp"));
        QString texto = arquivo;
        texto.remove(QLatin1String(".flt"));
        cmbFiltro->addItem(QIcon(pasta + QLatin1Char('/') + figura), texto, texto);
    }
    cmbFiltro->insertItem(0, textoIdioma(QStringLiteral("Sem Filtro"), QStringLiteral("No Filter")), QString());
}

// Without a controller the boxes hold just the "none" entry, whose data 0 means that no point is
// chosen. Its leading space sorts it ahead of names that begin with a letter.
void CfrmRelatorios::ListarPontos()
{
    const QList<CPontos*> pontos = m_dados ? m_dados->getPontos()->registros : QList<CPontos*>();
    for (QComboBox* c : {cmbImgSE, cmbImgID, cmbImgPI, cmbImgPF, cmbPontoEsq, cmbPontoDir}) {
        c->clear();
        c->addItem(textoIdioma(QStringLiteral(" -- Nenhum -- "), QStringLiteral(" -- None -- ")), 0);
        for (const CPontos* p : pontos)
            c->addItem(textoRegistro(p->nome), p->id);
        c->model()->sort(0);
    }
}

// Adopts the pointer without copying or taking ownership, so r must outlive its time on screen.
// Null is ignored and leaves the current definition in place.
void CfrmRelatorios::mostrarRegistro(CRelatorios* r)
{
    if (!r)
        return;
    m_atual = r;
    // A definition without an id is offered the next free one, and the same number as its order,
    // which puts it at the end by default; both stay suggestions until saved.
    if (r->id != 0) {
        txtId->setText(QString::number(r->id));
        txtOrdem->setText(QString::number(r->ordem));
    } else {
        const QString proximo = QString::number(m_modelo ? m_modelo->proximoId() : 1);
        txtId->setText(proximo);
        txtOrdem->setText(proximo);
    }
    txtNome->setText(textoRegistro(r->nome));
    txtNomeEng->setText(textoRegistro(r->nomeeng));
    txtNomeEspa->setText(textoRegistro(r->nomeespa));
    txtCortesAntes->setText(QString::number(r->quadrosAntes));
    txtCortesDepois->setText(QString::number(r->quadrosDepois));
    txtAngH->setText(QString::number(r->angh));
    txtAngV->setText(QString::number(r->angv));
    txtAngE->setText(QString::number(r->ange));
    cmbTipo->setCurrentIndex(r->tipo >= 0 && r->tipo < cmbTipo->count() ? r->tipo : -1);
    // The side is looked up by character code: "R" becomes 82, the data of "R = Direita", and an
    // empty side becomes 0, the data of "Sem Lado".
    selecionarPorDado(cmbLado, r->lado.isEmpty() ? 0 : int(r->lado.at(0)));
    selecionarPorDado(cmbPlano, r->plano);
    selecionarPorDado(cmbPlanoV, r->planoV);
    selecionarPorDado(cmbTipoImg, r->tipoImagem);
    selecionarPorDado(cmbImgSE, r->superiorEsquerdo);
    selecionarPorDado(cmbImgID, r->inferiorDireito);
    selecionarPorDado(cmbImgPI, r->profInicial);
    selecionarPorDado(cmbImgPF, r->profFinal);
    selecionarPorDado(cmbPontoDir, r->pontoDireito);
    selecionarPorDado(cmbPontoEsq, r->pontoEsquerdo);
    const QString filtro = textoRegistro(r->filtro);
    // Index 1 is the blank entry that ListaLadosPlanos leaves behind "Sem Filtro".
    const int f = filtro.isEmpty() ? 1 : cmbFiltro->findText(filtro);
    if (f >= 0)
        cmbFiltro->setCurrentIndex(f);
    chkEspelhado->setChecked(r->espelhar.startsWith('S'));
    // Keeps the item editor on the same definition as the fields; the first call also creates it.
    abrirDetalhes();
}

// The editor is created once, on first need, and later calls only pass it the current definition.
// It must have its controller before setaRelatorio is called.
void CfrmRelatorios::abrirDetalhes()
{
    if (!m_dados)
        return;
    if (!m_detalhes) {
        m_detalhes = new CfrmRelatoriosDetalhe(this);
        // Without the window flags it can live inside the holder; setParent hides a widget, hence
        // the explicit show() below.
        m_detalhes->setWindowFlags(Qt::Widget);
        m_detalhes->setParent(widDetalhesHolder);
        widDetalhesHolder->layout()->addWidget(m_detalhes);
        m_detalhes->setControlador(m_dados);
        m_detalhes->show();
    }
    m_detalhes->setaRelatorio(m_atual);
}

void CfrmRelatorios::novo()
{
    // One blank definition serves every "Novo" until it is saved (the item editor holds it).
    if (m_novo)
        *m_novo = CRelatorios();
    else
        m_novo = new CRelatorios;
    mostrarRegistro(m_novo);
    // The id may be changed only while a definition is new; salvar closes the field again.
    txtId->setEnabled(true);
}

// The row gives just an id, which is looked up in m_modelo even when the table shows search
// results. What gets edited is thus the shared definition and not the search's own object.
void CfrmRelatorios::seleciona(QModelIndex index)
{
    if (!index.isValid() || !m_modelo)
        return;
    mostrarRegistro(m_modelo->getRelatorio(idDaLinha(index.row())));
    tabWidget->setCurrentWidget(tabCadastro);
}

// Runs in a fixed order: refusals, a filled copy, the file, the shared definition, then the views
// and the open study. A return before the file is written leaves the definition in memory as it
// was.
void CfrmRelatorios::salvar()
{
    if (!m_atual || !m_modelo)
        return;
    const int id = lerInteiro(txtId->text());
    // "No filter" is the entry without a file (its data is empty), in any language.
    QString filtro = cmbFiltro->currentText();
    // Both tests are needed: the blank entry's data 0 reads as "0", and a real filter file might
    // be called "No Filter" but then has its name as data.
    if (cmbFiltro->currentIndex() >= 0 && cmbFiltro->currentData().toString().isEmpty()
        && (filtro == QLatin1String("Sem Filtro") || filtro == QLatin1String("No Filter")))
        filtro.clear();
    // Refusals come before anything changes: the definition is shared by every user of the
    // report model.
    if (!filtroCabe(filtro)) {
        Perguntador::atual()->informacao(this, textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")), textoIdioma(QStringLiteral("Nome do filtro muito extenso"), QStringLiteral("Filter name too long")));
        return;
    }
    if (id <= 0) {
        // "-1.rel" would shadow the placeholder "Nenhum"; "0.rel" is the id of no definition.
        avisar(textoIdioma(QStringLiteral("O ID da avaliação deve ser um número maior que zero."),
                           QStringLiteral("The evaluation's ID must be a number greater than zero.")));
        return;
    }
    txtId->setEnabled(false);

    CRelatorios r = *m_atual;   // shares the item list, which saving does not change
    r.id = id;
    r.nome = textoCampo(txtNome->text(), TAM_NOME);
    r.nomeeng = textoCampo(txtNomeEng->text(), TAM_NOME_OUTRO);
    r.nomeespa = textoCampo(txtNomeEspa->text(), TAM_NOME_OUTRO);
    r.traduzir = 'S';
    r.tipo = cmbTipo->currentIndex();
    // The side's letter is the entry's data (none for "no side"), whatever the language.
    const int lado = cmbLado->currentIndex() < 0 ? 0 : cmbLado->currentData().toInt();
    // Reverses the lookup in mostrarRegistro: 82 is stored as "R", and 0 as an empty array rather
    // than one holding a zero byte.
    r.lado = lado == 0 ? QByteArray() : QByteArray(1, char(lado));
    r.plano = dadoAtual(cmbPlano);
    r.planoV = dadoAtual(cmbPlanoV);
    r.filtro = filtro.toUtf8();
    r.tipoImagem = dadoAtual(cmbTipoImg);
    r.superiorEsquerdo = dadoAtual(cmbImgSE);
    r.inferiorDireito = dadoAtual(cmbImgID);
    r.profInicial = dadoAtual(cmbImgPI);
    r.profFinal = dadoAtual(cmbImgPF);
    r.pontoDireito = dadoAtual(cmbPontoDir);
    r.pontoEsquerdo = dadoAtual(cmbPontoEsq);
    r.quadrosAntes = lerInteiro(txtCortesAntes->text());
    r.quadrosDepois = lerInteiro(txtCortesDepois->text());
    r.angh = lerInteiro(txtAngH->text());
    r.angv = lerInteiro(txtAngV->text());
    r.ange = lerInteiro(txtAngE->text());
    r.ordem = lerInteiro(txtOrdem->text());
    r.espelhar = chkEspelhado->isChecked() ? "S" : "N";

    const QString nome = QStringLiteral("%1.rel").arg(r.id);
    // The file goes first so that a failed write cannot leave the shared definition different from
    // the one on disk.
    if (!m_modelo->salvarArquivo(nome, r)) {
        // A new definition gets its id field back for another try; a saved one keeps its id
        // locked.
        txtId->setEnabled(m_atual == m_novo);
        avisarGravacao(false, windowTitle(), m_modelo->caminho(nome, true), false);
        return;
    }
    // Written: the definition in memory takes the values.
    *m_atual = r;
    if (!buscarPorId(m_modelo, r.id)) {
        // New definitions go before the placeholder "Nenhum", which stays the last entry.
        int posicao = m_modelo->registros.size();
        // With five entries and "Nenhum" (id -1) last, the position goes from 5 to 4, and "Nenhum"
        // moves to index 5.
        if (posicao > 0 && m_modelo->registros.last()->id == -1)
            --posicao;
        // The model receives the pointer itself, so m_novo must be cleared below; otherwise the
        // next novo would blank a definition already in the catalogue.
        m_modelo->registros.insert(posicao, m_atual);
        if (m_atual == m_novo)
            m_novo = nullptr;   // the model's now
    }
    // A pending search is run again, so the table shows the saved values while keeping the user's
    // filter.
    if (txtBusca->text().isEmpty())
        mostrarModelo(m_modelo);
    else
        Buscar();
    if (m_detalhes)
        m_detalhes->CarregarRelatorios();
    // Comes after the editor has reloaded its definitions, and points it at the saved one again.
    mostrarRegistro(m_atual);

    CfrmRelatoriosDetalhe::levarAoEstudo(*m_atual, m_modelo);
    atualizarListaPrincipal();
    avisarGravacao(true, textoIdioma(QString::fromUtf8(u8"Avaliações"), QStringLiteral("Evaluations")), QString(), false);
}

// Works on the table's selected row, which can differ from the definition in the fields.
void CfrmRelatorios::excluirRegistro()
{
    const QModelIndex atual = tableView->currentIndex();
    if (!atual.isValid() || !m_modelo)
        return;
    const int id = idDaLinha(atual.row());
    CRelatorios* r = buscarPorId(m_modelo, id);
    // While a search is shown, the row may belong to a record that only the search model has
    // loaded.
    if (!r && m_busca)
        r = buscarPorId(m_busca, id);
    if (!r)
        return;
    // The placeholder has no file of its own, so it is turned away before apagarArquivo is
    // reached.
    if (r->id == -1) {
        avisar(textoIdioma(QStringLiteral("\"Nenhum\" não é uma avaliação gravada: não há o que excluir."),
                           QStringLiteral("\"Nenhum\" is not a saved evaluation: there is nothing to delete.")));
        return;
    }
    if (!apagarArquivo(m_modelo->caminho(QStringLiteral("%1.rel").arg(r->id), true)))
        return;
    // Taken out of the list, not freed: other users of the model may still hold it.
    m_modelo->registros.removeAll(buscarPorId(m_modelo, id));
    mostrarModelo(m_modelo);
    if (m_detalhes)
        m_detalhes->CarregarRelatorios();
    // Moves the window off the deleted definition, so a later save does not write through a
    // pointer that has left the list. The id field, which novo opens, is then closed again.
    novo();
    txtId->setEnabled(false);
    atualizarListaPrincipal();
}

// Climbs the parents and calls the first one that has the slot, so this window needs no knowledge
// of the main window's class. The slot is found by name at run time: renaming it means changing
// both strings here, and with no match nothing is called.
void CfrmRelatorios::atualizarListaPrincipal()
{
    // The main window's evaluation list reads the catalogue folder: it lists the change.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->metaObject()->indexOfSlot("carregaRelatoriosREZ()") >= 0) {
            QMetaObject::invokeMethod(w, "carregaRelatoriosREZ");
            return;
        }
}

// An own model takes the matches because other users share m_modelo. It exists only after
// setControlador.
void CfrmRelatorios::Buscar()
{
    if (!m_busca)
        return;
    m_busca->buscar(txtBusca->text());
    mostrarModelo(m_busca);
}

// Unlike seleciona, shows the definition without switching tabs.
void CfrmRelatorios::selecionaRelatorio(int id)
{
    if (m_modelo)
        mostrarRegistro(m_modelo->getRelatorio(id));
}

// For use after the shared model has been reloaded, when its objects may be new ones. m_atual is
// found again by id so that edits reach the object now in the list; a blank definition has no
// match and is kept. Showing it again overwrites unsaved text in the fields. With a search active,
// the table is left alone.
void CfrmRelatorios::recarregar()
{
    if (!m_modelo)
        return;
    if (txtBusca->text().isEmpty())
        mostrarModelo(m_modelo);
    if (m_atual)
        if (CRelatorios* doModelo = buscarPorId(m_modelo, m_atual->id))
            m_atual = doModelo;
    mostrarRegistro(m_atual);
}
