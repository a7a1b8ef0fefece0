// Pane layouts: the numbered arrangements of the pane containers in the splitters, the
// presets of the view menu, the MPR and panoramic views, expanding and restoring a pane on
// a double click, the return of a floating view window and the small visibility helpers.
//
// A widget added to a splitter that already holds it (or to another splitter) moves to
// the end of the target, so every layout is the order of its additions; a splitter keeps
// what no layout moves out of it.
#include "VUXQuilm.h"

#include "CConjuntoCortes.h"
#include "CControleExame.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CObliquoWidget.h"
#include "CAtor.h"
#include "CfrmOclusograma.h"
#include "IconesTavuko.h"
#include "Ui_VUXQuilm.h"
#include "views/ModoAbertura.h"
#include "persistence/Ferramenta.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QSplitter>

namespace {

void adicionar(QSplitter* s, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        s->addWidget(w);
}

// QSplitter treats the sizes as weights when their sum differs from the room it has. Three
// children get {100, 100, 100} and so a third each, whatever the width of the window; minimum
// sizes still hold.
void tamanhosIguais(QSplitter* s)
{
    QList<int> tamanhos;
    for (int i = 0; i < s->count(); ++i)
        tamanhos << 100;
    s->setSizes(tamanhos);
}

} // namespace

// Works in fixed stages: note the number in the study, return the splitters to a plain state, add
// the panes in order, then settle the filter frame. Without a study the panes are arranged all the
// same. Apart from the slicing layouts, whether a pane is shown is left to the caller.
void VUXQuilm::setDisposicao(int padraoJanela)
{
    if (controleExame)
        controleExame->disposicao = padraoJanela;

    QSplitter* linhas = splitterDireito;
    QSplitter* linha1 = splitterSuperior;
    QSplitter* linha2 = splitterInferior;
    QSplitter* grupo1 = splitterExtra1;
    QSplitter* grupo2 = splitterExtra2;

    // Once layouts 3 to 8 have put the groups into the second row, no layout takes them out again.
    // Hiding them and resetting both orientations first keeps layouts 0 to 2 from showing leftover
    // groups or a turned row.
    grupo1->hide();
    grupo2->hide();
    linhas->setOrientation(Qt::Vertical);
    linha2->setOrientation(Qt::Horizontal);

    // Layouts 3 to 8 put the two groups into the second row.
    auto gruposNaLinha2 = [&](Qt::Orientation linhasOr, Qt::Orientation linha2Or) {
        // The first argument turns the two rows, the second turns the groups within the second
        // row. The groups are added last, after their panes, and are shown again because the start
        // of the method hid them.
        linhas->setOrientation(linhasOr);
        linha2->setOrientation(linha2Or);
        grupo1->show();
        grupo2->show();
        linha2->addWidget(grupo1);
        linha2->addWidget(grupo2);
    };

    const bool fatiando = padraoJanela >= 6 && padraoJanela <= 8;
    // Each layout places all eight panes (widPan, widAxi, widAxi2, wid3d, widCortes, widCoro,
    // widCoro2, widSagi), so none stays where an earlier layout had put it. A new layout has to
    // keep to this.
    switch (padraoJanela) {
    case 1:   // "Alternativo 1"
        adicionar(linha1, {ui->widPan, ui->widAxi, ui->wid3d, ui->widAxi2});
        adicionar(linha2, {ui->widCortes, ui->widCoro, ui->widSagi, ui->widCoro2});
        break;
    case 2:   // "Alternativo 2"
        adicionar(linha1, {ui->widCortes, ui->widCoro, ui->widSagi, ui->widAxi2});
        adicionar(linha2, {ui->widPan, ui->widAxi, ui->wid3d, ui->widCoro2});
        break;
    case 3:   // "Priorizar Sag e 3d"
        adicionar(linha1, {ui->widSagi});
        adicionar(grupo1, {ui->wid3d, ui->widPan, ui->widAxi2});
        adicionar(grupo2, {ui->widAxi, ui->widCortes, ui->widCoro, ui->widCoro2});
        // With the rows side by side, the sagittal pane fills the first column and the two groups
        // stand one above the other in the second.
        gruposNaLinha2(Qt::Horizontal, Qt::Vertical);
        break;
    case 4:   // "Priorizar Sag e Axi"
        adicionar(linha1, {ui->widSagi});
        adicionar(grupo1, {ui->widAxi, ui->widPan, ui->widAxi2, ui->widCortes, ui->widCoro2});
        adicionar(grupo2, {ui->widCoro, ui->wid3d});
        gruposNaLinha2(Qt::Horizontal, Qt::Vertical);
        break;
    case 5:   // "Priorizar Sag e Coro"
        adicionar(linha1, {ui->widSagi, ui->widCoro});
        adicionar(grupo1, {ui->widAxi, ui->widPan, ui->widAxi2, ui->widCortes, ui->widCoro2});
        adicionar(grupo2, {ui->wid3d});
        gruposNaLinha2(Qt::Horizontal, Qt::Vertical);
        break;
    case 6:   // "Fatiar Sagital"
    case 7:   // "Fatiar Coronal"
    case 8: { // "Fatiar Axial"
        // Number 6 picks the sagittal pane, 7 the coronal, 8 the axial. It stands beside the 3-D
        // pane, and the loop below sends the other two to the second group; for 7 these are the
        // axial and the sagittal.
        QWidget* fatiado = padraoJanela == 6 ? ui->widSagi : padraoJanela == 7 ? ui->widCoro : ui->widAxi;
        adicionar(linha1, {ui->wid3d, fatiado});
        adicionar(grupo1, {ui->widPan, ui->widAxi2});
        adicionar(grupo2, {ui->frameFiltro, quadroExtra});
        for (QWidget* w : {ui->widAxi, ui->widCoro, ui->widSagi})
            if (w != fatiado)
                grupo2->addWidget(w);
        adicionar(grupo2, {ui->widCortes, ui->widCoro2});
        gruposNaLinha2(Qt::Vertical, Qt::Horizontal);
        // Weights, given only once the groups are in the row: the first group gets one third and
        // the second two thirds, while the 3-D pane and the sliced one share the first row evenly.
        linha2->setSizes({100, 200});
        linha1->setSizes({100, 100});
        grupo2->setSizes({100, 100, 100, 100});
        break;
    }
    default:  // 0 and every other number: "Padrão"
        adicionar(linha1, {ui->widPan, ui->wid3d, ui->widAxi, ui->widAxi2});
        adicionar(linha2, {ui->widCortes, ui->widSagi, ui->widCoro, ui->widCoro2});
        // Evens out all four splitters, so the weights of a slicing layout or of the user's
        // dragging do not survive. Layouts 1 to 5 set no sizes.
        for (QSplitter* s : {linha1, linha2, grupo1, grupo2})
            tamanhosIguais(s);
        break;
    }

    if (fatiando) {
        // The slicing layouts do change what is shown. Leaving them does not bring widPan and
        // widCortes back: a view that needs those shows them itself, as exibeJanelasPanCortes
        // does.
        for (QWidget* w : {ui->wid3d, ui->widCoro, ui->widSagi})
            w->show();
        ui->widPan->hide();
        ui->widCortes->hide();
        quadroExtra->show();
    } else {
        // The 2-D filter frame goes back to the filter tab.
        ui->holdFltPrincipal->layout()->addWidget(ui->frameFiltro);
        quadroExtra->hide();
    }
}

// One slot for many menu entries and buttons, told apart by the object name of the sender. Called
// directly, outside a signal, it has no sender and does nothing.
void VUXQuilm::mostrarJanela()
{
    QObject* s = sender();
    if (!s || !controleExame)
        return;
    const QString nome = s->objectName();

    if (nome == QLatin1String("actionTodas") && controleExame->modoAbertura == ModoAbertura::Volume) {
        for (QWidget* w : {ui->widAxi, ui->widAxi2, ui->wid3d, ui->widSagi, ui->widCoro})
            w->show();
    }
    if (nome == QLatin1String("actionAxial_e_Oclusao") || nome == QLatin1String("btnOclusao"))
        mostrarOclusao();
    if (nome == QLatin1String("actionIntraorais"))
        mostrarIntraorais();
    if (nome == QLatin1String("action3d"))
        ui->wid3d->show();
    if (nome == QLatin1String("actionSagital"))
        ui->widSagi->show();
    if (nome == QLatin1String("actionCoronal"))
        ui->widCoro->show();
    if (nome == QLatin1String("actionAxi2"))
        ui->widAxi2->show();

    // The position in the table is the layout number: "actionFatiar_Sagital" stands at index 6 and
    // leads to setDisposicao(6). The order has to follow the cases there, and the loop bound the
    // length of the table.
    static const char* const kDisposicoes[] = {
        "actionDisposicaoPadrao",    "actionAlternativo_1",        "actionAlternativo_2",
        "actionPriorizar_Sag_e_3d",  "actionPriorizar_Sag_e_Axi",  "actionPriorizar_Sag_e_Coro",
        "actionFatiar_Sagital",      "actionFatiar_Coronal",       "actionFatiar_Axial"};
    for (int i = 0; i < 9; ++i)
        if (nome == QLatin1String(kDisposicoes[i]))
            setDisposicao(i);
}

// Run by the occlusion and coronal views before they show and hide panes themselves, so that each
// connected window can settle its expanded state first. Does nothing without a study.
void VUXQuilm::esquecerExpansoes()
{
    if (!controleExame)
        return;
    for (CFormBuilder* j : controleExame->janelasConectadas)
        j->verificarExpandido();
    if (controleExame->conjuntoCortes)
        controleExame->conjuntoCortes->ocultarElementoObliquo();
}

// Needs an open study, which mostrarJanela has tested; the code further down uses it without
// asking again. The panes are set first, then the third axial slice is switched on, and last the
// slices of the arches are moved.
void VUXQuilm::mostrarOclusao()
{
    esquecerExpansoes();
    ui->widAxi->show();
    ui->widAxi2->show();
    for (QWidget* w : {ui->wid3d, ui->widSagi, ui->widCoro, ui->widCoro2, ui->widPan, ui->widCortes, ui->widAtm})
        w->hide();
    ui->widOclusao->show();
    ui->widOutras->hide();
    oclusograma->show();
    selecionaReposicao(QString());
    // The layout shows the "Axial 3" slice: it is made visible, whatever its state was (a
    // toggle would hide it when it was already shown).
    for (int i = 0; i < ui->lstAtores->count(); ++i) {
        QListWidgetItem* item = ui->lstAtores->item(i);
        // The row is found by the start of its label, so further text after "Axial 3" does no
        // harm. A row without an element is passed over, and the first that has one ends the
        // search.
        if (item->text().startsWith(QLatin1String("Axial 3")) && elementoDaLinha(i)) {
            ui->lstAtores->setCurrentRow(i);
            controleExame->mostrarElemento(i);
            item->setIcon(iconeTavuko(QStringLiteral(":/img/img/ligado.png")));
            ajustarSlidersElemento(i);
            controleExame->renderizar3d();
            if (controleExame->conjuntoCortes)
                controleExame->conjuntoCortes->renderizarTodos();
            atualizaEstadoToolbar();
            break;
        }
    }
    // The axial slices of each arch move to the height of its model.
    if (CListaAtores* lista = controleExame->listaAtores) {
        for (int i = 0; i < lista->size(); ++i) {
            const CAtor* a = lista->at(i);
            // A missing element or name gives an empty text, which matches neither word. Lower
            // case makes "Superior" and "superior" equal.
            const QString nomeAtor = a && a->nome ? a->nome->toLower() : QString();
            if (nomeAtor.contains(QLatin1String("superior")) || nomeAtor.contains(QLatin1String("inferior")))
                controleExame->fixarAlturaElemento(i, -2);
        }
    }
}

// The floating window is built on the first call and reused afterwards. Needs an open study, whose
// project folder holds the photos: "file" in folder "/p" is read from "/p/file.jpg".
void VUXQuilm::mostrarIntraorais()
{
    const QString pasta = controleExame->pastaProjeto;
    auto foto = [&](const char* nome) { return QFile::encodeName(pasta + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".jpg")); };
    if (!janelaImagem) {
        // On the first call the new window opens the first photo itself, and only the other two
        // are added through the study. Once the window exists, all three go through
        // adicionarImagem.
        janelaImagem = new CFormBuilder();
        janelaImagem->criarJanela(0, QStringLiteral("outras"), ui->widOutras, false);
        janelaImagem->abrirImagem(foto("file").constData());
        janelaImagem->criarJanelaFlutuante(this);
        controleExame->adicionarImagem(foto("fild").constData(), 7, 0, false);
        controleExame->adicionarImagem(foto("fifr").constData(), 7, 0, false);
    } else {
        if (controleExame->listaAtores)
            controleExame->listaAtores->ocultarElementosDoLado(500);
        for (const char* nome : {"file", "fild", "fifr"})
            controleExame->adicionarImagem(foto(nome).constData(), 7, 0, false);
        janelaImagem->mostrarJanelaFlutuante();
    }
    janelaImagem->renderizar();
    ui->widOutras->show();
}

void VUXQuilm::exibirCoronal()
{
    if (!controleExame)
        return;
    // Kept before the field is overwritten, because the test further down has to know whether
    // another layout was in use. When the study was not opened as a volume, the number still
    // becomes 0 but the panes stay as they are.
    const int anterior = controleExame->disposicao;
    controleExame->disposicao = 0;
    if (controleExame->modoAbertura != ModoAbertura::Volume)
        return;
    esquecerExpansoes();
    for (QWidget* w : {ui->widAtm, ui->widPan, ui->widCortes, ui->widOclusao, ui->widOutras})
        w->hide();
    oclusograma->hide();
    for (QWidget* w : {ui->wid3d, ui->widSagi, ui->widAxi, ui->widCoro, ui->widAxi2, ui->widCoro2})
        w->show();
    if (controleExame->eixoFatia != 0)
        menuFatiar3d(0);
    // Layout 0 evens out the splitters, so it is applied only when another layout or an expanded
    // pane (numbers 500 to 503) was in force. Coming from layout 0, the sizes the user dragged are
    // kept.
    if (anterior != 0)
        setDisposicao(0);
    // Lets the pending show, hide and layout events take effect before the toolbar state is worked
    // out from the panes.
    QCoreApplication::processEvents();
    atualizaEstadoToolbar();
    // The combo goes back to its first entry silently; unblocked, the change of index would run
    // the slots connected to it.
    const QSignalBlocker bloqueio(ui->cmbObliquos);
    if (ui->cmbObliquos->count() > 0)
        ui->cmbObliquos->setCurrentIndex(0);
}

void VUXQuilm::exibeJanelasPanCortes()
{
    // The cast gives all entries of the braced list one type; with mixed pointer types the loop
    // would not compile.
    for (QWidget* w : {ui->widAtm, ui->wid3d, ui->widSagi, ui->widCoro, ui->widCoro2, ui->widOclusao,
                       static_cast<QWidget*>(oclusograma), ui->widAxi2, ui->widOutras})
        w->hide();
    for (QWidget* w : {ui->widPan, ui->widCortes, ui->widAxi})
        w->show();
    setDisposicao(0);
}

void VUXQuilm::duploClick(int janela)
{
    switch (janela) {
    case 1: janelaCoronal->expandir(nullptr); break;
    case 2: janelaSagital->expandir(nullptr); break;
    case 8: janelaCortes->expandir(nullptr); break;
    case 3:
        // Without a study, without its slices or with another tool, the double click expands the
        // axial pane like the others. In the curve case the return keeps the pane from being
        // expanded on top of it.
        if (controleExame && controleExame->conjuntoCortes &&
            controleExame->conjuntoCortes->getFerramenta() == Ferramenta::Curva) {
            // With the curve tool the double click ends the arch: the panoramic is made.
            ui->widObliquo->gerarPanoramica();
            atualizaEstadoToolbar();
            return;
        }
        janelaAxial->expandir(nullptr);
        break;
    case 4: janelaPan->expandir(); break;
    default: break;
    }
}

// Puts the container of a view back at one end of a row: insertWidget(0) makes it the first,
// addWidget the last. The place it had in the current layout is not looked up. An unknown number
// moves nothing.
void VUXQuilm::setContainer(int lado)
{
    QWidget* w = containerDoTipo(lado);
    QSplitter* alvo = nullptr;
    switch (lado) {
    case 0:
    case 4: splitterSuperior->insertWidget(0, w); alvo = splitterSuperior; break;
    case 3:
    case 103: splitterSuperior->addWidget(w); alvo = splitterSuperior; break;
    case 2: splitterInferior->insertWidget(0, w); alvo = splitterInferior; break;
    case 1:
    case 8: splitterInferior->addWidget(w); alvo = splitterInferior; break;
    // The occlusal window's container belongs to the outer splitter: the smile pane's
    // container takes its place at the end of the second row.
    case 203: splitterInferior->addWidget(ui->widCoro2); alvo = splitterInferior; break;
    default: alvo = splitterInferior; break;
    }
    alvo->setStretchFactor(1, 1);
}

void VUXQuilm::setVisualizacao(int tipo)
{
    switch (tipo) {
    case 0: {
        if (!controleExame)
            return;
        // The value is read again before each test: restoring one pane changes it.
        const struct
        {
            int codigo;
            CFormBuilder* janela;
        } expandidas[] = {{500, janela3d}, {501, janelaCoronal}, {502, janelaSagital}, {503, janelaAxial}};
        // Codes 500 to 503 mark an expanded pane, and calling expandir on it again restores it:
        // 502 leads to the sagittal window. A plain layout number matches no entry, so nothing
        // happens.
        for (const auto& e : expandidas)
            if (controleExame && controleExame->disposicao == e.codigo)
                e.janela->expandir(nullptr);
        break;
    }
    case 1: exibirCoronal(); break;
    case 26:
        // The list also hides widAtm, which is shown right after; the others in the list stay
        // hidden. widAxi2 and widCoro2 are in neither list and keep their state, as in case 27.
        for (QWidget* w : {ui->wid3d, ui->widCoro, ui->widSagi, ui->widAxi, ui->widPan, ui->widAtm, ui->widCortes,
                           ui->widOclusao, ui->widOutras, static_cast<QWidget*>(oclusograma)})
            w->hide();
        ui->widAtm->show();
        break;
    case 27:
        if (controleExame && controleExame->conjuntoCortes)
            controleExame->conjuntoCortes->ocultarElementoObliquo();
        for (QWidget* w : {ui->widPan, ui->widAtm, ui->widCortes, ui->widOclusao, ui->widOutras,
                           static_cast<QWidget*>(oclusograma)})
            w->hide();
        for (QWidget* w : {ui->wid3d, ui->widSagi, ui->widAxi, ui->widCoro})
            w->show();
        break;
    default: break;
    }
}

// The pane is shown even when no widget is given. Adding to the layout makes widAxi2 the parent,
// so the widget is then destroyed together with the pane.
void VUXQuilm::addWidget3d2d(int, QWidget* wid)
{
    ui->widAxi2->show();
    if (wid && ui->widAxi2->layout())
        ui->widAxi2->layout()->addWidget(wid);
}

void VUXQuilm::setVisivel(QWidget* widget, bool visivel)
{
    if (widget)
        widget->setVisible(visivel);
}

// The window is only a condition. The caller works out the widget argument before this test runs,
// so it must not be read through a window that may be null.
void VUXQuilm::setVisivelDaJanela(CFormBuilder* janela, QWidget* widget, bool visivel)
{
    if (janela)
        setVisivel(widget, visivel);
}

// Several children may share the name, and all of them are switched. Widgets deeper down are not
// searched; they only follow the visibility of their parents.
void VUXQuilm::setVisivelFilhosPorNome(QWidget* pai, const QString& nome, bool visivel)
{
    if (!pai)
        return;
    for (QWidget* w : pai->findChildren<QWidget*>(nome, Qt::FindDirectChildrenOnly))
        w->setVisible(visivel);
}
