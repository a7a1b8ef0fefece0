// IServicosExame: what the global context needs of the exam model to build the skull
// surface of the open study. The exam model installs its implementation with
// CContexto::setServicosExame; without one the surface commands only reach the main
// window's dispatcher.
#pragma once

#include <QString>

class CControleExame;

class IServicosExame
{
public:
    virtual ~IServicosExame() = default;
    // The study folder of the exam controller.
    virtual QString pastaEstudo(CControleExame* controle) = 0;
    // The iso-surface of the controller's current volume image at `iso`, written to
    // `caminho` in the format its extension names.
    virtual void exportarSuperficie(CControleExame* controle, const QString& caminho, float iso) = 0;
};
