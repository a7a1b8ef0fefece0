#pragma once
// CCurvaPanoramica: the dental arch drawn on an axial slice turned into images.
//
// It keeps the arch as a polyline flattened onto a horizontal plane, walks it by arc length
// with a vtkPath2, lays a curved sampling grid along it with vtkSplineToGrid and samples the
// volume at the grid points (trilinear, 0 outside the volume) into the straightened volume:
// image x across the arch, image y down along the grid normal (0, 0, -1), image z along the
// arch. An image slab then collapses the thickness: across the arch for the panoramic pane,
// along it for a cross-section. It also answers the arch's geometric questions: its length,
// the point and the cross direction at an arc position and the arc position nearest a point.
//
// Arc positions and lengths are millimetres along the flattened arch. setCurva must run with
// a polyline of two or more distinct points, and setVolume before gerar.
#include <vtkSmartPointer.h>

class vtkAlgorithm;
class vtkDataArray;
class vtkImageData;
class vtkPath2;
class vtkPoints;
class vtkPolyData;
class vtkSplineToGrid;

class CCurvaPanoramica
{
public:
    CCurvaPanoramica();
    ~CCurvaPanoramica();
    CCurvaPanoramica(const CCurvaPanoramica&) = delete;
    CCurvaPanoramica& operator=(const CCurvaPanoramica&) = delete;

    void setVolume(vtkImageData* volume) { this->volume = volume; }
    // The arch: with z other than -1 a copy flattened to height z, else the polyline itself
    // (shared).
    void setCurva(vtkPolyData* curva, double z);
    double getComprimento();
    // A new grid over the curve with that extent and spacing (z offset 0, normal (0, 0, -1)).
    void prepararGrade(const int extensao[6], const double espacamento[3]);
    // The straightened volume whose first slice lies at the arc position; moves the point
    // and the cross direction there.
    void gerar(double posicao);
    void montar(const int extensao[6], const double espacamento[3], double posicao);
    // Collapses the image with a slab (0 minimum, 1 maximum, 2 mean, 3 sum) along the axis
    // `orientacao` and connects it to the consumer's input.
    void gerarSlab(int operacao, int orientacao, vtkAlgorithm* consumidor);
    void posicionar(double posicao);
    void pontoEDirecao(double posicao, double ponto[3], double direcao[3]);
    // (signed horizontal distance from the arch, reference height - p.z, arc position of the
    // nearest arch point), searched every 0.25 mm; (0, 0, 0) for an empty arch.
    void pontoMaisProximo(const double p[3], double resultado[3], double alturaReferencia);

    vtkImageData* getImagem() const;
    vtkSplineToGrid* getGrade() const;
    vtkPolyData* getCurva() const;
    const double* getPonto() const { return ponto; }
    const double* getDirecao() const { return direcao; }

    // Trilinear samples of the volume at the points (0 outside), of the volume's scalar type.
    static vtkSmartPointer<vtkDataArray> amostrar(vtkImageData* volume, vtkPoints* pontos);

private:
    vtkSmartPointer<vtkImageData> imagem;
    double direcao[3] = {0, 0, 0};
    double ponto[3] = {0, 0, 0};
    vtkSmartPointer<vtkSplineToGrid> grade;
    vtkImageData* volume = nullptr;
    vtkSmartPointer<vtkPolyData> curva;
    vtkSmartPointer<vtkPath2> caminho;
};

// Length of a polyline along its first line cell.
double comprimentoPolilinha(vtkPolyData* polilinha);
