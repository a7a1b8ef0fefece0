/*
 * Turns a polyline into a cloud of probe positions that follows it slice by slice. RequestData
 * measures the chord length, converts the z spacing into a step of the spline parameter and sizes
 * the output from the extent. Slice centres and column steps are computed first, in order, into
 * two plain arrays; the parallel loop then reads those and writes points and ids. Extent, spacing,
 * normal and offset have to be set before the update.
 */
#include "vtkSplineToGrid.h"

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
// VTK's SMP tools may include TBB, whose headers use the name Qt defines as a macro.
#ifdef emit
#undef emit
#endif
#include <vtkSMPTools.h>

#include <cmath>
#include <vector>

vtkStandardNewMacro(vtkSplineToGrid);

vtkSplineToGrid::vtkSplineToGrid()
    : Spline(vtkParametricSpline::New()), Length(0.0), ZOffset(0.0)
{
    OutputExtent[0] = OutputExtent[2] = OutputExtent[4] = 0;
    // A maximum below the minimum leaves x and y empty until an extent is set; in z the -1 also
    // asks RequestData to derive the slice count.
    OutputExtent[1] = OutputExtent[3] = OutputExtent[5] = -1;
    OutputSpacing[0] = OutputSpacing[1] = OutputSpacing[2] = 1.0;
    Normal[0] = 0.0;
    Normal[1] = 0.0;
    Normal[2] = -1.0;
}

vtkSplineToGrid::~vtkSplineToGrid()
{
    Spline->Delete();
}

int vtkSplineToGrid::FillInputPortInformation(int port, vtkInformation* info)
{
    if (port == 0)
        info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
    return 1;
}

int vtkSplineToGrid::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                 vtkInformationVector* outputVector)
{
    vtkPolyData* entrada = vtkPolyData::GetData(inputVector[0], 0);
    vtkPolyData* saida = vtkPolyData::GetData(outputVector, 0);
    if (!entrada || !saida)
        return 1;

    vtkPoints* pontos = entrada->GetPoints();
    const vtkIdType n = pontos ? pontos->GetNumberOfPoints() : 0;
    Length = 0.0;
    for (vtkIdType i = 1; i < n; ++i) {
        double a[3], b[3];
        pontos->GetPoint(i - 1, a);
        pontos->GetPoint(i, b);
        Length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    // The negated tests also catch NaN, which a plain "<= 0" would let through.
    if (!(Length > 0.0) || !(OutputSpacing[2] > 0.0)) {
        // No curve to walk: an empty grid rather than a division by zero.
        saida->SetPoints(vtkSmartPointer<vtkPoints>::New());
        saida->SetVerts(vtkSmartPointer<vtkCellArray>::New());
        return 1;
    }

    // The parameter runs from 0 to 1 over the curve: with length 10 and z spacing 4, du is 0.4,
    // the derived maximum is int(2.5) = 2, and slices 0, 1 and 2 sit at u = 0, 0.4 and 0.8.
    const double du = OutputSpacing[2] / Length;
    if (OutputExtent[5] == -1) {
        OutputExtent[5] = static_cast<int>(1.0 / du);
        // The replaced maximum stays without marking the filter modified again.
    }
    int* ext = OutputExtent;
    const vtkIdType nx = std::max(0, ext[1] - ext[0] + 1);
    const vtkIdType ny = std::max(0, ext[3] - ext[2] + 1);
    const vtkIdType nz = std::max(0, ext[5] - ext[4] + 1);
    const vtkIdType total = nx * ny * nz;

    auto novosPontos = vtkSmartPointer<vtkPoints>::New();
    novosPontos->SetDataTypeToDouble();
    novosPontos->SetNumberOfPoints(total);
    auto celulas = vtkSmartPointer<vtkCellArray>::New();
    auto ids = vtkSmartPointer<vtkIdTypeArray>::New();
    ids->SetNumberOfValues(total);

    Spline->SetPoints(pontos);
    // The curve point and the in-plane step of each slice first (the spline is evaluated on
    // this thread only), then the grid filled in parallel, one slice per task.
    std::vector<double> centros(3 * nz), passos(3 * nz);
    // ZOffset is a length like the spacing, so both are divided by Length: a first slice of 2 at
    // spacing 4 with offset 1 on a length of 10 starts at u = 0.9.
    double u = (ext[4] * OutputSpacing[2] + ZOffset) / Length;
    for (vtkIdType fatia = 0; fatia < nz; ++fatia) {
        double du3[9];
        double uu[3] = {u, 0, 0};
        double* c = &centros[3 * fatia];
        Spline->Evaluate(uu, c, du3);
        double ua[3] = {u + 0.01, 0, 0}, ub[3] = {u - 0.01, 0, 0};
        double pa[3], pb[3];
        Spline->Evaluate(ua, pa, du3);
        Spline->Evaluate(ub, pb, du3);
        double t[3] = {pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
        vtkMath::Normalize(t);
        double* w = &passos[3 * fatia];
        // For t = (1, 0, 0) and the default normal (0, 0, -1) this gives (0, 1, 0). The result is
        // not normalised again, so columns lie exactly one x spacing apart only for a unit normal
        // perpendicular to the tangent.
        vtkMath::Cross(t, Normal, w);
        w[0] *= OutputSpacing[0];
        w[1] *= OutputSpacing[0];
        w[2] *= OutputSpacing[0];
        u += du;
    }
    const double v[3] = {Normal[0] * OutputSpacing[1], Normal[1] * OutputSpacing[1], Normal[2] * OutputSpacing[1]};
    double* destino = static_cast<double*>(novosPontos->GetVoidPointer(0));
    vtkIdType* destinoIds = ids->GetPointer(0);
    const vtkIdType porFatia = nx * ny;
    vtkSMPTools::For(0, nz, [&](vtkIdType ini, vtkIdType fim) {
        for (vtkIdType fatia = ini; fatia < fim; ++fatia) {
            const double* c = &centros[3 * fatia];
            const double* w = &passos[3 * fatia];
            // The start index comes from the slice number, not from a running counter, so tasks
            // write disjoint ranges however the slices are split.
            vtkIdType indice = fatia * porFatia;
            for (int k = ext[2]; k <= ext[3]; ++k) {
                const double base[3] = {c[0] + k * v[0], c[1] + k * v[1], c[2] + k * v[2]};
                for (int l = ext[0]; l <= ext[1]; ++l) {
                    destino[3 * indice] = base[0] + l * w[0];
                    destino[3 * indice + 1] = base[1] + l * w[1];
                    destino[3 * indice + 2] = base[2] + l * w[2];
                    destinoIds[indice] = indice;
                    ++indice;
                }
            }
        }
    });
    // Writing through the raw pointer does not update the modification time, so it is done by
    // hand.
    novosPontos->Modified();
    if (total > 0) {
        auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
        offsets->SetNumberOfValues(2);
        offsets->SetValue(0, 0);
        offsets->SetValue(1, total);
        celulas->SetData(offsets, ids);
    }
    saida->SetPoints(novosPontos);
    saida->SetVerts(celulas);
    return 1;
}
