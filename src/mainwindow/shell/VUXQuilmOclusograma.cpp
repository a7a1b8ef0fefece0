// The occlusogram panel's slots: which arches are shown, and the displacements and turns
// of the planned arches, kept per repositioning in the study's element list (saved with the
// plan) and applied to the planned arches (phases 128 and 129) and to the calculated
// landmarks of the markers "[vsh]", "[vsv]", "[vih]" and "[viv]".
#include "VUXQuilm.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CReposicao.h"
#include "CfrmOclusograma.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QToolButton>

namespace {

// Indexes into the twelve repositioning values of the panel's six spin boxes (upper
// horizontal, upper vertical, lower horizontal, lower vertical, upper turn, lower turn),
// for the surgical and the therapeutic repositioning.
constexpr int kIndicesCirurgico[6] = {0, 1, 2, 3, 8, 9};
// Same box order as the surgical table, so one loop index addresses the same box in both.
constexpr int kIndicesTerapeutico[6] = {4, 5, 6, 7, 10, 11};

} // namespace

// Works out the six values to apply (saida) and the record to keep (novoRegistro) for the chosen
// repositioning. Indexes 0 and 1 store the boxes in their own slots and return them unchanged;
// index 2 returns the sum of both sets and ignores the boxes.
void VUXQuilm::valoresOclusograma(const QVector<double>& registro, int reposicao, const double caixas[6],
                                  double saida[6], QVector<double>* novoRegistro)
{
    *novoRegistro = registro;
    // A shorter record is padded with zeros, so the fixed indexes below stay in range.
    novoRegistro->resize(CReposicao::QUANTIDADE);
    const int* indices = reposicao == 0 ? kIndicesCirurgico : reposicao == 1 ? kIndicesTerapeutico : nullptr;
    for (int i = 0; i < 6; ++i) {
        if (indices) {
            (*novoRegistro)[indices[i]] = caixas[i];
            saida[i] = caixas[i];
        } else if (reposicao == 2) {
            // With 1.5 in slot 0 and 0.5 in slot 4, the first output is 2.0.
            saida[i] = novoRegistro->at(kIndicesCirurgico[i]) + novoRegistro->at(kIndicesTerapeutico[i]);
        } else {
            // Reached for any other index, such as the -1 of a combo box with nothing selected.
            saida[i] = 0.0;
        }
    }
}

void VUXQuilm::selecionaReposicao(QString)
{
    CfrmOclusograma* o = oclusograma;
    if (!o)
        return;
    QDoubleSpinBox* const caixas[6] = {o->dsbSupX, o->dsbSupY, o->dsbInfX, o->dsbInfY, o->dsbGiroSup, o->dsbGiroInf};
    // The spin boxes are loaded without writing back.
    aplicarOclusograma = false;
    for (QDoubleSpinBox* c : caixas)
        c->setEnabled(true);
    CListaAtores* lista = controleExame ? controleExame->listaAtores : nullptr;
    const int reposicao = o->cmbReposicao->currentIndex();
    // The sum belongs to neither set, so its boxes are locked and keep the numbers they last
    // showed.
    if (reposicao == 2) {
        for (QDoubleSpinBox* c : caixas)
            c->setEnabled(false);
    } else if (lista && lista->reposicao && (reposicao == 0 || reposicao == 1)) {
        const QVector<double> v = lista->reposicao->valores();
        const int* indices = reposicao == 0 ? kIndicesCirurgico : kIndicesTerapeutico;
        // value() gives 0.0 for an index past the end, so a short record loads as zeros.
        for (int i = 0; i < 6; ++i)
            caixas[i]->setValue(v.value(indices[i]));
    }
    aplicarOclusograma = true;
    // The flag must be true again by now, or this call would return at once. The text contains
    // both arch names, so both arches are refreshed with the newly chosen values.
    if (o->btnReplicaSup->isChecked() || o->btnReplicaInf->isChecked())
        spinBoxOclusograma(QStringLiteral("SuperiorInferior"));
}

void VUXQuilm::botoesOclusograma()
{
    CfrmOclusograma* o = oclusograma;
    QObject* s = sender();
    if (!o || !s)
        return;
    // The two replicate buttons need no phase list, so they are handled before the study is
    // checked.
    if (s == o->btnReplicaSup) {
        spinBoxOclusograma(QStringLiteral("Superior"));
        return;
    }
    if (s == o->btnReplicaInf) {
        spinBoxOclusograma(QStringLiteral("Inferior"));
        return;
    }
    CControleExame* e = controleExame;
    QList<CFases*>* fases = e && e->dadosProjeto ? e->dadosProjeto->getFases() : nullptr;
    if (!fases || fases->isEmpty())
        return;
    const struct
    {
        QToolButton* botao;
        int fase;
    } mostrar[] = {{o->btnAtualSup, 92}, {o->btnAtualInf, 110}, {o->btnkelvraSup, 128}, {o->btnkelvraInf, 129}};
    for (const auto& m : mostrar) {
        if (s != m.botao)
            continue;
        // Phases 130 and 132 are touched only if the list has them, and before the phase of the
        // clicked button, which follows that button's checked state.
        for (int numero : {130, 132})
            if (buscarFase(*fases, numero))
                e->mostrarFase(numero, true, false);
        e->mostrarFase(m.fase, m.botao->isChecked(), true);
    }
    atualizarFases();
}

// Stores the boxes in the record, then passes the resulting values to the landmarks and the
// planned arches. An arch is updated when the text names it, or when one of its own boxes sent the
// signal while its replicate button is checked.
void VUXQuilm::spinBoxOclusograma(QString texto)
{
    CfrmOclusograma* o = oclusograma;
    CControleExame* e = controleExame;
    CListaAtores* lista = e ? e->listaAtores : nullptr;
    if (!aplicarOclusograma || !o || !lista || !lista->reposicao)
        return;
    const double caixas[6] = {o->dsbSupX->value(), o->dsbSupY->value(), o->dsbInfX->value(),
                              o->dsbInfY->value(), o->dsbGiroSup->value(), o->dsbGiroInf->value()};
    const QVector<double> antes = lista->reposicao->valores();
    QVector<double> depois;
    double v[6];
    valoresOclusograma(antes, o->cmbReposicao->currentIndex(), caixas, v, &depois);
    // The study is marked modified only on a real difference, so reloading the same values does
    // not ask for a save. Padding a short record counts as a difference.
    if (depois != antes) {
        lista->reposicao->setValores(depois);
        e->modificado = true;
    }

    // The offsets the calculated landmarks take.
    const bool sup = o->btnReplicaSup->isChecked();
    const bool inf = o->btnReplicaInf->isChecked();
    // Only the four displacements go here; the turns, v[4] and v[5], are passed with the arch
    // updates below.
    e->valoresOclusograma[0] = sup ? v[0] : 0.0;
    e->valoresOclusograma[1] = sup ? v[1] : 0.0;
    e->valoresOclusograma[2] = inf ? v[2] : 0.0;
    e->valoresOclusograma[3] = inf ? v[3] : 0.0;

    QObject* s = sender();
    const bool deSup = s && (s == o->dsbSupX || s == o->dsbSupY || s == o->dsbGiroSup);
    const bool deInf = s && (s == o->dsbInfX || s == o->dsbInfY || s == o->dsbGiroInf);
    // Naming the arch while its button is unchecked sends zeros, which is how switching the button
    // off drops the displacement. A box edited in that state is recorded but leaves the arch
    // alone.
    if (texto.contains(QLatin1String("Superior")) || (sup && deSup)) {
        if (sup)
            e->atualizarOclusograma(128, v[0], v[1], v[4]);
        else
            e->atualizarOclusograma(128, 0, 0, 0);
    }
    if (texto.contains(QLatin1String("Inferior")) || (inf && deInf)) {
        if (inf)
            e->atualizarOclusograma(129, v[2], v[3], v[5]);
        else
            e->atualizarOclusograma(129, 0, 0, 0);
    }
}
