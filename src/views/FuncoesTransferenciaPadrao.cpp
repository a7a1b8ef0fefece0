/*
 * Builds colour, scalar opacity and gradient opacity curves and gives them to the volume in a new
 * property that replaces its earlier one. A null volume is ignored.
 */
#include "FuncoesTransferenciaPadrao.h"

#include <vtkColorTransferFunction.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

void aplicarFuncoesTransferenciaPadrao(vtkVolume* volume)
{
    if (!volume)
        return;
    vtkNew<vtkColorTransferFunction> cor;
    cor->AddRGBPoint(0, 0.0, 0.0, 0.0);
    cor->AddRGBPoint(500, 1.0, 0.5, 0.3);
    cor->AddRGBPoint(1000, 1.0, 0.5, 0.3);
    cor->AddRGBPoint(1150, 1.0, 1.0, 0.9);
    vtkNew<vtkPiecewiseFunction> opacidade;
    opacidade->AddPoint(0, 0.0);
    opacidade->AddPoint(500, 0.15);
    opacidade->AddPoint(1000, 0.15);
    // Values between points are interpolated: 1075, halfway from 1000 to 1150, gets opacity 0.5.
    // Above 1150 the last value holds.
    opacidade->AddPoint(1150, 0.85);
    vtkNew<vtkPiecewiseFunction> gradiente;
    gradiente->AddPoint(0, 0.0);
    gradiente->AddPoint(90, 0.5);
    gradiente->AddPoint(100, 1.0);
    vtkNew<vtkVolumeProperty> propriedade;
    propriedade->SetColor(cor);
    propriedade->SetScalarOpacity(opacidade);
    propriedade->SetGradientOpacity(gradiente);
    propriedade->SetInterpolationTypeToLinear();
    propriedade->ShadeOn();
    propriedade->SetAmbient(0.4);
    propriedade->SetDiffuse(0.6);
    propriedade->SetSpecular(0.3);
    // The volume keeps its own reference, so the property outlives the local vtkNew.
    volume->SetProperty(propriedade);
}
