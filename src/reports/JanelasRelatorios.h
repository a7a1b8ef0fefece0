// The windows of reports and publishing that other parts open by name: "frmGravador" (the
// publishing window, over the main window), "frmSlides" (the slide presentations, over the
// main window) and "frmConverterLote" (the batch converter, a window of its own).
#pragma once

void registrarJanelasRelatorios();
