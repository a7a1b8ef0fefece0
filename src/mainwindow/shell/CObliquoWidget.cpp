/*
 * Builds the oblique-protocol panel and turns clicks on its rows, boxes and buttons into changes
 * of the study and the main window. carregarTabelaFases fills the tree, and a click then runs
 * selecionaObliquo, trocaObliquo and aplicarProtocolo, which pair the row's protocol number with a
 * plan phase and an oblique record. aplicarProtocolo shows fmePan_2 when the protocol already has
 * an arch and fmePan, with the drawing steps, when it has none. The box slots write into the
 * cutting set's current oblique, so a record has to be selected there before the boxes are
 * changed. Several slots find out which control fired through sender() and its object name.
 */
#include "CObliquoWidget.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CPlanejamento.h"
#include "VUXQuilm.h"
#include "persistence/CObliquo.h"
#include "views/CConjuntoCortes.h"
#include "views/CVolume3d.h"
#include "exam/IConjuntoJanelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

bool interfacePortuguesa()
{
    // Only the prefix counts, without regard to case, so "pt", "PT" and "pt_BR" all select
    // Portuguese and any other value selects English.
    return CParametros::getInstancia()->idioma.toLower().startsWith(QLatin1String("pt"));
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    // The object name is functional: menuControllerPan compares it to decide which action a button
    // runs, so renaming a button here disconnects it from its branch.
    b->setObjectName(QLatin1String(nome));
    return b;
}

QComboBox* comboLegenda(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    // The entries are fixed in the language in force at construction. trocaLegenda recognises the
    // box by its object name, and aplicarProtocolo picks entries by index, so nothing may be
    // inserted or sorted here alone.
    c->addItems(CObliquoWidget::legendas(interfacePortuguesa()));
    return c;
}

// The protocol number of a tree row.
int numeroDaLinha(const QTreeWidgetItem* item)
{
    // A null item gives -1, the same number the MPR row carries, so callers treat "no row" and "no
    // protocol" alike. Protocol 0 is a real protocol, which is why the tests are against -1 and
    // not against zero.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// The name the arch of a row starts with: its oblique record's (the record of the row's
// protocol number), else the row's text. The phase texts follow the interface language
// while the records keep the names they were made with.
QString nomeDoArco(const CControleExame* c, const QTreeWidgetItem* item)
{
    const int numero = numeroDaLinha(item);
    // The MPR row (-1) skips the search. A record whose name is empty is passed over too, and the
    // row's own text is then used.
    if (c && numero >= 0)
        for (const CObliquo* o : c->obliquos)
            if (o && o->idobq == numero && !o->nome.isEmpty())
                return o->getNome();
    return item ? item->text(0) : QString();
}

} // namespace

CObliquoWidget::CObliquoWidget(QWidget*)
    : QWidget(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    fmePan_2 = new QFrame(this);
    fmePan_2->setObjectName(QStringLiteral("fmePan_2"));
    fmePan_2->setFrameShape(QFrame::StyledPanel);
    fmePan_2->setFrameShadow(QFrame::Raised);
    fmePan_2->setMinimumSize(0, 370);
    auto* grade = new QGridLayout(fmePan_2);
    grdObliquo = new QTreeWidget(fmePan_2);
    grdObliquo->setObjectName(QStringLiteral("grdObliquo"));
    grdObliquo->setColumnCount(2);
    grdObliquo->setHeaderLabels({textoIdioma(QStringLiteral("Protocolo"), QStringLiteral("Protocol")), QString()});
    grade->addWidget(grdObliquo, 0, 0, 1, 2);
    label = new QLabel(textoIdioma(QStringLiteral("A esquerda da linha média"), QStringLiteral("Left of the midline")), fmePan_2);
    label->setObjectName(QStringLiteral("label"));
    label_2 = new QLabel(textoIdioma(QStringLiteral("A direita da linha média"), QStringLiteral("Right of the midline")), fmePan_2);
    label_2->setObjectName(QStringLiteral("label_2"));
    grade->addWidget(label, 1, 0);
    grade->addWidget(label_2, 1, 1);
    // Left to right: 1, 2, then 4, 3.
    cmbLegenda1 = comboLegenda(fmePan_2, "cmbLegenda1");
    cmbLegenda2 = comboLegenda(fmePan_2, "cmbLegenda2");
    cmbLegenda4 = comboLegenda(fmePan_2, "cmbLegenda4");
    cmbLegenda3 = comboLegenda(fmePan_2, "cmbLegenda3");
    auto* esquerda = new QHBoxLayout;
    esquerda->addWidget(cmbLegenda1);
    esquerda->addWidget(cmbLegenda2);
    auto* direita = new QHBoxLayout;
    direita->addWidget(cmbLegenda4);
    direita->addWidget(cmbLegenda3);
    grade->addLayout(esquerda, 2, 0);
    grade->addLayout(direita, 2, 1);
    chkEspelharAntes = new QCheckBox(textoIdioma(QStringLiteral("Espelhar corte"), QStringLiteral("Mirror section")), fmePan_2);
    chkEspelharAntes->setObjectName(QStringLiteral("chkEspelharAntes"));
    chkEspelharAntes->setChecked(true);
    chkEspelharDepois = new QCheckBox(textoIdioma(QStringLiteral("Espelhar corte"), QStringLiteral("Mirror section")), fmePan_2);
    chkEspelharDepois->setObjectName(QStringLiteral("chkEspelharDepois"));
    grade->addWidget(chkEspelharAntes, 3, 0);
    grade->addWidget(chkEspelharDepois, 3, 1);
    lblAjuda_2 = new QLabel(textoIdioma(QStringLiteral("Selecione um template da lista abaixo"), QStringLiteral("Select a template from the list below")), fmePan_2);
    lblAjuda_2->setObjectName(QStringLiteral("lblAjuda_2"));
    lblAjuda_2->setWordWrap(true);
    grade->addWidget(lblAjuda_2, 4, 0, 1, 2);
    btnVoltarMPR = botao(fmePan_2, "btnVoltarMPR", QStringLiteral("Voltar para a MPR||Back to the MPR"));
    btnVoltarMPR->setIcon(QIcon(QStringLiteral(":/img/img/large-tiles.png")));
    btnVoltarMPR->setIconSize(QSize(48, 48));
    grade->addWidget(btnVoltarMPR, 5, 0, 1, 2);
    layout->addWidget(fmePan_2);

    fmePan = new QFrame(this);
    fmePan->setObjectName(QStringLiteral("fmePan"));
    fmePan->setFrameShape(QFrame::StyledPanel);
    fmePan->setFrameShadow(QFrame::Raised);
    auto* passos = new QVBoxLayout(fmePan);
    lblPassos_3 = new QLabel(textoIdioma(QStringLiteral("Sigas estes passos para compor uma panoramica/corte obliquo"), QStringLiteral("Follow these steps to compose a panoramic/oblique section")), fmePan);
    lblPassos_3->setObjectName(QStringLiteral("lblPassos_3"));
    lblPassos_3->setWordWrap(true);
    passos->addWidget(lblPassos_3);
    btnPanPosicaoCabeca = botao(fmePan, "btnPanPosicaoCabeca", textoIdioma(QStringLiteral("Posicionar \nVolume"), QStringLiteral("Position \nVolume")));
    btnPanDesenhaObliquo = botao(fmePan, "btnPanDesenhaObliquo", textoIdioma(QStringLiteral("Desenhar\nArco"), QStringLiteral("Draw\nArch")));
    btnPanGerar = botao(fmePan, "btnPanGerar", textoIdioma(QStringLiteral("Gerar \nPanoramica"), QStringLiteral("Generate \nPanoramic")));
    btnPanVoltar = botao(fmePan, "btnPanVoltar", textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")));
    auto* linha = new QHBoxLayout;
    for (QPushButton* b : {btnPanPosicaoCabeca, btnPanDesenhaObliquo, btnPanGerar})
        linha->addWidget(b);
    passos->addLayout(linha);
    passos->addWidget(btnPanVoltar);
    chkUsarCentro = new QCheckBox(parteIdioma(QStringLiteral("Usar centro do volume||Use volume center"),
                                              interfacePortuguesa()),
                                  fmePan);
    chkUsarCentro->setObjectName(QStringLiteral("chkUsarCentro"));
    chkUsarCentro->setChecked(true);
    passos->addWidget(chkUsarCentro);
    layout->addWidget(fmePan);
    layout->addStretch();

    // The panel starts on the presentation frame. fmePan appears when aplicarProtocolo meets a
    // protocol without an arch, and btnVoltarMPR appears on cancelling or through
    // setVoltarMPRVisivel.
    fmePan->hide();
    btnVoltarMPR->hide();

    // The connections come after the boxes have been filled and checked, so the initial values set
    // above run no slot: in particular, building the panel does not write the "angularNoCentro"
    // parameter.
    grdObliquo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdObliquo, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuObliquo(QPoint)));
    connect(grdObliquo, SIGNAL(itemClicked(QTreeWidgetItem*, int)), this, SLOT(selecionaObliquo(QTreeWidgetItem*, int)));
    connect(chkEspelharAntes, SIGNAL(toggled(bool)), this, SLOT(espelharClicado(bool)));
    connect(chkEspelharDepois, SIGNAL(toggled(bool)), this, SLOT(espelharClicado(bool)));
    connect(chkUsarCentro, SIGNAL(toggled(bool)), this, SLOT(usarCentro(bool)));
    // The buttons act on pressed(), not clicked(). desenharArco and gerarPanoramica raise the same
    // signal, so another signal here would have to be changed there as well.
    for (QPushButton* b : {btnVoltarMPR, btnPanPosicaoCabeca, btnPanDesenhaObliquo, btnPanGerar, btnPanVoltar})
        connect(b, SIGNAL(pressed()), this, SLOT(menuControllerPan()));
    for (QComboBox* c : {cmbLegenda1, cmbLegenda2, cmbLegenda3, cmbLegenda4})
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, c](int indice) { trocaLegenda(c->itemText(indice)); });
}

QStringList CObliquoWidget::legendas(bool portugues)
{
    // Both lists hold the same legends at the same positions, and aplicarProtocolo relies on it:
    // index 5 is "Vestibular" in one and "Buccal" in the other. An entry added to one list needs
    // its counterpart at the same place in the other. The blank entry begins with a space because
    // only the first character becomes the legend.
    if (portugues)
        return {QStringLiteral("Direito"), QStringLiteral("Esquerdo"), QStringLiteral("Superior"),
                QStringLiteral("Inferior"), QStringLiteral(" - Branco"), QStringLiteral("Vestibular"),
                QStringLiteral("Mesial"), QStringLiteral("Distal"), QStringLiteral("Labial"),
                QStringLiteral("Palatino"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")};
    return {QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Superior"), QStringLiteral("Inferior"),
            QStringLiteral(" - Blank"), QStringLiteral("Buccal"), QStringLiteral("Mesial"), QStringLiteral("Distal"),
            QStringLiteral("Labial"), QStringLiteral("Palatal"), QStringLiteral("A"), QStringLiteral("B"),
            QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")};
}

void CObliquoWidget::espelhamentoDoProtocolo(int protocolo, const CFases* fase, bool* antes, bool* depois)
{
    switch (protocolo) {
    case 1: case 2: case 6: case 8:
        *antes = true;
        *depois = false;
        return;
    case 7: case 10: case 12: case 13: case 15: case 16:
        *antes = fase && fase->getValorAnotacao(QStringLiteral("espelharantes"), QString()) == QLatin1String("S");
        *depois = fase && fase->getValorAnotacao(QStringLiteral("espelhardepois"), QString()) == QLatin1String("S");
        return;
    default:
        *antes = *depois = false;
    }
}

// Looked up on each call because the panel is placed into its window after construction. Standing
// alone, window() is the panel itself and the cast gives null, so callers test the result.
VUXQuilm* CObliquoWidget::principal() const { return qobject_cast<VUXQuilm*>(window()); }

CControleExame* CObliquoWidget::exame() const { return controle; }

void CObliquoWidget::carregarTabelaFases(const QList<CFases*>& fases)
{
    // The lists are compared by phase pointer, so a phase edited in place does not count as a
    // change. An unchanged list leaves the rows and the current selection untouched.
    if (grdObliquo->topLevelItemCount() > 0 && fases == fasesDaTabela)
        return;
    QList<CFases*> lista = fases;
    if (lista.isEmpty())
        criarProtocolosPadrao(lista);
    setupTabela(grdObliquo, lista);
    // Kept only for the comparison above; the pointers are not followed through this list.
    fasesDaTabela = lista;
}

void CObliquoWidget::setupTabela(QTreeWidget* tv, QList<CFases*> lstFases)
{
    // Clearing deletes every row, so no QTreeWidgetItem pointer taken earlier may be used after
    // this call.
    tv->clear();
    tv->setColumnCount(2);
    tv->setColumnWidth(0, 300);
    tv->setColumnWidth(1, 30);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* mpr = new QTreeWidgetItem(tv);
    mpr->setText(0, QStringLiteral("MPR - Multiplanar"));
    // -1 marks the row that stands for no protocol: selecionaObliquo answers it by returning to
    // the MPR view.
    mpr->setData(0, Qt::UserRole, -1);
    mpr->setIcon(0, QIcon(QStringLiteral(":img/img/large-tiles.png")));
    QTreeWidgetItem* ultimo = mpr;
    CFases* faseUltimo = nullptr;
    for (CFases* f : lstFases) {
        if (!f)
            continue;
        QTreeWidgetItem* item;
        // A phase is nested when its parent has the number of the latest top-level phase; for
        // example, 283 followed by a phase whose parent is 283 gives a row with one child. Parents
        // must therefore come before their children in the list. Only two levels are built, since
        // a child never becomes the row to nest under, and atualizarEstadoObliquos and
        // selecionarProtocolo walk just these two.
        if (faseUltimo && f->pai && f->pai->numero == faseUltimo->numero) {
            item = new QTreeWidgetItem(ultimo);
        } else {
            item = new QTreeWidgetItem(tv);
            ultimo = item;
            faseUltimo = f;
        }
        item->setText(0, f->getDescricao());
        // The row carries the protocol number (elemento), not the phase number (numero); all later
        // lookups by row depend on this.
        item->setData(0, Qt::UserRole, f->elemento);
        item->setIcon(0, QIcon(QStringLiteral(":img/img/pan.png")));
    }
    tv->expandAll();
}

void CObliquoWidget::criarProtocolosPadrao(QList<CFases*>& lista)
{
    // The plan the main window's phase tree shows (the study's own store when there is no
    // main window).
    VUXQuilm* janela = principal();
    CBuildPST* dados = janela && janela->build ? janela->build : controle ? controle->dadosProjeto : nullptr;
    CPlanejamento* plano = dados ? dados->getPlanejamento() : nullptr;
    // Without a plan or an open study nothing is created and the list stays empty, so the tree
    // then shows the MPR row alone.
    if (!plano || !controle)
        return;
    CFases* primeira = plano->fases.isEmpty() ? nullptr : plano->fases.first();
    auto* grupo = new CFases();
    // A number the phase tree does not read as "no parent" (1, 201, 1048, the analysis id):
    // the protocols must show under their group.
    grupo->numero = controle->proximoNumeroFase(plano->fases);
    // All the reserved numbers are tested again after each step: starting at 1048 with an analysis
    // id of 1049, the group ends up with 1050.
    while (grupo->numero == 1 || grupo->numero == 201 || grupo->numero == 1048 || grupo->numero == plano->idAnalise)
        ++grupo->numero;
    grupo->setDescricao(textoIdioma(QStringLiteral("Protocolos Obliquos"), QStringLiteral("Oblique protocols")));
    grupo->pai = primeira;
    grupo->cor = primeira ? primeira->cor : 0;
    // The group is added before its children, to the window's tree and to the plan alike, so the
    // parent is already there when each protocol phase follows.
    if (janela)
        janela->addItemFase(grupo);
    plano->adicionarFase(grupo);
    const struct
    {
        const char* pt;
        const char* en;
        int numero;
        int elemento;
    } protocolos[] = {{"Posicao Natural", "Dual Jaw", 283, 0},
                      {"Maxila", "Maxilla", 284, 1},
                      {"Mandibula", "Mandible", 285, 2},
                      {"ATM", "TMJ", 288, 7}};
    for (const auto& p : protocolos) {
        auto* f = new CFases();
        f->numero = p.numero;
        f->setDescricao(textoIdioma(QLatin1String(p.pt), QLatin1String(p.en)));
        // Type 6 together with the element number is the key trocaObliquo searches the plan with;
        // a phase lacking either is not found when its row is chosen.
        f->tipoElemento = 6;
        f->elemento = p.elemento;
        f->pai = grupo;
        f->cor = grupo->cor;
        if (janela)
            janela->addItemFase(f);
        plano->adicionarFase(f);
        lista.append(f);
    }
}

void CObliquoWidget::selecionarProtocolo(int protocolo)
{
    for (int i = 0; i < grdObliquo->topLevelItemCount(); ++i) {
        QTreeWidgetItem* topo = grdObliquo->topLevelItem(i);
        bool tem = numeroDaLinha(topo) == protocolo;
        for (int j = 0; !tem && j < topo->childCount(); ++j)
            tem = numeroDaLinha(topo->child(j)) == protocolo;
        if (tem) {
            // The top-level row is highlighted even when a child matched, while the requested
            // number itself goes to trocaObliquo. Setting the current item does not emit
            // itemClicked, so the choice has to be made by an explicit call.
            grdObliquo->setCurrentItem(topo);
            trocaObliquo(protocolo);
            return;
        }
    }
}

void CObliquoWidget::desenharArco()
{
    // Invoking the signal, rather than calling the slot, makes sender() the button, so
    // menuControllerPan() reads its name as for a real press. It works while the button is hidden
    // or disabled.
    QMetaObject::invokeMethod(btnPanDesenhaObliquo, "pressed");
}

void CObliquoWidget::gerarPanoramica()
{
    QMetaObject::invokeMethod(btnPanGerar, "pressed");
}

void CObliquoWidget::selecionarPorPosicao(const QString& nomeObliquo)
{
    QList<QTreeWidgetItem*> linhas = grdObliquo->findItems(nomeObliquo, Qt::MatchExactly | Qt::MatchRecursive, 0);
    // The row shows the protocol's name in the interface's language; the position keeps the
    // record's stored name: the row of that record's number.
    if (linhas.isEmpty())
        if (CControleExame* c = exame())
            for (const CObliquo* o : c->obliquos)
                if (o && o->getNome() == nomeObliquo) {
                    QTreeWidgetItemIterator it(grdObliquo);
                    for (; *it; ++it)
                        if (numeroDaLinha(*it) == o->idobq && linhas.isEmpty())
                            linhas << *it;
                }
    if (linhas.isEmpty())
        return;
    grdObliquo->setCurrentItem(linhas.first());
    // Setting the current item alone does not emit itemClicked, so the click handler is called
    // directly.
    selecionaObliquo(linhas.first(), 0);
    // The planning tab of the side panel.
    if (VUXQuilm* j = principal())
        j->selecionaAba(33);
}

void CObliquoWidget::setVoltarMPRVisivel(bool visivel) { btnVoltarMPR->setVisible(visivel); }

void CObliquoWidget::setVoltarMPRHabilitado(bool habilitado) { btnVoltarMPR->setEnabled(habilitado); }

void CObliquoWidget::contextMenuObliquo(QPoint)
{
    QMenu* menu = new QMenu(this);
    QAction* excluir = menu->addAction(traduzirChave(QStringLiteral("ltr.excluirCurva"), QStringLiteral("Excluir Curva"), QStringLiteral("Delete Curve")));
    connect(excluir, SIGNAL(triggered()), this, SLOT(excluirObliquo()));
    QAction* segundo = menu->addAction(
        textoIdioma(QStringLiteral("Mostrar como segundo volume"), QStringLiteral("Show as second volume")));
    segundo->setObjectName(QStringLiteral("pAdd2SegundoVolume"));
    if (VUXQuilm* j = principal())
        connect(segundo, SIGNAL(triggered()), j, SLOT(menuController()));
    // The menu opens at the mouse, ignoring the position passed in, and exec() blocks until it
    // closes. The delete entry works on the tree's current row.
    menu->exec(QCursor::pos());
    menu->deleteLater();
}

void CObliquoWidget::excluirObliquo()
{
    CControleExame* c = exame();
    QTreeWidgetItem* atual = grdObliquo->currentItem();
    if (!c || !atual || !c->listaAtores)
        return;
    VUXQuilm* j = principal();
    if (j)
        j->exibirCoronal();
    // Only the arch of this protocol is deleted: without one, nothing (in particular not the
    // rows that happen to be selected in the element list).
    const QString nome = nomeDoArco(c, atual);
    const int indice = nome.isEmpty() || !c->conjuntoCortes ? -1 : c->conjuntoCortes->indiceCurvaPorNome(nome);
    if (indice >= 0 && j) {
        // excluirElemento takes no argument and works on the selection, so the arch found by name
        // has to be selected immediately before it.
        j->objetoSelecionado(3, indice);
        j->excluirElemento();
    }
    atualizarEstadoObliquos();
}

void CObliquoWidget::atualizarEstadoObliquos()
{
    CControleExame* c = exame();
    CConjuntoCortes* cortes = c ? c->conjuntoCortes : nullptr;
    if (!cortes)
        return;
    auto marcar = [c, cortes](QTreeWidgetItem* item) {
        // The mark is worked out afresh from the arches present, so this must be called again
        // after an arch is added or deleted. A row without an arch loses its star and returns to
        // white.
        const bool temArco = cortes->indiceCurvaPorNome(nomeDoArco(c, item)) >= 0;
        item->setText(1, temArco ? QStringLiteral("*") : QString());
        item->setForeground(0, temArco ? QBrush(Qt::blue) : QBrush(Qt::white));
        item->setForeground(1, temArco ? QBrush(Qt::blue) : QBrush(Qt::white));
    };
    for (int i = 0; i < grdObliquo->topLevelItemCount(); ++i) {
        QTreeWidgetItem* topo = grdObliquo->topLevelItem(i);
        marcar(topo);
        for (int k = 0; k < topo->childCount(); ++k)
            marcar(topo->child(k));
    }
}

void CObliquoWidget::espelharClicado(bool marcado)
{
    CControleExame* c = exame();
    CConjuntoCortes* cortes = c ? c->conjuntoCortes : nullptr;
    CObliquo* o = cortes ? cortes->getObliquoAtual() : nullptr;
    if (!o)
        return;
    // The flag goes to the cutting set's current oblique, not to the tree's current row. A direct
    // call, with neither box as sender, changes nothing.
    if (sender() == chkEspelharAntes)
        o->espelharAntes = marcado;
    else if (sender() == chkEspelharDepois)
        o->espelharDepois = marcado;
    else
        return;
    if (c->conjuntoJanelas) {
        c->conjuntoJanelas->getPainelCortes()->marcarAlterado();
        c->conjuntoJanelas->renderizar();
    }
}

void CObliquoWidget::usarCentro(bool marcado)
{
    CParametros::getInstancia()->gravarValor(QStringLiteral("angularNoCentro"),
                                             marcado ? QStringLiteral("S") : QStringLiteral("N"));
}

void CObliquoWidget::menuControllerPan()
{
    if (QObject* s = sender())
        menuControllerPan(s->objectName());
}

void CObliquoWidget::menuControllerPan(const QString& ch)
{
    CControleExame* c = exame();
    VUXQuilm* j = principal();
    // An empty value or "1" means positioning by hand through the MPR, and "2" means positioning
    // by tracking. With any other value the position button does nothing and the draw button goes
    // straight to the curve tool.
    const QString posReal = CParametros::getInstancia()->lerValor(QStringLiteral("PosReal"));
    const bool manual = posReal.isEmpty() || posReal == QLatin1String("1");
    if (ch == QLatin1String("btnPanGerar")) {
        // The row is chosen before the frames are switched because aplicarProtocolo sets their
        // visibility itself; the two lines after it make sure the presentation frame is the one
        // left showing.
        selecionaObliquo(grdObliquo->currentItem(), 0);
        fmePan->hide();
        fmePan_2->show();
        if (c && c->perfilExibicao)
            c->perfilExibicao->guias = true;
    } else if (ch == QLatin1String("btnPanVoltar")) {
        // Cancelling only switches frames and offers the way back to the MPR; the chosen protocol,
        // its record and its legends stay as they are.
        fmePan->hide();
        fmePan_2->show();
        btnVoltarMPR->show();
    } else if (ch == QLatin1String("btnVoltarMPR")) {
        if (j)
            j->exibirCoronal();
        fmePan_2->show();
        fmePan->hide();
        if (j)
            j->setDisposicao(0);
    } else if (ch == QLatin1String("btnPanPosicaoCabeca")) {
        if (!c || !c->conjuntoCortes)
            return;
        if (manual) {
            c->conjuntoCortes->reiniciarLinhasReferencia();
            if (j)
                j->angularPelaMPR(ch);
        } else if (posReal == QLatin1String("2")) {
            if (c->ouvinte)
                c->ouvinte->ligarRastreamento();
            c->conjuntoCortes->reiniciarOrientacao(true, true);
        }
    } else if (ch == QLatin1String("btnPanDesenhaObliquo")) {
        if (!c || !c->conjuntoCortes)
            return;
        if (posReal == QLatin1String("2")) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // In tracking mode the orientation is reset and the camera placed before the curve
            // tool starts, so the arch is drawn from that view. In the other modes the present
            // view is kept.
            c->conjuntoCortes->reiniciarOrientacao(true, true);
            c->posicionarCamera('A', true);
            QApplication::restoreOverrideCursor();
        }
        if (j)
            j->adicionarCurva(ch);
    }
}

void CObliquoWidget::reiniciarOrientacaoMantendoAngulos()
{
    CConjuntoCortes* cortes = controle ? controle->conjuntoCortes : nullptr;
    if (!cortes)
        return;
    CObliquo* o = cortes->getObliquoAtual();
    // The angles are copied out because the reset works on the orientation as a whole; they are
    // put back so that the record leaves with the angles it came with. They belong to the oblique
    // current on entry, so trocaObliquo calls this before selecting another one.
    double angulos[3] = {0, 0, 0};
    if (o) {
        angulos[0] = o->angx;
        angulos[1] = o->angy;
        angulos[2] = o->angz;
    }
    cortes->reiniciarOrientacao(true, true);
    if (o) {
        o->angx = angulos[0];
        o->angy = angulos[1];
        o->angz = angulos[2];
    }
}

void CObliquoWidget::trocaObliquo(int i)
{
    CControleExame* c = exame();
    if (!c || !c->conjuntoCortes)
        return;
    reiniciarOrientacaoMantendoAngulos();
    CFases* fase = nullptr;
    if (CPlanejamento* plano = c->dadosProjeto ? c->dadosProjeto->getPlanejamento() : nullptr)
        for (CFases* f : plano->fases)
            if (f->tipoElemento == 6 && f->elemento == i) {
                fase = f;
                break;
            }
    if (fase)
        c->faseAtual = fase;
    // The position in the list is not the protocol number: with records 0, 1, 2 and 7, protocol 7
    // gives index 3. When no record has the number, index 0 stands.
    int indice = 0;
    for (int k = 0; k < c->obliquos.size(); ++k)
        if (c->obliquos.at(k) && c->obliquos.at(k)->idobq == i) {
            indice = k;
            break;
        }
    // The record is selected before the protocol is applied because the box slots triggered there
    // write into the current oblique.
    c->conjuntoCortes->selecionarObliquo(indice);
    aplicarProtocolo(indice, i);
    if (VUXQuilm* j = principal())
        j->exibirPanRx();
    if (!interfacePortuguesa())
        if (CObliquo* o = c->conjuntoCortes->getObliquoAtual()) {
            // This follows aplicarProtocolo so that, outside Portuguese, legends 2 and 3 end as R
            // and L whatever the boxes wrote.
            o->setLegenda(2, QStringLiteral("R"));
            o->setLegenda(3, QStringLiteral("L"));
        }
}

void CObliquoWidget::aplicarProtocolo(int indiceObliquo, int protocolo)
{
    CControleExame* c = exame();
    if (!c || indiceObliquo < 0 || indiceObliquo >= c->obliquos.size() || !c->obliquos.at(indiceObliquo))
        return;
    CObliquo* o = c->obliquos.at(indiceObliquo);
    bool antes = false, depois = false;
    espelhamentoDoProtocolo(protocolo, c->faseAtual, &antes, &depois);
    o->espelharAntes = antes;
    o->espelharDepois = depois;
    {
        // Both record flags are already set, so the first box changes silently. The second is left
        // unblocked: if its state changes, espelharClicado stores the same value again and redraws
        // once with both flags in place.
        const QSignalBlocker bloqueio(chkEspelharAntes);
        chkEspelharAntes->setChecked(antes);
    }
    chkEspelharDepois->setChecked(depois);

    // The phase names its legends in Portuguese (or, written by hand, in English); the boxes
    // list them in the language they were built in, in the same order: a legend is shown
    // as the entry at its place in the list.
    const QStringList pt = legendas(true), en = legendas(false);
    auto daFase = [&](const char* chave, const char* padrao) {
        const QString v = c->faseAtual ? c->faseAtual->getValorAnotacao(QLatin1String(chave), QLatin1String(padrao))
                                       : QString::fromLatin1(padrao);
        // "Vestibular" is found at 5 in the Portuguese list and appears as "Buccal" in an English
        // box; a handwritten "Buccal" misses the first list and gives 5 from the second. A text in
        // neither list gives -1, and the callers then do not use it as an index.
        const int i = pt.indexOf(v);
        return i >= 0 ? i : en.indexOf(v);
    };
    struct Legenda
    {
        QComboBox* caixa;
        int numero;
        const char* chave;
        const char* padrao;
    };
    // The annotation keys follow the boxes from left to right, while the numbers follow the
    // record: key "Legenda3" belongs to box 4 and key "Legenda4" to box 3. The crossing is
    // deliberate in the lookup below and must be kept when editing this table.
    const Legenda caixas[] = {{cmbLegenda1, 1, "Legenda1", "Vestibular"},
                              {cmbLegenda2, 2, "Legenda2", "Direito"},
                              {cmbLegenda4, 4, "Legenda3", "Vestibular"},
                              {cmbLegenda3, 3, "Legenda4", "Esquerdo"}};

    const bool temArco = c->conjuntoCortes && c->conjuntoCortes->indiceCurvaPorNome(o->getNome()) >= 0;
    if (temArco) {
        // The arch's sections carry the letters already chosen: the boxes show the entries
        // of those letters (the phase's own first) and write nothing back.
        const char letras[5] = {0, o->legenda1, o->legenda2, o->legenda3, o->legenda4};
        for (const Legenda& l : caixas) {
            const QChar letra = QChar::fromLatin1(letras[l.numero]);
            int i = daFase(l.chave, l.padrao);
            // Several entries share a letter, so the phase's own entry is kept if it fits. With
            // the letter D, a phase naming "Distal" stays at 7, while one naming "Mesial" falls
            // through to the search, which stops at "Direito", index 0. Both languages are tried
            // because the letter may have been stored under either.
            if (i < 0 || !(pt.at(i).startsWith(letra) || en.at(i).startsWith(letra))) {
                i = -1;
                for (int k = 0; k < pt.size() && i < 0; ++k)
                    if (pt.at(k).startsWith(letra) || en.at(k).startsWith(letra))
                        i = k;
            }
            if (i >= 0 && i < l.caixa->count()) {
                // Without the block, trocaLegenda would write the shown entry's letter into the
                // current record and redraw for each box.
                const QSignalBlocker bloqueio(l.caixa);
                l.caixa->setCurrentIndex(i);
            }
        }
        fmePan_2->show();
        fmePan->hide();
        return;
    }
    fmePan_2->hide();
    fmePan->show();
    // Each change is written into the record by trocaLegenda.
    for (const Legenda& l : caixas) {
        const int i = daFase(l.chave, l.padrao);
        if (i >= 0 && i < l.caixa->count())
            l.caixa->setCurrentIndex(i);
    }
}

void CObliquoWidget::trocaLegenda(QString texto)
{
    CControleExame* c = exame();
    CObliquo* o = c && c->conjuntoCortes ? c->conjuntoCortes->getObliquoAtual() : nullptr;
    if (!o)
        return;
    const QString nome = sender() ? sender()->objectName() : QString();
    int n = 0;
    if (nome == QLatin1String("cmbLegenda1")) n = 1;
    else if (nome == QLatin1String("cmbLegenda2")) n = 2;
    else if (nome == QLatin1String("cmbLegenda3")) n = 3;
    else if (nome == QLatin1String("cmbLegenda4")) n = 4;
    // Only the first character is stored: "Vestibular" becomes "V" and the blank entry becomes a
    // space.
    o->setLegenda(n, texto.left(1));
    c->conjuntoCortes->renderizarTodos();
}

void CObliquoWidget::selecionaObliquo(QTreeWidgetItem* item, int)
{
    CControleExame* c = exame();
    if (!c || !item)
        return;
    // An angulation still in progress is ended first, for the MPR row as well, so its orientation
    // and mode are not carried into the newly chosen view.
    if (c->angulacaoAtiva) {
        if (c->conjuntoCortes)
            c->conjuntoCortes->reiniciarOrientacao(true, true);
        c->angulacaoAtiva = false;
        c->tipoAngulacao = 0;
    }
    const int numero = numeroDaLinha(item);
    if (numero == -1 || item->text(1).contains(QLatin1Char('#'))) {
        if (VUXQuilm* j = principal())
            j->exibirCoronal();
        return;
    }
    // The cursor override is a stack, so it is set only after the early returns above; every path
    // from here reaches the matching restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    trocaObliquo(numero);
    atualizarEstadoObliquos();
    // Pending events, such as the layout and repaint caused by switching frames, are handled
    // before the sections are rendered. Other slots can run inside this call.
    QApplication::processEvents();
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
    QApplication::restoreOverrideCursor();
    if (VUXQuilm* j = principal())
        j->atualizaEstadoToolbar();
}
