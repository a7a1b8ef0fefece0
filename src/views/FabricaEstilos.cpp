/*
 * Hands out interactor styles through five replaceable creator functions kept at file scope. Each
 * criar method calls the registered creator if there is one and otherwise builds a stock style, so
 * views work before any registration. A registration affects only styles created after it; those
 * already handed out stay as they are.
 */
#include "FabricaEstilos.h"

#include "EstiloCurvaBase.h"
#include "EstiloMouseBase.h"

#include <vtkInteractorStyleTrackballActor.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkInteractorStyleTrackballCamera.h>

namespace
{
// An empty std::function tests false, which is what selects the fallback; all five start out
// empty.
std::function<vtkSmartPointer<EstiloMouseBase>()> gMouse;
std::function<vtkSmartPointer<EstiloCurvaBase>()> gCurva;
std::function<vtkSmartPointer<vtkInteractorStyle>()> gAtores;
std::function<vtkSmartPointer<vtkInteractorStyle>()> gVolume;
std::function<vtkSmartPointer<vtkInteractorStyle>()> gRecorte;
}

vtkSmartPointer<EstiloMouseBase> FabricaEstilos::criarEstiloMouse()
{
    if (gMouse)
        return gMouse();
    return vtkSmartPointer<EstiloMouseBase>::New();
}

vtkSmartPointer<EstiloCurvaBase> FabricaEstilos::criarEstiloCurva()
{
    if (gCurva)
        return gCurva();
    return vtkSmartPointer<EstiloCurvaBase>::New();
}

vtkSmartPointer<vtkInteractorStyle> FabricaEstilos::criarEstiloAtores()
{
    if (gAtores)
        return gAtores();
    return vtkSmartPointer<vtkInteractorStyleTrackballActor>::New();
}

// Replaces all three creators at once, so an empty argument puts that kind of style back on its
// fallback.
void FabricaEstilos::registrar(std::function<vtkSmartPointer<EstiloMouseBase>()> mouse,
                               std::function<vtkSmartPointer<EstiloCurvaBase>()> curva,
                               std::function<vtkSmartPointer<vtkInteractorStyle>()> atores)
{
    gMouse = std::move(mouse);
    gCurva = std::move(curva);
    gAtores = std::move(atores);
}

vtkSmartPointer<vtkInteractorStyle> FabricaEstilos::criarEstiloVolume()
{
    // The creator's result is passed on as it is, so a creator that yields null gives the view
    // null.
    if (gVolume)
        return gVolume();
    return vtkSmartPointer<vtkInteractorStyleTrackballCamera>::New();
}

void FabricaEstilos::registrarEstiloVolume(std::function<vtkSmartPointer<vtkInteractorStyle>()> volume)
{
    gVolume = std::move(volume);
}

vtkSmartPointer<vtkInteractorStyle> FabricaEstilos::criarEstiloRecorte()
{
    if (gRecorte)
        return gRecorte();
    return vtkSmartPointer<vtkInteractorStyleMultiTouchCamera>::New();
}

void FabricaEstilos::registrarEstiloRecorte(std::function<vtkSmartPointer<vtkInteractorStyle>()> recorte)
{
    gRecorte = std::move(recorte);
}
