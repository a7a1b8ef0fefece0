#pragma once
// CAtor: one scene element of the open study: an imported mesh, a picture laid into a slice
// view, a second volume, a drawn curve (path, canal, panoramic arch, fixed-length ruler) or
// a template curve. It carries the props that show it and remembers its phase, view code,
// pose, look and flags, which the plan file and the property files store.
//
// A plain record: created with new and kept alive while the study is open; the element list
// and other holders keep raw pointers to it. Its props are shared with the renderers.
#include <QList>
#include <QString>
#include <vtkSmartPointer.h>

class CCaixaRecorte;
class CTemplate;
class vtkActor;
class vtkProp;
class vtkProp3D;
class vtkTubeFilter;

class CAtor
{
public:
    // View code that marks an element deleted from the list.
    static constexpr int LADO_EXCLUIDO = 9;

    CAtor();
    ~CAtor();
    CAtor(const CAtor&) = delete;
    CAtor& operator=(const CAtor&) = delete;

    // cor = 0xRRGGBB.
    void setCorRgb(int r, int g, int b);
    // The picture prop takes the other element's stored position, orientation and scale
    // (first component for all axes); this element's stored pose, length and region become
    // copies of the other's.
    void copiarPose(const CAtor* outro);
    // Toggles the element's own crop: clears `recortado` when set (the box stays); otherwise
    // sets it and keeps in `crop` a new box with the six bounds of `caixaCortes` (the
    // slice-view set's crop box), centre and size 0. Without a box to copy nothing changes.
    void alternarRecorteProprio(const CCaixaRecorte* caixaCortes);
    // Appends a point to `curva` (nothing without one), except to a fixed-length line
    // (`comprimento` > 0) that already has its two points.
    void adicionarPonto(int id, double x, double y, double z);

    vtkSmartPointer<vtkActor> ator;       // mesh, curve in its own view, template curve
    vtkSmartPointer<vtkProp3D> imagem;    // picture prop
    vtkSmartPointer<vtkProp> volume;      // volume prop (study volume, second volume, logo, slice)
    vtkSmartPointer<vtkActor> ator2;      // second actor of a curve
    vtkSmartPointer<vtkTubeFilter> tubo;  // tube around a curve
    CTemplate* curva = nullptr;           // the curve's points; shared with its template record
    CTemplate* curvaPropria = nullptr;    // owned: the point list of a curve made for this element
    int status = 0;                       // 0 shown, 1 hidden
    QString* nome;                        // owned; the file path for imported files
    int lado = 0;                         // view code
    int fase = 0;                         // phase number; 0 none
    bool bloqueado = false;
    double posicao[3] = {0.0, 0.0, 0.0};
    double escala[3] = {1.0, 1.0, 1.0};
    double orientacao[3] = {0.0, 0.0, 0.0};
    double opacidade = 1.0;
    int cor = 0;                          // 0xRRGGBB, or ARGB from the colour dialog
    double espessura = 1.0;               // tube radius of tubed curves
    double comprimento = 0.0;             // fixed length of a ruler; 0 free
    double corteParasag = 0.0;
    bool contorno = false;
    int tipo = 0;                         // 4 a curve drawn in the 3-D view
    bool respeitaAngular = true;          // follows the volume angulation
    QList<vtkSmartPointer<vtkActor>> contornos;   // outline props, one per slice view
    bool recortado = false;
    bool mostraMedida = false;            // name exactly "mm"
    CCaixaRecorte* crop = nullptr;        // owned; only its six bounds are used
    QString regiao;
    QList<double> selCurva;
    // Occlusogram repositioning of the second actor: offsets added to every point and a turn
    // in degrees about landmark 2745. Kept in memory only: the curve's record has no fields
    // for them, and the plan's repositioning values restore them.
    double deslocamentoX = 0.0;
    double deslocamentoY = 0.0;
    double giro = 0.0;
};
