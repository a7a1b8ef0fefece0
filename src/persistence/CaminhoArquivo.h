#pragma once
// Where a named file really is. The catalogue and preset folders were named without regard
// to letter case ("Filtros/" and "filtros/" are one folder): reading goes through the path
// resolver, and a file about to be written goes into the existing folder whatever its case.
#include <QString>

QString caminhoParaLer(const QString& caminho);
QString caminhoParaGravar(const QString& caminho);
