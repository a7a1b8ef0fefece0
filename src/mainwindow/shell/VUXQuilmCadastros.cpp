// The main window's slots that open the registry windows of the analysis definitions
// (menu "Arquivo" > "Cadastros"), the slide presentations and the save-as-template dialog
// ("Salvar Como..." > "Salvar como template..."). Those windows live in layers above the
// shell: they are reached by their registered names. Each opening builds a new window that
// is not modal; the opener makes sure of the window's catalogue folder.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CPontosPST.h"
#include "CBuildPST.h"
#include "RegistroJanelas.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"

#include <QListWidget>
#include <QTableView>
#include <QTextEdit>

namespace {
void criarPastaDados(const char* pasta)
{
    CParametros* p = CParametros::getInstancia();
    p->criarPasta(p->caminhoDados(QLatin1String(pasta)));
}
} // namespace

void VUXQuilm::novoPonto() { abrirJanelaRegistrada(QStringLiteral("frmPontos"), this); }

void VUXQuilm::novaRaca() { abrirJanelaRegistrada(QStringLiteral("frmRaca"), this); }

void VUXQuilm::novaVariavel() { abrirJanelaRegistrada(QStringLiteral("frmVariavel"), this); }

void VUXQuilm::novoFator() { abrirJanelaRegistrada(QStringLiteral("frmFatores"), this); }

void VUXQuilm::pontosCalculados() { abrirJanelaRegistrada(QStringLiteral("frmPontosCalculados"), this); }

void VUXQuilm::salvarComoTemplate()
{
    abrirJanelaRegistrada(QStringLiteral("frmSalvarTemplate"), this, ui->lstAtores ? ui->lstAtores->currentRow() : -1);
}

void VUXQuilm::fatorNormalidade() { abrirJanelaOuAvisar(QStringLiteral("frmFatoresNormalidade"), QVariant()); }

// The registry window binds itself to this window's project store.
void VUXQuilm::novoRelatorio() { abrirJanelaOuAvisar(QStringLiteral("frmRelatorios"), QVariant()); }

void VUXQuilm::novoSlide()
{
    abrirJanelaOuAvisar(QStringLiteral("frmSlides"), QVariant());
    criarPastaDados("Slide");
}

// Slides of the open study: the presentation window without its second tab (the argument
// "removeAba" asks the window for it). A patient without name or date opens the patient
// form instead.
void VUXQuilm::gerarSlides()
{
    if (!controleExame || !verificarDadosPaciente())
        return;
    ui->txtLog->clear();
    abrirJanelaOuAvisar(QStringLiteral("frmSlides"), QStringLiteral("removeAba"));
}

// A click on a header of the landmark grid: the grid keeps the marking order (the landmark
// tool addresses it by row), so the click does not sort it; it brings the landmark to mark
// now back into view.
void VUXQuilm::clickHeader(int)
{
    CControleExame* e = controleExame;
    CPontosPST* grade = build ? build->getGradePontos() : nullptr;
    if (!e || !e->conjuntoCortes || !grade)
        return;
    const int linha = e->conjuntoCortes->indicePontoAtual;
    if (linha < 0 || linha >= grade->rowCount())
        return;
    ui->grdPontos->selectRow(linha);
    ui->grdPontos->scrollTo(grade->index(linha, 0));
}
