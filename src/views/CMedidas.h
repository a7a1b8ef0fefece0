#pragma once
// Measurement overlay of the views: the measurement items placed on the slice views, the
// panoramic window's panes and the 3-D view (lines, dimensions, arrows, texts, dots, pins),
// kept in world millimetres with the view and slice where each was made, which one is current
// and which of its handles was picked; and the drawing of one view's items (desenhar).
//
// The slice-view set owns one overlay (slice views and 3-D view), the panoramic views
// manager another (its two panes). The study is the current one at construction.
#include <QJsonArray>
#include <QList>
#include <QString>

class CDesenho2d;
class CPerfilExibicao;
class IControleVistas;
class vtkContext2D;
class vtkRenderer;

class CMedidas
{
public:
    CMedidas();
    ~CMedidas();
    CMedidas(const CMedidas&) = delete;
    CMedidas& operator=(const CMedidas&) = delete;

    // Measurement type made by a tool code: 1 -> 3, 4 -> 12, 5 -> 4, 6 -> 15, 8 -> 2,
    // 15 -> 7, 16 -> 17; every other code -> 0.
    static int tipoMedida(int ferramenta);

    // Appends a new item of that type and makes it current. A dimension (3) takes the
    // current measurement style: width, haste, font size (11 when the style has none),
    // decimals, suffix, linked label and the next colour of the style's list; a pin (17)
    // gets haste 4.
    CDesenho2d* novaMedida(int tipo);
    // First point, type, view code and slice position of the current item.
    void setPontoInicial(double x, double y, double z, int tipo, int lado, double corte);
    // Second point of the current item.
    void setPontoFinal(double x, double y, double z);
    // The current item's visibility group becomes the number in decimal.
    void setGrupoVisivel(int numero);
    // Forgets the current item, then makes current the item of view `lado` made at slice
    // `corte` (within 0.01) whose label point, first or second point lies within 5 pixels
    // in both display x and y of the point; the later handle and the later item win.
    // Display points through `renderizador`, or the main renderer of the slice-view set's
    // active view when null. Returns 0.
    int pegarMedida(double x, double y, double z, int naoUsado, int lado, double corte,
                    vtkRenderer* renderizador = nullptr);
    // Makes the next item current among those visible in view `lado` at its slice (group,
    // phase and slice rules); wraps to the first. Nothing without candidates.
    void selecionarProxima(int lado);
    // Removes the current item when it belongs to view `lado` (with no current item, the
    // last item of that view); no item is current afterwards in every case.
    void removerMedida(int lado);
    // removerMedida with the view type of the slice-view set's active view.
    void removerMedidaAtual();
    // Removes every item.
    void limpar();

    // A measurement whose value waits for its label point (the click after the drag). One
    // at a time in the whole program: `dono` is the pane's interaction style that placed
    // it, and only that pane's next click places the label.
    static void aguardarRotulo(CMedidas* lista, CDesenho2d* medida, const void* dono);
    // The measurement waiting for the label click of the pane `dono`, or null.
    static CDesenho2d* rotuloAguardado(const void* dono);
    // The label was placed: nothing waits any more.
    static void concluirRotulo();
    // Ends a measurement still waiting for its label (a tool change, Escape, a click on
    // another pane): a distance takes its label at its second point; an angle, whose third
    // point the label click is, is removed. True when one was ended.
    static bool encerrarRotulo();
    // Removes the item `m` when its two points coincide (a click without a drag): a
    // distance, line, arrow or panes' curve item (kind 12) of zero length is no drawing.
    // True when removed.
    bool descartarSeNula(CDesenho2d* m);
    // One object per item, in list order.
    QJsonArray toJson() const;

    // Draws the items of one view (see the measurement drawing): offsets added to every
    // world point, the view's slice position and code, the drawing scale, the renderer whose
    // display conversion is used, the display profile and the reference values (only the
    // second is read, for the panoramic pane).
    void desenhar(vtkContext2D* contexto, double deslocX, double deslocY, double deslocZ, double corte,
                  int lado, double escala, vtkRenderer* renderizador, CPerfilExibicao* perfil,
                  const double* referencia);
    // A pin: a band of width twice the haste (times the scale) beside the segment P1-P2.
    void desenharPino(vtkContext2D* contexto, CDesenho2d* m, double escala, const double p1[2],
                      const double p2[2]);

    // Group condition: the item's group is empty, "0" or the slice-view set's visible group.
    bool grupoPassa(const CDesenho2d* m) const;
    // Phase condition: same phase, no current phase, separation off, or phase 0.
    bool fasePassa(const CDesenho2d* m) const;

    QList<CDesenho2d*> medidas;           // owned, in creation order
    CDesenho2d* medidaAtual = nullptr;     // an item of the list or null
    int pontaSelecionada = 0;              // 0 none, 1 first point, 2 second point, 3 label point
    int cor = 0;                           // packed 0xRRGGBB of new items
    int indiceEstilo = 0;                  // next colour of the style's list
    IControleVistas* controle = nullptr;   // the study at construction; not owned
};
