#pragma once
// Crop box of the slice-view set: minimum and maximum corner, centre and size, in world
// millimetres. The views clip by it and the scene elements copy it (keys x1..z2).
class CCaixaRecorte
{
public:
    CCaixaRecorte();

    // All twelve values 0.
    void zerar();
    // Per axis: centre = (minimum + maximum) / 2, size = maximum - minimum.
    void calcularCentroTamanho();

    double x1 = 0.0; // minimum x
    double y1 = 0.0; // minimum y
    double x2 = 0.0; // maximum x
    double y2 = 0.0; // maximum y
    double z1 = 0.0; // minimum z
    double z2 = 0.0; // maximum z
    double centroX = 0.0;
    double centroY = 0.0;
    double centroZ = 0.0;
    double tamanhoX = 0.0;
    double tamanhoY = 0.0;
    double tamanhoZ = 0.0;
};
