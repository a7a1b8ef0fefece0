// The scene-element list of the main window (lstAtores) and the main window's canal list:
// one row per element of the open study, in element order, so that row i addresses element
// i; the commands of the element context menu that act on those rows; and the listener
// notices raised when an element is added or selected elsewhere.
#include "VUXQuilm.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CCorte2d.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CVectorWidget.h"
#include "ControlesCanal.h"
#include "ILaudoDinamico.h"
#include "IconesTavuko.h"
#include "CRelatoriosPST.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"

#include <vtkActor.h>
#include <vtkProp.h>
#include <vtkProp3D.h>
#include <vtkTubeFilter.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>

#include <memory>

namespace {

// Keeps the element rows in step with the element list of the open study, since the handlers use a
// row number directly as an element index. Most of them go through elementoDaLinha, which turns a
// row into an element or null. New and renamed rows take their text from textoLinhaElemento. An
// element of tipo 4 gets a second row in the canal list that carries its element index, so that
// list is rebuilt after a deletion. Selections made elsewhere come back through objetoSelecionado,
// which copies the list's state into the widget without raising its signals.
const QString iconeLigado = QStringLiteral(":/img/img/ligado.png");
const QString iconeDesligado = QStringLiteral(":/img/img/desligado.png");
const QString iconeBloqueado = QStringLiteral(":/img/img/Nao.png");

// The element's name as the row shows it: behind its last "/" (one at the start does not
// count), else behind its last backslash, else whole.
QString nomeCurto(const CAtor* ator)
{
    // An element may have no name at all; it then shows as an empty string.
    const QString nome = ator->nome ? *ator->nome : QString();
    const int barra = nome.lastIndexOf(QLatin1Char('/'));
    // "pasta/Molar" gives "Molar", while "/Molar" has its slash at 0, falls through to the
    // backslash test and comes back whole.
    if (barra > 0)
        return nome.mid(barra + 1);
    // Unlike the slash, a backslash at position 0 does count: "\Molar" gives "Molar".
    const int invertida = nome.lastIndexOf(QLatin1Char('\\'));
    return invertida >= 0 ? nome.mid(invertida + 1) : nome;
}

// The arches of the default protocols keep one stored name in every language (their
// sections find them by it); the list shows that name in the interface's language.
QString nomeExibido(const CAtor* ator)
{
    const QString nome = nomeCurto(ator);
    if (!ator->curva)
        return nome;
    // The match is exact and runs on the short name, so a curve stored as "x/Maxila" is translated
    // too, but "maxila" is not.
    static const struct
    {
        const char* pt;
        const char* en;
    } arcos[] = {{"Maxila", "Maxilla"}, {"Mandibula", "Mandible"}, {"ATM", "TMJ"}};
    for (const auto& a : arcos)
        if (nome == QLatin1String(a.pt))
            return textoIdioma(nome, QString::fromLatin1(a.en));
    return nome;
}

// The order of the tests decides for elements that fit several kinds: a curve with tipo 4 reads as
// a vector. Anything that is not a volume, vector or curve gets an empty label.
QString rotuloTipo(const CAtor* ator)
{
    if (ator->volume)
        return QStringLiteral("Volume");
    if (ator->tubo || ator->tipo == 4)
        return textoIdioma(QStringLiteral("Vetor"), QStringLiteral("Vector"));
    if (ator->curva)
        return textoIdioma(QStringLiteral("Curva"), QStringLiteral("Curve"));
    return QString();
}

// Maps an element's lado to the view named in its tooltip; codes without a case read "-".
QString nomeVista(int lado)
{
    switch (lado) {
    case 0: return QStringLiteral("3d");
    case 1: return QStringLiteral("Coronal");
    case 2: return textoIdioma(QStringLiteral("Sagital"), QStringLiteral("Sagittal"));
    case 3: return QStringLiteral("Axial");
    case 103: return QStringLiteral("Axial 2");
    case 203: return textoIdioma(QStringLiteral("Oclusao"), QStringLiteral("Occlusion"));
    default: return QStringLiteral("-");
    }
}

} // namespace

// Null means the element has no phase: its number is zero or negative, no build is open, or the
// number is not found among the build's phases. Callers must be ready for null.
CFases* VUXQuilm::faseDoElemento(const CAtor* ator) const
{
    if (!ator || ator->fase <= 0 || !build)
        return nullptr;
    QList<CFases*>* fases = build->getFases();
    return fases ? buscarFase(*fases, ator->fase) : nullptr;
}

// Falls back to a translated "no phase" text, so that the parentheses of a row are filled even
// when faseDoElemento finds nothing.
QString VUXQuilm::rotuloFase(const CAtor* ator) const
{
    if (CFases* fase = faseDoElemento(ator))
        return fase->getDescricao();
    return *CParametros::getInstancia()->traduzir(QStringLiteral("Sem fase"), QStringLiteral("ltr.semfase"),
                                                   QStringLiteral("No phase"));
}

QString VUXQuilm::textoLinhaElemento(const CAtor* ator) const
{
    // The markers are filled by number, not by position: %0 is the name, %1 the phase and %2 the
    // kind, as in "Molar - Curve (No phase)". Passing all three in one call keeps a percent sign
    // inside a name from being taken for a marker.
    return QStringLiteral("%0 - %2 (%1)").arg(nomeExibido(ator), rotuloFase(ator), rotuloTipo(ator));
}

void VUXQuilm::atorAdicionado(CAtor* ator) { adicionaListaAtores(ator); }

void VUXQuilm::adicionaListaAtores(CAtor* ator) { adicionaListaAtores(ator, "ligado.png"); }

// Appends the row at the end and uses its position as the element index, so the element must
// already be the last one in the study's list when this is called.
void VUXQuilm::adicionaListaAtores(CAtor* ator, const char* imagem)
{
    if (!ator)
        return;
    auto* item = new QListWidgetItem(textoLinhaElemento(ator));
    item->setIcon(iconeTavuko(QStringLiteral(":/img/img/") + QString::fromLatin1(imagem)));
    atualizaToolTip(item, ator);
    ui->lstAtores->addItem(item);
    // The new row alone is selected: a later "Excluir" must not take earlier rows with it.
    ui->lstAtores->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    // The index is taken after the insertion: with three earlier rows the new one is 3. It becomes
    // the selected element and is also handed to the canal row below.
    const int indice = ui->lstAtores->count() - 1;
    if (controleExame)
        controleExame->elementoSelecionado = indice;

    if (ator->tipo != 4)
        return;
    // A canal: also a row of the canal list. One drawn just now (no signal behind the
    // call) takes the canal panel's region when it has none yet.
    QString rotulo = rotuloFase(ator);
    if (!sender() && ator->regiao.isEmpty()) {
        ator->regiao = prefixoRegiaoCanal();
        rotulo = ator->regiao;
    }
    // The region comes first, then the name: name "Canal 1", region "D" and phase "Pre" give "D
    // Canal 1 - (Pre)". When the region was filled in just above, it also replaces the phase,
    // giving "D Canal 1 - (D)".
    QListWidgetItem* canal = ControlesCanal::adicionarLinha(
        ui->lstCanal, QStringLiteral("%2 %0 - (%1)").arg(nomeCurto(ator), rotulo, ator->regiao), indice);
    canal->setIcon(item->icon());
    canal->setToolTip(item->toolTip());
    ui->widVector->adicionarItemCanal(canal);
}

QString VUXQuilm::prefixoRegiaoCanal() const
{
    return ui->widVector->getPrefixoRegiao();
}

// Without a phase the tooltip leaves that place empty, where the row text would say "no phase".
void VUXQuilm::atualizaToolTip(QListWidgetItem* item, CAtor* ator)
{
    if (!item || !ator)
        return;
    CFases* fase = faseDoElemento(ator);
    item->setToolTip(QStringLiteral("%2 : %0\nLocal : %1")
                         .arg(fase ? fase->getDescricao() : QString(), nomeVista(ator->lado),
                              textoIdioma(QStringLiteral("Fase"), QStringLiteral("Phase"))));
}

void VUXQuilm::atualizaElementos()
{
    CListaAtores* lista = controleExame ? controleExame->listaAtores : nullptr;
    if (!lista)
        return;
    auto icone = [lista](int indice) {
        return iconeTavuko(indice >= 0 && indice < lista->size() && ControlesCanal::elementoVisivel(lista->at(indice))
                               ? iconeLigado
                               : iconeDesligado);
    };
    // Stops at the shorter of the two, so a row without an element, or an element without a row,
    // is never touched.
    for (int i = 0; i < ui->lstAtores->count() && i < lista->size(); ++i)
        ui->lstAtores->item(i)->setIcon(icone(i));
    ControlesCanal(ui->lstCanal).atualizarIcones(controleExame);
    ui->widVector->atualizarElementos();
}

// The common guard of the row handlers. It covers a closed study, a missing list and the -1 that
// currentRow gives when there is no current row. A non-null answer also proves that controleExame
// and its list exist, which callers rely on.
CAtor* VUXQuilm::elementoDaLinha(int linha) const
{
    CListaAtores* lista = controleExame ? controleExame->listaAtores : nullptr;
    return lista && linha >= 0 && linha < lista->size() ? lista->at(linha) : nullptr;
}

// Returns the rows in ascending order; excluirElemento depends on this when it walks them
// backwards.
QList<int> VUXQuilm::getAtoresSelecionados() const
{
    QList<int> linhas;
    for (int i = 0; i < ui->lstAtores->count(); ++i)
        if (ui->lstAtores->item(i)->isSelected())
            linhas << i;
    return linhas;
}

void VUXQuilm::ajustarSlidersElemento(int linha)
{
    CControleExame* e = controleExame;
    if (!e || !elementoDaLinha(linha))
        return;
    // Moving the sliders here only shows the element's values; without the blockers setValue would
    // emit valueChanged as if the user had dragged them.
    const QSignalBlocker b1(ui->sldAmpliacao);
    const QSignalBlocker b2(ui->sldTransparencia);
    // The sliders work in hundredths, the reverse of the division in setTransparencia. int() cuts
    // the fraction: a scale of 1.258 shows as 125.
    ui->sldAmpliacao->setValue(int(e->getEscalaElemento(linha) * 100));
    ui->sldTransparencia->setValue(int(e->getOpacidadeElemento(linha) * 100));
}

// Works from the current row, not from the item passed in. Only when that row is a curve does the
// whole row selection replace the list's own selection.
void VUXQuilm::selecionaAtor(QListWidgetItem*)
{
    CControleExame* e = controleExame;
    const int linha = ui->lstAtores->currentRow();
    CAtor* ator = elementoDaLinha(linha);
    if (!ator)
        return;
    if (ator->imagem || ator->ator)
        ajustarSlidersElemento(linha);
    e->selecionarElemento(linha);
    if (!ator->curva)
        return;
    // Curves: the selected rows together, for the curve-editing tools.
    CListaAtores* lista = e->listaAtores;
    // Cleared first, so that curves whose rows are no longer selected drop out before the loop
    // adds the current ones.
    lista->limparSelecao();
    for (int i : getAtoresSelecionados()) {
        if (lista->estaSelecionado(i) || !elementoDaLinha(i))
            continue;
        lista->selecionar(i);
        // Each selected element with a view of its own makes that view active, so the last one in
        // row order wins; one without a view leaves it unchanged.
        if (e->conjuntoCortes)
            if (CCorte2d* vista = e->conjuntoCortes->getCorte(lista->at(i)->lado))
                e->conjuntoCortes->corteAtivo = vista;
    }
}

// Each selected row is toggled on its own, so a mixed selection swaps: hidden elements appear and
// visible ones vanish. A result of 1 means the element is now hidden.
void VUXQuilm::selecionaAtorDuploClique(QListWidgetItem*)
{
    CControleExame* e = controleExame;
    if (!e || !e->listaAtores)
        return;
    const QList<int> linhas = getAtoresSelecionados();
    for (int i : linhas) {
        if (!elementoDaLinha(i))
            continue;
        const bool oculto = e->alternarVisibilidadeElemento(i) == 1;
        QListWidgetItem* item = ui->lstAtores->item(i);
        item->setIcon(iconeTavuko(oculto ? iconeDesligado : iconeLigado));
        // NoUpdate moves the current row without touching the selection; the default would reduce
        // it to this single row.
        ui->lstAtores->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
    if (!linhas.isEmpty())
        ajustarSlidersElemento(linhas.first());
    e->renderizar3d();
    if (e->conjuntoCortes)
        e->conjuntoCortes->renderizarTodos();
    atualizaEstadoToolbar();
}

void VUXQuilm::editaElemento()
{
    QListWidgetItem* item = ui->lstAtores->currentItem();
    CAtor* ator = elementoDaLinha(ui->lstAtores->currentRow());
    if (!item || !ator)
        return;
    // The editor shows the element's name alone: the row's phase and kind are not part of
    // it, so that a rename does not fold them into the name.
    item->setText(ator->nome ? *ator->nome : QString());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The connection is requested at every edit; UniqueConnection keeps elementoEditEnd from
    // running once for each earlier rename.
    connect(ui->lstAtores->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &VUXQuilm::elementoEditEnd,
            Qt::UniqueConnection);
    ui->lstAtores->editItem(item);
}

// Runs for a confirmed and for a cancelled edit alike. On cancel nothing was committed, so the
// item still holds the bare name set by editaElemento and that same name is stored again.
void VUXQuilm::elementoEditEnd(QWidget*, QAbstractItemDelegate::EndEditHint)
{
    QListWidgetItem* item = ui->lstAtores->currentItem();
    CAtor* ator = elementoDaLinha(ui->lstAtores->currentRow());
    if (!item || !ator)
        return;
    // The editable flag marks a rename in progress. Clearing it afterwards keeps a later closing
    // notice from storing the full row text, with kind and phase, as the name.
    if (item->flags() & Qt::ItemIsEditable) {
        delete ator->nome;
        ator->nome = new QString(item->text());
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    item->setText(textoLinhaElemento(ator));
}

// Changes the row text alone; the element keeps its stored name. A row out of range is ignored.
void VUXQuilm::setNomeAtor(int linha, QString nome)
{
    if (QListWidgetItem* item = ui->lstAtores->item(linha))
        item->setText(nome);
}

void VUXQuilm::bloquearElemento()
{
    CListaAtores* lista = controleExame ? controleExame->listaAtores : nullptr;
    if (!lista)
        return;
    for (int i : getAtoresSelecionados()) {
        if (!elementoDaLinha(i))
            continue;
        const bool bloqueado = lista->alternarBloqueio(i);
        ui->lstAtores->item(i)->setIcon(iconeTavuko(bloqueado ? iconeBloqueado : iconeLigado));
    }
}

void VUXQuilm::excluirElemento()
{
    CControleExame* e = controleExame;
    if (!e || !e->listaAtores)
        return;
    CListaAtores* lista = e->listaAtores;
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    // From the last row to the first, so that the rows still to go keep their indices.
    const QList<int> linhas = getAtoresSelecionados();
    for (int k = linhas.size() - 1; k >= 0; --k) {
        const int i = linhas.at(k);
        CAtor* ator = elementoDaLinha(i);
        if (!ator)
            continue;
        // Done before the deletion, while ator can still be read. Only a phase that has a file
        // leaves the phase list with its element.
        if (fases && ator->fase > 0)
            if (CFases* fase = buscarFase(*fases, ator->fase); fase && !fase->getArquivo().isEmpty())
                fases->removeOne(fase);
        // The list may keep the element; the row goes only if the list really shrank, otherwise
        // rows and elements would no longer match.
        const int antes = lista->size();
        lista->excluirElemento(i);
        if (lista->size() < antes) {
            // takeItem hands the item over to the caller, which must delete it.
            delete ui->lstAtores->takeItem(i);
            e->modificado = true;
        }
    }
    // Canal rows hold element indices, and every element behind a deleted one has moved down.
    reconstruirListaCanais();
    if (e->conjuntoCortes)
        e->conjuntoCortes->renderizarTodos();
}

void VUXQuilm::reconstruirListaCanais()
{
    ControlesCanal(ui->lstCanal).reconstruir(controleExame);
    ui->widVector->reconstruirListaCanais();
}

void VUXQuilm::transferirParaFaseAtual()
{
    CControleExame* e = controleExame;
    if (!e || !e->faseAtual)
        return;
    for (int i : getAtoresSelecionados()) {
        CAtor* ator = elementoDaLinha(i);
        if (!ator)
            continue;
        ui->lstAtores->item(i)->setText(QStringLiteral("%0 - (%1)").arg(nomeCurto(ator), e->faseAtual->getDescricao()));
        ator->fase = e->faseAtual->numero;
        // The element takes the colour of its new phase along with the number.
        e->listaAtores->setCorAtor(i, e->faseAtual->cor);
    }
    if (e->conjuntoCortes)
        e->conjuntoCortes->renderizarTodos();
}

// tipo selects what id means: 2 a report, whose image type opens a panoramic view, 3 an element
// row, 4 a panel of the window. Other values do nothing.
void VUXQuilm::objetoSelecionado(int tipo, int id)
{
    if (tipo == 2) {
        if (!build || !build->getRelatorios())
            return;
        const CRelatorios* r = buscarPorId(build->getRelatorios(), id);
        if (r && r->tipoImagem == 4)
            exibirPanRx();
        else if (r && r->tipoImagem == 7)
            exibirPanMIP();
    } else if (tipo == 3) {
        if (id == -2) {
            ui->lstAtores->clearSelection();
            return;
        }
        CListaAtores* lista = controleExame ? controleExame->listaAtores : nullptr;
        if (!lista)
            return;
        // The list's selection is being copied into the widget; without the blocker each change
        // would call the selection handlers back.
        const QSignalBlocker bloqueio(ui->lstAtores);
        for (int i = 0; i < ui->lstAtores->count(); ++i)
            ui->lstAtores->item(i)->setSelected(lista->estaSelecionado(i));
        if (QListWidgetItem* item = ui->lstAtores->item(id))
            ui->lstAtores->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    } else if (tipo == 4) {
        const struct
        {
            int codigo;
            QWidget* painel;
        } paineis[] = {{0, ui->wid3d},    {1, ui->widCoro},     {2, ui->widSagi},  {3, ui->widAxi},
                       {4, ui->widPan},   {7, ui->widPan},      {8, ui->widCortes}, {102, ui->widCoro2},
                       {103, ui->widAxi2}};
        QWidget* pedido = nullptr;
        for (const auto& p : paineis)
            if (p.codigo == id)
                pedido = p.painel;
        // Compares widgets, not codes: 4 and 7 share widPan, so asking for 7 must not hide it
        // through the entry for 4. An id missing from the table leaves pedido null and hides every
        // panel in it.
        for (const auto& p : paineis)
            if (p.painel != pedido && !p.painel->isHidden())
                p.painel->hide();
        if (pedido && pedido->isHidden())
            pedido->show();
        // Lets the hiding and showing take effect before returning. Other pending events run here
        // too, so handlers may be entered in between.
        QApplication::processEvents();
    }
}

void VUXQuilm::objetoAdicionado(int tipo, int id)
{
    if (tipo != 5 || !build || !build->getFases())
        return;
    CFases* fase = buscarFase(*build->getFases(), id);
    if (!fase)
        return;
    fase->tipoElemento = 12;
    // Phases made in a batch (captures, imported files) are not asked for a finding.
    if (!(controleExame && controleExame->conjuntoCortes && controleExame->conjuntoCortes->emLote))
        getGUI(fase);
    addItemFase(fase);
    // The new phase becomes the current one, which transferirParaFaseAtual then assigns to
    // elements.
    if (controleExame)
        controleExame->faseAtual = fase;
    // Saved captures (under 8998) are not report items.
    if (laudo && !(fase->pai && fase->pai->numero == 8998))
        laudo->atualizarLaudo(true);
}
