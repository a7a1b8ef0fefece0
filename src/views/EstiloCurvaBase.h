#pragma once
// Base of the slice views' curve-tool interactor style: it keeps the view's base code, the
// overlay painter and the open-curve and implant flags that the slice view reads and writes.
// The panes' curve style derives from it and adds the event handling.
#include "persistence/TipoVista.h"

#include <vtkInteractorStyleImage.h>

class CVUXDesenhos;

class EstiloCurvaBase : public vtkInteractorStyleImage
{
public:
    static EstiloCurvaBase* New();
    vtkTypeMacro(EstiloCurvaBase, vtkInteractorStyleImage);

    // Base code of the view: 1 uses x and z, 2 y and z, 3, 4 and 9 x and y.
    virtual void setTipoCorte(int tipo) { tipoCorte = tipo; }
    int getTipoCorte() const { return tipoCorte; }
    // Forgets the curve being edited.
    virtual void limparCurvaAtual() {}

    CVUXDesenhos* desenhos = nullptr;
    bool curvaAberta = false;
    bool implante = false;

protected:
    EstiloCurvaBase() = default;
    ~EstiloCurvaBase() override = default;

    int tipoCorte = TipoVista::Vista3d;

private:
    EstiloCurvaBase(const EstiloCurvaBase&) = delete;
    void operator=(const EstiloCurvaBase&) = delete;
};
