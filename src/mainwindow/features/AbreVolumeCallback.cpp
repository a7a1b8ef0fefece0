/*
 * Turns the events of an observed reader into updates of a progress dialog: progress events move
 * the bar, two of the program's own ids change the label, and other events are ignored.
 */
#include "AbreVolumeCallback.h"

#include "CParametros.h"

#include <QProgressDialog>

#include <cmath>
#include <memory>

AbreVolumeCallback* AbreVolumeCallback::New()
{
    // An object made with plain new needs this call to finish VTK's set-up, as the standard New
    // macro does.
    auto* r = new AbreVolumeCallback();
    r->InitializeObjectBase();
    return r;
}

int AbreVolumeCallback::valorProgresso(double fracao)
{
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(fracao))
        return 0;
    // 0.5 gives 49; 1.0 and anything above give 99.
    return int(std::trunc(qBound(0.0, fracao, 1.0) * 99.0));
}

void AbreVolumeCallback::Execute(vtkObject*, unsigned long evento, void* dados)
{
    if (!dialogo)
        return;
    switch (evento) {
    case vtkCommand::ProgressEvent:   // 6
    case 58:
    case 62:
        if (dados)
            dialogo->setValue(valorProgresso(*static_cast<double*>(dados)));
        break;
    case 88: {
        const std::unique_ptr<QString> t = CParametros::getInstancia()->traduzir(
            QStringLiteral("Aplicando propriedades..."), QStringLiteral("msg.aplicandoProps"), QString());
        dialogo->setLabelText(*t);
        break;
    }
    case 99: {
        const std::unique_ptr<QString> t = CParametros::getInstancia()->traduzir(
            QStringLiteral("Abrindo imagens..."), QStringLiteral("msg.abrindoImagens"), QString());
        dialogo->setLabelText(*t);
        break;
    }
    default:
        break;
    }
}
