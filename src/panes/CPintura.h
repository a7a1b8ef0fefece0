#pragma once
// CPintura: the 2-D overlay painter of the panes (a context item in the pane's context
// actor; VTK calls Paint at every render of the pane). Over the panoramic window set's panes
// it draws the guide lines, capture frames and position marks, the labels, side legends,
// scale marks and selection highlights of the cross-section cells, element outlines and
// implant points, rulers, a frame and the count of selected cross-sections; in the 3-D pane
// it draws the landmarks. What it draws follows the exam's display profile bytes, read at
// every paint.
#include "app/ExameAberto.h"
#include <vtkContextItem.h>

class CConjuntoJanelas;
class CControleExame;
class CFatias;
class vtkRenderer;

class CPintura : public vtkContextItem
{
public:
    static CPintura* New();
    vtkTypeMacro(CPintura, vtkContextItem);

    bool Paint(vtkContext2D* painter) override;

    void setRenderer(vtkRenderer* r) { renderizador = r; }
    void setConjuntoJanelas(CConjuntoJanelas* c) { conjunto = c; }
    void setJanela(CFatias* f) { janela = f; }
    void setExtensoes(double x, double y, double z)
    {
        extensoes[0] = x;
        extensoes[1] = y;
        extensoes[2] = z;
    }
    void setExtensao(int eixo, double v) { extensoes[eixo] = v; }
    double getExtensao(int eixo) const { return extensoes[eixo]; }
    double getEscala() const { return escala; }
    double getEscalaTexto() const { return escalaTexto; }

protected:
    CPintura();
    ~CPintura() override = default;

private:
    void desenharGuias(vtkContext2D* p);
    void desenharMoldura(vtkContext2D* p);
    void desenharCelula(vtkContext2D* p, int linha, int coluna, double pos);
    void desenharMedidasCelula(vtkContext2D* p, int linha, int coluna, double pos);
    void desenharRegua(vtkContext2D* p, double a, double b, double c);
    void desenharContornos(vtkContext2D* p, double a, double esquerda, double topo);
    void desenharPontosCurva(vtkContext2D* p, double a, double b, double c);
    void desenharPontos3d(vtkContext2D* p);
    // Sharpens the pane's rendered picture in place when its sharpening is on (the axial
    // view's for cross-sections along one of its lines).
    void afiar();
    // World to display pixels with the painter's renderer.
    void tela(double x, double y, double z, double d[2]) const;
    void retangulo(vtkContext2D* p, double x0, double y0, double x1, double y1);

    vtkRenderer* renderizador = nullptr;
    double extensoes[3] = {129.0, 129.0, 129.0};
    CConjuntoJanelas* conjunto = nullptr;
    CFatias* janela = nullptr;
    double escala = 1.0;
    double escalaTexto = 1.0;
    double fatorTexto = 1.0;
    // The open study, read through its owner each time (the style or overlay may be held
    // by a render window after its study went).
    ControleExameAtual exame;

    CPintura(const CPintura&) = delete;
    void operator=(const CPintura&) = delete;
};
