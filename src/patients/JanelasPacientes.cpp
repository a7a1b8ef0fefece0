#include "JanelasPacientes.h"

#include "CfrmImagens.h"
#include "CfrmPaciente.h"
#include "RegistroJanelas.h"

void registrarJanelasPacientes()
{
    // Each window of this folder adds its opener here as it is built.
    registrarJanela(QStringLiteral("paciente"),
                    [](QWidget* pai, const QVariant& importar) { abrirPacienteRegistro(pai, importar.toBool()); });
    registrarJanela(QStringLiteral("frmImagens"),
                    [](QWidget* pai, const QVariant& pasta) { abrirImagensPaciente(pai, pasta.toString()); });
}
