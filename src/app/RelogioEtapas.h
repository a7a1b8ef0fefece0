#pragma once
// A developer's clock of where an opening's time goes. With TAVUKO_REGISTRO_RENDER set,
// `marcarEtapa("name")` writes "etapa <name> <monotonic ms>" on the error stream (the frames
// of the render panes are written there too, see registrarQuadrosRender), so that the
// opening benchmark can lay the steps and the frames on one time line. Nothing otherwise.
void marcarEtapa(const char* nome);
