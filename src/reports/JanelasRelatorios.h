// The windows of reports and publishing that other parts open by name: "frmGravador" (the
// publishing window, over the main window) and "frmConverterLote" (the batch converter, a
// window of its own); and the description search window that the main window's phase
// description dialog embeds.
// window of its own); and the main window's dynamic report panel.
// publishing window, over the main window), "frmSlides" (the slide presentations, over the
// main window) and "frmConverterLote" (the batch converter, a window of its own).
#pragma once

void registrarJanelasRelatorios();
