// The dispatcher's view and display commands: crop toggle, overlay flags of the slice
// views, interaction styles, render mode and clipping planes of the 3-D view, slice
// interpolation, the panoramic panes' quality and selection, and the right panel.
#include "VUXQuilm.h"

#include "CConjuntoJanelas.h"
#include "CControleExame.h"
#include "CFatias.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "Perguntador.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"

#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QTabWidget>
#include <QToolButton>

#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkRenderWindow.h>
#include <vtkSmartVolumeMapper.h>

namespace {

// Hints are shown only when the setting "Dicas" reads "S".
bool dicasLigadas()
{
    // The comparison is exact, so "s" or "Sim" leaves hints off. The setting is asked for on each
    // call, not kept here.
    return CParametros::getInstancia()->lerValor(QStringLiteral("Dicas")) == QLatin1String("S");
}

} // namespace

// Compares the command name with each known one in turn and runs the first branch that fits. The
// result says whether the name was recognised, not whether anything changed: a known command whose
// view is absent still gives true. The second parameter is not used.
bool VUXQuilm::comandosVista(const QString& ch, const QString&)
{
    // Dereferenced at once, so an examination controller must exist before a command is sent; the
    // slice set, 3-D view, profile and pane set taken from it may each be null and are tested
    // where used.
    CControleExame* c = controleExame;
    CConjuntoCortes* cortes = c->conjuntoCortes;
    CVolume3d* v = c->volume3d;
    CPerfilExibicao* perfil = c->perfilExibicao;
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(c);
    auto renderizarTodos = [cortes]() {
        if (cortes)
            cortes->renderizarTodos();
    };
    // A flag of the display profile toggled, then every slice view rendered.
    auto alternar = [&](bool CPerfilExibicao::*flag) {
        // The pointer to member lets one lambda flip any boolean of the profile, such as siglas or
        // regua. Without a profile nothing flips, but the slices are still rendered.
        if (perfil)
            perfil->*flag = !(perfil->*flag);
        renderizarTodos();
    };
    auto distanciaCursor = [&](int d) {
        if (perfil)
            perfil->distanciaCentro = d;
        renderizarTodos();
    };
    // The match is exact and case-sensitive, so the names below must keep their spelling,
    // including the capital in "ActionDesfazer_recorte_3dUltimo".
    auto e = [&ch](const char* nome) { return ch == QLatin1String(nome); };

    if (e("actionCortar") || e("btnCortar")) {
        // The argument is true for the menu action and false for btnCortar, so only the action has
        // the toolbar state refreshed.
        alternarRecorte(e("actionCortar"));
    } else if (e("actionSiglas")) {
        alternar(&CPerfilExibicao::siglas);
    } else if (e("actionPlanos_na_MPR") || e("btnMpr")) {
        angularPelaMPR(ch);
        atualizaEstadoToolbar();
    } else if (e("actionMoveAtor")) {
        c->setModoMoverAtores(0);
    } else if (e("actionRecortar_3d")) {
        if (c->volume3d)
            c->volume3d->usarComoCorte();
    } else if (e("actionMoveCamera")) {
        c->setModoMoverAtores(1);
    } else if (e("actionNormal")) {
        c->setModoRenderizacao(1);
        c->renderizar3d();
    } else if (e("actionIntermediaria")) {
        c->setModoRenderizacao(2);
    } else if (e("actionAlta")) {
        c->setModoRenderizacao(0);
    } else if (e("actionMedian")) {
        bool ok = false;
        const QString texto = Perguntador::atual()->texto(this, QStringLiteral("Multi VUX"), QStringLiteral("Valor :"),
                                                          QString(), &ok);
        // The noise-reduced level (a text that is not a number gives 0) goes to the
        // multi-volume display of the 3-D view.
        if (ok && !texto.isEmpty() && c->volume3d)
            c->volume3d->aplicarNivelMultiVolume(texto.trimmed().toInt(), false, 20.0, 4.0, 0.0, true);
    } else if (e("actionFatores_no_3d")) {
        // Not done through alternar, which renders the slices; this flag is followed by a render
        // of the 3-D view.
        if (perfil)
            perfil->listaFatores3d = !perfil->listaFatores3d;
        c->renderizar3d();
    } else if (e("actionPainel_Direito") || e("btnPainelDireito")) {
        // The icon changes in the same branch as the panel, so the arrow keeps matching what the
        // next click will do.
        if (ui->widRightframe->isVisible()) {
            ui->widRightframe->hide();
            ui->btnPainelDireito->setIcon(QIcon(QStringLiteral(":/img/img/seta_esq.png")));
        } else {
            ui->widRightframe->show();
            ui->btnPainelDireito->setIcon(QIcon(QStringLiteral(":/img/img/seta_dir.png")));
        }
    } else if (e("mnuSelecionarTodos") || e("mnuDesselecionarTodos") || e("mnuLimparSelecao")) {
        if (cortes)
            cortes->selecionarCortes(e("mnuSelecionarTodos") ? 1 : e("mnuDesselecionarTodos") ? 2 : 3);
    } else if (e("mnuToggleQualidade")) {
        if (janelas) {
            // The checkable entry of the pane menu that sent the command.
            auto* acao = qobject_cast<QAction*>(sender());
            // A checkable action has already changed its check mark when it signals, so
            // isChecked() is the wanted new state. When the sender is absent or has another name,
            // the panoramic pane's present quality is inverted instead.
            const bool qualidade = acao && acao->objectName() == ch ? acao->isChecked()
                                                                   : !janelas->getPainelPanoramico()->qualidade;
            // Both panes get the same value, which keeps them in step even though the fallback
            // reads only the panoramic one.
            janelas->getPainelPanoramico()->setQualidade(qualidade);
            janelas->getPainelCortes()->setQualidade(qualidade);
            janelas->renderizar();
        }
    } else if (e("btnPan")) {
        ui->tabWidget->setCurrentWidget(ui->tabPan);
    } else if (e("actionEspelhar")) {
        if (cortes && cortes->corteAtivo)
            cortes->corteAtivo->espelhar();
    } else if (e("actionCadastro2D") || e("mnuFiltros2d") || e("btnFiltros")) {
        if (c->modoAbertura == ModoAbertura::Volume) {
            // With tab 1 current a message is given first; the switch to the filter tab then
            // follows in either case.
            if (ui->tabWidget->currentIndex() == 1)
                CParametros::getInstancia()->mostrarMensagem(
                    textoIdioma(QStringLiteral("A aba de filtro já está aberta"), QStringLiteral("Filters tab already open!")),
                    QStringLiteral("ltr.abafiltrosabertas"));
            ui->tabWidget->setCurrentWidget(ui->tabFiltro2d);
            ui->tabFiltro2d->show();
        }
    } else if (e("actionBicubica") || e("actionLinear") || e("actionNearest")) {
        if (cortes) {
            // The codes are 2 for bicubic, 1 for linear and 0 for nearest; they are only stored by
            // this call, so a render follows.
            cortes->setInterpolacao(e("actionBicubica") ? 2 : e("actionLinear") ? 1 : 0);
            cortes->renderizarTodos();
        }
    } else if (e("actionDesfazer_recorte_3d_Todos")) {
        // The crop box has only a toggle, so it is called below just when fatiado is set; calling
        // it regardless would switch the crop on when it was off.
        if (c->volume3d)
            c->volume3d->desfazerRecortes(true);
        // Every 3-D crop: the crop box too.
        if (c->fatiado)
            alternarRecorte(true);
    } else if (e("ActionDesfazer_recorte_3dUltimo")) {
        if (c->volume3d)
            c->volume3d->desfazerUltimoRecorte();
    } else if (e("actionVias_Aereas")) {
        if (c->volume3d)
            c->volume3d->executarAcaoComNivel(1);
        c->posicionarCamera('A', true);
    } else if (e("mnuReset")) {
        if (cortes)
            cortes->reiniciarOrientacao(true, true);
    } else if (e("mnuExibirGuias")) {
        alternar(&CPerfilExibicao::guias);
    } else if (e("mnuExibirPontoCentral")) {
        alternar(&CPerfilExibicao::pontinho);
    } else if (e("mnuExibirRegua")) {
        alternar(&CPerfilExibicao::regua);
    } else if (ch.startsWith(QLatin1String("mnuRecorte")) && ch.size() == 12) {
        // "mnuRecorte" has 10 characters, so a length of 12 means exactly two letters follow, as
        // in "mnuRecorteBB". planoRecorte3d relies on this when it reads the character at index
        // 10.
        planoRecorte3d(ch);
    } else if (e("mnuZoomTodos")) {
        c->sincronizarZoomCortes();
    } else if (e("mnuCursor20")) {
        distanciaCursor(20);
    } else if (e("mnuCursor40")) {
        distanciaCursor(40);
    } else if (e("mnuCursor90")) {
        distanciaCursor(90);
    } else if (e("btnArrastar")) {
        arrastarElementos();
    } else if (e("actionVideo1") || e("actionVideo2") || e("actionVideo3")) {
        // The render windows' multi-sample count (the board's smoothing): 0, 1 or 2.
        const int valor = ch.right(1).toInt() - 1;
        // The count comes from the last digit of the name less one: "actionVideo3" gives 2. Each
        // view and its window are tested separately, since either may be absent.
        if (cortes)
            for (CCorte2d* vista : {cortes->getCorteAxial(), cortes->getCorteCoronal(), cortes->getCorteSagital()})
                if (vista && vista->getJanela())
                    vista->getJanela()->SetMultiSamples(valor);
    } else {
        return false;
    }
    (void)v;
    return true;
}

// Flips the crop flag first; every later step reads the new value. Switching off also resets and
// withdraws the crop, while both directions reset the panoramic pane's crop and redraw the views.
// As this is a toggle, a caller that wants a definite state must look at fatiado beforehand.
void VUXQuilm::alternarRecorte(bool atualizarToolbar)
{
    CControleExame* c = controleExame;
    c->fatiado = !c->fatiado;
    if (!c->fatiado) {
        if (c->conjuntoCortes)
            c->reiniciarRecorte();
        c->aplicarRecorte(false);
    }
    if (CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(c)) {
        janelas->getPainelPanoramico()->reiniciarRecorte();
        // The pane set keeps its own copy of the flag, which has to be updated at each toggle or
        // it would disagree with the controller.
        janelas->recorteExibido = c->fatiado;
    }
    // Rendering waits until the flags and crop are settled, so the views are drawn in the new
    // state.
    c->renderizar3d();
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
    if (c->fatiado) {
        if (dicasLigadas())
            mensagemTrayIcon(QStringLiteral("Tavuko"),
                             QStringLiteral("Dica:\nUse o botão do meio para arrastar o recorte ou shift+botão do meio "
                                            "para arrastar a imagem"),
                             QStringLiteral("ltr.dicaRecorte"));
    } else {
        c->eixoFatia = 0;
    }
    // Comes last so that the toolbar is worked out from the final fatiado and eixoFatia.
    if (atualizarToolbar)
        atualizaEstadoToolbar();
}

// Each command other than "mnuRecorteAA" adds a plane to those already on the mapper, so
// "mnuRecorteBB" followed by "mnuRecorteDD" clips by both the axial and the coronal slice.
void VUXQuilm::planoRecorte3d(const QString& ch)
{
    CControleExame* c = controleExame;
    vtkSmartVolumeMapper* mapper = c->mapperVolume;
    if (!mapper)
        return;
    if (ch == QLatin1String("mnuRecorteAA")) {
        // Handled before the slice set is looked at, so the planes can be removed even when there
        // are no slice views.
        mapper->RemoveAllClippingPlanes();
        c->renderizar3d();
        return;
    }
    CConjuntoCortes* cortes = c->conjuntoCortes;
    if (!cortes)
        return;
    // BB/CC the axial slice, DD/EE the coronal, FF/GG the sagittal; the second of each pair
    // keeps the other side.
    const QChar letra = ch.at(10);
    CCorte2d* vista = nullptr;
    bool invertido = false;
    if (letra == QLatin1Char('B') || letra == QLatin1Char('C')) {
        vista = cortes->getCorteAxial();
        invertido = letra == QLatin1Char('C');
    } else if (letra == QLatin1Char('D') || letra == QLatin1Char('E')) {
        vista = cortes->getCorteCoronal();
        invertido = letra == QLatin1Char('E');
    } else if (letra == QLatin1Char('F') || letra == QLatin1Char('G')) {
        vista = cortes->getCorteSagital();
        invertido = letra == QLatin1Char('G');
    }
    // Reached with null when the view is absent or the letter is outside B to G; no plane is added
    // then.
    if (!vista)
        return;
    // A new plane for each command keeps the earlier ones unchanged. The mapper holds its own
    // reference, so the plane outlives this local one.
    vtkNew<vtkPlane> plano;
    vista->copiarPlano(plano, invertido);
    mapper->AddClippingPlane(plano);
    c->renderizar3d();
}

// Takes its direction from the button's check state as it stands on entry: checked restores the
// usual interaction, unchecked gives the views the style that moves actors. Each view is handled
// on its own, so an absent one does not stop the others.
void VUXQuilm::arrastarElementos()
{
    CControleExame* c = controleExame;
    CConjuntoCortes* cortes = c->conjuntoCortes;
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(c);
    // Without a slice set the list is empty and both loops do nothing; with one, single entries
    // can still be null, hence the test inside each loop.
    const QList<CCorte2d*> vistas =
        cortes ? QList<CCorte2d*>{cortes->getCorteAxial(), cortes->getCorteSagital(), cortes->getCorteCoronal()}
               : QList<CCorte2d*>{};
    if (ui->btnArrastar->isChecked()) {
        if (c->volume3d)
            c->volume3d->ativarEstiloVolume();
        if (janelas)
            janelas->getPainelPanoramico()->restaurarEstilo();
        for (CCorte2d* vista : vistas)
            if (vista)
                vista->restaurarInteracao();
    } else {
        if (dicasLigadas())
            mensagemTrayIcon(QStringLiteral("Arrastar os atores"), QStringLiteral("Utilize o alt e botao direito para ZOOM"),
                             QStringLiteral("ltr.AltZoom"));
        if (c->volume3d)
            c->volume3d->ativarEstiloAtores();
        if (janelas)
            usarEstiloMoverAtores(janelas->getPainelPanoramico());
        for (CCorte2d* vista : vistas)
            if (vista)
                vista->ativarEstiloAtores();
    }
}

