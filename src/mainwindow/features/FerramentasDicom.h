#pragma once
// Installs the series chooser (escolherSerieDicom) as the DICOM reader's chooser and
// registers the DICOM information window under "dicomInfo" (argument: the file path).
// Called once at start-up.
void registrarFerramentasDicom();
