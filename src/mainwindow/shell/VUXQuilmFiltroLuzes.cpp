// The 3-D filter panel's controls that lay the current preset over the volume without
// editing it: density shift, opacity height, per-study shift, smoothing and noise
// reduction, the camera light and the 3-D cursor.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "Ui_VUXQuilm.h"
#include "views/CVolume3d.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <vtkProp.h>

namespace {
// Only sets the flag on each actor; the caller has to render for it to show. A missing list or a
// null entry is skipped.
void mostrarTemporarios(CControleExame* c, bool visivel)
{
    if (c->atoresTemporarios3d)
        for (vtkProp* p : *c->atoresTemporarios3d)
            if (p)
                p->SetVisibility(visivel);
}
}

void VUXQuilm::setShiftFiltroGUI(int valor)
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    ui->lblDensidade->setText(textoIdioma(QStringLiteral("Valor"), QStringLiteral("Value")) + QStringLiteral(" = ") +
                              QString::number(valor));
    c->volume3d->setShiftFiltro(valor);
    // With the panoramic pane visible the new shift still reaches the volume, but the drawings are
    // not hidden and the 3-D view is not rendered from here.
    if (isPanVisible())
        return;
    // The evaluation's drawings stay hidden while the slider is dragged.
    mostrarTemporarios(c, false);
    c->renderizar3d();
}

// Ends the drag begun in setShiftFiltroGUI, which leaves the drawings hidden after each step;
// without this call they would stay hidden.
void VUXQuilm::sldShiftFiltroGUIRelease()
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    mostrarTemporarios(c, true);
    c->renderizar3d();
}

void VUXQuilm::setShiftAlturaFiltro(int valor)
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    ui->lblTransparencia->setText(QStringLiteral("Valor = ") + QString::number(valor));
    // The slider counts hundredths: 25 gives a height of 0.25.
    c->volume3d->setAlturaFiltro(valor / 100.0);
    if (!isPanVisible())
        c->renderizar3d();
}

// The argument is ignored and both sliders are read. The per-study shift is stored first, then the
// unchanged density shift is sent again after it.
void VUXQuilm::setShiftPaciente(int)
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    c->volume3d->shiftPaciente = ui->sldShiftPaciente->value();
    c->volume3d->setShiftFiltro(ui->sldShift->value());
    if (!isPanVisible())
        c->renderizar3d();
}

// Both sliders share one rebuild, because reconstruirVolume takes the size and the smoothing
// together.
void VUXQuilm::setReducaoRuido(int valor) { setGaussian(valor); }

// Reads both sliders rather than its argument, so either may trigger it. Noise step 3 with
// smoothing 15 rebuilds at 50 percent with 1.5.
void VUXQuilm::setGaussian(int)
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    // Noise-reduction step r resamples to (8 - r) x 10 percent; 8 keeps the full size.
    c->volume3d->reconstruirVolume((8 - ui->sldReducaoRuido->value()) * 10, ui->sldGaussian->value() / 10.0);
    c->renderizar3d();
}

void VUXQuilm::aplicarLuz()
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    // A reset zeroes the sliders as well as the boxes, so they agree; any other sender just
    // applies what the boxes hold.
    if (sender() == static_cast<QObject*>(ui->btnResetLuzes)) {
        for (QSlider* s : {ui->sldLuzX, ui->sldLuzY, ui->sldLuzZ})
            s->setValue(0);
        for (QSpinBox* s : {ui->txtLuzX, ui->txtLuzY, ui->txtLuzZ})
            s->setValue(0);
    }
    c->volume3d->setLuz(ui->txtLuzX->value(), ui->txtLuzY->value(), ui->txtLuzZ->value());
}

// The slider that sent the signal updates its own box, then all three boxes are sent. With boxes
// 10, 0, 5, moving Y to 30 sends 10, 30, 5. A value outside a box's range is clamped by the box
// first.
void VUXQuilm::setLuzes(int valor)
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    // Called directly, outside a signal, there is no sender: no box changes and the present values
    // are sent again.
    const QObject* s = sender();
    const std::pair<QSlider*, QSpinBox*> pares[] = {
        {ui->sldLuzX, ui->txtLuzX}, {ui->sldLuzY, ui->txtLuzY}, {ui->sldLuzZ, ui->txtLuzZ}};
    for (const auto& p : pares)
        if (s == p.first)
            p.second->setValue(valor);
    c->volume3d->setLuz(ui->txtLuzX->value(), ui->txtLuzY->value(), ui->txtLuzZ->value());
}

void VUXQuilm::chkPosicaoCirculo_clicked()
{
    CControleExame* c = controleExame;
    if (!c || !c->perfilExibicao)
        return;
    // The circle's choice is kept in the display profile, while the lines' choice is read from its
    // check box at each call.
    c->perfilExibicao->posicaoCirculo = ui->chkPosicaoCirculo->isChecked();
    c->ligarCursor3d(c->perfilExibicao->posicaoCirculo, ui->chkPosicaoLinhas->isChecked());
    c->renderizar3d();
}
