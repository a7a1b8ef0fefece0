/*
 * Repaints one node of the volume's colour function: the chart's current point serves as node
 * index, and the changed node is written back before the render.
 */
#include "CCorHistograma.h"

#include <vtkColorTransferFunction.h>
#include <vtkControlPointsItem.h>
#include <vtkRenderWindow.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

void CCorHistograma::trocarCor(int vermelho, int verde, int azul)
{
    if (!janela || !volume || !pontosControle || !volume->GetProperty())
        return;
    const vtkIdType indice = pontosControle->GetCurrentPoint();
    vtkColorTransferFunction* cores = volume->GetProperty()->GetRGBTransferFunction();
    if (!cores || indice < 0 || indice >= cores->GetSize())
        return;
    double no[6];
    // Position, red, green, blue, midpoint, sharpness: reading all six first preserves the three
    // that are not colour.
    cores->GetNodeValue(static_cast<int>(indice), no);
    no[1] = vermelho / 255.0;
    no[2] = verde / 255.0;
    no[3] = azul / 255.0;
    cores->SetNodeValue(static_cast<int>(indice), no);
    janela->Render();
}
