#pragma once
// Measurement overlay of the slice views: the measurement items placed on the views (in world
// millimetres, with the view and slice where each was made) and which one is current.
#include <QList>

class CDesenho2d;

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

    QList<CDesenho2d*> medidas;           // owned, in creation order
    CDesenho2d* medidaAtual = nullptr;     // an item of the list or null
    int pontaSelecionada = 0;
    int cor = 0;                           // packed 0xRRGGBB of new items
    int indiceEstilo = 0;
};
