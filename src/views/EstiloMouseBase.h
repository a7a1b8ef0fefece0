#pragma once
// Base of the slice views' mouse interactor style. It keeps what the slice view gives the
// style (view code, overlay painter, tool code; the tool defaults to 2, navigate) so that the
// view can read it back. The panes' slice style derives from it and adds the event handling;
// FabricaEstilos decides which class a slice view gets.
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <vtkInteractorStyleImage.h>

class CVUXDesenhos;

class EstiloMouseBase : public vtkInteractorStyleImage
{
public:
    static EstiloMouseBase* New();
    vtkTypeMacro(EstiloMouseBase, vtkInteractorStyleImage);

    virtual void setTipoCorte(double tipo) { tipoCorte = tipo; }
    double getTipoCorte() const { return tipoCorte; }
    virtual void setFerramenta(int codigo) { ferramenta = codigo; }
    virtual int getFerramenta() { return ferramenta; }
    // Shifts the guide lines of the three MPR views by (dx, dy, dz) and refreshes them.
    virtual void deslocarCortes(double dx, double dy, double dz);

    // The overlay painter of the view (set directly by the view).
    CVUXDesenhos* desenhos = nullptr;

protected:
    EstiloMouseBase() = default;
    ~EstiloMouseBase() override = default;

    double tipoCorte = TipoVista::Vista3d;
    int ferramenta = Ferramenta::Navegar;

private:
    EstiloMouseBase(const EstiloMouseBase&) = delete;
    void operator=(const EstiloMouseBase&) = delete;
};
