// The positioning panel, the duplicate-curves command and the small commands of the main
// window: the default 3-D appearance, touch gestures, the report toolbar, the planning tab.
#include "VUXQuilm.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CFiltro3d.h"
#include "CListaAtores.h"
#include "CfrmDuplicaArco.h"
#include "DialogosPosicionamento.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "persistence/TipoVista.h"

#include <QGestureEvent>
#include <QListWidget>
#include <QTabWidget>

#include <vtkRenderWindow.h>

// Runs main-window commands on the open study reached through controleExame; those that need it
// return early when it is missing. Curve duplication is the one with an order to keep: it points
// the study's current phase and active slice view at the dialog's choices, has the study copy the
// selected rows, then sets phase and view again. The 3-D reset, gesture, toolbar and tab handlers
// work independently of one another.
void VUXQuilm::dialogoPosicionarVolume(CAtor*)
{
    abrirPosicionarVolume(this);
}

void VUXQuilm::duplicarElemento()
{
    CControleExame* c = controleExame;
    CAtor* elemento = elementoAtual();
    if (!c || !elemento || !c->listaAtores)
        return;
    CfrmDuplicaArco dialogo(this);
    dialogo.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Phase 0 stands for no phase: the dialog starts from it when the study has no current phase,
    // and the method stops if it is still 0 afterwards.
    dialogo.faseEscolhida = c->faseAtual ? c->faseAtual->numero : 0;
    if (elemento->lado != TipoVista::Axial)
        dialogo.alteraCorteAtual();
    dialogo.exec();
    const int fase = dialogo.faseEscolhida;
    if (fase == 0)
        return;

    CConjuntoCortes* cortes = c->conjuntoCortes;
    const int ladoAnterior = elemento->lado;
    CFases* faseAnterior = c->faseAtual;
    if (cortes)
        if (CCorte2d* vista = cortes->getCorte(dialogo.getLado()))
            cortes->corteAtivo = vista;
    if (QList<CFases*>* fases = build ? build->getFases() : nullptr)
        if (CFases* escolhida = buscarFase(*fases, fase))
            c->faseAtual = escolhida;
    c->espelharCurva = dialogo.espelhar();

    // Read the rows before the selection is cleared below, otherwise the loop would have nothing
    // to copy.
    const QList<int> linhas = getAtoresSelecionados();
    for (int linha : linhas)
        if (QListWidgetItem* item = ui->lstAtores->item(linha))
            item->setSelected(false);
    ui->lstAtores->clearSelection();
    const QString nome = dialogo.getNome();
    const double valor = dialogo.getValor();
    for (int linha : linhas) {
        // Row numbers double as indices into listaAtores, so a row at or past its size is skipped:
        // with 4 entries, row 3 is copied and row 4 is not.
        if (linha >= c->listaAtores->size())
            continue;
        // duplicarCurva receives only the name and the value, so the source curve has to be
        // selected first.
        c->selecionarElemento(linha);
        c->duplicarCurva(nome, valor);
    }
    if (cortes) {
        cortes->renderizarTodos();
        if (CCorte2d* vista = cortes->getCorte(ladoAnterior))
            cortes->corteAtivo = vista;
    }
    // The chosen phase applies only while copying; the study returns to the phase it had before.
    c->faseAtual = faseAnterior;
}

void VUXQuilm::removeMarcaDagua()
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    auto* padrao = new CFiltro3d();
    padrao->lerArquivoTexto(CVolume3d::filtroOuEmbutido(QString()));
    c->volume3d->trocarCamadas({padrao}, padrao);
    c->volume3d->aplicarFiltro(0, 0);
    c->renderizar3d();
}

// False means there is no slice view with a render window; otherwise the result is true, even for
// an event that is not a gesture.
bool VUXQuilm::gestureEvent(QEvent* evento)
{
    CConjuntoCortes* cortes = controleExame ? controleExame->conjuntoCortes : nullptr;
    if (!cortes || cortes->getCortes().isEmpty())
        return false;
    vtkRenderWindow* janela = cortes->getCortes().first()->getJanela();
    // The first slice view has its render window (the panes draw into their widgets).
    if (!janela)
        return false;
    // Pan and pinch are taken here so that they do not reach the panes as mouse input.
    if (auto* gesto = dynamic_cast<QGestureEvent*>(evento)) {
        if (QGesture* g = gesto->gesture(Qt::PanGesture))
            gesto->accept(g);
        if (QGesture* g = gesto->gesture(Qt::PinchGesture))
            gesto->accept(g);
    }
    return true;
}

void VUXQuilm::acoesToolbar()
{
    // sender() is null when this is called directly instead of through a signal.
    QObject* s = sender();
    if (!s)
        return;
    const QString nome = s->objectName();
    // Every listed button leads to the same report call; other senders are ignored.
    for (const char* relatorio : {"btnEditar", "btnJPG", "btnBMP", "btnPDF", "btnVorlen", "btnRelImprimir", "btnVisualizar"})
        if (nome == QLatin1String(relatorio)) {
            chamaTavuReport();
            return;
        }
}

void VUXQuilm::selecionaAba(int q)
{
    // Any value other than 33 leaves the current tab as it is.
    if (q == 33)
        ui->tabWidget->setCurrentWidget(ui->tabPlanejamento);
}
