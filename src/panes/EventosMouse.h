#pragma once
// EventosMouse: the interactor style of the slice views (every tool but curve drawing).
//
// Mouse and wheel: slicing by dragging and by the wheel, window and level, landmarks,
// measurements, the calibrate and angulate tools, picture dragging, the crop-box handles and
// the oblique guide lines, double clicks and context menus. Keys: the slice views' hot keys
// (display toggles, zoom, stepping, centring, mirroring, measurements, the density-range
// subtraction prompts). It acts on the exam through IControleVistas and the exam controller,
// and reports to the main window through the controller's listener and gContexto.
//
// Slice steps use the spacing of the volume along the moved slice's own axis (sagittal x,
// coronal y, axial z), so anisotropic volumes step one voxel at a time. The double click uses
// the monotonic RelogioCliques.
#include "app/ExameAberto.h"
#include "RelogioCliques.h"
#include "views/EstiloMouseBase.h"


class CControleExame;
class CPerfilExibicao;
class QString;
class vtkRenderer;
class CCorte2d;
class vtkImageProperty;
class vtkProp3D;

class EventosMouse : public EstiloMouseBase
{
public:
    static EventosMouse* New();
    vtkTypeMacro(EventosMouse, EstiloMouseBase);

    void OnChar() override;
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
    void OnKeyDown() override;
    void OnKeyUp() override;
    void OnKeyPress() override;

    // Pick: the step (spacing along this view's axis; Shift x2, Ctrl x5), the slice cursor,
    // the picked point and the motion delta at the cursor's display depth.
    void calcularPosicao();
    void moverCorte(double d);
    void moverCortesSelecionados(double dx, double dy, double dz, int mascara);
    void deslocarReferencias(double dx, double dy, double dz);
    void deslocarCortes(double dx, double dy, double dz) override;
    void irParaPosicao(double p);
    void atualizarCursor3d();
    void renderizar();

    // Crop-box and guide-line handles (press, hover, drag, release).
    int testarCaixa(bool comoCursor);
    int testarGuias();
    int cursorGuias();
    void arrastarGuias();
    void arrastarCaixa();
    void soltarGiro();

    void setImagemPropriedade(vtkImageProperty* p) { propriedadeImagem = p; }
    const double* getPontoEscolhido() const { return pontoEscolhido; }
    const double* getDelta() const { return delta; }
    double getPasso() const { return passo; }
    int getAlca() const { return alca; }
    int getMascara() const { return mascara; }
    bool getPosicionandoRotulo() const;
    bool getEspacoPressionado() const { return espacoPressionado; }
    // The spacing of the current volume along the axis of a view kind (x for sagittal, y for
    // coronal, z for the axial kinds, x otherwise).
    static double espacamentoEixo(int tipoVista);

    // The pick shared by the slice styles: the world point of the event position and its
    // motion since the last position, both at the display depth of the slice cursor.
    static void escolherNoCursor(vtkRenderer* ren, const int atual[2], const int anterior[2], const double cursor[3],
                                 double ponto[3], double delta[3]);
    // Pushes the sagittal (bit 1), axial (bit 4) and coronal (bit 2) slices directly.
    static void empurrarCortes(double dx, double dy, double dz, int mascara);
    // The Ctrl toggles of the display profile shared by the slice styles (L, B, R, N, M, G,
    // H; key symbols in lower case); false for any other key.
    static bool alternarPerfil(CPerfilExibicao* perfil, const QString& tecla);

protected:
    EventosMouse();
    ~EventosMouse() override = default;

    CCorte2d* vista() const;
    int tipoVista() const { return static_cast<int>(tipoCorte); }
    void enviarCursor(int forma);
    bool perto(double a, double b, double t) const { return a - b < t && b - a < t; }
    // The two guide lines of this view as display segments, from the painter's points.
    void atualizarLinhasGuia();

    vtkImageProperty* propriedadeImagem = nullptr;
    vtkProp3D* imagemPresa = nullptr;
    double pontoEscolhido[3] = {0, 0, 0};
    double cursorCortes[3] = {0, 0, 0};
    int posicaoAnterior[2] = {0, 0};
    int posicaoEvento[2] = {0, 0};
    double passo = 1.0;
    double espacamento = 1.0;
    int mascara = 0;
    int alca = 0;
    double delta[3] = {0, 0, 0};
    ContadorCliques cliques;
    // The open study, read through its owner each time (the style or overlay may be held
    // by a render window after its study went).
    ControleExameAtual exame;
    double sinalGuia[3] = {0, 0, 0};
    bool espacoPressionado = false;
    int posicaoPressaoDireita[2] = {0, 0};

private:
    EventosMouse(const EventosMouse&) = delete;
    void operator=(const EventosMouse&) = delete;
};
