#pragma once
// IPainelFatias: a pane of the panoramic window set (the panoramic or the cross-section
// pane) as the exam controller reaches it: its render window and image, the positions and
// mode that a saved position keeps and restores, its 2-D filter and its picture. The panes
// library's pane (CFatias) implements it.
#include "scene/IPainelPanoramico.h"

class CFiltroCorte;
class QString;
class vtkImageProperty;
class vtkImageSliceMapper;
class vtkRenderWindow;

class IPainelFatias : public IPainelPanoramico
{
public:
    virtual vtkRenderWindow* getRenderWindow() const = 0;
    virtual vtkImageSliceMapper* getMapper() const = 0;
    virtual vtkImageProperty* getPropriedade() const = 0;
    // The pane's image is made again at its next render.
    virtual void marcarAlterado() = 0;
    // Writes the pane's picture; false when a write failed.
    virtual bool salvarImagem(const QString& arquivo, int qualidade) = 0;

    // Cross-section mode: 0 along the arch, 1 along a line of a slice view, 2 bilateral.
    virtual int getModoCortes() const = 0;
    virtual void setModoCortes(int modo) = 0;
    // Arc position of the pane, the same as a percentage of the path, and the two side
    // positions of the bilateral mode.
    virtual double getPosicao() const = 0;
    virtual void setPosicao(double posicao) = 0;
    virtual double getPosicaoPercentual() = 0;
    virtual void setPosicaoPercentual(double p) = 0;
    virtual double getPosicaoLado1() const = 0;
    virtual double getPosicaoLado2() const = 0;
    virtual void setPosicoesLados(double lado1, double lado2) = 0;
    // The pane's 2-D filter: applied, and read as a new record owned by the caller.
    virtual void aplicarFiltroCorte(const CFiltroCorte* filtro, bool comNitidez) = 0;
    virtual CFiltroCorte* getFiltroCorte() = 0;
};
