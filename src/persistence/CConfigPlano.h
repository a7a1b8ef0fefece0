#pragma once
// CConfigPlano: the slice-view configuration of a study carried by the plan file: window,
// level and lighting of the slice images and the sharpening of the MPR, panoramic and
// cross-section views.
#include <QtGlobal>

class CConfigPlano
{
public:
    double colorWindow = 5000.0;
    double colorLevel = 1500.0;
    double ambiente = 0.5;
    double difuso = 1.0;
    double opacidade = 1.0;
    qint32 filtrompr = 0;
    qint32 qtdfiltrompr = 0;
    double raiofiltrompr = 0.0;
    qint32 filtropan = 0;
    qint32 qtdfiltropan = 0;
    double raiofiltropan = 0.0;
    qint32 filtrocts = 0;
    qint32 qtdfiltrocts = 0;
    double raiofiltrocts = 0.0;
};
