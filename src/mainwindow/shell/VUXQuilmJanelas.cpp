// The nine view windows of the panes, the pane arrangement in the splitters and the
// return of pinned or floating view windows.
#include "VUXQuilm.h"

#include "CParametros.h"
#include "CfrmOclusograma.h"
#include "Ui_VUXQuilm.h"

#include <QLayout>
#include <QSplitter>

void VUXQuilm::criarJanelasVista()
{
    mostraLoading(37);
    mostraLoading(38);
    mostraLoading(39);
    mostraLoading(40);
    mostraLoading(41);
    ui->widOclusao->setLayout(new QVBoxLayout());
    ui->widOclusao->layout()->addWidget(oclusograma);
}

void VUXQuilm::setDisposicao(int padraoJanela)
{
    if (padraoJanela != 0) {
        semEfeito("setDisposicao");
        return;
    }
    // The normal arrangement: 3-D, panoramic, axial and second axial above; sagittal,
    // coronal, cross-sections and smile below.
    for (QWidget* w : {ui->wid3d, ui->widPan, ui->widAxi, ui->widAxi2})
        splitterSuperior->addWidget(w);
    for (QWidget* w : {ui->widSagi, ui->widCoro, ui->widCortes, ui->widCoro2})
        splitterInferior->addWidget(w);
    ui->widPan->hide();
    ui->widCortes->hide();
    splitterSuperior->setStretchFactor(1, 1);
    splitterInferior->setStretchFactor(1, 1);
}

void VUXQuilm::setContainer(int lado)
{
    QWidget* w = containerDoTipo(lado);
    QSplitter* alvo = splitterInferior;
    switch (lado) {
    case 0:
    case 4: splitterSuperior->insertWidget(0, w); alvo = splitterSuperior; break;
    case 3:
    case 103: splitterSuperior->addWidget(w); alvo = splitterSuperior; break;
    case 2: splitterInferior->insertWidget(0, w); break;
    case 1:
    case 8:
    case 203: splitterInferior->addWidget(lado == 203 ? ui->widCoro2 : w); break;
    default: break;
    }
    alvo->setStretchFactor(1, 1);
}
