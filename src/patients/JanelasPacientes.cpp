/*
 * Ties each window name to a small function that opens the window from a parent widget and one
 * QVariant, whose content depends on the name: a pointer, a flag or a folder path.
 */
#include "JanelasPacientes.h"

#include "CFrmProcessos.h"
#include "CfrmImagens.h"
#include "CfrmInicio.h"
#include "CfrmPaciente.h"
#include "RegistroJanelas.h"
#include "VUXQuilm.h"

class CBuildPST;

void registrarJanelasPacientes()
{
    // The pointer travels as void*, so the opener must wrap it as void* too; any other content
    // yields null here.
    registrarJanela(QStringLiteral("frmInicio"), [](QWidget* pai, const QVariant& argumento) {
        CfrmInicio::mostrar(qobject_cast<VUXQuilm*>(pai), static_cast<CBuildPST*>(argumento.value<void*>()));
    });
    registrarJanela(QStringLiteral("paciente"),
                    [](QWidget* pai, const QVariant& importar) { abrirPacienteRegistro(pai, importar.toBool()); });
    // The remote case manager; the main window's opener asks for its send mode.
    registrarJanela(QStringLiteral("frmProcessos"), [](QWidget* pai, const QVariant& enviar) {
        CFrmProcessos::abrir(qobject_cast<VUXQuilm*>(pai), enviar.toBool());
    });
    registrarJanela(QStringLiteral("frmImagens"),
                    [](QWidget* pai, const QVariant& pasta) { abrirImagensPaciente(pai, pasta.toString()); });
}
