#pragma once
// Measurement overlay of the slice views: the measurement items placed on the views (in world
// millimetres, with the view and slice where each was made) and which one is current.
#include <QList>

class CDesenho2d;
class vtkRenderer;

class CMedidas
{
public:
    CMedidas() = default;
    ~CMedidas();
    CMedidas(const CMedidas&) = delete;
    CMedidas& operator=(const CMedidas&) = delete;

    // Measurement type made by a tool code: 1 -> 3, 4 -> 12, 5 -> 4, 6 -> 15, 8 -> 2,
    // 15 -> 7, 16 -> 17; every other code -> 0.
    static int tipoMedida(int ferramenta);

    // Removes and frees the current measurement; nothing when there is none.
    void removerMedidaAtual();
    // Removes and frees every measurement.
    void limpar();

    // Appends a new measurement of that kind and makes it current (kind 17 starts with the
    // value 4 in its `haste`).
    CDesenho2d* novaMedida(int tipo);
    // First point, kind, view kind and cross-section position of the current measurement.
    void setPontoInicial(double x, double y, double z, int tipo, int lado, double corte);
    // Second point of the current measurement.
    void setPontoFinal(double x, double y, double z);
    // The current measurement's visible-group text becomes the number.
    void setRotuloNumero(int numero);
    // Among the measurements of that view kind made at the cross-section position (within
    // 0.01), makes current the last one whose label point, first point or second point lies
    // within 5 pixels in display x of the point (display positions through `renderizador`;
    // world units when it is null) and records the handle: 3 label, 1 first, 2 second (the
    // later test wins). Otherwise no measurement is current.
    void pegarMedida(double x, double y, double z, int naoUsado, int lado, double corte,
                     vtkRenderer* renderizador);
    // Makes the next measurement of that view kind current (the first after the current
    // one, wrapping); none when the view has none.
    void selecionarProxima(int lado);
    // With no current measurement, the last one of that view kind becomes current; then the
    // current one is removed when its view kind matches, and none is current.
    void removerMedida(int lado);

    QList<CDesenho2d*> medidas;           // owned, in creation order
    CDesenho2d* medidaAtual = nullptr;     // an item of the list or null
    int pontaSelecionada = 0;
    int cor = 0;                           // packed 0xRRGGBB of new items
    int indiceEstilo = 0;
};
