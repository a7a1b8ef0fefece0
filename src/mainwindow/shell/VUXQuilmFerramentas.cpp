// The main window's tools of the slice views: choosing a tool from a button or a menu
// entry, clearing the measurements of the current phase, and the length labels of scene
// elements. The slice-view set keeps the tool code; the window holds no copy of it.
#include "VUXQuilm.h"
#include "persistence/CObliquo.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CDesenho2d.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "CVectorWidget.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"
#include "exam/IConjuntoJanelas.h"
#include "CConjuntoJanelas.h"
#include "CFatias.h"
#include "CImagemInteractorStyle.h"
#include "persistence/Ferramenta.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMessageBox>

#include <algorithm>
#include <iterator>

// Translates the object name of a button or menu entry into a tool code; both names of a tool give
// the same code. `atual` matters only for window and level.
int VUXQuilm::codigoDaFerramenta(const QString& ch, int atual)
{
    auto e = [&ch](const char* nome) { return ch == QLatin1String(nome); };
    // Works as a switch: chosen while already active, it answers with navigation.
    if (e("actionCor") || e("btnBrilhoContraste"))
        return atual != Ferramenta::JanelaNivel ? Ferramenta::JanelaNivel : Ferramenta::Navegar;
    if (e("actionMedidas") || e("btnMedida"))
        return Ferramenta::Medir;
    if (e("btnNavegar") || e("actionNavegarMPR"))
        return Ferramenta::Navegar;
    if (e("btnDesenhar"))
        return Ferramenta::Curva;
    if (e("actionSetas") || e("btnSeta"))
        return Ferramenta::Seta;
    if (e("actionMarcar_Pontos") || e("btnPontos"))
        return Ferramenta::Pontos;
    if (e("actionLinhas") || e("btnLinha"))
        return Ferramenta::Linha;
    if (e("actionFerramentaQuadro"))
        return Ferramenta::Quadro;
    if (e("actionTexto") || e("btnTexto"))
        return Ferramenta::Texto;
    // Unknown names give -1. setFerramenta never passes it on, because the branches that use the
    // code test the same names.
    return -1;
}

void VUXQuilm::setFerramenta()
{
    // Without a signal behind the call there is no name to go by, and nothing happens.
    if (QObject* s = sender())
        setFerramenta(s->objectName());
}

void VUXQuilm::setFerramenta(const QString& ch)
{
    CControleExame* c = controleExame;
    CConjuntoCortes* cortes = c ? c->conjuntoCortes : nullptr;
    if (!cortes)
        return;
    // Read before any step changes the tool: the window and level switch and the second press of
    // navigation both depend on what was active when the button was pressed.
    const int atual = cortes->getFerramenta();
    const int codigo = codigoDaFerramenta(ch, atual);
    auto e = [&ch](const char* nome) { return ch == QLatin1String(nome); };

    // 1. The text and arrow tools ask for their text; a cancelled text tool changes nothing.
    const bool texto = e("actionTexto") || e("btnTexto");
    const bool seta = e("actionSetas") || e("btnSeta");
    if (texto || seta) {
        bool ok = false;
        const QString t = Perguntador::atual()->texto(
            this, textoIdioma(QStringLiteral("Ferramenta de texto"), QStringLiteral("Text tool")),
            textoIdioma(QStringLiteral("Digite o texto a ser carimbado :"),
                        QStringLiteral("Type text to stamp on image:")),
            QString(), &ok);
        // An empty text counts as cancelled. The text tool then stays off, while the arrow tool is
        // chosen anyway and simply carries no text.
        if (ok && !t.isEmpty()) {
            c->setFerramenta(t, nullptr);
            if (texto)
                cortes->setFerramenta(codigo);
        } else if (seta) {
            c->setFerramenta(QString(), nullptr);
        }
        if (seta)
            cortes->setFerramenta(codigo);
    } else {
        // Any other tool clears the stamp text, so one typed earlier does not carry over.
        c->setFerramenta(QString(), nullptr);
    }

    // 2.-4. Lines, frame and curve.
    if (e("actionLinhas") || e("btnLinha") || e("actionFerramentaQuadro") || e("btnDesenhar"))
        cortes->setFerramenta(codigo);

    // 5. Measurement: the style picker (a registry window) at the mouse.
    if (e("actionMedidas") || e("btnMedida")) {
        // Only a button gets the picker at the mouse. From a menu entry, or without a sender, an
        // empty value is passed instead of a position.
        const bool doWidget = sender() && sender()->isWidgetType();
        abrirJanelaRegistrada(QStringLiteral("frmSelMedida"), this,
                              doWidget ? QVariant(QCursor::pos()) : QVariant());
        cortes->setFerramenta(codigo);
    }

    // 6. Window and level, or back to navigation.
    if (e("actionCor") || e("btnBrilhoContraste")) {
        cortes->setFerramenta(codigo);
        // The tip appears only when the tool is switched on, not when the same button leads back
        // to navigation, and only with the "Dicas" setting at "S".
        if (codigo == Ferramenta::JanelaNivel &&
            CParametros::getInstancia()->lerValor(QStringLiteral("Dicas")) == QLatin1String("S"))
            mensagemTrayIcon(QStringLiteral("Tavuko"),
                             QStringLiteral("Dica:\nExperimente apertar espaço durante a navegação para mudar window "
                                            "level sem sair da ferramenta"),
                             QStringLiteral("ltr.DicaWL"));
    }

    // 7. Navigation; pressed again, it leaves every angulation of the slice views.
    if (e("btnNavegar") || e("actionNavegarMPR")) {
        // Coming from another tool, the press only switches to navigation and keeps the
        // angulation. The reset below needs navigation to be active already.
        if (atual != Ferramenta::Navegar) {
            cortes->setFerramenta(Ferramenta::Navegar);
            return;
        }
        // A crop still open in the volume is ended first, and the volume gets its normal
        // interaction style back.
        if (c->volume3d && c->volume3d->modoRecorte) {
            c->volume3d->modoRecorte = false;
            c->volume3d->ativarEstiloVolume();
            static_cast<IEventListener*>(this)->setCursorCorte(0, nullptr);
        }
        // Menu checks, display profile and exam flags each hold a part of the angulation state.
        // They are cleared together, before the orientation is reset, so that none of them still
        // reports it as active.
        ui->actionAngulo_MPR->setChecked(false);
        ui->actionAngular_Plano->setChecked(false);
        if (c->perfilExibicao)
            c->perfilExibicao->grades = false;
        c->angulacaoAtiva = false;
        c->tipoAngulacao = 0;
        cortes->reiniciarOrientacao(true, true);
        cortes->limparEspelhamento();
        cortes->setFerramenta(Ferramenta::Navegar);
    }

    // 8. Landmarks: the landmark section of the side panel.
    if (e("actionMarcar_Pontos") || e("btnPontos")) {
        if (c->perfilExibicao)
            c->perfilExibicao->grades = false;
        cortes->setFerramenta(codigo);
        ui->tabWidget->setCurrentWidget(ui->tabFiltros3d);
        // The landmark controls share this tab with the lights, which make room for them.
        ui->wgACLuzes->hide();
        ui->fmACFiltros->show();
        ui->fmACPontos->show();
    }

    // 9.
    atualizaEstadoToolbar();
}

void VUXQuilm::limparMedidas()
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    const QMessageBox::StandardButton r = Perguntador::atual()->mensagem(
        QMessageBox::Question, this, QGuiApplication::applicationDisplayName(),
        textoIdioma(QStringLiteral("Limpar todas as medidas e linhas desta fase?\n"),
                    QStringLiteral("Clean all measurements and lines - current step only?\n")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (r != QMessageBox::Yes)
        return;
    // With no current phase the number is -1, so drawings that belong to a numbered phase are
    // kept.
    const int fase = c->faseAtual ? c->faseAtual->numero : -1;
    CConjuntoCortes* cortes = c->conjuntoCortes;
    if (cortes && cortes->medidas) {
        // Measurements, arrows and lines drawn in this phase go; the other phases keep theirs.
        CMedidas* medidas = cortes->medidas;
        const int tipos[] = {CMedidas::tipoMedida(1), CMedidas::tipoMedida(5), CMedidas::tipoMedida(8)};
        // Runs backwards because removeAt moves the later entries down: going forwards, removing
        // entry 2 would put the old entry 3 in its place and the loop would step over it.
        for (int i = medidas->medidas.size() - 1; i >= 0; --i) {
            CDesenho2d* m = medidas->medidas.at(i);
            if (m->fase != fase || std::find(std::begin(tipos), std::end(tipos), m->tipo) == std::end(tipos))
                continue;
            medidas->medidas.removeAt(i);
            delete m;
        }
        // The current measurement may be one of those just deleted, so the pointer and the
        // selected end are reset whichever were removed.
        medidas->medidaAtual = nullptr;
        medidas->pontaSelecionada = 0;
    }
    if (cortes)
        cortes->renderizarTodos();
    c->modificado = true;
}

void VUXQuilm::ligaMostrarMedida()
{
    CControleExame* c = controleExame;
    if (!c || !c->listaAtores)
        return;
    // Row i of the list stands for element i of the scene, so both must keep the same order; the
    // size test covers a list longer than the scene. Each selected element flips its own label, so
    // a mixed selection stays mixed.
    for (int i = 0; i < ui->lstAtores->count(); ++i)
        if (ui->lstAtores->item(i)->isSelected() && i < c->listaAtores->size()) {
            CAtor* a = c->listaAtores->at(i);
            a->mostraMedida = !a->mostraMedida;
        }
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
}

void VUXQuilm::adicionarCurva()
{
    // Gives the element a default name before the overload runs. The arch branch there replaces
    // it, while canals and implants keep it.
    if (controleExame && controleExame->estiloCanal && controleExame->estiloCanal->nome)
        *controleExame->estiloCanal->nome = textoIdioma(QStringLiteral("Curva"), QStringLiteral("Curve"));
    adicionarCurva(sender() ? sender()->objectName() : QString());
}

// Prepares the drawing of a new element; the button's name decides which kind. Any name other than
// the three tested here, an empty one included, just gives the curve tool.
void VUXQuilm::adicionarCurva(const QString& objName)
{
    CControleExame* c = controleExame;
    CConjuntoCortes* cortes = c ? c->conjuntoCortes : nullptr;
    if (!cortes)
        return;
    ui->lstAtores->clearSelection();
    cortes->setFerramenta(Ferramenta::Curva);
    const bool canal = objName == QLatin1String("btnCanal");
    const bool implante = objName == QLatin1String("btnAddImplante");
    if (canal || implante) {
        // Only a new canal hides the existing curves; an implant leaves them in view.
        if (canal && c->listaAtores)
            c->listaAtores->ocultarCurvas();
        if (c->perfilExibicao) {
            c->perfilExibicao->guias = false;
            c->perfilExibicao->canalMandibular = true;
        }
        // The next click on the panoramic or its cross-sections starts a new element rather
        // than adding to the canal or implant traced there before.
        if (CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(c)) {
            // Either panel, or its interaction style, may be missing and is then passed over.
            for (CFatias* painel : {janelas->getPainelPanoramico(), janelas->getPainelCortes()})
                if (painel && painel->getEstilo())
                    painel->getEstilo()->setCurvaAtual(0);
        }
        cortes->prepararNovaCurva();
        if (CAtor* estilo = c->estiloCanal) {
            // Only implants have a length, taken from the panel. A canal gets 0, so the length of
            // an earlier implant does not stay in the shared style.
            estilo->comprimento = implante ? ui->spnComprimento->value() : 0.0;
            // A canal started by the canal panel (a direct call, no signal of this window
            // behind it) takes the panel's thickness.
            const double espessuraCanal = sender() ? ui->spbCanalEsp->value() : ui->widVector->getEspessura();
            estilo->espessura = implante ? ui->sldEspesImpl->value() : espessuraCanal;
        }
        // Follows prepararNovaCurva and the style values above, as an implant needs this step on
        // top of what a canal needs.
        if (implante)
            cortes->prepararNovoImplante();
        c->renderizar3d();
    } else if (objName == QLatin1String("btnPanDesenhaObliquo")) {
        // The element drawn now is the arch of the current protocol: it takes its name.
        if (c->estiloCanal && c->estiloCanal->nome) {
            // Without a current protocol, or when it has no name, the arch gets a general name.
            const CObliquo* o = cortes->getObliquoAtual();
            *c->estiloCanal->nome = o && !o->getNome().isEmpty() ? o->getNome()
                                                                 : textoIdioma(QStringLiteral("Arco"), QStringLiteral("Arch"));
        }
        if (c->perfilExibicao)
            c->perfilExibicao->guias = false;
        if (c->conjuntoJanelas) {
            // The slice views keep the curve tool set above, while the window set goes to
            // navigation with no measurement type.
            c->conjuntoJanelas->setFerramenta(Ferramenta::Navegar);
            c->conjuntoJanelas->setTipoMedida(0);
        }
    }
    atualizaEstadoToolbar();
}
