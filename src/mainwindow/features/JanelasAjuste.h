#pragma once
// Registers the set-up windows (settings, display profiles, proportions, scanner shift)
// under the names the main window opens them by ("config", "display", "cadastroProp",
// "aparelho") and the 3-D transfer-function editor ("frmHistograma"). Called once at
// start-up, before the main window is shown.
void registrarJanelasAjuste();
