// PacienteDicom: the patient tags of one DICOM file as a patient record.
//
// The file is read through the checked header parser (CCabecalhoDicom), never through
// GDCM, which ends the process on some damaged files.
//   (0010,0010) name, as stored; (0010,0020) id, 0 when not a number; (0010,0030) birth
//   date and (0008,0020) attendance date, "yyyyMMdd"; (0010,0040) sex, 'F' when it begins
//   with "F", else 'M'; (0008,0090) indication, else (0010,4000).
// Texts are decoded by the file's specific character set and kept as Latin-1 bytes, cut on a
// character boundary to the record's widths.
#pragma once

#include <QString>

class CPaciente;

// Fills `paciente`; false (record unchanged) when the file is not a readable DICOM file.
bool lerPacienteDicom(const QString& arquivo, CPaciente* paciente);
