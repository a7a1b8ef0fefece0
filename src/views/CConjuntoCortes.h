#pragma once
// The slice-view set of one open study: the list of slice views (coronal, sagittal, axial,
// cross-sections, the extra panes' views and picture views) and what they share: two image
// properties, the crop box, the measurement overlay, the landmark cursor, the current
// oblique record and tool, and the steps of the move buttons. It is the one entry point
// through which the main window, the view windows and the interactor styles act on all
// slice views at once.
#include <QList>
#include <QString>
#include <vtkSmartPointer.h>

class CAtor;
class CCaixaRecorte;
class CCorte2d;
class CFiltroCorte;
class CMedidas;
class CObliquo;
class CPonto3d;
class CPontos;
class IControleVistas;
class vtkImageProperty;
class vtkLinearTransform;
class vtkRenderWindow;
class vtkTransform;

class CConjuntoCortes
{
public:
    CConjuntoCortes();
    ~CConjuntoCortes();
    CConjuntoCortes(const CConjuntoCortes&) = delete;
    CConjuntoCortes& operator=(const CConjuntoCortes&) = delete;

    // ---- construction and views ----
    // Creates the view of a view window and gives it its initial position; null for codes
    // other than 1, 2, 3, 8, 101, 103 and 203.
    CCorte2d* criarCorte(vtkRenderWindow* janela, int codigo);
    // Creates the picture view (code 500) of a PNG or JPEG file in the window; null when the
    // picture cannot be read.
    CCorte2d* criarCorteImagem(vtkRenderWindow* janela, const char* arquivo);
    // The first view of the list with that code; null when none.
    CCorte2d* getCorte(int codigo);
    void removerRenderizadores();
    void renderizarTodos();
    // The patient lines of every slice view's overlay shown again for their time (after the
    // patient data changed), and the views drawn.
    void reexibirDadosPaciente();
    void renderizarPanoramica();
    void atualizarPainelCortes();
    void selecionarCortes(int comando);

    // ---- tools ----
    void setFerramenta(int codigo, bool renderizar = true);
    int getFerramenta();
    void prepararNovaCurva();
    void prepararNovoImplante();
    bool semCurvaAberta();

    // ---- display settings shared by the views ----
    void configurarPropriedadeImagem(vtkImageProperty* propriedade);
    void aplicarFiltroCorte(const CFiltroCorte* filtro, bool comNitidez);
    // A new record owned by the caller.
    CFiltroCorte* getFiltroCorte();
    void setInterpolacao(int tipo);
    void setEspessura(double espessura, int codigo);
    void setCorFundo(double r, double g, double b);
    void limparEspelhamento();
    void reiniciarCameras();

    // ---- landmark cursor ----
    void proximoPontoNaoMarcado();
    void copiarPontoAtualParaDesenho();
    void excluirDesenhoAtual();
    void mostrarCursorNoDesenhoAtual();
    void mostrarCursor3d(double x, double y, double z);

    // ---- slice cursor ----
    // x of the sagittal, y of the coronal and z of the axial slice.
    void getPosicaoCortes(double posicao[3]);
    // Puts the reference lines of the three MPR overlays back on the slice cursor.
    void reiniciarLinhasReferencia();

    // ---- slice navigation ----
    // Moves the slice cursor to the point: in the oblique mode the active view moves the
    // three slice lines (nothing without an active view); otherwise the sagittal view goes
    // to x, the coronal view to y and the axial view to z.
    void moverCortes(double x, double y, double z);
    void moverCortesParaPonto(const CPonto3d& ponto);
    // Every view turns its camera to look at the point (keeping its offset) and renders;
    // a failing view does not stop the others.
    void centralizarCortes(double x, double y, double z);
    // Moves the slices towards the point in steps of 1, 2 or 5 mm (by the largest axis
    // distance), rendering each step; stops before the last step, up to one step short.
    void animarCortesAte(double x, double y, double z);
    // One press of a move or turn button of the positioning dialog: `botao` is the button
    // name, `vista` the view code as text (1 coronal, 2 sagittal, 3 axial). Moves the
    // element's surface prop, or the second volume and its slices when the element holds a
    // volume prop.
    void moverPorBotao(const QString& botao, const QString& vista, CAtor* elemento);
    // The transform of one button press applied after `inicial` (identity when null), with
    // the slice cursor as the turning centre. A new transform owned by the caller.
    vtkTransform* transformacaoBotao(const QString& botao, int vista, vtkLinearTransform* inicial);
    // Back to the standard orientation: mirror flags cleared, rolls and angles zeroed,
    // cameras reset when asked, reference lines on the slice cursor, standard normals.
    void reiniciarOrientacao(bool renderizar, bool reiniciarCamerasVistas);

    // ---- oblique records ----
    // The study's oblique record at the current index; null when there is none.
    CObliquo* getObliquoAtual();
    // Makes the record at the index current: hides curves without a tube, carries the axial
    // position and angles over to a record that has none, angulates the volume by the
    // record's angles (or drops the angulation when they are all 0) and renders. Nothing for
    // the current index or an index out of range.
    void selecionarObliquo(int indice);
    // The axial view goes to the current record's stored position when it is not 0.
    void restaurarAlturaObliquo();
    // Hides every scene element that has a curve and no tube.
    void ocultarCurvasSemTubo();
    // Hide or show the element of the current record (its name, or "Caminho " + its name).
    void ocultarElementoObliquo();
    void mostrarElementoObliquo();
    // Index of the first element with a curve of two or more points whose name starts with
    // the text (case-sensitive); -1 when none.
    int indiceCurvaPorNome(const QString& texto);
    // Finds the curve element of the current oblique record and stores it in the record:
    // one named after the record, else the selected curve of the current phase, else the
    // first untubed curve not named after any record (the last two take the record's name).
    // False without a record or when no element qualifies.
    bool buscarCurvaPanoramica();

private:
    void mostrarElementoObliquo(bool visivel);

public:

    CCorte2d* getCorteCoronal() const { return corteCoronal; }
    CCorte2d* getCorteSagital() const { return corteSagital; }
    CCorte2d* getCorteAxial() const { return corteAxial; }
    const QList<CCorte2d*>& getCortes() const { return cortes; }

    // ---- members, in declaration order ----
    CCorte2d* corteAtivo = nullptr;
    CCorte2d* corteSobMouse = nullptr;
    CCorte2d* corteCoronal = nullptr;
    CCorte2d* corteSagital = nullptr;
    CCorte2d* corteAxial = nullptr;
    CCorte2d* corteLivre = nullptr;     // code 9; nothing here creates it
    CCorte2d* corteCortes = nullptr;    // code 8
    int indiceDesenhoAtual = 0;
    CPontos* pontoAtual = nullptr;      // not owned
    int indicePontoAtual = 0;
    bool travado = true;
    bool emLote = false;
    QList<CCorte2d*> cortes;            // owned, creation order
    int indiceObliquoAtual = 0;
    // The oblique record that was current before the search mode took its own record.
    int indiceObliquoAnterior = 0;
    int grupoVisivel = 0;
    vtkSmartPointer<vtkImageProperty> propriedade1;
    vtkSmartPointer<vtkImageProperty> propriedade2;
    CCaixaRecorte* caixaRecorte = nullptr; // owned
    bool filtroMpr = false;
    int qtdFiltroMpr = 0;
    double raioFiltroMpr = 0.0;
    IControleVistas* controle = nullptr;   // not owned
    QString textoDescricao;
    CMedidas* medidas = nullptr;           // owned
    bool angulacaoAlterada = false;
    int movendo = 0;
    int passoGiro = 50;
    int passoMover = 50;
    int indiceCurvaSelecionada = -1;
    // Curve points are marked where clicked: no existing point is grabbed and the slices do
    // not move to the new point (the canal panel's "Marcar sem ajustar").
    bool marcarSemAjustar = false;
};
