#pragma once
// Registers the windows of the start side under the names the main window opens them by:
// the start window ("frmInicio"), the picture gallery of a study ("frmImagens") and the
// patient form ("paciente"). Called once at start-up, before the main window is shown.
void registrarJanelasPacientes();
