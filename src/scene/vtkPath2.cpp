/*
 * Keeps a polyline with its cumulative arc lengths and answers questions at a distance along it:
 * point, tangent, evenly spaced samples and their projection onto a plane. Build must run after
 * the input is set, since the queries read its copied points and not the input. Position, Normal
 * and Tangent are shared state: moving Position does not refresh Tangent, which ComputeTangent
 * does. Several getters return pointers to internal buffers that later calls overwrite.
 */
#include "vtkPath2.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPerspectiveTransform.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkPath2);

namespace {

double Determinant3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
         - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
         + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Determinant of m with column c replaced by b (Cramer's rule).
double DeterminantReplaced(const double m[3][3], int c, const double b[3])
{
    // Works on a copy because m is reused for the next column.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = j == c ? b[i] : m[i][j];
    return Determinant3(r);
}

void Copy3(const double* from, double to[3])
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

} // namespace

vtkPath2::vtkPath2()
    : Points(vtkPoints::New()),
      Transform(vtkPerspectiveTransform::New()),
      ResampledPoints(vtkPoints::New()),
      ProjectedPoints(vtkPoints::New())
{
    // vtkPoints stores floats by default; doubles keep the input's coordinates from being rounded.
    Points->SetDataTypeToDouble();
    ResampledPoints->SetDataTypeToDouble();
    ProjectedPoints->SetDataTypeToDouble();
}

vtkPath2::~vtkPath2()
{
    Points->Delete();
    ResampledPoints->Delete();
    ProjectedPoints->Delete();
    Transform->Delete();
    delete[] Distances;
    SetInput(nullptr);
}

void vtkPath2::SetInput(vtkPolyData* entrada)
{
    if (entrada == Input)
        return;
    vtkPolyData* anterior = Input;
    Input = entrada;
    // The new input is registered before the old one is released, so it survives even if the old
    // one held its last reference.
    if (Input)
        Input->Register(this);
    if (anterior)
        anterior->UnRegister(this);
    Modified();
}

vtkPolyData* vtkPath2::GetInput()
{
    return Input;
}

void vtkPath2::Build(int closed)
{
    if (!Input || !Input->GetPoints() || !Input->GetLines() || Input->GetLines()->GetNumberOfCells() < 1)
        return;
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    // Only the first line cell is used. With closed set, ids 0,1,2,0 give three points, and the
    // closing edge does not count towards Length.
    Input->GetLines()->GetCellAtId(0, n, ids);
    // A closed line repeats its first id at the end; that repeat is left out.
    const vtkIdType m = closed ? n - 1 : n;
    if (m < 1)
        return;
    vtkPoints* origem = Input->GetPoints();
    for (vtkIdType i = 0; i < m; ++i)
        if (ids[i] < 0 || ids[i] >= origem->GetNumberOfPoints())
            return;   // a cell that names missing points is not a path

    // The point set and the distances hold exactly the points of the path, so that no
    // slot is left unset when the closing id is dropped.
    if (Points->GetNumberOfPoints() != m || !Distances || NumberOfPathPoints != m) {
        Points->SetNumberOfPoints(m);
        delete[] Distances;
        Distances = new double[static_cast<size_t>(m)];
    }
    NumberOfPathPoints = static_cast<int>(m);

    double anterior[3], atual[3];
    origem->GetPoint(ids[0], anterior);
    Points->SetPoint(0, anterior);
    Distances[0] = 0.0;
    for (vtkIdType i = 1; i < m; ++i) {
        origem->GetPoint(ids[i], atual);
        Points->SetPoint(i, atual);
        // Running total, so the array never decreases and SearchSegment can rely on that. Points
        // (0,0,0), (3,4,0), (3,4,2) give 0, 5, 7.
        Distances[i] = Distances[i - 1] + std::sqrt(vtkMath::Distance2BetweenPoints(atual, anterior));
        Copy3(atual, anterior);
    }
    Length = Distances[m - 1];
    // SetPoint leaves the modification time alone, so it is raised once after all points are in.
    Points->Modified();
}

double vtkPath2::GetLength()
{
    return Length;
}

double* vtkPath2::GetDistances()
{
    return Distances;
}

double vtkPath2::FitPlane()
{
    // Least-squares fit of z = a*x + b*y + c. The matrix holds the sums of the normal equations;
    // only its upper half is accumulated and the rest is mirrored below.
    double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double b[3] = {0, 0, 0};
    const int n = Built() ? NumberOfPathPoints : 0;
    for (int i = 0; i < n; ++i) {
        double p[3];
        Points->GetPoint(i, p);
        m[0][0] += p[0] * p[0];
        m[0][1] += p[0] * p[1];
        m[0][2] += p[0];
        m[1][1] += p[1] * p[1];
        m[1][2] += p[1];
        b[0] += p[0] * p[2];
        b[1] += p[1] * p[2];
        b[2] += p[2];
    }
    m[1][0] = m[0][1];
    m[2][0] = m[0][2];
    m[2][1] = m[1][2];
    m[2][2] = n;
    const double det = Determinant3(m);
    // Too few points, collinear ones or a plane parallel to the z axis bring the determinant near
    // 0. Normal then stays unchanged and the determinant itself is returned; the negated test also
    // catches NaN.
    if (!(det > 0.001))
        return det;
    const double a = DeterminantReplaced(m, 0, b) / det;
    const double bb = DeterminantReplaced(m, 1, b) / det;
    // c only shifts the plane, so it is not solved. A flat path at constant z gives (0,0,-1) and
    // returns 1, the length before normalising, which is never less than 1.
    double normal[3] = {a, bb, -1.0};
    const double comprimento = vtkMath::Normalize(normal);
    Copy3(normal, Normal);   // written directly, without Modified
    return comprimento;
}

void vtkPath2::SetNormal(double n[3])
{
    SetNormal(n[0], n[1], n[2]);
}

void vtkPath2::SetNormal(double x, double y, double z)
{
    // Setting the same normal again leaves the modification time alone, so nothing downstream
    // reruns for it.
    if (Normal[0] == x && Normal[1] == y && Normal[2] == z)
        return;
    Normal[0] = x;
    Normal[1] = y;
    Normal[2] = z;
    Modified();
}

void vtkPath2::GetNormal(double n[3])
{
    GetNormal(n[0], n[1], n[2]);
}

void vtkPath2::GetNormal(double& x, double& y, double& z)
{
    x = Normal[0];
    y = Normal[1];
    z = Normal[2];
}

double* vtkPath2::GetNormal()
{
    return Normal;
}

int vtkPath2::SearchSegment(double s) const
{
    // Finds the first point at or beyond s. With distances 0, 5, 7, s = 6 gives 2 and s = 5 gives
    // 1; past the end the last point is returned. The result is the end of the segment that holds
    // s, not its start.
    for (int i = 0; i < NumberOfPathPoints; ++i)
        if (Distances[i] >= s)
            return i;
    return NumberOfPathPoints - 1;
}

void vtkPath2::Chord(double s, double t[3])
{
    if (NumberOfPathPoints < 2) {
        t[0] = t[1] = t[2] = 0.0;
        return;
    }
    // At least 1, so that a position at or before the start uses the first segment. The chord is
    // not normalised: its length is that of the segment.
    const int i = std::max(SearchSegment(s), 1);
    double a[3], b[3];
    Points->GetPoint(i - 1, a);
    Points->GetPoint(i, b);
    vtkMath::Subtract(b, a, t);
}

void vtkPath2::InterpolateInSegment(int i, double s, double p[3])
{
    double a[3], b[3];
    Points->GetPoint(i - 1, a);
    Points->GetPoint(i, b);
    // Needs i >= 1 and a segment of non-zero length; callers rule out the rest. With distances 0,
    // 5, 7, s = 6 in segment 2 gives u = 1/2.
    const double u = (s - Distances[i - 1]) / (Distances[i] - Distances[i - 1]);
    for (int c = 0; c < 3; ++c)
        p[c] = (1.0 - u) * a[c] + u * b[c];
}

void vtkPath2::GetTangentAt(double s, double t[3])
{
    if (Built())
        Chord(s, t);
}

double* vtkPath2::ComputeTangent()
{
    if (!Built())
        return nullptr;
    Chord(Position, Tangent);
    return Tangent;
}

void vtkPath2::OrthogonalizeNormal()
{
    ComputeTangent();
    double w[3], n[3];
    // T x (N x T) leaves the part of N perpendicular to T. N (1,0,1) with T (2,0,0) gives (0,2,0),
    // then (0,0,4), normalised to (0,0,1).
    vtkMath::Cross(Normal, Tangent, w);
    vtkMath::Cross(Tangent, w, n);
    vtkMath::Normalize(n);
    SetNormal(n);
}

vtkPoints* vtkPath2::GetPoints()
{
    return Points;
}

void vtkPath2::RotateNormal(double angle)
{
    // Uses the tangent left by the last ComputeTangent, so after a change of Position that has to
    // be called before turning.
    if (vtkMath::Norm(Tangent) == 0.0)
        return;   // no axis to turn about
    // RotateWXYZ adds to the transform it finds, so without the reset earlier turns would pile up.
    // The angle is in degrees.
    Transform->Identity();
    Transform->RotateWXYZ(angle, Tangent);
    double n[3];
    Transform->TransformPoint(Normal, n);
    vtkMath::Normalize(n);
    SetNormal(n);
}

void vtkPath2::Resample(int count, double step)
{
    count = std::max(count, 0);
    if (ResampledPoints->GetNumberOfPoints() != count)
        ResampledPoints->SetNumberOfPoints(count);
    if (!Built())
        return;
    const int ultimo = NumberOfPathPoints - 1;
    int i = 0;
    double t = 0.0;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            t += step;
        // t grows with k, so i only moves forward and one pass over the path serves all samples.
        // With distances 0, 5, 7, four samples at step 3 fall at 0, 3, 6 and 9; the last one lies
        // past the end and repeats the final point.
        while (i < ultimo && t > Distances[i])
            ++i;
        double p[3];
        if (k == 0 || i == 0) {
            Points->GetPoint(i, p);
        } else if (t > Distances[i]) {
            Points->GetPoint(ultimo, p);   // beyond the end of the path
        } else if (Distances[i] - Distances[i - 1] == 0.0) {
            Points->GetPoint(i - 1, p);
        } else {
            InterpolateInSegment(i, t, p);
        }
        ResampledPoints->SetPoint(k, p);
    }
    ResampledPoints->Modified();
}

void vtkPath2::ResampleOnPlane(int mode, int count, double step)
{
    Resample(count, step);
    const vtkIdType n = ResampledPoints->GetNumberOfPoints();
    if (ProjectedPoints->GetNumberOfPoints() != n)
        ProjectedPoints->SetNumberOfPoints(n);
    // The plane passes through the point at Position, so the projection changes when Position
    // moves.
    const double* atual = GetPoint();
    if (!atual)
        return;
    double origem[3], normal[3];
    Copy3(atual, origem);
    Copy3(GetFrameVector(mode), normal);
    const double n2 = vtkMath::Dot(normal, normal);
    for (vtkIdType k = 0; k < n; ++k) {
        double p[3];
        ResampledPoints->GetPoint(k, p);
        if (n2 > 0.0) {
            double d[3];
            vtkMath::Subtract(p, origem, d);
            // Dividing by the squared length allows a normal of any length. With origin (0,0,0),
            // normal (0,0,2) and p (1,2,3), t = 6/4 = 1.5 and p becomes (1,2,0). A zero normal
            // leaves the samples unprojected.
            const double t = vtkMath::Dot(d, normal) / n2;
            for (int c = 0; c < 3; ++c)
                p[c] -= t * normal[c];
        }
        ProjectedPoints->SetPoint(k, p);
    }
    ProjectedPoints->Modified();
}

vtkPoints* vtkPath2::GetResampledPoints()
{
    return ResampledPoints;
}

vtkPoints* vtkPath2::GetProjectedPoints()
{
    return ProjectedPoints;
}

void vtkPath2::SetPosition(double s)
{
    if (Position == s)
        return;
    Position = s;
    Modified();
}

double vtkPath2::GetPosition()
{
    return Position;
}

double* vtkPath2::GetPoint()
{
    if (!Built())
        return nullptr;
    const double s = Position;
    const int i = SearchSegment(s);
    // An exact hit on a path point takes its coordinates as stored, without interpolation.
    // Positions before the start or past the end are held at the end points.
    if (s == Distances[i]) {
        Points->GetPoint(i, CurrentPoint);
    } else if (s == 0.0 || i == 0 || s < 0.0) {
        Points->GetPoint(0, CurrentPoint);
    } else if (s > Length) {
        Points->GetPoint(NumberOfPathPoints - 1, CurrentPoint);   // beyond the end
    } else if (Distances[i] <= Distances[i - 1]) {
        Points->GetPoint(i, CurrentPoint);
    } else {
        InterpolateInSegment(i, s, CurrentPoint);
    }
    return CurrentPoint;
}

void vtkPath2::Sample(int mode, int count, double step)
{
    // Mode 0 fills the plain samples, mode 5 computes nothing and the others fill the projected
    // ones. GetSampledPoints follows the same split, so both need the same mode.
    if (mode == 0)
        Resample(count, step);
    else if (mode != 5)
        ResampleOnPlane(mode, count, step);
}

vtkPoints* vtkPath2::GetSampledPoints(int mode)
{
    if (mode == 0)
        return ResampledPoints;
    if (mode == 5)
        return nullptr;
    return ProjectedPoints;
}

double* vtkPath2::GetFrameVector(int mode)
{
    static const double eixos[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    switch (mode) {
    case 0:
        Copy3(Normal, FrameBuffer);
        break;
    case 1:
    case 2:
    case 3:
        // Uses the stored tangent without refreshing it, unlike modes 4 and 5. For mode 3 with
        // tangent (5,0,0), the product with z is (0,-5,0), normalised to (0,-1,0).
        vtkMath::Cross(Tangent, eixos[mode - 1], FrameBuffer);
        vtkMath::Normalize(FrameBuffer);
        break;
    case 4:
        ComputeTangent();
        vtkMath::Cross(Normal, Tangent, FrameBuffer);
        vtkMath::Normalize(FrameBuffer);
        break;
    case 5:
        ComputeTangent();
        Copy3(Tangent, FrameBuffer);
        break;
    default:
        // Other modes rely on the axis that the last GetAxis call left in AxisBuffer.
        vtkMath::Cross(Tangent, AxisBuffer, FrameBuffer);
        vtkMath::Normalize(FrameBuffer);
        break;
    }
    return FrameBuffer;
}

double* vtkPath2::GetAxis(int mode)
{
    switch (mode) {
    case 1:
    case 2:
    case 3:
        AxisBuffer[0] = mode == 1 ? 1.0 : 0.0;
        AxisBuffer[1] = mode == 2 ? 1.0 : 0.0;
        AxisBuffer[2] = mode == 3 ? 1.0 : 0.0;
        break;
    case 0:
    case 5:
        Copy3(Normal, AxisBuffer);
        break;
    case 4:
        ComputeTangent();
        vtkMath::Cross(Normal, Tangent, AxisBuffer);
        vtkMath::Normalize(AxisBuffer);
        break;
    default:
        // An unlisted mode returns the previous axis unchanged.
        break;
    }
    return AxisBuffer;
}

void vtkPath2::GetPointAt(double s, double out[3])
{
    // Position stays at s afterwards, so later calls to GetPoint or ComputeTangent refer to it.
    // Without a built path, out is not written.
    SetPosition(s);
    if (const double* p = GetPoint())
        Copy3(p, out);
}
