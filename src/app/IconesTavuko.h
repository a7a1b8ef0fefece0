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

// The icon of a top-level window from a picture file: the picture scaled down (never up) to
// fit each of the squares a window manager shows (16 to 256 pixels), its proportions kept.
// Qt hands the window manager every size an icon holds, as raw pixels, whenever a top-level
// window is created, and the program's dialogs take the main window's icon: a picture kept at
// its own size (the logo is 1200 x 450) cost tens of milliseconds on every new window. A
// picture that cannot be read gives a null icon.
QIcon iconeJanela(const QString& arquivo);
