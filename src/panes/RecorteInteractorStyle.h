#pragma once
// RecorteInteractorStyle: the style of the 3-D crop tool. Left clicks add points of the crop
// outline; a double click (two clicks without a mouse move, at most 0.25 s apart on the
// click clock) cuts; a right-button drag draws the outline and its release cuts; the middle
// button pans; Delete and Ctrl+Z undo the last cut. Acts on the current study's 3-D view.
#include "RelogioCliques.h"

#include <vtkInteractorStyleMultiTouchCamera.h>

class RecorteInteractorStyle : public vtkInteractorStyleMultiTouchCamera
{
public:
    static RecorteInteractorStyle* New();
    vtkTypeMacro(RecorteInteractorStyle, vtkInteractorStyleMultiTouchCamera);

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonDoubleClick() override { OnLeftButtonDown(); }   // a press (ContadorCliques)
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnKeyPress() override;
    // Appends the world point under the mouse to the 3-D view's crop outline (ignored when
    // the mouse is outside the window).
    virtual void adicionarPontoRecorte();

    ContadorCliques cliques;
    bool desenhando = false;

protected:
    RecorteInteractorStyle() = default;
    ~RecorteInteractorStyle() override = default;

private:
    // Cuts along the outline under the wait cursor.
    void recortar();
    RecorteInteractorStyle(const RecorteInteractorStyle&) = delete;
    void operator=(const RecorteInteractorStyle&) = delete;
};
