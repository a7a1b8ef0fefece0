/*
 * Lays the arch out straight and answers arc-length questions about it. setCurva stores the curve
 * and builds the path, prepararGrade hangs a sampling grid on that curve, and gerar shifts the
 * grid, samples the volume at its points and wraps the values as an image that gerarSlab can
 * collapse. The order matters: a grid keeps the curve it was prepared with, so a new setCurva has
 * to be followed by prepararGrade before the next gerar. The path and the grid are separate, and
 * posicionar keeps the stored point and direction in step with the image.
 */
#include "CCurvaPanoramica.h"

#include "vtkPath2.h"
#include "vtkSplineToGrid.h"

#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageSlab.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
// VTK's SMP tools may include TBB, whose headers use the name Qt defines as a macro.
#ifdef emit
#undef emit
#endif
#include <vtkSMPTools.h>
#include <vtkTrivialProducer.h>
#include <vtkType.h>

#include <cmath>

namespace
{
// T must be the volume's scalar type, because the raw buffer is cast to it, and `pts` holds packed
// x, y, z doubles. Only the first component is interpolated. Each index writes just its own output
// slot, so the parallel ranges need no lock.
template <typename T>
void amostrarTrilinear(vtkImageData* volume, const double* pts, vtkIdType n, T* saida)
{
    // What lies outside the volume is air: the darkest value the volume holds, not 0 (which
    // is soft tissue on a CT in Hounsfield units).
    const T ar = static_cast<T>(volume->GetPointData()->GetScalars()->GetRange(0)[0]);
    int ext[6];
    volume->GetExtent(ext);
    double o[3], sp[3];
    volume->GetOrigin(o);
    volume->GetSpacing(sp);
    const T* dados = static_cast<const T*>(volume->GetScalarPointer());
    const int nc = volume->GetNumberOfScalarComponents();
    const vtkIdType dx = ext[1] - ext[0] + 1, dy = ext[3] - ext[2] + 1;
    // Steps counted in T elements, not bytes: a one-component volume of 10 x 20 points per slice
    // gives 1, 10 and 200.
    const vtkIdType passo[3] = {nc, nc * dx, nc * dx * dy};
    // Lets a point on the border survive rounding: c = -1e-8 still counts as inside and is then
    // clamped to 0.
    const double tol = 1e-7;
    vtkSMPTools::For(0, n, [&](vtkIdType ini, vtkIdType fim) {
        for (vtkIdType i = ini; i < fim; ++i) {
            const double* p = pts + 3 * i;
            vtkIdType base = 0;
            double f[3];
            vtkIdType prox[3];
            bool fora = false;
            for (int a = 0; a < 3 && !fora; ++a) {
                // The origin belongs to index 0, not to the extent's first index, hence the
                // subtraction: origin 0, spacing 0.5, extent from 10 and p = 6 give 12 - 10 = 2.
                const double c = (p[a] - o[a]) / sp[a] - ext[2 * a];
                const int ultimo = ext[2 * a + 1] - ext[2 * a];
                if (c < -tol || c > ultimo + tol) {
                    fora = true;
                    break;
                }
                int i0 = static_cast<int>(std::floor(c));
                double fr = c - i0;
                if (i0 < 0) {
                    i0 = 0;
                    fr = 0;
                }
                if (i0 >= ultimo) {
                    i0 = ultimo;
                    fr = 0;
                }
                f[a] = fr;
                base += i0 * passo[a];
                // On the last sample the neighbour step is 0, so the reads below stay inside the
                // buffer; this also makes an axis with a single sample work.
                prox[a] = i0 < ultimo ? passo[a] : 0;
            }
            if (fora) {
                saida[i] = ar;
                continue;
            }
            const T* v = dados + base;
            const double c00 = v[0] * (1 - f[0]) + v[prox[0]] * f[0];
            const double c10 = v[prox[1]] * (1 - f[0]) + v[prox[1] + prox[0]] * f[0];
            const double c01 = v[prox[2]] * (1 - f[0]) + v[prox[2] + prox[0]] * f[0];
            const double c11 = v[prox[2] + prox[1]] * (1 - f[0]) + v[prox[2] + prox[1] + prox[0]] * f[0];
            const double c0 = c00 * (1 - f[1]) + c10 * f[1];
            const double c1 = c01 * (1 - f[1]) + c11 * f[1];
            const double r = c0 * (1 - f[2]) + c1 * f[2];
            // Integer types are rounded, since a plain cast would turn 99.9999 into 99.
            if (std::is_integral<T>::value)
                saida[i] = static_cast<T>(std::lround(r));
            else
                saida[i] = static_cast<T>(r);
        }
    });
}
} // namespace

CCurvaPanoramica::CCurvaPanoramica() = default;
CCurvaPanoramica::~CCurvaPanoramica() = default;

vtkSmartPointer<vtkDataArray> CCurvaPanoramica::amostrar(vtkImageData* volume, vtkPoints* pontos)
{
    const int tipo = volume && volume->GetPointData()->GetScalars() ? volume->GetScalarType() : VTK_SHORT;
    // CreateDataArray returns a reference that the caller owns; Take adopts it without adding a
    // second one.
    vtkSmartPointer<vtkDataArray> saida = vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(tipo));
    const vtkIdType n = pontos ? pontos->GetNumberOfPoints() : 0;
    saida->SetNumberOfComponents(1);
    saida->SetNumberOfTuples(n);
    if (n == 0)
        return saida;
    // Without a volume the caller still gets one value per point, zeros of type short.
    if (!volume || !volume->GetPointData()->GetScalars()) {
        saida->Fill(0);
        return saida;
    }
    // The sampler reads raw doubles, while vtkPoints is often float. This pointer also keeps the
    // converted copy alive as long as `pts` is in use.
    vtkSmartPointer<vtkPoints> duplos = pontos;
    if (pontos->GetDataType() != VTK_DOUBLE) {
        duplos = vtkSmartPointer<vtkPoints>::New();
        duplos->SetDataTypeToDouble();
        duplos->DeepCopy(pontos);
    }
    const double* pts = static_cast<const double*>(duplos->GetVoidPointer(0));
    switch (tipo) {
        vtkTemplateMacro(amostrarTrilinear<VTK_TT>(volume, pts, n, static_cast<VTK_TT*>(saida->GetVoidPointer(0))));
    }
    return saida;
}

void CCurvaPanoramica::setCurva(vtkPolyData* polilinha, double z)
{
    if (z != -1.0) {
        // Flattening works on a copy so that the caller's polyline keeps its own heights.
        curva = vtkSmartPointer<vtkPolyData>::New();
        curva->DeepCopy(polilinha);
        if (vtkPoints* p = curva->GetPoints()) {
            for (vtkIdType i = 0; i < p->GetNumberOfPoints(); ++i) {
                double q[3];
                p->GetPoint(i, q);
                q[2] = z;
                p->SetPoint(i, q);
            }
            p->Modified();
        }
        curva->Modified();
    } else {
        curva = polilinha;
    }
    if (!caminho)
        caminho = vtkSmartPointer<vtkPath2>::New();
    // The same steps as in comprimentoPolilinha, so both lengths are measured alike.
    caminho->SetInput(curva);
    caminho->Build(0);
    caminho->FitPlane();
}

double CCurvaPanoramica::getComprimento()
{
    return caminho ? caminho->GetLength() : 0.0;
}

void CCurvaPanoramica::prepararGrade(const int extensao[6], const double espacamento[3])
{
    grade = vtkSmartPointer<vtkSplineToGrid>::New();
    grade->SetInputData(curva);
    grade->SetOutputExtent(const_cast<int*>(extensao));
    grade->SetOutputSpacing(const_cast<double*>(espacamento));
    grade->SetZOffset(0.0);
    grade->SetNormal(0.0, 0.0, -1.0);
}

void CCurvaPanoramica::gerar(double posicao)
{
    // Without a grid the previous image, point and direction stay as they are.
    if (!grade)
        return;
    grade->SetZOffset(posicao);
    grade->Update();
    posicionar(posicao);

    vtkPolyData* pontosGrade = grade->GetOutput();
    vtkSmartPointer<vtkDataArray> valores = amostrar(volume, pontosGrade->GetPoints());
    // A new image each time, so whoever still holds the previous one does not see it change.
    imagem = vtkSmartPointer<vtkImageData>::New();
    // The image keeps the samples' own type; its declared type is 16-bit signed, one
    // component (the volume's type is that in this system's volumes).
    imagem->SetExtent(grade->GetOutputExtent());
    imagem->SetSpacing(grade->GetOutputSpacing());
    imagem->SetOrigin(0, 0, 0);
    valores->SetName("ImageScalars");
    // The samples stay in grid point order, so the grid has to emit x fastest, then y, then z, the
    // order vtkImageData expects.
    imagem->GetPointData()->SetScalars(valores);
}

void CCurvaPanoramica::montar(const int extensao[6], const double espacamento[3], double posicao)
{
    prepararGrade(extensao, espacamento);
    gerar(posicao);
}

void CCurvaPanoramica::gerarSlab(int operacao, int orientacao, vtkAlgorithm* consumidor)
{
    if (!imagem || !consumidor)
        return;
    auto slab = vtkSmartPointer<vtkImageSlab>::New();
    slab->SetInputData(imagem);
    slab->SetOrientation(orientacao);
    slab->SetOperation(operacao);
    int ext[6];
    imagem->GetExtent(ext);
    // Covers the whole thickness of the chosen axis: orientation 2 takes ext[4] to ext[5].
    slab->SetSliceRange(ext[2 * orientacao], ext[2 * orientacao + 1]);
    slab->Update();
    // The connection keeps the slab alive after the local pointer goes.
    consumidor->SetInputConnection(slab->GetOutputPort());
}

void CCurvaPanoramica::posicionar(double posicao)
{
    pontoEDirecao(posicao, ponto, direcao);
}

void CCurvaPanoramica::pontoEDirecao(double posicao, double p[3], double d[3])
{
    if (!caminho)
        return;
    // GetFrameVector takes no position, so GetPointAt has to run first. Without a path both
    // outputs are left unchanged.
    caminho->GetPointAt(posicao, p);
    const double* f = caminho->GetFrameVector(4);
    d[0] = f[0];
    d[1] = f[1];
    d[2] = f[2];
}

void CCurvaPanoramica::pontoMaisProximo(const double p[3], double resultado[3], double alturaReferencia)
{
    resultado[0] = resultado[1] = resultado[2] = 0.0;
    if (!caminho)
        return;
    const double comprimento = caminho->GetLength();
    // Also the search limit: an arch point this far away or farther is not taken, and the result
    // stays at zeros.
    double melhor = 50000.0;
    for (int k = 0;; ++k) {
        const double s = k * 0.25;
        // The end itself is not tried: a length of 10 stops after 9.75. The negated test also ends
        // the loop for a length that is not a number.
        if (!(s < comprimento))
            break;
        double a[3], n[3];
        pontoEDirecao(s, a, n);
        const double g = std::hypot(p[0] - a[0], p[1] - a[1]);
        // The strict comparison keeps the first of equally near positions.
        if (g < melhor) {
            // Finds the side by stepping g both ways along the cross direction: arch point (0, 0),
            // direction (1, 0) and p (-3, 0) give g = 3, mais = 6, menos = 0, so the signed
            // distance is -3.
            const double mais = std::hypot(p[0] - (a[0] + g * n[0]), p[1] - (a[1] + g * n[1]));
            const double menos = std::hypot(p[0] - (a[0] - g * n[0]), p[1] - (a[1] - g * n[1]));
            const double sinal = mais < menos ? -1.0 : 1.0;
            resultado[0] = sinal * g;
            resultado[1] = alturaReferencia - p[2];
            resultado[2] = s;
            melhor = g;
        }
    }
}

double comprimentoPolilinha(vtkPolyData* polilinha)
{
    auto caminho = vtkSmartPointer<vtkPath2>::New();
    caminho->SetInput(polilinha);
    caminho->Build(0);
    caminho->FitPlane();
    return caminho->GetLength();
}

vtkImageData* CCurvaPanoramica::getImagem() const
{
    return imagem;
}

vtkSplineToGrid* CCurvaPanoramica::getGrade() const
{
    return grade;
}

vtkPolyData* CCurvaPanoramica::getCurva() const
{
    return curva;
}
