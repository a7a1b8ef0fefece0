// CCorHistograma: recolours the current node of the volume's colour transfer function
// (the node the transfer-function chart has selected) and re-renders the window.
#pragma once

class vtkControlPointsItem;
class vtkRenderWindow;
class vtkVolume;

class CCorHistograma
{
public:
    // red, green, blue 0..255. Nothing until the three references are set, or when the
    // chart has no current node.
    void trocarCor(int vermelho, int verde, int azul);

    vtkRenderWindow* janela = nullptr;
    vtkVolume* volume = nullptr;
    vtkControlPointsItem* pontosControle = nullptr;
};
