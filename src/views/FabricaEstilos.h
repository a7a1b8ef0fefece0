#pragma once
// Creates the interactor styles of the slice views. The panes register their own styles
// (mouse, curve and element styles) at start-up; until then the views get the plain bases,
// which keep the tool state but handle no editing events.
#include <functional>
#include <vtkSmartPointer.h>

class EstiloCurvaBase;
class EstiloMouseBase;
class vtkInteractorStyle;

class FabricaEstilos
{
public:
    static vtkSmartPointer<EstiloMouseBase> criarEstiloMouse();
    static vtkSmartPointer<EstiloCurvaBase> criarEstiloCurva();
    static vtkSmartPointer<vtkInteractorStyle> criarEstiloAtores();

    static void registrar(std::function<vtkSmartPointer<EstiloMouseBase>()> mouse,
                          std::function<vtkSmartPointer<EstiloCurvaBase>()> curva,
                          std::function<vtkSmartPointer<vtkInteractorStyle>()> atores);
};
