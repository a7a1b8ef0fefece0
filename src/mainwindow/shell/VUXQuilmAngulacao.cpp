// Head orientation: the angulation modes of the slice views (MPR, plane and search), the
// positioning by the current evaluation and the undoing of every angulation.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CRelatorios.h"
#include "FuncoesJanela.h"
#include "Perguntador.h"
#include "Ui_VUXQuilm.h"
#include "frmAngulacao.h"
#include "persistence/CObliquo.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "persistence/Ferramenta.h"

#include <QAction>
#include <QGuiApplication>
#include <QMessageBox>

// Turns head orientation on, off and between its modes, and applies or undoes the angles an
// evaluation gives. The name of the clicked control is first turned into a decision, either an
// exit or a next mode, and the slot then carries it out on the study, the slice views and the
// toolbar. The study holds the active flag and the mode (0 MPR, 1 plane, 2 search) by which the
// next click is judged. Positioning by evaluation does not use these modes: it clears the old
// angles, selects the evaluation, concludes the angulation and selects again.
VUXQuilm::TransicaoAngulacao VUXQuilm::transicaoAngulacao(const QString& nome, bool ativa, int modo)
{
    auto e = [&nome](const char* n) { return nome == QLatin1String(n); };
    const bool pesquisa = e("btnMpr") || e("actionModo_de_Pesquisa");
    const bool botaoPlano = e("btnAngular") || e("btnAngular_Canal");
    TransicaoAngulacao t;
    // A control leaves the mode it stands for and otherwise switches to its own. With mode 2
    // active, actionAngular_Plano gives mode 1, but btnAngular exits, because the two plane
    // buttons count both modes 1 and 2 as theirs. btnFinalizarCanal exits even when nothing is
    // active.
    t.sair = e("btnFinalizarCanal") ||
             (ativa && ((e("actionAngulo_MPR") && modo == 0) || (e("actionAngular_Plano") && modo == 1) ||
                        (pesquisa && modo == 2) || (botaoPlano && (modo == 1 || modo == 2))));
    if (t.sair) {
        // The two menu actions for MPR and plane leave the mode but keep the angles reached; the
        // other controls also reset the orientation.
        t.reiniciarOrientacao = botaoPlano || pesquisa || e("btnFinalizarCanal");
        return t;
    }
    if (pesquisa || e("btnAngular_Canal"))
        t.modo = 2;
    else if (e("actionAngular_Plano") || e("btnAngular"))
        t.modo = 1;
    else
        t.modo = 0;
    return t;
}

void VUXQuilm::angularPelaMPR()
{
    // A direct call has no sender and passes an empty name, which matches no control and so
    // selects mode 0.
    angularPelaMPR(sender() ? sender()->objectName() : QString());
}

void VUXQuilm::angularPelaMPR(const QString& objName)
{
    CControleExame* c = controleExame;
    if (!c || !c->conjuntoCortes)
        return;
    CConjuntoCortes* cortes = c->conjuntoCortes;
    CPerfilExibicao* perfil = c->perfilExibicao;
    if (objName == QLatin1String("btnPanPosicaoCabeca") && perfil)
        perfil->guias = true;

    const TransicaoAngulacao t = transicaoAngulacao(objName, c->angulacaoAtiva, c->tipoAngulacao);
    if (t.sair) {
        if (perfil)
            perfil->grades = false;
        c->angulacaoAtiva = false;
        c->tipoAngulacao = 0;
        // The mode fields are cleared before the views are touched and the toolbar is refreshed
        // last, so that it reads the finished state.
        cortes->setFerramenta(Ferramenta::Navegar);
        ui->actionAngulo_MPR->setChecked(false);
        ui->actionAngular_Plano->setChecked(false);
        if (t.reiniciarOrientacao)
            cortes->reiniciarOrientacao(true, true);
        atualizaEstadoToolbar();
        return;
    }

    c->angulacaoAtiva = true;
    if (perfil)
        perfil->grades = true;

    if (t.modo == 0) {
        ui->actionAngulo_MPR->setCheckable(true);
        ui->actionAngulo_MPR->setChecked(true);
        ui->actionAngular_Plano->setChecked(false);
        cortes->setFerramenta(Ferramenta::Navegar, false);
        c->tipoAngulacao = 0;
        // The axial reference line is placed when its first point has left x = 0.
        CCorte2d* axial = cortes->getCorteAxial();
        if (axial && axial->getDesenhos() && axial->getDesenhos()->getPontoReferencia(1)[0] == 0)
            cortes->reiniciarOrientacao(false, true);
        cortes->renderizarTodos();
        return;
    }

    // Plane (1) and search (2) modes: the head-orientation window with the angles.
    if (angulacao)
        angulacao->show();
    // Mirrored coronal and sagittal views are unmirrored while the planes are reset. An entry left
    // null was not mirrored, so the loop at the end skips it and does not mirror a view that was
    // plain before.
    CCorte2d* espelhadas[2] = {cortes->getCorteCoronal(), cortes->getCorteSagital()};
    for (CCorte2d*& v : espelhadas) {
        if (v && v->isEspelhado())
            v->espelhar(false);   // turned back; mirrored again below
        else
            v = nullptr;
    }
    if (perfil)
        perfil->guias = true;

    // Index 0 doubles as "not found", so the switch below needs a match at index 1 or higher.
    int pesquisa = 0;
    for (int i = 0; i < c->obliquos.size(); ++i)
        if (c->obliquos.at(i) && c->obliquos.at(i)->getNome().contains(QLatin1String("pesquisa"), Qt::CaseInsensitive)) {
            pesquisa = i;
            break;
        }
    // The previous index is stored only when leaving obliques 0 to 3. Clicking again while the
    // search oblique is current, at 4 or above, therefore keeps the stored one.
    if (cortes->indiceObliquoAtual <= 3 && pesquisa > 0) {
        cortes->indiceObliquoAnterior = cortes->indiceObliquoAtual;
        cortes->indiceObliquoAtual = pesquisa;
    }

    ui->actionAngular_Plano->setCheckable(true);
    ui->actionAngular_Plano->setChecked(true);
    ui->actionAngulo_MPR->setChecked(false);
    if (t.modo == 2) {
        c->tipoAngulacao = 2;
        c->fatiado = false;
        c->reiniciarRecorte();
        c->aplicarRecorte(false);
    } else {
        c->tipoAngulacao = 1;
    }
    // The orientation is reset only after the oblique index and the mode are set; the search mode
    // then updates the axial view's oblique planes and camera from the result.
    cortes->reiniciarOrientacao(false, false);
    if (t.modo == 2)
        if (CCorte2d* axial = cortes->getCorteAxial()) {
            axial->atualizarPlanosObliquos();
            axial->posicionarCamera(false);
        }
    cortes->setFerramenta(Ferramenta::Navegar, false);
    for (CCorte2d* v : espelhadas)
        if (v)
            v->espelhar(false);
    cortes->renderizarTodos();
}

void VUXQuilm::angularPeloPSM()
{
    CControleExame* c = controleExame;
    if (!c || !c->avaliacaoAtual || c->avaliacaoAtual->id == -1)
        return;
    // Id and name are copied first, because selecionaAvaliacao replaces the study's current
    // evaluation.
    const int id = c->avaliacaoAtual->id;
    const QString nome = QString::fromLatin1(c->avaliacaoAtual->nome.constData());
    const QMessageBox::StandardButton r = Perguntador::atual()->mensagem(
        QMessageBox::Question, this, QGuiApplication::applicationDisplayName(),
        textoIdioma(QStringLiteral("Posicionar por : %0 ?\n"), QStringLiteral("Position by: %0?\n"))
            .replace(QLatin1String("%0"), nome),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (r != QMessageBox::Yes)
        return;
    // Old angles are removed from the 3-D view and the slices first, so that the new position does
    // not build on them.
    if (c->volume3d)
        c->volume3d->desfazerAngulacao();
    if (c->conjuntoCortes)
        c->conjuntoCortes->reiniciarOrientacao(true, true);
    // The evaluation computes the head angles from its landmarks into the 3-D view; the
    // second selection evaluates it on the turned volume.
    selecionaAvaliacao(id);
    // The selection can open a window, so the study is compared with the one held at the start
    // before its 3-D view is used again.
    if (controleExame == c && c->volume3d)
        c->volume3d->concluirAngulacao();
    selecionaAvaliacao(id);
}

void VUXQuilm::desfazerAngulacaoGUI()
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    // Paired with the call at the end; a return added in between would leave the wait cursor on.
    setCursorAguarde(1);
    if (c->volume3d)
        c->volume3d->desfazerAngulacao();
    if (c->conjuntoCortes)
        c->conjuntoCortes->reiniciarOrientacao(true, true);
    // "Nenhum" (-1) is no evaluation: nothing to select again.
    if (c->avaliacaoAtual && c->avaliacaoAtual->id != 0 && c->avaliacaoAtual->id != -1)
        selecionaAvaliacao(c->avaliacaoAtual->id);
    setCursorAguarde(0);
}
