#include "PacienteDicom.h"

#include "CfrmPaciente.h"

bool lerPacienteDicom(const QString& arquivo, CPaciente* paciente)
{
    // The patient form's reader serves the scans too: one decoding of the character set,
    // one cut to the record's widths.
    return CfrmPaciente::lerPacienteDicom(arquivo, paciente);
}
