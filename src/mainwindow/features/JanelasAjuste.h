#pragma once
// Registers the set-up windows (settings, display profiles, proportions, scanner shift)
// under the names the main window opens them by ("config", "display", "cadastroProp",
// "aparelho"), the 3-D transfer-function editor ("frmHistograma") and the mean-density
// dialog ("densidadeMedia"). Called once at
// start-up, before the main window is shown.
void registrarJanelasAjuste();
