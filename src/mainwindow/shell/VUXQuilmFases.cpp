// The plan's phase tree (tvwFases) and the report-template tree (tvwTemplates): filling
// them from the plan, a click and a double click on a row, the per-row check box that
// shows and hides a phase, and the tree maintenance of the phase context menu.
//
// Rows keep only the phase number (column 0, status-tip role) and its file name (column
// 1, same role): the plan document owns the phases, and every lookup goes back to it.
#include "VUXQuilm.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CDadosAtor.h"
#include "CListaAtores.h"
#include "CTemplate.h"
#include "CControleExame.h"
#include "CDesenho2d.h"
#include "CFases.h"
#include "CFormBuilder.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "CObliquo.h"
#include "CParametros.h"
#include "IconesTavuko.h"
#include "CPlanejamento.h"
#include "CfrmOclusograma.h"
#include "ResolvedorCaminho.h"
#include "CObliquoWidget.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "persistence/TipoVista.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Writer and readers have to agree on this role: addItemFase stores under it, numeroDaLinha,
// faseDaLinha and selecionaFase read it back.
constexpr int papelDados = Qt::StatusTipRole;

// A missing row and a row without a stored number both read as 0, because an empty variant
// converts to 0. The root phase is 0 too, so a caller that must tell them apart goes through
// faseDaLinha.
int numeroDaLinha(const QTreeWidgetItem* item) { return item ? item->data(0, papelDados).toInt() : 0; }

// The phase of the plan a row stands for; null for rows that carry no number (the loose
// pictures of a report page) and numbers the plan does not hold.
CFases* faseDaLinha(const QTreeWidgetItem* item, QList<CFases*>* fases)
{
    // Without the isValid test a row with no number would be looked up as 0 and could come back as
    // the root phase.
    if (!item || !fases || !item->data(0, papelDados).isValid())
        return nullptr;
    return buscarFase(*fases, item->data(0, papelDados).toInt());
}

// True for a phase whose row goes at the top level: it has no parent, or its parent is the
// analysis phase or one of three fixed numbers, whose children are listed beside them instead of
// below. With idAnalise 201, a child of 201 goes to the top and a child of 92 goes under the row
// of 92. `fase` must not be null.
bool semPai(const CFases* fase, qint32 idAnalise)
{
    if (!fase->pai)
        return true;
    const int n = fase->pai->numero;
    return n == idAnalise || n == 1 || n == 201 || n == 1048;
}

// Every row of the tree whose column-0 text is `texto`, in tree order.
void linhasComTexto(QTreeWidgetItem* raiz, const QString& texto, QList<QTreeWidgetItem*>* saida)
{
    // Depth first: a matching row is stored before the search enters its children, and the
    // children are searched whether or not it matched. `raiz` itself is not tested.
    for (int i = 0; i < raiz->childCount(); ++i) {
        QTreeWidgetItem* filho = raiz->child(i);
        if (filho->text(0) == texto)
            saida->append(filho);
        linhasComTexto(filho, texto, saida);
    }
}

// `nome` with its `de` ending (any case) replaced by `para`.
QString trocarFim(const QString& nome, const QString& de, const QString& para)
{
    // "pag.rel.xml" with ".rel.xml" and ".jpg" gives "pag.jpg". A name without the ending comes
    // back unchanged, so the caller can pass anything.
    if (!nome.endsWith(de, Qt::CaseInsensitive))
        return nome;
    return nome.left(nome.size() - de.size()) + para;
}

// The stored name of an oblique protocol's record: the same in every language for the
// default protocols (their phases show it translated), else the phase's text. The arch of
// a protocol is the element named after its record.
QString nomeRegistroProtocolo(int id, const QString& descricao)
{
    // For 1, 2 and 7 `descricao` is not read, which lets carregarFases pass an empty string for
    // its default sections.
    switch (id) {
    case 1: return QStringLiteral("Maxila");
    case 2: return QStringLiteral("Mandibula");
    case 7: return QStringLiteral("ATM");
    default: return descricao;
    }
}

// Selects the item whose text matches `texto`; unchanged when there is none.
void escolherTexto(QComboBox* combo, const QString& texto, Qt::CaseSensitivity caso)
{
    // A window may lack the box, so null is accepted. The first match wins, and selecting it emits
    // the box's change signals unless the caller has blocked them.
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(texto, caso) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
}

} // namespace

// ---- filling ----

void VUXQuilm::addItemFase(CFases* nova) { addItemFase(nova, QStringLiteral("lista.ico")); }

// Adds one row for the phase: it picks the tree, looks for the parent's row, places the item and
// only then attaches the check box and the "+" button. The plan is read but not changed, so the
// caller can walk the phase list while calling this.
void VUXQuilm::addItemFase(CFases* nova, const QString& icone)
{
    if (!nova)
        return;
    CPlanejamento* plano = build ? build->getPlanejamento() : nullptr;
    const qint32 idAnalise = plano ? plano->idAnalise : 201;

    QTreeWidget* arvore = ui->tvwFases;
    // Type 7 goes to the template tree whatever its number. Otherwise a phase needs a number from
    // 9000 up, a type other than 12 and a parent other than 8998 and 8999: 9003 under 9001 is a
    // template row, 9003 under 8999 or without a parent stays in the plan tree.
    if (nova->tipoElemento == 7
        || (nova->tipoElemento != 12 && nova->numero >= 9000 && nova->pai && nova->pai->numero != 8998
            && nova->pai->numero != 8999))
        arvore = ui->tvwTemplates;

    QTreeWidgetItem* pai = nullptr;
    // The parent is sought by its text in the chosen tree only, and the stored number then decides
    // between rows of the same name. Its row must already exist, so parents have to be added
    // before their children.
    if (!semPai(nova, idAnalise)) {
        QList<QTreeWidgetItem*> candidatas;
        linhasComTexto(arvore->invisibleRootItem(), nova->pai->getDescricao(), &candidatas);
        for (QTreeWidgetItem* c : candidatas)
            if (numeroDaLinha(c) == nova->pai->numero)
                pai = c;
        // No row of that name carries the parent's number, so the first one with the same text
        // stands in for it.
        if (!pai && !candidatas.isEmpty())
            pai = candidatas.first();
    }
    // A phase whose parent has no row is shown at the top rather than nowhere.
    auto* item = new QTreeWidgetItem();
    item->setText(0, nova->getDescricao());
    item->setIcon(0, iconeTavuko(QStringLiteral(":/img/img/") + icone));
    item->setData(0, papelDados, nova->numero);
    item->setData(1, papelDados, nova->getArquivo());
    // The item must be in the tree before the calls to setItemWidget and setExpanded below, which
    // need its place in the view and have no effect on a loose item.
    if (pai)
        pai->addChild(item);
    else
        arvore->addTopLevelItem(item);

    const QString numero = QString::number(nova->numero);
    auto* caixa = new QCheckBox();
    // atualizarFases finds the box by this object name, the phase number as text; marcarFase reads
    // the number from the "Fase" property. Both have to be kept.
    caixa->setObjectName(numero);
    caixa->setProperty("Fase", nova->numero);
    caixa->setChecked(nova->mostrar);
    // clicked() comes from the user only. With toggled(), the setChecked calls in atualizarFases
    // would come back into marcarFase.
    connect(caixa, SIGNAL(clicked()), this, SLOT(marcarFase()));
    // The tree takes ownership of the widget and destroys it with the row, so nothing here has to
    // delete it.
    arvore->setItemWidget(item, 1, caixa);

    auto* mais = new QToolButton();
    mais->setObjectName(QStringLiteral("btnAddPos"));
    mais->setGeometry(0, 0, 12, 12);
    mais->setCursor(Qt::PointingHandCursor);
    mais->setText(QStringLiteral("+"));
    mais->setToolTip(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")));
    mais->setProperty("Fase", nova->numero);
    connect(mais, SIGNAL(clicked()), this, SLOT(addPosicaoGUI()));
    arvore->setItemWidget(item, 2, mais);

    if (!nova->pai)
        item->setExpanded(true);
}

void VUXQuilm::carregarFases()
{
    // Rebuilds both trees from the plan, together with the exam's oblique records and the protocol
    // table. Every row and its widgets are replaced, so a row pointer kept from before the call is
    // dead afterwards.
    CParametros* p = CParametros::getInstancia();
    CControleExame* e = controleExame;
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    CPlanejamento* plano = build ? build->getPlanejamento() : nullptr;
    if (!fases || !plano)
        return;

    // 1.
    ui->tvwFases->setUpdatesEnabled(false);
    ui->tvwFases->clear();
    ui->tvwFases->setColumnCount(3);
    ui->tvwTemplates->clear();
    ui->tvwTemplates->setColumnWidth(0, 600);
    // Decided once, before the loop of step 3: the first record added there makes the list
    // non-empty, and a test inside the loop would stop after one protocol.
    const bool preencherObliquos = e && e->obliquos.isEmpty();
    // The angles of the current section are copied now and handed to the first record created
    // below. With no current section they stay at zero.
    CObliquo* obliquoAtual = e && e->conjuntoCortes ? e->conjuntoCortes->getObliquoAtual() : nullptr;
    double angulos[3] = {0, 0, 0};
    if (obliquoAtual) {
        angulos[0] = obliquoAtual->angx;
        angulos[1] = obliquoAtual->angy;
        angulos[2] = obliquoAtual->angz;
    }
    // Uses the exam without a test; both places that call it have already checked that there is
    // one. The exam's list keeps the new record.
    auto novoObliquo = [e](int id, const QString& nome) {
        auto* o = new CObliquo();
        o->idobq = id;
        o->setNome(nome);
        e->obliquos.append(o);
        return o;
    };

    // 2. An empty plan gets its root phase, named after the product.
    if (fases->isEmpty()) {
        auto* raiz = new CFases();
        raiz->numero = 0;
        raiz->setDescricao(p->nomeArquivos);
        // Has to come before step 3, whose loop makes the rows.
        plano->adicionarFase(raiz);
    }

    // 3.
    fasesProtocolo.clear();
    // Rows are made in list order, which is also what lets a child find its parent's row. Nothing
    // may be added to the list inside this loop; the new roots of step 7 wait until it is over.
    for (CFases* fase : *fases) {
        addItemFase(fase, fase->tipoElemento == 8 ? QStringLiteral("laudo.png") : QStringLiteral("lista.ico"));
        // A phase of type 6 stands for an oblique protocol and holds the protocol's id in
        // `elemento`. It always enters fasesProtocolo, but makes a record only if the exam came in
        // with none.
        if (fase->tipoElemento == 6) {
            fasesProtocolo.append(fase);
            if (preencherObliquos)
                novoObliquo(fase->elemento, nomeRegistroProtocolo(fase->elemento, fase->getDescricao()));
        }
    }
    // 4.
    if (preencherObliquos && !e->obliquos.isEmpty()) {
        e->obliquos.first()->angx = angulos[0];
        e->obliquos.first()->angy = angulos[1];
        e->obliquos.first()->angz = angulos[2];
    }
    // 5. The study's default sections.
    if (e && e->obliquos.isEmpty()) {
        // Reached only when the exam had no records and the plan has no phase of type 6. The
        // natural position is created first and takes the saved angles; ids 1, 2 and 7 follow it
        // in the list.
        CObliquo* natural =
            novoObliquo(0, textoIdioma(QStringLiteral("Posicao Natural"), QStringLiteral("Dual Jaw")));
        natural->angx = angulos[0];
        natural->angy = angulos[1];
        natural->angz = angulos[2];
        for (int id : {1, 2, 7})
            novoObliquo(id, nomeRegistroProtocolo(id, QString()));
        // fasesProtocolo is still empty here, since any protocol phase would have produced a
        // record in step 3.
        ui->widObliquo->criarProtocolosPadrao(fasesProtocolo);
    }
    // 6.
    ui->widObliquo->carregarTabelaFases(fasesProtocolo);

    // 7. The dynamic-report and saved-items roots, once per plan.
    CFases* paiRaizes = buscarFase(*fases, plano->idAnalise);
    const struct
    {
        int numero;
        int tipo;
        const char* pt;
        const char* en;
    } raizes[] = {{8999, 8, "Laudo Dinâmico", "Dynamic Report"}, {8998, 9, "Salvos", "Saved"}};
    // A root the plan already holds got its row in step 3 and is skipped, so a second load does
    // not double it.
    for (const auto& r : raizes) {
        if (buscarFase(*fases, r.numero))
            continue;
        auto* fase = new CFases();
        fase->numero = r.numero;
        fase->tipoElemento = r.tipo;
        fase->setDescricao(textoIdioma(QString::fromUtf8(r.pt), QString::fromUtf8(r.en)));
        fase->pai = paiRaizes;
        // Both roots land at the top of the plan tree: their numbers are below 9000, their types
        // are not 7, and their parent is either missing or the analysis phase, which semPai treats
        // as no parent.
        addItemFase(fase, QStringLiteral("laudo.png"));
        plano->adicionarFase(fase);
    }

    // 8. The report pages of the plan tree start again at 9000.
    build->recarregarImpressoes();
    // Set back before the groups are loaded. selecionaFase takes only 9000 to 9999 for report
    // pages, and a count that ran on from one reload to the next would leave that range.
    proximoNumeroTemplate = 9000;
    if (CImpressaoPST* impressoes = build->getImpressoes()) {
        CParametros* p = CParametros::getInstancia();
        // The byte array behind constData() is a temporary that lasts until this call returns.
        // Moving the bare pointer into a variable first would leave it dangling.
        carregarRelatoriosVUX(impressoes->impressoesDados,
                              p->traduzir(QStringLiteral("Relatorio Template"), QStringLiteral("ltr.relatorioTemplate"),
                                          QStringLiteral("Report Template"))->toLatin1().constData());
        carregarRelatoriosVUX(impressoes->impressoesExame,
                              p->traduzir(QStringLiteral("Relatorio Paciente"), QStringLiteral("ltr.relatorioPaciente"),
                                          QStringLiteral("Patient Report"))->toLatin1().constData());
        const QString capturadas = textoIdioma(QStringLiteral("Imagens Capturadas"), QStringLiteral("Captured Images"));
        carregarRelatoriosVUX({}, p->traduzir(capturadas, QStringLiteral("ltr.relatorioImgCap"), capturadas)
                                      ->toLatin1().constData());
    }

    // 9. - 11.
    ui->tvwFases->setHeaderLabels({textoIdioma(QStringLiteral("Fases"), QStringLiteral("Phases")), QString(), QStringLiteral("+")});
    carregarDesenhos();
    // The names take what the panel leaves beside the colour and "+" columns, which stay in
    // sight however narrow the panel is.
    QHeaderView* cabecalho = ui->tvwFases->header();
    // Left on, this would stretch the "+" column and override its fixed width.
    cabecalho->setStretchLastSection(false);
    // The style's own minimum can be larger than 16 pixels and would then widen the colour column,
    // so it is lowered before the widths are set.
    cabecalho->setMinimumSectionSize(8);
    cabecalho->setSectionResizeMode(0, QHeaderView::Stretch);
    cabecalho->setSectionResizeMode(1, QHeaderView::Fixed);
    cabecalho->setSectionResizeMode(2, QHeaderView::Fixed);
    ui->tvwFases->setColumnWidth(1, 16);
    ui->tvwFases->setColumnWidth(2, 22);
    // Ends the pause in painting begun in step 1. A return added anywhere in between would leave
    // the tree frozen.
    ui->tvwFases->setUpdatesEnabled(true);
}

// ---- the phases' stored elements ----

void VUXQuilm::carregarTemplatesFases()
{
    // Turns the element records stored in the phases into scene elements. For each record it first
    // makes the right phase and slice view current, because the drawing calls receive neither as
    // an argument, and it puts the user's phase back at the end.
    CControleExame* e = controleExame;
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    if (!fases)
        return;
    // 1.
    if (e && e->dialogoProgresso)
        e->dialogoProgresso->setLabelText(*CParametros::getInstancia()->traduzir(
            QStringLiteral("Carregando templates..."), QStringLiteral("msg.carregandoTemplates"), QString()));
    if (e)
        e->setProgresso(0);
    // 2. The list is walked by copy: drawing adds no phase, but a phase list must not move
    // under the loop.
    const QList<CFases*> lista = *fases;
    const int n = lista.size();
    CFases* faseAntes = e ? e->faseAtual : nullptr;
    for (int i = 0; i < n && e; ++i) {
        CFases* fase = lista.at(i);
        // Runs from 0 to just under 99: of 4 phases the second reports 24.75 and the fourth 74.25.
        // The cast to float avoids an integer division that would always give 0, and 100 is left
        // for the end of the method.
        e->setProgresso(double(float(i) / float(n) * 99.0f));
        CConjuntoCortes* cortes = e->conjuntoCortes;
        if (!cortes || !fase)
            continue;
        // 2.1
        if ((fase->numero == 110 || fase->numero == 111) && !cortes->getCortes().isEmpty())
            cortes->corteAtivo = cortes->getCortes().last();
        else
            cortes->corteAtivo = cortes->getCorteAxial();
        // 2.2
        for (const CDadosAtor* d : fase->atores) {
            // Records that belong to the panoramic are not drawn by this loop.
            if (!d || d->lado == TipoVista::Panoramica)
                continue;
            // The record names its own phase, which need not be the one whose list holds it. A
            // number the plan does not have leaves the phase set before.
            if (CFases* dona = buscarFase(*fases, d->fase))
                e->faseAtual = dona;
            // The view is matched by its code, and the last match counts. With no match the active
            // view stays as step 2.1 or the previous record left it.
            for (CCorte2d* v : cortes->getCortes())
                if (v && v->getCodigo() == d->lado)
                    cortes->corteAtivo = v;
            auto* curva = new CTemplate();
            curva->fechado = d->fechado;
            // The id list may be shorter than the point list: with 5 points and 3 ids, the last
            // two points get id 0 and are still drawn.
            for (int k = 0; k < d->pontos.size(); ++k)
                curva->adicionarItem(k < d->idsPontos.size() ? d->idsPontos.at(k) : 0, d->pontos.at(k).x,
                                     d->pontos.at(k).y, d->pontos.at(k).z);
            CListaAtores* elementos = e->listaAtores;
            // The size before drawing is the only way to tell whether an element was added, as the
            // results of the drawing calls are not used.
            const int antes = elementos ? elementos->size() : 0;
            // Type 4 needs its whole appearance carried over, so a temporary element serves as the
            // model. The other types are made from the points, the name and the angular flag
            // alone.
            if (d->tipo == 4) {
                CAtor modelo;
                *modelo.nome = d->nome;
                modelo.tipo = d->tipo;
                modelo.respeitaAngular = d->respeitaAngular;
                modelo.regiao = d->regiao;
                modelo.selCurva = d->selCurva;
                modelo.curva = curva;
                modelo.cor = d->cor;
                modelo.opacidade = d->opacidade;
                modelo.espessura = d->espessura;
                modelo.comprimento = d->comprimento;
                e->desenharTemplateFase(&modelo);
                // The model goes out of scope here while the point list lives on, so it lets go of
                // the list first.
                modelo.curva = nullptr;
            } else {
                e->criarAtorTemplate(curva, d->nome, d->respeitaAngular);
            }
            // The element drawn owns its point list; none drawn, none kept.
            if (elementos && elementos->size() > antes && elementos->last()->curva == curva)
                elementos->last()->curvaPropria = curva;
            else
                delete curva;
        }
    }
    // 3.
    if (!e)
        return;
    // Restored before atualizarFases, so the refresh runs with the user's phase current and not
    // with the phase of the last record.
    if (faseAntes)
        e->faseAtual = faseAntes;
    atualizarFases();
    e->setProgresso(100);
}

// ---- a click and a double click ----

QString VUXQuilm::mostrarImagemFase(const QString& caminho)
{
    // Page and picture names may differ in case from the file on disk.
    const QString resolvido = ResolvedorCaminho::resolver(caminho);
    // A path that leads to no file empties ultimaImagemFase. The caller then gets an empty string
    // and the label loses its old picture, so the picture of another row never stays in view.
    ultimaImagemFase = QFileInfo(resolvido).isFile() ? resolvido : QString();
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("lblAjuda_2"))) {
        const QPixmap figura(ultimaImagemFase);
        rotulo->setPixmap(figura.isNull() ? QPixmap()
                                          : figura.scaled(rotulo->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    return ultimaImagemFase;
}

void VUXQuilm::selecionaFase(QTreeWidgetItem* item, int)
{
    // The order matters: the first two buttons follow the 7000 range, and step 6 takes everything
    // from index 2 on as the outputs of a report page.
    const QList<QWidget*> saidas = {ui->btnGerar,   ui->btnGerarPasso, ui->btnJPG,         ui->btnBMP,
                                    ui->btnPDF,     ui->btnEditar,     ui->btnVisualizar,  ui->btnRelImprimir,
                                    ui->btnVorlen};
    if (!item) {
        for (QWidget* w : saidas)
            w->setVisible(false);
        return;
    }
    CControleExame* e = controleExame;
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    // Zero means a row without a number here; step 5 depends on that.
    const int g = numeroDaLinha(item);
    const bool daArvoreTemplates = item->treeWidget() == ui->tvwTemplates;
    CFases* fase = faseDaLinha(item, fases);
    // 1. A position under a template group is not a phase for this click.
    if (fase && g >= 9000 && fase->getDescricao().startsWith(QLatin1String("Posicao")) && daArvoreTemplates)
        fase = nullptr;

    // 2. - 3.
    if (fase) {
        // The arguments fill the markers in order of their number, not of their place: %0 is the
        // description, %1 the help text and %2 the title. Passing them in one call also keeps a
        // "%1" inside a description from being replaced.
        ui->lblAjuda->setHtml(QStringLiteral("<html><strong>%2<br>%0<br></strong>%1</html>")
                                  .arg(fase->getDescricao(), fase->getAjuda(),
                                       textoIdioma(QStringLiteral("Ajuda"), QStringLiteral("Help"))));
        ui->txtComentarios->setPlainText(fase->getAnotacao());
        if (e) {
            if (fase->tipoElemento == 1)
                selecionaAvaliacao(fase->elemento);
            e->faseAtual = fase;
            // A stored position is activated for types 8, 9 and 12 and for direct children of a
            // phase of type 8 or 9. Other phases become current without moving the views.
            const bool raiz = fase->tipoElemento == 8 || fase->tipoElemento == 9 || fase->tipoElemento == 12
                              || (fase->pai && (fase->pai->tipoElemento == 8 || fase->pai->tipoElemento == 9));
            if (fase->posicao && raiz)
                ativaPosicaoGUI(fase);
            if (fase->tipoElemento == 6 && e->conjuntoCortes) {
                // The phase holds the protocol's id, while selecionarObliquo wants an index. With
                // the default records 0, 1, 2 and 7, id 7 is found at index 3.
                for (int i = 0; i < e->obliquos.size(); ++i)
                    if (e->obliquos.at(i)->idobq == fase->elemento)
                        e->conjuntoCortes->selecionarObliquo(i);
                if (!ui->actionManter_Obl_quo_na_MPR->isChecked())
                    exibirPanRx();
            }
            if (e->conjuntoCortes)
                e->conjuntoCortes->renderizarTodos();
        }
    }

    // 4. A report page of the template tree: its picture, and its loose pictures as rows.
    bool figuraPagina = false;
    QTreeWidgetItem* atualTemplates = ui->tvwTemplates->currentItem();
    // Numbers from 9000 on are shared by report pages and by phases hung under the roots 8998 and
    // 8999; the latter are not pages and are kept out. A position dropped in step 1 has no phase
    // left here and so counts as a page.
    if (g >= 9000 && g <= 9999 && atualTemplates
        && (!fase || !fase->pai
            || (fase->pai->numero != 8998 && fase->pai->numero != 8999 && fase->tipoElemento != 12))) {
        const QString pagina = atualTemplates->data(1, papelDados).toString();
        mostrarImagemFase(trocarFim(pagina, QStringLiteral(".rel.xml"), QStringLiteral(".jpg")));
        figuraPagina = true;
        // The rows are added only while there are none, so a second click does not repeat them. A
        // page without loose pictures is read again on each click.
        if (e && item->childCount() == 0 && build->getImpressoes()) {
            const QString layout = ResolvedorCaminho::resolver(pagina);
            CImpressao* impressao = build->getImpressoes()->lerImpressao(QFile::encodeName(layout));
            e->impressaoAtual = impressao;
            for (const CDesenho2d* d : impressao->desenhos) {
                const QString caminho = d->texto;
                const int marca = caminho.indexOf(QLatin1String("[avulsas]"), 0, Qt::CaseInsensitive);
                if (marca < 0)
                    continue;
                QString texto = caminho;
                // The marker and its backslash take 10 characters, hence the 10 below: the dot was
                // located in the full text. In "[avulsas]\foto_1.jpg" the dot is at 16, and the
                // first 6 characters of what remains are "foto_1".
                texto.remove(marca, QStringLiteral("[avulsas]\\").size());
                texto = texto.left(caminho.lastIndexOf(QLatin1Char('.')) - 10);
                // The row gets only its text and no number, so a click on it reads 0 and goes to
                // step 5.
                item->addChild(new QTreeWidgetItem(QStringList{texto}));
            }
        }
    }

    // 5. Rows without a number that name a capture: its picture in the project folder.
    if (g == 0 && e) {
        // An underscore marks a capture name: "foto_1" leads to foto_1.jpg in the project folder.
        // A name without one is left alone.
        const QStringList partes = item->text(0).split(QLatin1Char('_'));
        if (partes.size() >= 2)
            mostrarImagemFase(QStringLiteral("%0/%1.jpg").arg(e->pastaProjeto, item->text(0)));
    }

    // 6.
    ui->btnGerar->setVisible(g >= 7000 && g <= 7999);
    ui->btnGerarPasso->setVisible(g >= 7000 && g <= 7999);
    for (QWidget* w : saidas.mid(2))
        w->setVisible(figuraPagina);
}

// Reads view settings from the row's name, whose parts are joined by underscores: view, relation,
// size and step. In "axi_a_50_2" the size "50" is chosen in the axial window. Missing parts read
// as empty, and nothing is applied unless there are at least four.
void VUXQuilm::faseDuploClique(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QStringList partes = item->text(0).split(QLatin1Char('_'));
    const QString p0 = partes.value(0).toLower();
    const QString p1 = partes.value(1);
    const QString p2 = partes.value(2);
    const QString p3 = partes.value(3);
    const bool quatro = partes.size() > 3;

    if (p0 == QLatin1String("axi") || p0 == QLatin1String("coro") || p0 == QLatin1String("sagi")) {
        CFormBuilder* janela = p0 == QLatin1String("axi")    ? janelaAxial
                               : p0 == QLatin1String("coro") ? janelaCoronal
                                                             : janelaSagital;
        if (quatro && !p2.isEmpty() && janela)
            escolherTexto(janela->cmbTamanhos, p2, Qt::CaseInsensitive);
    } else if (p0 == QLatin1String("pan")) {
        if (ui->widPan->isVisible() && quatro && !p2.isEmpty() && janelaPan)
            escolherTexto(janelaPan->cmbAlturaPan, p2, Qt::CaseInsensitive);
    } else if (QStringList{"cortes", "md", "mx", "ctsa", "ctsb", "ctsc", "ctsd", "ctse", "ctsf"}.contains(p0)) {
        CFormBuilder* j = janelaCortes;
        if (!ui->widCortes->isVisible() || !quatro || !j)
            return;
        {
            // The boxes are filled silently, so slots connected to them do not run for every
            // single change. The blockers end with this block, before the one call that generates
            // the sections, and they accept a null box.
            const QSignalBlocker b1(j->cmbPrefixo);
            const QSignalBlocker b2(j->cmbCortesRelacao);
            const QSignalBlocker b3(j->cmbTamanhos);
            const QSignalBlocker b4(j->cmbPasso);
            if (j->cmbPrefixo) {
                // A prefix missing from the box falls back to its first entry.
                int escolhido = 0;
                for (int i = 0; i < j->cmbPrefixo->count(); ++i)
                    if (j->cmbPrefixo->itemText(i).toLower() == p0)
                        escolhido = i;
                if (j->cmbPrefixo->count() > 0)
                    j->cmbPrefixo->setCurrentIndex(escolhido);
            }
            if (!p1.isEmpty())
                escolherTexto(j->cmbCortesRelacao, p1, Qt::CaseSensitive);
            if (!p2.isEmpty() && j->cmbTamanhos) {
                // A size the box does not offer is added and then selected. In the axial, coronal,
                // sagittal and panoramic branches an unknown size changes nothing.
                if (j->cmbTamanhos->findText(p2, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                    j->cmbTamanhos->addItem(p2);
                escolherTexto(j->cmbTamanhos, p2, Qt::CaseSensitive);
            }
            // Expects a decimal point. Text that is not a number gives 0, which the box then
            // limits to its own range.
            if (!p3.isEmpty() && j->cmbPasso)
                j->cmbPasso->setValue(p3.toDouble());
        }
        // Called by name: a renamed slot or a changed parameter still compiles and fails only at
        // run time.
        QMetaObject::invokeMethod(j, "geraCortesPan", Q_ARG(QString, QString()));
    }
}

// ---- showing and hiding phases ----

void VUXQuilm::marcarFase()
{
    // Works only as the slot of a row's check box; a direct call has no sender and does nothing.
    auto* caixa = qobject_cast<QCheckBox*>(sender());
    if (!controleExame || !caixa)
        return;
    controleExame->mostrarFase(caixa->property("Fase").toInt(), caixa->isChecked(), true);
    // Sets the boxes again from the phases, so they end up showing the plan's state and not merely
    // the click.
    atualizarFases();
}

// Carries the `mostrar` flag of the phases to what depends on it: the row's check box, the
// matching occlusogram button and the list of point ids. The elements are updated last, once that
// list is complete.
void VUXQuilm::atualizarFases()
{
    CControleExame* e = controleExame;
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    if (!fases)
        return;
    if (e && e->idsFases)
        e->idsFases->clear();
    const struct
    {
        int numero;
        const char* botao;
    } espelhos[] = {{92, "btnAtualSup"}, {110, "btnAtualInf"}, {128, "btnkelvraSup"}, {129, "btnkelvraInf"}};
    for (CFases* fase : *fases) {
        // Only boxes of the plan tree are searched. A phase shown in the template tree is skipped
        // entirely, its point ids included.
        auto* caixa = ui->tvwFases->findChild<QCheckBox*>(QString::number(fase->numero));
        if (!caixa)
            continue;
        caixa->setChecked(fase->mostrar);
        for (const auto& o : espelhos)
            if (o.numero == fase->numero && oclusograma)
                if (auto* b = oclusograma->findChild<QAbstractButton*>(QString::fromLatin1(o.botao)))
                    b->setChecked(fase->mostrar);
        if (!fase->mostrar || !e || !e->idsFases)
            continue;
        // The "Ponto" note is a list separated by semicolons: "12; 15;;x" adds 12 and 15, passing
        // over the empty part and the text. An id named by several visible phases is added once.
        for (const QString& parte :
             fase->getValorAnotacao(QStringLiteral("Ponto"), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = parte.trimmed().toInt(&ok);
            if (ok && !e->idsFases->contains(id))
                e->idsFases->append(id);
        }
    }
    atualizaElementos();
}

// ---- maintenance ----

void VUXQuilm::removerFaseDoPlano(CFases* fase)
{
    CPlanejamento* plano = build ? build->getPlanejamento() : nullptr;
    if (!plano || !fase)
        return;
    // The record stays in memory: elements, rows and the exam may still point at it.
    plano->fases.removeAll(fase);
    plano->fasesArquivo.removeAll(fase);
    // The phase's position leaves the plan's list of positions too, but like the phase it is not
    // deleted.
    if (fase->posicao && build->getPosicoes())
        build->getPosicoes()->removeAll(fase->posicao);
}

void VUXQuilm::removerNode()
{
    QTreeWidgetItem* item = ui->tvwFases->currentItem();
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    if (!item || !fases)
        return;
    // Looked up while the row still exists, as its number is the only link to the phase. A row
    // that stands for no phase is not removed.
    CFases* fase = faseDaLinha(item, fases);
    if (!fase)
        return;
    // The children go first, so that their phases leave the plan as well; deleting the row alone
    // would remove only their rows.
    removerTodosSubs(item);
    if (QTreeWidgetItem* pai = item->parent())
        pai->removeChild(item);
    // Deleting an item also takes a top-level row out of its tree, so only rows with a parent are
    // detached by hand.
    delete item;
    removerFaseDoPlano(fase);
    if (controleExame)
        controleExame->modificado = true;
}

void VUXQuilm::removerTodosSubs() { removerTodosSubs(ui->tvwFases->currentItem()); }

void VUXQuilm::removerTodosSubs(QTreeWidgetItem* selecionado)
{
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    if (!selecionado || !fases || numeroDaLinha(selecionado) == 0)
        return;
    // Every child row goes, a phase of the plan or not, so that the loop always ends.
    while (selecionado->childCount() > 0) {
        // Always the first child: each pass removes it and the next one moves up.
        QTreeWidgetItem* filho = selecionado->child(0);
        CFases* fase = faseDaLinha(filho, fases);
        // Descends before the child is deleted, while its rows can still be matched to phases. A
        // child without a phase takes its own rows with it when deleted.
        if (fase)
            removerTodosSubs(filho);
        selecionado->removeChild(filho);
        delete filho;
        if (fase) {
            removerFaseDoPlano(fase);
            if (controleExame)
                controleExame->modificado = true;
        }
    }
}

void VUXQuilm::sincronizarFasesGUI()
{
    if (!controleExame)
        return;
    // The exam is brought into line first, since the rebuild reads the result. Row pointers from
    // before this call are no longer valid.
    controleExame->sincronizarFases();
    carregarFases();
}

void VUXQuilm::filtroFases()
{
    if (QObject* s = sender())
        (void)s->objectName();
}
