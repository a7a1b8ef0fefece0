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
    // Sharpening of the panoramic pane (painel 0) and of the cross-section pane (painel 1):
    // switch, amount and radius, kept in the plan's "config"; false when that pane is absent.
    virtual bool nitidezPainel(int painel, int* ligada, int* quantidade, double* raio)
    {
        (void)painel; (void)ligada; (void)quantidade; (void)raio;
        return false;
    }
    // The cross-section range of the panoramic pane (start and end arc positions); false
    // while there is no cross-section pane.
    virtual bool intervaloCortes(double* inicio, double* fim)
    {
        (void)inicio; (void)fim;
        return false;
    }
    // The length of the path the cross-sections run along.
    virtual double comprimentoCortes() { return 0; }
    // The cross-section pane's position, and moving it there (the pane is rendered).
    virtual double posicaoCortes() { return 0; }
    virtual void mostrarCortesEm(double posicao) { (void)posicao; }
};
