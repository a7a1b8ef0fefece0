// What a fresh data folder gets at the first start: the default report page (a print
// layout "Relatorio" of the group "Padrao", "Report" of "Default" under English, with the
// patient's data and the pictures of the study's views) and the default analysis definitions. A folder that already has pages or
// definitions, or that was seeded before, is left as it is.
#pragma once

#include <QString>

namespace DadosIniciais
{
// Writes the default report page into `pastaDados` + "Impressao/Padrao/" ("Impressao/Default/"
// under English); false with the
// reason in `erro` when it could not be written.
bool gravarPaginasPadrao(const QString& pastaDados, QString* erro = nullptr);

// Seeds the data folder of the configuration (pages and analyses) where it has none.
void semear();
} // namespace DadosIniciais
