#pragma once
// EventosBezier: the slice views' interactor style of the curve-drawing tool (tool 4). The
// user draws and edits the curve elements of the study (the panoramic arch, canals, implant
// axes, free curves) point by point, moves, rotates and deletes them, and places horizontal
// (type 11) and vertical (type 12) reference lines by clicking in a view's border band. It
// shares picking, slice stepping, double clicks and context menus with EventosMouse.
#include "app/ExameAberto.h"
#include "RelogioCliques.h"
#include "views/EstiloCurvaBase.h"

class CControleExame;
class CCorte2d;
class CDesenho;
class vtkImageProperty;

class EventosBezier : public EstiloCurvaBase
{
public:
    static EventosBezier* New();
    vtkTypeMacro(EventosBezier, EstiloCurvaBase);

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonDoubleClick() override { OnLeftButtonDown(); }   // a press (ContadorCliques)
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    void OnKeyPress() override;

    void limparCurvaAtual() override { elementoAtual = -1; }
    void calcularPosicao();
    void moverCorte(double d);
    void moverCortesSelecionados(double dx, double dy, double dz, int mascara);
    void atualizarCursor3d();
    void renderizar();
    void procurarPontoCurva(double x, double y, double z, int tipo);
    void adicionarPonto();

    int getElementoAtual() const { return elementoAtual; }
    int getPontoAtual() const { return pontoAtual; }
    int getLinhaReferenciaAtual() const { return linhaReferenciaAtual; }
    const double* getPontoEscolhido() const { return pontoEscolhido; }
    void setImagemPropriedade(vtkImageProperty* p) { propriedadeImagem = p; }

protected:
    EventosBezier();
    ~EventosBezier() override = default;

    CCorte2d* vista() const;
    CDesenho* linhaReferencia() const;
    bool perto(double a, double b, double t) const { return a - b < t && b - a < t; }

    vtkImageProperty* propriedadeImagem = nullptr;
    double espacamento = 1.0;
    int posicaoAnterior[2] = {0, 0};
    int posicaoEvento[2] = {0, 0};
    double passo = 1.0;
    int modoTecla = 0;
    int botaoPressionado = 0;
    bool moveu = false;
    int elementoAtual = -1;
    int pontoAtual = -1;
    int linhaReferenciaAtual = -1;
    int indiceInsercao = -1;
    int mascara = 0;
    double pontoEscolhido[3] = {0, 0, 0};
    double cursorCortes[3] = {0, 0, 0};
    double delta[3] = {0, 0, 0};
    // The open study, read through its owner each time (the style or overlay may be held
    // by a render window after its study went).
    ControleExameAtual exame;
    ContadorCliques cliques;
    int posicaoPressaoDireita[2] = {0, 0};

private:
    EventosBezier(const EventosBezier&) = delete;
    void operator=(const EventosBezier&) = delete;
};
