#pragma once
// CImagemInteractorStyle: the interactor style of the panes built on CJanela.
//
// It re-creates VTK's image style (window and level by dragging, pick, slicing, the six
// view-orientation vectors) on top of the multi-touch camera style, and adds the panoramic
// window set's own interaction mode 40: grabbing and dragging the handles the views manager
// lists, placing and dragging the range of cross-sections on the panoramic pane, stepping
// the cross-sections with the wheel, tracking the 3-D point under the pointer in the
// cross-section grid, selecting cross-sections, adding implant and canal points and editing
// 2-D measurements. It reports double clicks, plain right clicks, the cursor shape, window
// and level changes and the picture request to the main window through the manager's
// listener, with the pane's kind.
//
// The double click uses RelogioCliques (a monotonic wall clock, replaceable in tests).
#include "RelogioCliques.h"

#include <vtkInteractorStyleMultiTouchCamera.h>

class CConjuntoJanelas;
class CFatias;
class vtkImageProperty;

class CImagemInteractorStyle : public vtkInteractorStyleMultiTouchCamera
{
public:
    static CImagemInteractorStyle* New();
    vtkTypeMacro(CImagemInteractorStyle, vtkInteractorStyleMultiTouchCamera);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // States of the image style and of the set (the base's state member).
    enum { ESTADO_JANELA_NIVEL = 1024, ESTADO_ESCOLHA = 1025, ESTADO_FATIA = 1026, ESTADO_ALCAS = 40,
           ESTADO_FAIXA = 41 };

    vtkGetVector2Macro(WindowLevelStartPosition, int);
    vtkGetVector2Macro(WindowLevelCurrentPosition, int);
    virtual void WindowLevel();
    virtual void Pick();
    virtual void Slice();
    virtual void StartWindowLevel();
    virtual void EndWindowLevel();
    virtual void StartPick();
    virtual void EndPick();
    virtual void StartSlice();
    virtual void EndSlice();
    // Clamped to 2 .. 4.
    virtual void SetInteractionMode(int modo);
    virtual int GetInteractionModeMinValue() { return 2; }
    virtual int GetInteractionModeMaxValue() { return 4; }
    virtual int GetInteractionMode() { return InteractionMode; }
    vtkSetVector3Macro(XViewRightVector, double);
    vtkGetVector3Macro(XViewRightVector, double);
    vtkSetVector3Macro(XViewUpVector, double);
    vtkGetVector3Macro(XViewUpVector, double);
    vtkSetVector3Macro(YViewRightVector, double);
    vtkGetVector3Macro(YViewRightVector, double);
    vtkSetVector3Macro(YViewUpVector, double);
    vtkGetVector3Macro(YViewUpVector, double);
    vtkSetVector3Macro(ZViewRightVector, double);
    vtkGetVector3Macro(ZViewRightVector, double);
    vtkSetVector3Macro(ZViewUpVector, double);
    vtkGetVector3Macro(ZViewUpVector, double);

    void OnChar() override;
    void OnKeyPress() override;
    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonDoubleClick() override { OnLeftButtonDown(); }   // a press (ContadorCliques)
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;

    // ---- plain stores ----
    void setConjuntoJanelas(CConjuntoJanelas* c) { conjunto = c; }
    void setJanela(CFatias* f) { janela = f; }
    // Stored as given (no clamp): the set's own mode is 40.
    void setModo(int modo) { InteractionMode = modo; }
    void setTopoImagem(double t) { topoImagem = t; }
    void setTipoMedida(int t) { tipoMedida = t; }
    int getTipoMedida() const { return tipoMedida; }
    void setCurvaAtual(int c) { curvaAtual = c; }
    int getCurvaAtual() const { return curvaAtual; }

    // ---- the set's operations (plain methods a test may call) ----
    void atualizarDeslocamento();
    void rastrearCursor();
    bool sobreMarcaSelecao(int linha, int coluna, int x, int y);
    void alternarSelecaoCorte();
    void selecionarTodosCortes();
    void rolarCortes(int direcao);
    void adicionarPontoCurva(double x, double y, double z);

    int getAlcaHorizontal() const { return alcaHorizontal; }
    int getAlcaVertical() const { return alcaVertical; }
    double getPassoRoda() const { return passoRoda; }
    int getAlvoSelecao() const { return alvoSelecao; }
    bool getPosicionandoRotulo() const;
    const double* getDeslocamento() const { return deslocamento; }
    vtkImageProperty* GetCurrentImageProperty() { return CurrentImageProperty; }

protected:
    CImagemInteractorStyle();
    ~CImagemInteractorStyle() override;

    void SetCurrentImageNumber(int n);
    void pressionarNoConjunto();
    void moverNoConjunto();
    void soltarNoConjunto();
    // World point of a display position at display depth 0.
    void mundo(int x, int y, double w[3]);
    // A measurement point from a world point under the pointer: relative to the cell origin.
    void pontoMedida(const double w[3], double m[3]) const;
    // The label point of the measurement in hand from a world point under the pointer: in
    // the frame of the cell the measurement was made in, wherever the pointer is (a label
    // placed over the next cross-section still stands where it was placed).
    void pontoRotulo(const double w[3], double m[3]) const;
    // The slice position a measurement made in this pane belongs to.
    double posicaoMedida() const;
    void enviarCursor(int forma);
    int tipoJanela() const;

    int WindowLevelStartPosition[2] = {0, 0};
    int WindowLevelCurrentPosition[2] = {0, 0};
    double WindowLevelInitial[2] = {1.0, 0.5};
    vtkImageProperty* CurrentImageProperty = nullptr;
    int InteractionMode = 2;
    double XViewRightVector[3] = {0, 1, 0};
    double XViewUpVector[3] = {0, 0, -1};
    double YViewRightVector[3] = {1, 0, 0};
    double YViewUpVector[3] = {0, 0, -1};
    double ZViewRightVector[3] = {1, 0, 0};
    double ZViewUpVector[3] = {0, 1, 0};
    CConjuntoJanelas* conjunto = nullptr;
    CFatias* janela = nullptr;
    int alcaHorizontal = -1;
    int alcaVertical = -1;
    double topoImagem = 0.0;
    double deslocamento[3] = {0, 0, 0};
    double passoRoda = 0.25;
    bool botaoPressionado = false;
    int posicaoAnterior[2] = {0, 0};
    int posicaoAtual[2] = {0, 0};
    int alvoSelecao = 0;
    ContadorCliques cliques;
    int tipoMedida = 0;
    double origemCelula[2] = {0, 0};
    // The cell origin of the measurement made or picked last.
    double origemMedida[2] = {0, 0};
    int curvaAtual = 0;
    int posicaoPressaoDireita[2] = {0, 0};

private:
    CImagemInteractorStyle(const CImagemInteractorStyle&) = delete;
    void operator=(const CImagemInteractorStyle&) = delete;
};
