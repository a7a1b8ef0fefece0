// The main window's element commands beyond the element list: calibrating and aligning a
// picture by a line drawn in a slice view, closing curves, the working position of a
// picture, the standard 3-D views, the pin tool, an element's opacity, the 3-D cursor
// sphere and the fine range of the shift slider.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CListaAtores.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "persistence/Ferramenta.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSlider>

#include <vtkSphereSource.h>

namespace {

struct VistaPadrao
{
    const char* acao;
    const char* botao;
    char letra;
};

const VistaPadrao vistasPadrao[] = {
    {"actionFrente", "btn3dFrente", 'A'},    {"actionAtras", "btn3dAtras", 'P'},
    {"actionDireita", "btn3dDireita", 'R'},  {"actionEsquerda", "btn3dEsquerda", 'L'},
    {"actionInferior", "btn3dAbaixo", 'I'},  {"actionSuperior", "btn3dCima", 'S'},
};

} // namespace

void VUXQuilm::calibrarElemento()
{
    // The user draws a line over a feature of known size; solicitaCalibragem follows.
    if (controleExame && controleExame->conjuntoCortes)
        controleExame->conjuntoCortes->setFerramenta(Ferramenta::Calibrar);
}

void VUXQuilm::angularElemento()
{
    if (controleExame && controleExame->conjuntoCortes)
        controleExame->conjuntoCortes->setFerramenta(Ferramenta::Angular);
}

void VUXQuilm::fecharCurva()
{
    if (!controleExame)
        return;
    for (int i : getAtoresSelecionados())
        controleExame->fecharCurva(i);
}

void VUXQuilm::posicionarNoModelo()
{
    if (!controleExame)
        return;
    for (int i : getAtoresSelecionados())
        controleExame->fixarAlturaElemento(i, -2);
}

void VUXQuilm::posicionar()
{
    if (!controleExame || !sender())
        return;
    const QString nome = sender()->objectName();
    for (const VistaPadrao& v : vistasPadrao)
        if (nome == QLatin1String(v.acao) || nome == QLatin1String(v.botao)) {
            controleExame->posicionarCamera(v.letra, true);
            return;
        }
}

void VUXQuilm::setPino()
{
    if (!controleExame || !controleExame->conjuntoCortes || !sender())
        return;
    const QString nome = sender()->objectName();
    if (nome == QLatin1String("actionPino8x2") || nome == QLatin1String("btnPino8x2"))
        controleExame->conjuntoCortes->setFerramenta(Ferramenta::Pino);
}

void VUXQuilm::setTransparencia(int valor)
{
    const int linha = ui->lstAtores->currentRow();
    if (elementoDaLinha(linha))
        controleExame->setOpacidadeElemento(linha, valor / 100.0);
}

void VUXQuilm::setTamanhoEsfera(int valor)
{
    if (!controleExame || !controleExame->esferaCursor)
        return;
    controleExame->esferaCursor->SetRadius(valor / 100.0);
    controleExame->esferaCursor->SetPhiResolution(20);
    controleExame->renderizar3d();
}

void VUXQuilm::ajusteFino()
{
    QSlider* shift = ui->sldShift;
    if (ui->chkAjusteFino->isChecked()) {
        // The minimum first; the maximum from the value after it.
        shift->setMinimum(shift->value() - 150);
        shift->setMaximum(shift->value() + 150);
    } else {
        shift->setRange(-1500, 3000);
    }
}
