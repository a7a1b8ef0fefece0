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
    // The 3-D view's volume style; a trackball camera until one is registered.
    static vtkSmartPointer<vtkInteractorStyle> criarEstiloVolume();
    static void registrarEstiloVolume(std::function<vtkSmartPointer<vtkInteractorStyle>()> volume);
    // The 3-D crop style; a multi-touch camera (no crop outline) until one is registered.
    static vtkSmartPointer<vtkInteractorStyle> criarEstiloRecorte();
    static void registrarEstiloRecorte(std::function<vtkSmartPointer<vtkInteractorStyle>()> recorte);

    static void registrar(std::function<vtkSmartPointer<EstiloMouseBase>()> mouse,
                          std::function<vtkSmartPointer<EstiloCurvaBase>()> curva,
                          std::function<vtkSmartPointer<vtkInteractorStyle>()> atores);
};
