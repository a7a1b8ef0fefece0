// iconeTavuko: the icon for a resource path the windows name (":/img/img/Home.png").
//
// A path that exists in the program's resources is used as it is; otherwise the file name
// (without folder and extension, any case) is looked up in the table of the icons drawn
// for Tavuko or mapped by meaning from the free theme in resources/icones (SVG, so they
// stay sharp at every size). An unknown name gives a null icon.
#pragma once

#include <QIcon>
#include <QString>

QIcon iconeTavuko(const QString& caminhoRecurso);
// The resource the path maps to (":/icones/<name>.svg"), or empty when none.
QString recursoIconeTavuko(const QString& caminhoRecurso);
