// The icons of the view windows' bars and columns.
//
// The builders name each icon by its resource path (":/img/img/foto.png" ...). A picture
// present at that path in the program's resources is used as it is; otherwise the icon is
// drawn here, for Tavuko, in light strokes for the black bars.
#pragma once

#include <QIcon>
#include <QString>

QIcon iconeJanelaVista(const QString& recurso);
