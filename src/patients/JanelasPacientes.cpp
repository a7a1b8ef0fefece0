#include "JanelasPacientes.h"

#include "CfrmImagens.h"
#include "CfrmInicio.h"
#include "CfrmPaciente.h"
#include "RegistroJanelas.h"
#include "VUXQuilm.h"

class CBuildPST;

void registrarJanelasPacientes()
{
    registrarJanela(QStringLiteral("frmInicio"), [](QWidget* pai, const QVariant& argumento) {
        CfrmInicio::mostrar(qobject_cast<VUXQuilm*>(pai), static_cast<CBuildPST*>(argumento.value<void*>()));
    });
    registrarJanela(QStringLiteral("paciente"),
                    [](QWidget* pai, const QVariant& importar) { abrirPacienteRegistro(pai, importar.toBool()); });
    registrarJanela(QStringLiteral("frmImagens"),
                    [](QWidget* pai, const QVariant& pasta) { abrirImagensPaciente(pai, pasta.toString()); });
}
