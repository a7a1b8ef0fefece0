// The main window's dynamic report panel: the factory the reports register, and the one
// panel the window keeps in its accordion's report page (fmeHoldLaudo).
#include "ILaudoDinamico.h"
#include "Ui_VUXQuilm.h"
#include "VUXQuilm.h"

#include <QLayout>

namespace
{
FabricaLaudoDinamico& fabricaLaudo()
{
    static FabricaLaudoDinamico fabrica;
    return fabrica;
}
}

void registrarFabricaLaudoDinamico(FabricaLaudoDinamico fabrica)
{
    fabricaLaudo() = std::move(fabrica);
}

ILaudoDinamico* criarLaudoDinamico(QWidget* pai)
{
    return fabricaLaudo() ? fabricaLaudo()(pai) : nullptr;
}

void VUXQuilm::criarPainelLaudo()
{
    if (laudo)
        return;
    laudo = criarLaudoDinamico(this);
    if (laudo && ui->fmeHoldLaudo->layout())
        ui->fmeHoldLaudo->layout()->addWidget(laudo->widget());
}
