#pragma once
// Registers the registry windows of the analysis definitions under the names the main
// window opens them by:
//   "frmPontos"            landmark points (creates "Pontos/" and "Filtros/")
//   "frmPontosCalculados"  calculated landmarks
//   "frmRaca"              population groups (creates "Raca/")
//   "frmVariavel"          report variables (creates "Variavel/")
//   "frmFatores"           factors; the argument "selecao" opens the list that adds
//                          factors to the open study's evaluation
//   "frmFatoresNormalidade" normal values (creates "FatoresNormalidade/"); the argument, a
//                          factor id, selects that factor
//   "frmRelatorios"        report definitions, bound to the main window's project store
//                          (creates "Relatorios/"); the argument, a definition id, makes
//                          that definition current
//   "frmRelatorioFatores"  the factor values of an evaluation for the open study (needs
//                          one); the argument {"id", "mostrarValores"} names the evaluation
//                          (the study's current one when it is that id) and whether values
//                          are computed (default true)
//   "frmMedida"            measurement styles
//   "frmSelMedida"         the measurement-style chooser (one per main window, refilled on
//                          each opening; the argument true moves it to the mouse cursor)
//   "frmSalvarTemplate"    save a curve element as a template; the argument is the row of
//                          the element in the study's element list
// Called once at start-up, before the main window is shown.
void registrarJanelasCefalometria();
