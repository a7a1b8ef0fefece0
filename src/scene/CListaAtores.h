#pragma once
// CListaAtores: the open study's scene elements, in insertion order (an element's index in
// this list is its identity everywhere), with the selection, the element added last and the
// plan's occlusogram repositioning values. Adding an element tells the main window through
// IEventListener::atorAdicionado while a study is open.
//
// Index arguments must be valid unless a function says how it treats a negative one. The
// exam controller's per-element accessors (colour, opacity, scale, tube radius, turning,
// picture lookup) forward to the functions of the same names here and then render the
// views; an element without a given prop skips the steps on that prop.
#include <QColor>
#include <QList>
#include <QString>

class CAtor;
class IContextoElementos;
class CReposicao;
class IEventListener;
class vtkActor;
class vtkAbstractTransform;
class vtkPolyData;
class vtkProp;
class vtkProp3D;

class CListaAtores : public QList<CAtor*>
{
public:
    // `ouvinte` is the main window that hears of added elements (the controller's listener;
    // may be null). `controle` starts as the current study's side (IContextoElementos::atual).
    explicit CListaAtores(IEventListener* ouvinte = nullptr);
    ~CListaAtores();
    CListaAtores(const CListaAtores&) = delete;
    CListaAtores& operator=(const CListaAtores&) = delete;

    // ---- adding ----
    // Appends the element and makes it `ultimo`; notifies the listener while the
    // configuration has a current exam controller.
    void adicionar(CAtor* elemento);
    CAtor* adicionarAtor(vtkActor* ator, const QString& nome, int lado, int fase, int tipo,
                         bool respeitaAngular);
    // A curve of a template: name, kind, angulation flag, region, curve selection, curve,
    // colour, thickness and length come from `modelo`.
    CAtor* adicionarAtorTemplate(vtkActor* ator, const CAtor* modelo, int lado, int fase);
    CAtor* adicionarImagem(vtkProp3D* imagem, const QString& nome, int lado, int fase);
    CAtor* adicionarImagemSemFase(vtkProp3D* imagem, const QString& nome, int lado);
    // The element takes `nome` (ownership passes; null gives an empty name).
    CAtor* adicionarVolume(vtkProp* volume, QString* nome);

    // ---- selection ----
    void selecionar(int indice);
    bool estaSelecionado(int indice) const;
    void limparSelecao();

    // ---- visibility and lock ----
    // Shows or hides every prop the element has; status 0 shown, 1 hidden.
    void setVisibilidade(CAtor* elemento, bool visivel);
    void esconder(int indice);
    void mostrar(int indice);
    // Returns the new status.
    int alternarVisibilidade(int indice);
    // Visibility of the first prop present (volume, ator, imagem, ator2); status 0 without props.
    bool estaVisivel(int indice) const;
    // Hides every visible element that has a tube.
    void ocultarCurvas();
    // Shows every hidden element that has a tube.
    void mostrarTodos();
    void ocultarElementosDoLado(int lado);
    // Returns the new lock state.
    bool alternarBloqueio(int indice);

    // ---- removal and lookup ----
    // Nothing for a volume element; otherwise clears the selection, hides the element, marks
    // it with view code 9 and removes it from the list (the object stays for other holders).
    void excluirElemento(int indice);
    // Index of the first element whose name starts with `texto` or with "Caminho " + `texto`
    // (case-sensitive); -1 when none.
    int procurarElemento(const QString& texto) const;

    // ---- props ----
    // Moves a picture one unit off its slice plane: x for view 2, y for 1, z for 3.
    void deslocarImagem(int indice);
    // Colour of a curve element's actor from the three low bytes of `cor`.
    void setCorAtor(int indice, int cor);
    // Puts every outline prop in step with its element's actor (data, position, orientation).
    void atualizarContornosCortes();

    // ---- per-element accessors of the exam controller (without rendering) ----
    // Red for a negative index or an element without actor; else the actor's colour in 0..255
    // (fractions are scaled and truncated; values above 1 are taken as they are).
    QColor getCorElemento(int indice) const;
    // For a non-negative index whose element has an actor: `cor` = the colour's ARGB value,
    // both actors take the colour.
    void setCorElemento(int indice, const QColor& cor);
    double getOpacidadeElemento(int indice) const;
    double getEscalaElemento(int indice) const;
    void setEscalaElemento(int indice, double escala);
    void setAmpliacao(int indice, double escala);
    double getRaioTubo(int indice) const;
    void setEspessuraElemento(int indice, double raio);
    // Turns a picture, or an actor that is not a curve, by `angulo` degrees about axis
    // 0 X, 1 Y, 2 Z around `centro` (the slice cursor). Curves are turned by their points.
    void girarElemento(int indice, double angulo, int eixo, const double centro[3]);
    // The picture of the first element of view `lado` whose position lies less than 4 units
    // from the point on every axis but the view's own; null when none.
    vtkProp3D* procurarImagemNoPonto(double x, double y, double z, int lado) const;

    // ---- curves ----
    // A new empty curve element in the current slice view (criarAtoresCurva); with `modo3d`
    // a canal in the 3-D view.
    CAtor* novaCurva(const QString& nome);
    CAtor* novaCurvaModo(const QString& nome, bool modo3d);
    // Rebuilds the curve element's main actor and, when present, its second actor.
    void atualizarCurva(int indice);
    // Rebuilds one actor of a curve element from its points: a spline (closed when the curve
    // is) through the points, drawn at the view's plane height for axial views unless the
    // element has a tube or the oblique cut is on; through the element's tube when it has one.
    // The second actor is moved by the element's occlusogram offsets and, when landmark 2745
    // is marked, turned by `giro` degrees about the Z axis through it.
    void atualizarAtorCurva(CAtor* elemento, vtkActor* ator, bool segundoAtor);
    // Length in millimetres of the spline through the points (landmark-tied points are
    // offsets from their landmark); 0 for fewer than two samples or no curve.
    double comprimentoCurva(int indice) const;
    // Area of the polygon through the curve points.
    double calcularAreaCurva(int indice) const;
    // The spline through the points sampled at `resolucao` steps into `saida`. A height of 0
    // or more replaces z for an axial-view element. With `mapearPanoramica` every point is
    // first mapped into the panoramic image by the controller's panoramic pane; without a
    // pane the request is refused (false, output untouched).
    bool gerarCurvaAmostrada(const CAtor* elemento, vtkPolyData* saida, int resolucao,
                             double altura, bool mapearPanoramica) const;
    bool amostrarCurva(const CAtor* elemento, vtkPolyData* saida, int resolucao = 499) const;
    // The point at arc length `comprimento` along the 499-step sampled curve (the first point
    // before the start, the last beyond the end); false for an element without points.
    bool pontoNaCurva(const CAtor* elemento, double comprimento, double ponto[3]) const;
    // Moves the free point of a fixed-length line so that its largest coordinate difference
    // from the fixed point (0 or 1) equals the length.
    void aplicarComprimento(int indice, int fixo);
    // Passes the points of every curve that follows the angulation through the transform.
    void transformarCurvas(vtkAbstractTransform* transformacao);
    // Turns the points of every selected curve by `angulo` degrees about the Z axis through
    // `centro` (else the centre of the indexed element's actor); returns the selection size.
    int girarPontos(int indice, double angulo, const double* centro = nullptr);
    // Picks the curve point (or, failing any point, the whole curve by its centroid) under a
    // click at the world point in a view of code `lado`: fills `elementoEscolhido`,
    // `pontoEscolhido` (-2 the whole curve) and, while Control is held in the current slice
    // view with one element selected, `pontoInserir` (the index a new point between two
    // points takes). All three are -1 when nothing qualifies. Hidden and locked curves are
    // never picked.
    void escolherElementoNoPonto(double x, double y, double z, int lado);

    // ---- members ----
    CAtor* ultimo = nullptr;
    bool propriedadesLidas = false;
    bool ocultarPontosSelecao = false;
    CReposicao* reposicao;            // owned
    QList<int>* selecao;              // owned; no duplicates
    IContextoElementos* controle = nullptr;   // the study's side; not owned
    IEventListener* ouvinte;          // not owned
    int elementoEscolhido = -1;
    int pontoEscolhido = -1;          // -2 the whole element
    int pontoInserir = -1;

private:
    CAtor* novoElemento(const QString& nome, int lado, int fase);
};
