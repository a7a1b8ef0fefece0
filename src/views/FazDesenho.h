#pragma once
// Overlay item of the 3-D view and the 3-D overlay of each slice view: a 2-D context item
// that sits in a context actor of its renderer. It draws nothing yet.
#include <vtkContextItem.h>

class vtkRenderer;

class FazDesenho : public vtkContextItem
{
public:
    static FazDesenho* New();
    vtkTypeMacro(FazDesenho, vtkContextItem);

    bool Paint(vtkContext2D* painter) override;

    void setRenderizador(vtkRenderer* r) { renderizador = r; }
    vtkRenderer* getRenderizador() const { return renderizador; }

protected:
    FazDesenho() = default;
    ~FazDesenho() override = default;

private:
    vtkRenderer* renderizador = nullptr; // not owned
    FazDesenho(const FazDesenho&) = delete;
    void operator=(const FazDesenho&) = delete;
};
