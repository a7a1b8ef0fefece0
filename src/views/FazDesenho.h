#pragma once
// Overlay item of the 3-D view and the second overlay of each slice view: a 2-D context item
// in a context actor of its renderer. It paints what does not belong to one slice plane: the
// marked landmarks as dots, the measurement overlay, the lines and angle arcs of the current
// evaluation and, in the 3-D view only, the evaluation's value list, the volume box, the crop
// outline, the zoom text, the slice views' reference lines, a pixel grid and the border;
// the segmented volume's text shows in every view.
#include <vtkContextItem.h>

class IControleVistas;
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
    FazDesenho();
    ~FazDesenho() override = default;

private:
    // The current evaluation's landmarks, lines, arcs and value list (needs the exam
    // controller); false when a point-to-line factor lacks a landmark and the paint ends.
    bool desenharAvaliacao(vtkContext2D* ctx, bool eh3d, double g);

    vtkRenderer* renderizador = nullptr; // not owned
    IControleVistas* controle = nullptr; // the study at construction; not owned
    FazDesenho(const FazDesenho&) = delete;
    void operator=(const FazDesenho&) = delete;
};
