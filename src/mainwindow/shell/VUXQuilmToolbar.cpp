// The toolbar refresh (IEventListener operation 31): check states from the open study,
// the user toolbar schema, and the volume tools hidden for mesh and picture studies.
#include "VUXQuilm.h"

#include "CConjuntoCortes.h"
#include "CControleExame.h"
#include "CObliquoWidget.h"
#include "persistence/CObliquo.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CVectorWidget.h"
#include "CVolume3d.h"
#include "EsquemaToolbar.h"
#include "Ui_VUXQuilm.h"
#include "views/ModoAbertura.h"

#include <QComboBox>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace {
// Sets the check state with the button's signals blocked, so that mirroring the study's state does
// not run the slots tied to the button as a click would. The blocker puts the earlier signal state
// back on return.
void marcarSemSinal(QAbstractButton* botao, bool marcado)
{
    const QSignalBlocker bloqueio(botao);
    botao->setChecked(marcado);
}
}

// The order matters: the schema may show a tool that a study without a volume must not offer, so
// the hiding runs last and wins. With no study open, only the schema is applied.
void VUXQuilm::atualizaEstadoToolbar()
{
    if (controleExame)
        atualizarEstadoExame();
    aplicarEsquemaToolbar();
    if (controleExame && controleExame->modoAbertura != ModoAbertura::Volume)
        ocultarFerramentasVolume();
}

// Needs an open study: controleExame is used here without a null test, which the caller makes
// first.
void VUXQuilm::atualizarEstadoExame()
{
    CControleExame* c = controleExame;
    marcarSemSinal(ui->btnCortar, c->volume3d && c->volume3d->modoRecorte);
    // The active tool is read from the study registered in CParametros, while the rest of the
    // method uses the window's own. Without that study or its set of cuts, the eight tool buttons
    // keep the check states they had.
    CControleExame* atual = CParametros::getInstancia()->controleExame;
    if (atual && atual->conjuntoCortes) {
        const int t = atual->conjuntoCortes->getFerramenta();
        // Tool 2 alone is not enough: an active angulation leaves this button unchecked. With t ==
        // 2 and an active angulation of type 1, the two btnAngular buttons below are checked
        // instead.
        marcarSemSinal(ui->btnNavegar, !c->angulacaoAtiva && t == 2);
        marcarSemSinal(ui->btnPontos, t == 6);
        marcarSemSinal(ui->btnTexto, t == 15);
        marcarSemSinal(ui->btnMedida, t == 1);
        marcarSemSinal(ui->btnSeta, t == 5);
        marcarSemSinal(ui->btnLinha, t == 8);
        marcarSemSinal(ui->btnDesenhar, t == 4);
        marcarSemSinal(ui->btnBrilhoContraste, t == 0);
    }
    marcarSemSinal(ui->btnMpr, c->angulacaoAtiva && c->tipoAngulacao == 2);
    marcarSemSinal(ui->btnAngular, c->angulacaoAtiva && c->tipoAngulacao == 1);
    marcarSemSinal(ui->btnAngular_Canal, c->angulacaoAtiva && c->tipoAngulacao == 1);
    if (c->perfilExibicao)
        marcarSemSinal(ui->chkCanalMPR, c->perfilExibicao->canalMandibular);
    if (c->volume3d) {
        // Without the blocker, setValue would emit valueChanged and the refresh would act like a
        // move of the slider by the user.
        const QSignalBlocker bloqueio(ui->sldShiftPaciente);
        ui->sldShiftPaciente->setValue(c->volume3d->shiftPaciente);
    }
    if (isPanVisible()) {
        ui->widObliquo->setVoltarMPRVisivel(true);
        const QSignalBlocker bloqueio(ui->cmbObliquos);
        // The protocol of the current oblique record, else the orthogonal planes.
        const CObliquo* o = c->conjuntoCortes ? c->conjuntoCortes->getObliquoAtual() : nullptr;
        // An oblique record whose idobq is not in the list falls back to the entry holding -1, as
        // does having no record. If that entry is missing too, the index stays -1 and the combo
        // box shows no selection.
        int indice = o ? ui->cmbObliquos->findData(o->idobq, Qt::UserRole, Qt::MatchExactly) : -1;
        if (indice < 0)
            indice = ui->cmbObliquos->findData(-1, Qt::UserRole, Qt::MatchExactly);
        ui->cmbObliquos->setCurrentIndex(indice);
    } else {
        ui->widObliquo->setVoltarMPRVisivel(false);
    }
    ui->grdPontos->viewport()->update();
    atualizaElementos();
    ui->widVector->atualizarEstadoBotoes();
}

void VUXQuilm::mostrarControle(QWidget* raiz, const QString& nome, bool visivel)
{
    if (!raiz)
        return;
    // The search goes through all descendants, so several controls sharing the name change
    // together; a name not found changes nothing.
    for (QWidget* w : raiz->findChildren<QWidget*>(nome))
        w->setVisible(visivel);
}

// Types without an open window are left out, so the schema loops simply skip them.
QList<QWidget*> VUXQuilm::janelasEsquema(const QList<int>& tipos) const
{
    QList<QWidget*> raizes;
    for (int tipo : tipos)
        if (janelaDoTipo(tipo))
            raizes << containerDoTipo(tipo);
    return raizes;
}

void VUXQuilm::aplicarEsquemaToolbar()
{
    CParametros* p = CParametros::getInstancia();
    // The lookup takes two steps: the value of "Schema" completes the key of the entry list. A
    // value of "2" would read the key "VW2".
    const QString esquema = p->lerValor(QStringLiteral("Schema"));
    const QVector<EntradaEsquema> entradas = lerEsquemaToolbar(p->lerValor(QStringLiteral("VW") + esquema));
    const bool gerenciador = controleExame && controleExame->conjuntoJanelas;
    // Entries are applied in list order, so when two of them name the same control, the later one
    // decides its visibility.
    for (const EntradaEsquema& e : entradas) {
        const ControlesEsquema c = controlesEsquema(e.numero);
        // Such an entry is skipped whole when no study is open, leaving its controls as they were.
        if (c.exigeExame && !controleExame)
            continue;
        // The form's own controls live in the two tool strips and the right panel.
        for (const QString& nome : c.principal)
            for (QWidget* raiz : {static_cast<QWidget*>(ui->swBarraFerramentas),
                                  static_cast<QWidget*>(ui->swFerramentas), static_cast<QWidget*>(ui->widRightframe)})
                if (QWidget* w = raiz->findChild<QWidget*>(nome))
                    w->setVisible(e.visivel);
        // Type 0 is the 3D window and 3, 2 and 1 are the cuts, so an entry can address the four
        // together, the cuts alone or the 3D window alone.
        for (QWidget* raiz : janelasEsquema({0, 3, 2, 1}))
            for (const QString& nome : c.quatroJanelas)
                mostrarControle(raiz, nome, e.visivel);
        for (QWidget* raiz : janelasEsquema({3, 2, 1}))
            for (const QString& nome : c.tresCortes)
                mostrarControle(raiz, nome, e.visivel);
        for (QWidget* raiz : janelasEsquema({0}))
            for (const QString& nome : c.janela3d)
                mostrarControle(raiz, nome, e.visivel);
        // Window types 4 and 8 are looked up only when the study has its set of windows.
        if (gerenciador) {
            for (QWidget* raiz : janelasEsquema({4}))
                for (const QString& nome : c.panoramica)
                    mostrarControle(raiz, nome, e.visivel);
            for (QWidget* raiz : janelasEsquema({8}))
                for (const QString& nome : c.cortes)
                    mostrarControle(raiz, nome, e.visivel);
        }
    }
}

// This only hides. A tool comes back when a later refresh applies a schema entry that shows it.
void VUXQuilm::ocultarFerramentasVolume()
{
    for (QWidget* w : {static_cast<QWidget*>(ui->btnRealistic), static_cast<QWidget*>(ui->btnRealistic_2),
                       static_cast<QWidget*>(ui->btnExportar), static_cast<QWidget*>(ui->btnImprimir),
                       static_cast<QWidget*>(ui->btnPontos), static_cast<QWidget*>(ui->btnTexto),
                       static_cast<QWidget*>(ui->btnMedida), static_cast<QWidget*>(ui->btnSeta),
                       static_cast<QWidget*>(ui->btnLinha), static_cast<QWidget*>(ui->btnDesenhar),
                       static_cast<QWidget*>(ui->btnAddCorte), static_cast<QWidget*>(ui->btnAddPosicao),
                       static_cast<QWidget*>(ui->btnBrilhoContraste), static_cast<QWidget*>(ui->btnMpr),
                       static_cast<QWidget*>(ui->btnAngular), static_cast<QWidget*>(ui->btnFiltros)})
        w->hide();
    if (!janela3d)
        return;
    // The search is limited to the 3D pane, so controls with these names in the other panes keep
    // their state.
    for (const char* nome : {"btnPin", "cmbPrefixo", "lblProporcao", "cmbTamanhos", "btnFiltroPrev", "btnFiltroNext",
                             "btnFiltroGaleria", "btnCursor3d", "btnRecorte3d", "btnPan3d", "lblEspessura",
                             "spnThickness", "chkThicknessTodos"})
        mostrarControle(ui->wid3d, QString::fromLatin1(nome), false);
}
