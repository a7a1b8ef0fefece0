// The main window's IEventListener operations and the calls gContexto forwards.
#include "VUXQuilm.h"

#include "CAtor.h"
#include "CConjuntoCortes.h"
#include "CControleExame.h"
#include "CFormBuilder.h"
#include "CCorte2d.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CfrmFiltro2d.h"
#include "CfrmOclusograma.h"
#include "ILaudoDinamico.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "Ui_VUXQuilm.h"
#include "frmAngulacao.h"
#include "views/ModoAbertura.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QToolButton>

#include <cmath>

// ---- IJanelaPrincipal ----

void VUXQuilm::atualizaFrmAngulacao()
{
    if (angulacao)
        angulacao->atualizar();
}


// ---- IEventListener ----

void VUXQuilm::empilhaLog(QString* msg)
{
    // Nothing is shown until the system log has been switched on.
    if (logSistema && msg)
        Perguntador::atual()->aviso(this, QGuiApplication::applicationDisplayName(), *msg);
}

void VUXQuilm::addLog(const QString& msg, int) { ui->txtLog->append(msg); }

// Finds the scale at which the measured distance equals the typed one. A measure of 20 at scale 2
// is 10 unscaled, so an answer of 15 gives 1.5. The output may be written even when false is
// returned, so callers must test the result first.
bool VUXQuilm::calcularEscalaCalibrada(const QString& resposta, double medido, double escalaAtual,
                                       double* novaEscala)
{
    bool ok = false;
    // The conversion uses the C locale: "12.5" is accepted and "12,5" is refused. It also accepts
    // "inf" and "nan", hence the finite test that follows.
    const double real = resposta.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(real) || real <= 0)
        return false;
    if (!std::isfinite(escalaAtual) || escalaAtual <= 0 || !std::isfinite(medido))
        return false;
    // The distance measured on the element without its current scale.
    const double semEscala = medido / escalaAtual;
    // A distance of practically zero would make the division below blow up.
    if (std::fabs(semEscala) < 1e-9)
        return false;
    *novaEscala = real / semEscala;
    // A negative measure passes the earlier tests and is refused here, as it gives a negative
    // scale.
    return std::isfinite(*novaEscala) && *novaEscala > 0;
}

// The active tool decides what the value means: a measured distance for Calibrar, an angle for
// Angular. Either way it acts on the element of the selected list row, and without a selection
// nothing happens.
void VUXQuilm::solicitaCalibragem(double valor)
{
    if (!controleExame || !controleExame->conjuntoCortes || !controleExame->listaAtores)
        return;
    const int ferramenta = controleExame->conjuntoCortes->getFerramenta();
    const int linha = ui->lstAtores->currentRow();
    if (linha < 0)
        return;
    CListaAtores* lista = controleExame->listaAtores;
    if (ferramenta == Ferramenta::Calibrar) {
        bool ok = false;
        const QString resposta = Perguntador::atual()->texto(this, QStringLiteral("Calibragem"),
                                                             QStringLiteral("Digite o valor real :"), QString(), &ok);
        // Cancelling or leaving the answer empty ends quietly; only an unusable answer or measure
        // brings up the message below.
        if (!ok || resposta.isEmpty())
            return;
        double escala = 0;
        if (!calcularEscalaCalibrada(resposta, valor, lista->getEscalaElemento(linha), &escala)) {
            showMessage(textoIdioma(QStringLiteral("Calibragem não aplicada: a medida deve ser maior que zero e o "
                                                   "valor real um número positivo."),
                                    QStringLiteral("Calibration not applied: the measurement must be above zero and "
                                                   "the real value a positive number.")),
                        QString(), QString());
            return;
        }
        lista->setEscalaElemento(linha, escala);
    } else if (ferramenta == Ferramenta::Angular) {
        // About Z through the slice cursor; the views render.
        controleExame->girarElemento(linha, valor, 2);
    }
}

void VUXQuilm::showMessage(const QString& msg, const QString& controle, const QString& parametro1)
{
    CParametros::getInstancia()->mostrarMensagem(msg, controle, parametro1);
}

void VUXQuilm::addGaleria(const QString& nomeArq)
{
    if (nomeArq.contains(QLatin1String("nada.jpg")))
        return;
    // Passing the list as parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(QFileInfo(nomeArq).fileName(), ui->lstGaleria);
    item->setToolTip(nomeArq);
    // The path under the status-tip role: printing and dragging read it there.
    item->setData(Qt::StatusTipRole, nomeArq);
    item->setForeground(Qt::black);
    // The ending is compared without regard to case, so "A.PDF" also gets the fixed icon; any
    // other file is its own thumbnail.
    if (nomeArq.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        item->setIcon(QIcon(QStringLiteral(":/img/img/pdf.png")));
    else
        item->setIcon(QIcon(nomeArq));
}

// isVisible is also false while a parent is hidden, so a view on a page that is not showing counts
// as not visible here and in the next two.
bool VUXQuilm::isPanVisible() { return ui->widPan->isVisible(); }
bool VUXQuilm::is3dVisible() { return ui->wid3d->isVisible(); }
bool VUXQuilm::isCortesVisible() { return ui->widCortes->isVisible(); }

namespace {
// The cursor table of the slice views' cursor codes; false for codes that change nothing.
bool cursorDoCodigo(int tipo, Qt::CursorShape* forma)
{
    switch (tipo) {
    case 0: *forma = Qt::ArrowCursor; return true;
    case 1: *forma = Qt::ClosedHandCursor; return true;
    case 2: *forma = Qt::OpenHandCursor; return true;
    case 12: *forma = Qt::SizeVerCursor; return true;
    case 13: *forma = Qt::SizeHorCursor; return true;
    case 14: *forma = Qt::SizeAllCursor; return true;
    case 15: *forma = Qt::BlankCursor; return true;
    case 16: *forma = Qt::SizeFDiagCursor; return true;
    case 17: *forma = Qt::SizeBDiagCursor; return true;
    case 18:
    case 30: *forma = Qt::CrossCursor; return true;
    case 24: *forma = Qt::ForbiddenCursor; return true;
    // The output is left unset here, so the caller must not read it after false.
    default: return false;
    }
}
}

void VUXQuilm::setCursorCorte(int tipo, CCorte2d* ct)
{
    // These two codes act on the widCortes container whatever slice is passed, and are settled
    // before the table is consulted.
    if (tipo == 88 || tipo == 99) {
        ui->widCortes->setCursor(tipo == 88 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    Qt::CursorShape forma;
    if (!cursorDoCodigo(tipo, &forma))
        return;
    // Without a slice the cursor goes to the 3D container, while a slice whose own code is Vista3d
    // changes nothing.
    QWidget* alvo = ct ? containerDoTipo(ct->getCodigo()) : ui->wid3d;
    if (alvo && (!ct || ct->getCodigo() != TipoVista::Vista3d))
        alvo->setCursor(forma);
}

void VUXQuilm::setCursorCorte(int tipo)
{
    // Stays null when no study or no slice is open, which makes the two-argument form fall back to
    // the 3D container.
    CCorte2d* primeiro = nullptr;
    if (controleExame && controleExame->conjuntoCortes && !controleExame->conjuntoCortes->getCortes().isEmpty())
        primeiro = controleExame->conjuntoCortes->getCortes().first();
    static_cast<IEventListener*>(this)->setCursorCorte(tipo, primeiro);
}

void VUXQuilm::disparaAcao(int) {}


void VUXQuilm::atualizaSBR()
{
    // Every slice window's bar follows its slice, whoever moved it (wheel, keys, another
    // pane); the bars' own signals stay blocked.
    for (CFormBuilder* j : {janelaCoronal, janelaSagital, janelaAxial, janelaSorriso, janelaAxial2, janelaAxial3})
        if (j)
            j->atualizarScroll();
}

void VUXQuilm::alternaTipoFiltro(int) {}

void VUXQuilm::atualizaWL()
{
    if (controleExame && controleExame->frmFiltro2d)
        controleExame->frmFiltro2d->atualizarWL();
}

// Puts the 2D filter panel in its tab the first time the tab is opened on a volume study. Other
// tabs and other opening modes leave everything as it is.
void VUXQuilm::tabFiltroMudou(int aba)
{
    CControleExame* e = controleExame;
    if (aba != 1 || !e || e->modoAbertura != ModoAbertura::Volume)
        return;
    QVBoxLayout* camada = ui->verticalLayout_13;
    // indexOf gives -1 when the panel is not in this layout, and a new one is then made. If it is
    // there, it is reused and only linked to a study that has no filter panel yet.
    if (frmFiltro2d && camada->indexOf(frmFiltro2d->getJanelaProp()) >= 0) {
        if (!e->frmFiltro2d)
            e->frmFiltro2d = frmFiltro2d;
        return;
    }
    // The panel connects its controls against the study open when it is made.
    frmFiltro2d = new CfrmFiltro2d(this);
    // The form itself stays hidden; only its property window is placed in the tab.
    frmFiltro2d->hide();
    e->frmFiltro2d = frmFiltro2d;
    if (camada->count() > 0)
        camada->setStretch(0, 0);
    camada->addWidget(frmFiltro2d->getJanelaProp());
}

void VUXQuilm::tabPrincipalMudou(int indice)
{
    // Pages are compared by pointer, so reordering the tabs does not break this. An index out of
    // range gives null and matches neither page.
    QWidget* pagina = ui->tabWidget->widget(indice);
    if (pagina == ui->tabFiltro2d)
        tabFiltroMudou(1);
    else if (pagina == ui->tab_2)
        carregarGaleria();
}

// An unknown option gives 0, which a caller cannot tell from an unchecked one.
int VUXQuilm::getOption(int opt)
{
    if (opt == 0)
        return ui->actionCentralizar_Ponto_Atual->isChecked() ? 1 : 0;
    if (opt == 1)
        return ui->actionAplicar_Plano_automaticamente->isChecked() ? 1 : 0;
    return 0;
}

// Emitting the signal runs whatever is connected to the button's press without changing how the
// button looks.
void VUXQuilm::ligarRastreamento() { emit ui->btnMpr->pressed(); }

void VUXQuilm::atualizaCameraRealistic() {}

void VUXQuilm::teclaVTK(int tecla, int tipo)
{
    // The report panel is made on demand, so before its page is first opened the key has no
    // effect.
    if (tecla == 77 && tipo == 99 && laudo)
        laudo->usarAtualContexto();
}

// ---- slots of the shell ----

void VUXQuilm::menuController()
{
    // The sender's object name serves as the command, so renaming an action in the form changes
    // what is dispatched. A direct call has no sender and does nothing.
    if (QObject* s = sender())
        static_cast<IEventListener*>(this)->menuController(s->objectName(), QString());
}


// Opens the frame of the clicked heading and closes the other two of its group; clicking an open
// heading closes it. The other groups are not touched.
void VUXQuilm::btnAccordeonClick()
{
    QObject* s = sender();
    if (!s)
        return;
    struct Grupo
    {
        // A heading and its frame share the same position in the two arrays.
        QPushButton* cabecalho[3];
        QWidget* quadro[3];
    };
    const Grupo grupos[] = {
        {{ui->btnACCFiltros, ui->btnACCLuzes, ui->btnACCPontos}, {ui->fmACFiltros, ui->wgACLuzes, ui->fmACPontos}},
        {{ui->btnACCElementos, ui->btnACCCanal, ui->btnACCPino}, {ui->fmeElementos, ui->fmeCanalMand, ui->fmePinos}},
        {{ui->btnACCPlanejamento, ui->btnACCVorlen, ui->btnACCLaudo},
         {ui->fmeHoldPlanejamento, ui->fmeHoldVorlen, ui->fmeHoldLaudo}},
    };
    for (const Grupo& g : grupos)
        for (int i = 0; i < 3; ++i) {
            if (g.cabecalho[i] != s)
                continue;
            // Read before the loop below changes the frames. isHidden looks at the frame's own
            // state, so a hidden parent does not make an open frame seem closed.
            const bool mostrar = g.quadro[i]->isHidden();
            for (int j = 0; j < 3; ++j)
                g.quadro[j]->setVisible(j == i && mostrar);
            // The report page holds the dynamic report panel, made the first time.
            if (s == ui->btnACCLaudo)
                criarPainelLaudo();
            return;
        }
}

void VUXQuilm::abrirConfig() { abrirJanelaRegistrada(QStringLiteral("config"), this); }

void VUXQuilm::abrirDisplay()
{
    // The display window is opened only with a study loaded, unlike the configuration window.
    if (controleExame)
        abrirJanelaRegistrada(QStringLiteral("display"), this);
}

void VUXQuilm::cadastroProp() { abrirJanelaRegistrada(QStringLiteral("cadastroProp"), this); }

