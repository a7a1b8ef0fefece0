// The windows of reports and publishing that other parts open by name: "frmGravador" (the
// publishing window, over the main window) and "frmConverterLote" (the batch converter, a
// window of its own); and the description search window that the main window's phase
// description dialog embeds.
#pragma once

void registrarJanelasRelatorios();
