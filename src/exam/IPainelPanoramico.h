#pragma once
// IPainelPanoramico: the panoramic pane of the panoramic window as the exam model sees it.
// The views manager sets the controller's `painelPanoramico` when it builds its first pane
// and clears it when the pane goes; while it is null there is no panoramic window.
//
// Element curves are mapped into the panoramic image through projetarNaCurva, and pictures
// of the panoramic kind are laid into the pane's renderer.
class vtkRenderer;

class IPainelPanoramico
{
public:
    virtual ~IPainelPanoramico() = default;
    // The nearest position on the panoramic arch to a world point: (signed distance across
    // the arch, depth below the reference height, arc position).
    virtual void projetarNaCurva(const double ponto[3], double resultado[3]) = 0;
    virtual vtkRenderer* getRenderer() = 0;
    virtual void renderizar() = 0;
};
