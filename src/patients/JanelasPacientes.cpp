#include "JanelasPacientes.h"

#include "CfrmInicio.h"
#include "RegistroJanelas.h"
#include "VUXQuilm.h"

class CBuildPST;

void registrarJanelasPacientes()
{
    // Each window of this folder adds its opener here as it is built.
    registrarJanela(QStringLiteral("frmInicio"), [](QWidget* pai, const QVariant& argumento) {
        CfrmInicio::mostrar(qobject_cast<VUXQuilm*>(pai), static_cast<CBuildPST*>(argumento.value<void*>()));
    });
}
