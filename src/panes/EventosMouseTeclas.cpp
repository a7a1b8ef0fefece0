// The slice views' hot keys (EventosMouse::OnKeyPress, OnKeyDown, OnKeyUp, OnChar).
#include "PropriedadeImagemPadrao.h"
#include "EventosMouse.h"

#include "CConjuntoJanelas.h"
#include "CFatias.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "IEventListener.h"
#include "Perguntador.h"
#include "persistence/CPerfilExibicao.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "persistence/Ferramenta.h"

#include <QString>

#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <string>

namespace
{
// Accepts a null exam or an exam without slices and then does nothing, so the key handlers can
// call it without checking either.
void renderizarCortes(CControleExame* e)
{
    if (e && e->conjuntoCortes)
        e->conjuntoCortes->renderizarTodos();
}

// Decides whether Tab and Delete act on measurements. The numbers are values of the active tool,
// so this list has to follow when a measuring tool is added or renumbered.
bool ferramentaMedidaTecla(int f)
{
    return f == 1 || f == 5 || f == 8 || f == 14 || f == 15 || f == 16;
}
} // namespace

// Works as a chain of tests in which the first match acts and returns, so the order matters
// wherever one key has several meanings. A key that no branch takes reaches the listener at the
// end. Letters are compared in lower case, so Shift does not change them unless a branch asks for
// it, while named keys such as Tab or F7 are compared exactly.
void EventosMouse::OnKeyPress()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    // GetKeySym may return null, and a std::string cannot be built from a null pointer.
    const std::string sim = rwi->GetKeySym() ? rwi->GetKeySym() : "";
    QString baixa = QString::fromStdString(sim).toLower();
    // Prefers the exam tied to this style and falls back on the current one. Both may be missing,
    // which is why the branches below keep testing e, perfil and conj.
    CControleExame* e = exame ? exame : CControleExame::atual();
    CPerfilExibicao* perfil = e ? e->perfilExibicao : nullptr;
    CConjuntoCortes* conj = e ? e->conjuntoCortes : nullptr;
    CCorte2d* v = vista();
    // Zoom and centring keys act on the slice under the mouse, which need not be the view that
    // received the key. With no slice under the mouse they act on this view.
    CCorte2d* sobMouse = conj && conj->corteSobMouse ? conj->corteSobMouse : v;
    CParametros* par = CParametros::getInstancia();

    // Escape ends a measurement still waiting for its label point.
    // Otherwise Escape goes on to the main window as before.
    if (sim == "Escape" && CMedidas::encerrarRotulo()) {
        renderizarCortes(e);
        return;
    }
    // With Ctrl held, every path in this block returns, so no Ctrl combination reaches the plain
    // letter keys or the listener call at the end. The perfil test also covers e, since perfil is
    // only set when e exists.
    if (rwi->GetControlKey()) {
        if (!perfil)
            return;
        // Has to come before alternarPerfil, which also takes "m" and would toggle the mandibular
        // canal instead.
        if (baixa == "m" && rwi->GetShiftKey()) {
            if (e->ouvinte)
                e->ouvinte->teclaVTK(77, 99);
            return;
        }
        if (alternarPerfil(perfil, baixa)) {
            renderizarCortes(e);
            return;
        }
        if (baixa == "d") {
            e->duplicarElemento();
            return;
        } else if (baixa == "x") {
            // Switching the slicing off also resets the crop and applies it, so the volume does
            // not stay cut. The panoramic panel's crop is reset in both directions, and
            // recorteExibido is kept equal to the new state.
            e->fatiado = !e->fatiado;
            if (!e->fatiado) {
                e->reiniciarRecorte();
                e->aplicarRecorte(true);
            }
            if (CConjuntoJanelas::doExame(e)) {
                CConjuntoJanelas::doExame(e)->getPainelPanoramico()->reiniciarRecorte();
                CConjuntoJanelas::doExame(e)->recorteExibido = e->fatiado;
            }
            e->renderizar3d();
            renderizarCortes(e);
            if (gContexto.janelaPrincipal)
                gContexto.atualizaEstadoToolbar();
            return;
        }
        return;
    }

    const bool alt = rwi->GetAltKey() == 1;
    auto renderizarVista = [&](CCorte2d* c) {
        if (c)
            c->renderizar();
    };
    if (baixa == "v") {
        // Switches between the study's two volumes (the first, the second, both).
        if (e && e->volume3d)
            e->volume3d->alternarVolume(0);
        return;
    }
    if (baixa == "d") {
        if (desenhos)
            desenhos->reexibirDadosPaciente();
        return;
    }
    // When the measuring tool is already active, "m" matches nothing further down and reaches the
    // listener with code 0. The same happens to "n" outside the window/level tool.
    if (baixa == "m" && ferramenta != Ferramenta::Medir) {
        ferramenta = Ferramenta::Medir;
        return;
    }
    if (baixa == "n" && ferramenta == Ferramenta::JanelaNivel) {
        restaurarPropriedadeImagem(propriedadeImagem, v);
        renderizarVista(v);
        return;
    }
    if (baixa == "c") {
        if (e && e->ouvinte)
            e->ouvinte->salvarImagemAtual(tipoVista());
        return;
    }
    if (baixa == "w" || baixa == "s") {
        if (sobMouse && sobMouse->getRenderizador()) {
            // The factors multiply the current zoom and are not inverses: one "w" followed by one
            // "s" gives 1.4 x 0.6 = 0.84 of the starting magnification.
            sobMouse->getRenderizador()->GetActiveCamera()->Zoom(baixa == "w" ? 1.4 : 0.6);
            sobMouse->renderizar();
        }
        return;
    }
    if (baixa == "p" || baixa == "q") {
        if (perfil)
            perfil->pontinho = !perfil->pontinho;
        renderizarCortes(e);
        return;
    }
    if (sim == "2") {
        if (sobMouse && conj) {
            double c[3];
            conj->getPosicaoCortes(c);
            sobMouse->centralizarEm(c[0], c[1], c[2]);
            sobMouse->renderizar();
        }
        return;
    }
    if (sim == "9") {
        // The interactor takes its own reference to the new style, so the temporary smart pointer
        // may go. It also detaches this style, whose Interactor becomes null, so nothing that uses
        // it may run after this line. Later keys go to the new style.
        rwi->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleMultiTouchCamera>::New());
        return;
    }
    // Tab depends on the active tool: here it jumps to the current point, and further down it
    // selects the next measurement.
    if (sim == "Tab" && ferramenta == Ferramenta::Pontos) {
        if (e && conj)
            e->irParaPonto(conj->indicePontoAtual);
        renderizarCortes(e);
        return;
    }
    if (baixa == "r") {
        // With tipoAngulacao 0 the undo goes through the main window, and without that window
        // nothing happens. In the other cases the slice set resets its own orientation.
        if (e && e->tipoAngulacao == 0) {
            if (gContexto.janelaPrincipal)
                gContexto.desfazerAngulacaoGUI();
        } else if (conj) {
            conj->reiniciarOrientacao(true, true);
        }
        return;
    }
    if (sim == "Tab" && ferramentaMedidaTecla(ferramenta)) {
        if (conj && conj->medidas)
            conj->medidas->selecionarProxima(tipoVista());
        renderizarVista(v);
        return;
    }
    if (sim == "Delete" && (ferramentaMedidaTecla(ferramenta) || ferramenta == Ferramenta::Pontos)) {
        if (desenhos)
            desenhos->excluirDesenhoAtual();
        renderizarVista(v);
        return;
    }
    if (baixa == "k") {
        if (sobMouse)
            sobMouse->centralizarNoCursor();
        return;
    }
    if (baixa == "j") {
        if (e)
            e->sincronizarZoomCortes();
        return;
    }
    if (baixa == "l") {
        if (conj)
            for (CCorte2d* c : {conj->getCorteSagital(), conj->getCorteCoronal(), conj->getCorteAxial()})
                if (c)
                    c->centralizarNoCursor();
        return;
    }
    if (baixa == "e") {
        if (v)
            v->espelhar();
        return;
    }
    if (baixa == "a") {
        if (perfil) {
            // Cycles through four modes: 0, 1, 2, 3 and back to 0.
            perfil->modoInformacao = perfil->modoInformacao + 1;
            if (perfil->modoInformacao > 3)
                perfil->modoInformacao = 0;
        }
        renderizarCortes(e);
        return;
    }
    // "g" enlarges and "h" shrinks the same two values: with Shift the distance from the centre in
    // steps of 15, without it the line width in steps of 0.5.
    if (baixa == "g") {
        if (rwi->GetShiftKey()) {
            if (perfil)
                perfil->distanciaCentro += 15;
        } else {
            par->espLinha += 0.5;
        }
        renderizarCortes(e);
        return;
    }
    if (baixa == "h") {
        if (rwi->GetShiftKey()) {
            // Subtracting only above 15 keeps the distance positive: 30 becomes 15 and then stays
            // there. The line width is guarded in the same way at 0.5.
            if (perfil && perfil->distanciaCentro > 15)
                perfil->distanciaCentro -= 15;
        } else if (par->espLinha > 0.5) {
            par->espLinha -= 0.5;
        }
        renderizarCortes(e);
        return;
    }
    if (sim == "1") {
        if (sobMouse) {
            sobMouse->ajustarZoom();
            sobMouse->renderizar();
        }
        return;
    }
    // Alt is required here and for F5, F6 and F7. Without it these keys fall through to the
    // listener as ordinary function keys.
    if (sim == "F2" && alt) {
        if (perfil && e) {
            perfil->posicaoCirculo = !perfil->posicaoCirculo;
            if (conj)
                conj->mostrarCursorNoDesenhoAtual();
            if (perfil->posicaoCirculo) {
                // The 3-D cursor is moved to where the slices cross before it is shown, so it does
                // not appear at an old place. Without a slice set it goes to the origin.
                double c[3] = {0, 0, 0};
                if (conj)
                    conj->getPosicaoCortes(c);
                e->posicionarCursor3d(c[0], c[1], c[2]);
            }
            e->mostrarCursor3d(perfil->posicaoCirculo, true);
            e->renderizar3d();
        }
        return;
    }
    if (sim == "F5" && alt) {
        par->mostrarPlanos = !par->mostrarPlanos;
        renderizarCortes(e);
        return;
    }
    if (sim == "F6" && alt) {
        if (v) {
            v->atualizarPlanosObliquos();
            v->alinharCameras();
        }
        calcularPosicao();
        atualizarCursor3d();
        renderizarCortes(e);
        return;
    }
    if (sim == "F7" && alt) {
        // Three prompts in turn; the first one not accepted ends them and nothing changes.
        Perguntador* p = Perguntador::atual();
        if (!p)
            return;
        struct Pergunta
        {
            const char* titulo;
            const char* ajuda;
            int minimo, maximo, valor;
        };
        const Pergunta perguntas[3] = {{"Threshold inicio", "Default=5000", 1000, 20000, 5000},
                                       {"Threshold final", "Default=25000", 1000, 50000, 25000},
                                       {"Threshold sub", "Default=5000", 1000, 50000, 5000}};
        // The answers are only collected in the loop. The volume is changed once, after the third
        // has been accepted.
        double valores[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            valores[i] = p->inteiro(nullptr, QString::fromLatin1(perguntas[i].titulo),
                                    QString::fromLatin1(perguntas[i].ajuda), perguntas[i].valor, perguntas[i].minimo,
                                    perguntas[i].maximo, 1, &ok);
            if (!ok)
                return;
        }
        if (e && e->volume3d)
            e->volume3d->subtrairFaixaDensidade(valores[0], valores[1], valores[2]);
        return;
    }
    // Kinds that differ by a multiple of 100 share the same arrow behaviour, so 103 acts like 3.
    const int base = tipoVista() % 100;
    // Moves a slice through its own mouse style when that is an EventosMouse, and directly
    // otherwise. The slice moved is usually one that another view shows, so this object's own
    // moverCorte would not do.
    auto empurrar = [&](CCorte2d* alvo, double d) {
        if (!alvo)
            return;
        auto* estilo = EventosMouse::SafeDownCast(alvo->getEstiloMouse());
        if (estilo)
            estilo->moverCorte(d);
        else
            alvo->moverCorte(d);
    };
    // Arrows move the slice seen as a line across this view by one spacing step. With a spacing of
    // 0.25, Right in a view of base 1 moves the sagittal slice by +0.25, or by -0.25 when
    // tipoAngulacao is 2. Views of any other base swallow the key.
    if ((sim == "Right" || sim == "Left") && conj) {
        const double dir = sim == "Right" ? 1 : -1;
        if (base == 3 || base == 1) {
            const double d = dir * espacamentoEixo(2) * ((e && e->tipoAngulacao == 2) ? -1 : 1);
            empurrar(conj->getCorteSagital(), d);
        } else if (base == 2) {
            empurrar(conj->getCorteCoronal(), dir * espacamentoEixo(1));
        } else {
            return;
        }
        renderizarCortes(e);
        return;
    }
    if ((sim == "Up" || sim == "Down") && conj) {
        // The sign is turned again for base 3: Up gives dir -1, so the coronal slice moves by plus
        // one spacing, whereas in bases 1 and 2 Up moves the axial slice by minus one.
        const double dir = sim == "Up" ? -1 : 1;
        if (base == 3) {
            empurrar(conj->getCorteCoronal(), -dir * espacamentoEixo(1));
        } else if (base == 1 || base == 2) {
            empurrar(conj->getCorteAxial(), dir * espacamentoEixo(3));
        } else {
            return;
        }
        renderizarCortes(e);
        return;
    }
    int codigo = 0;
    // Only "F" followed by a whole number gets a code: F1 gives 16777264 and F12 gives 16777275.
    // The letter F alone is excluded by the length test, and names such as "Find" fail the
    // conversion, so both are sent as 0.
    if (sim.size() > 1 && sim[0] == 'F') {
        bool ok = false;
        const int n = QString::fromStdString(sim.substr(1)).toInt(&ok);
        if (ok)
            codigo = n + 16777263;
    }
    if (e && e->ouvinte)
        e->ouvinte->teclaVTK(codigo, 1);
}

// VTK calls this before OnKeyPress for the same key press, so the modes set here already hold when
// the hot key runs. They last until OnKeyUp.
void EventosMouse::OnKeyDown()
{
    vtkRenderWindowInteractor* rwi = Interactor;
    const bool ctrl = rwi->GetControlKey(), alt = rwi->GetAltKey();
    const std::string sim = rwi->GetKeySym() ? rwi->GetKeySym() : "";
    CCorte2d* v = vista();
    // The slice is pickable only while the space mode lasts; OnKeyUp turns it off again. Key
    // repeat just sets the same state once more.
    if (sim == "space" && ferramenta != Ferramenta::JanelaNivel) {
        espacoPressionado = true;
        if (v && v->getImagemSlice())
            v->getImagemSlice()->PickableOn();
    }
    // Hides the drawings for as long as the combination is held; OnKeyUp shows them again.
    if (ctrl && alt) {
        if (desenhos)
            desenhos->oculto = true;
        renderizarCortes(exame);
    }
    if (sim != "P" && sim != "p")
        vtkInteractorStyleImage::OnKeyDown();
}

// Ends the temporary modes of OnKeyDown. It does not look at which key was released, so letting go
// of any key ends both the space mode and the hiding of drawings.
void EventosMouse::OnKeyUp()
{
    CCorte2d* v = vista();
    if (espacoPressionado) {
        CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
        // If a drag is still running when the key goes up, the base class is told that the left
        // button was released, so that it leaves its drag state before the space flag is cleared.
        if (conj && conj->movendo)
            vtkInteractorStyleImage::OnLeftButtonUp();
        espacoPressionado = false;
        if (v && v->getImagemSlice())
            v->getImagemSlice()->PickableOff();
        renderizarCortes(exame);
    }
    if (desenhos && desenhos->oculto) {
        desenhos->oculto = false;
        renderizarCortes(exame);
    }
    vtkInteractorStyleImage::OnKeyUp();
}

// VTK's default answer to "p" is to pick the prop under the cursor. Here the letter toggles
// pontinho in OnKeyPress, so it is kept from the base class.
void EventosMouse::OnChar()
{
    const char c = Interactor->GetKeyCode();
    if (c == 'P' || c == 'p')
        return;
    vtkInteractorStyleImage::OnChar();
}

// Expects the key in lower case. True means a setting was flipped and the caller must redraw;
// false lets the caller try its other Ctrl keys.
bool EventosMouse::alternarPerfil(CPerfilExibicao* perfil, const QString& tecla)
{
    if (!perfil)
        return false;
    if (tecla == "l")
        perfil->legenda = !perfil->legenda;
    else if (tecla == "b")
        perfil->borda = !perfil->borda;
    else if (tecla == "r")
        perfil->regua = !perfil->regua;
    else if (tecla == "n")
        perfil->numero = !perfil->numero;
    else if (tecla == "m")
        perfil->canalMandibular = !perfil->canalMandibular;
    else if (tecla == "g") {
        perfil->guias = !perfil->guias;
        // Copies the new value instead of flipping its own, so the two flags agree after each
        // toggle even if they differed before.
        perfil->guiasAngulo = perfil->guias;
    } else if (tecla == "h")
        perfil->mprPequena = !perfil->mprPequena;
    else
        return false;
    return true;
}
