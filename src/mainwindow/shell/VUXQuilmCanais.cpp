// The main window's canal section (the accordion frame fmeCanalMand of the elements page):
// the twin of the canal panel's kind choice, canal list and canal settings, over the
// project data store's "vec" kinds; and deleting canals from either canal list.
#include "VUXQuilm.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "ControlesCanal.h"
#include "IconesTavuko.h"
#include "Ui_VUXQuilm.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

ControlesCanal controlesDe(const Ui_VUXQuilm* ui)
{
    return ControlesCanal(ui->lstCanal, ui->cmbCanais, ui->spbCanalEsp, ui->sldCanalTrans, ui->btnCanalCor);
}

} // namespace

void VUXQuilm::checarSemSinal(QAbstractButton* botao, bool marcado)
{
    if (!botao)
        return;
    const QSignalBlocker bloqueio(botao);
    botao->setChecked(marcado);
}

void VUXQuilm::cmbCanaisClique(QString)
{
    controlesDe(ui).escolherTipo(controleExame, build ? build->getVetores() : nullptr);
}

void VUXQuilm::selecionaCanal(QListWidgetItem*)
{
    const ControlesCanal canal = controlesDe(ui);
    const int k = canal.elementoAtual(controleExame);
    if (k < 0)
        return;
    canal.mostrarCanal(controleExame, k);
    canal.selecionarCanal(controleExame, k);
}

void VUXQuilm::selecionaCanalDuploClique(QListWidgetItem*)
{
    controlesDe(ui).alternarVisibilidade(controleExame, [this](int indice, bool oculto) {
        if (QListWidgetItem* linha = ui->lstAtores->item(indice))
            linha->setIcon(iconeTavuko(oculto ? QStringLiteral(":/img/img/desligado.png") : QStringLiteral(":/img/img/ligado.png")));
    });
}

void VUXQuilm::setCanalEsp(QString)
{
    if (controleExame)
        controlesDe(ui).aplicarEspessura(controleExame);
}

void VUXQuilm::setCanalTrans(int valor)
{
    if (controleExame)
        controlesDe(ui).aplicarTransparencia(controleExame, valor);
}

void VUXQuilm::setCanalCor()
{
    if (controleExame)
        controlesDe(ui).escolherCor(controleExame, this);
}

void VUXQuilm::salvarVetorComo()
{
    controlesDe(ui).salvarTipo(controleExame, build ? build->getVetores() : nullptr, this);
}

void VUXQuilm::excluirCanal()
{
    if (controleExame)
        excluirCanais(controlesDe(ui).elementosEscolhidos(controleExame));
}

void VUXQuilm::excluirCanais(const QList<int>& indices)
{
    CControleExame* e = controleExame;
    if (!e || !e->listaAtores || indices.isEmpty())
        return;
    // Only these: rows selected in the element list before stay out of it.
    {
        const QSignalBlocker bloqueio(ui->lstAtores);
        ui->lstAtores->clearSelection();
        for (int i : indices)
            if (QListWidgetItem* linha = ui->lstAtores->item(i))
                linha->setSelected(true);
    }
    excluirElemento();
    e->renderizar3d();
}
