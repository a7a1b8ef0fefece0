// The DICOM series export of the open study's current scene element (the element at the
// exam's `elementoSelecionado`): the target folder, then the options dialog "Salvar como
// DICOM Multi-Files" (tags, inverted, turns, articulator, which volume), then the series.
// Reached from the main window's "Salvar como DICOM Multi-Files" (the scene's first element)
// and from the start window. Without a volume element at the current index nothing is asked
// and the user is told; the user is told where the files went only once they all were
// written, and which file failed otherwise.
#pragma once

void dialogoExportarDicomMulti();
