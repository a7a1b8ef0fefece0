// The sampled path on small hand-computed polylines: lengths, points along the path,
// tangents and frames, plane fit, resampling and projection onto a plane.
#include "vtkPath2.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

struct P3
{
    double x, y, z;
};

// A polydata with the given points and one line through them in order (ids given, or all).
vtkSmartPointer<vtkPolyData> linha(const std::vector<P3>& pontos, std::vector<vtkIdType> ids = {})
{
    vtkNew<vtkPoints> pts;
    for (const P3& p : pontos)
        pts->InsertNextPoint(p.x, p.y, p.z);
    if (ids.empty())
        for (vtkIdType i = 0; i < static_cast<vtkIdType>(pontos.size()); ++i)
            ids.push_back(i);
    vtkNew<vtkCellArray> linhas;
    linhas->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetLines(linhas);
    return pd;
}

vtkSmartPointer<vtkPath2> caminho(const std::vector<P3>& pontos)
{
    auto c = vtkSmartPointer<vtkPath2>::New();
    c->SetInput(linha(pontos));
    c->Build(0);
    return c;
}

void esperar(const double* v, double x, double y, double z, const char* onde)
{
    ASSERT_NE(v, nullptr) << onde;
    EXPECT_NEAR(v[0], x, 1e-9) << onde;
    EXPECT_NEAR(v[1], y, 1e-9) << onde;
    EXPECT_NEAR(v[2], z, 1e-9) << onde;
}

// The L-shaped path (0,0,0) -> (3,0,0) -> (3,4,0): lengths 0, 3, 7.
const std::vector<P3> L = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};

} // namespace

TEST(vtkPath2, ObjetoVtk)
{
    auto c = vtkSmartPointer<vtkPath2>::New();
    EXPECT_STREQ(c->GetClassName(), "vtkPath2");
    EXPECT_TRUE(c->IsA("vtkObject"));
    esperar(c->GetNormal(), 0, 0, 1, "default normal");
    EXPECT_EQ(c->GetLength(), 0.0);
    EXPECT_EQ(c->GetDistances(), nullptr);
}

TEST(vtkPath2, AntesDoBuildNadaEhDevolvido)
{
    auto c = vtkSmartPointer<vtkPath2>::New();
    c->SetInput(linha(L));   // SetInput alone does not build
    EXPECT_EQ(c->GetPoint(), nullptr);
    EXPECT_EQ(c->ComputeTangent(), nullptr);
    double t[3] = {7, 7, 7};
    c->GetTangentAt(1.0, t);
    esperar(t, 7, 7, 7, "untouched");
}

TEST(vtkPath2, ComprimentosAcumulados)
{
    auto c = caminho(L);
    EXPECT_DOUBLE_EQ(c->GetLength(), 7.0);
    ASSERT_NE(c->GetDistances(), nullptr);
    EXPECT_DOUBLE_EQ(c->GetDistances()[0], 0.0);
    EXPECT_DOUBLE_EQ(c->GetDistances()[1], 3.0);
    EXPECT_DOUBLE_EQ(c->GetDistances()[2], 7.0);
    EXPECT_EQ(c->GetPoints()->GetNumberOfPoints(), 3);

    // A later change of the input's points counts only after the next Build.
    c->GetInput()->GetPoints()->SetPoint(2, 3, 8, 0);
    EXPECT_DOUBLE_EQ(c->GetLength(), 7.0);
    c->Build(0);
    EXPECT_DOUBLE_EQ(c->GetLength(), 11.0);
}

TEST(vtkPath2, SoAPrimeiraLinhaEFechadaSemORepetido)
{
    // Ids 0 1 2 0: the closing id is left out of a closed build.
    auto c = vtkSmartPointer<vtkPath2>::New();
    c->SetInput(linha({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {0, 1, 2, 0}));
    c->Build(1);
    EXPECT_DOUBLE_EQ(c->GetLength(), 7.0);
    EXPECT_EQ(c->GetPoints()->GetNumberOfPoints(), 3);
    c->Build(0);   // open: back to the start, 12 in all
    EXPECT_DOUBLE_EQ(c->GetLength(), 12.0);
    EXPECT_EQ(c->GetPoints()->GetNumberOfPoints(), 4);

    // A second line cell is ignored.
    auto pd = linha({{0, 0, 0}, {1, 0, 0}, {50, 0, 0}}, {0, 1});
    const vtkIdType outra[2] = {1, 2};
    pd->GetLines()->InsertNextCell(2, outra);
    c->SetInput(pd);
    c->Build(0);
    EXPECT_DOUBLE_EQ(c->GetLength(), 1.0);
}

TEST(vtkPath2, PontoNaPosicao)
{
    auto c = caminho(L);
    const struct { double s, x, y, z; } casos[] = {
        {0, 0, 0, 0}, {-2, 0, 0, 0}, {1.5, 1.5, 0, 0}, {3, 3, 0, 0},
        {5, 3, 2, 0}, {7, 3, 4, 0},  {9, 3, 4, 0},     // beyond the end: the last point
    };
    for (const auto& k : casos) {
        double p[3] = {-1, -1, -1};
        c->GetPointAt(k.s, p);
        esperar(p, k.x, k.y, k.z, "GetPointAt");
        EXPECT_EQ(c->GetPosition(), k.s);
    }
    c->SetPosition(6.0);
    esperar(c->GetPoint(), 3, 3, 0, "GetPoint");
}

TEST(vtkPath2, SegmentoDeComprimentoZero)
{
    auto c = caminho({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_DOUBLE_EQ(c->GetLength(), 2.0);
    double p[3];
    for (double s = 0.0; s <= 2.0; s += 0.25) {
        c->GetPointAt(s, p);
        EXPECT_NEAR(p[0], s, 1e-12) << s;
    }
    c->Resample(9, 0.25);
    for (int k = 0; k < 9; ++k) {
        c->GetResampledPoints()->GetPoint(k, p);
        EXPECT_NEAR(p[0], 0.25 * k, 1e-12) << k;
        EXPECT_FALSE(std::isnan(p[1]));
    }
}

TEST(vtkPath2, TangentesSaoACordaDoSegmento)
{
    auto c = caminho(L);
    double t[3];
    c->GetTangentAt(0.0, t);   // the first segment also at the start
    esperar(t, 3, 0, 0, "s=0");
    c->GetTangentAt(3.0, t);
    esperar(t, 3, 0, 0, "s=3");
    c->GetTangentAt(3.5, t);
    esperar(t, 0, 4, 0, "s=3.5");
    c->GetTangentAt(50.0, t);
    esperar(t, 0, 4, 0, "beyond");

    c->SetPosition(1.0);
    esperar(c->ComputeTangent(), 3, 0, 0, "ComputeTangent");
    c->GetTangentAt(5.0, t);   // GetTangentAt stores nothing
    esperar(c->ComputeTangent(), 3, 0, 0, "stored");
}

TEST(vtkPath2, VetoresDoReferencial)
{
    auto c = caminho(L);
    c->SetPosition(5.0);   // on the second segment, tangent (0, 4, 0)
    esperar(c->GetFrameVector(4), -1, 0, 0, "mode 4");
    esperar(c->GetFrameVector(5), 0, 4, 0, "mode 5");
    esperar(c->GetFrameVector(0), 0, 0, 1, "mode 0");
    esperar(c->GetFrameVector(3), 1, 0, 0, "mode 3");
    esperar(c->GetFrameVector(1), 0, 0, -1, "mode 1");

    // Straight along +x with the default normal: the horizontal across the path.
    auto reta = caminho({{0, 0, 0}, {10, 0, 0}});
    reta->SetPosition(4.0);
    esperar(reta->GetFrameVector(4), 0, 1, 0, "straight");

    esperar(reta->GetAxis(2), 0, 1, 0, "axis 2");
    esperar(reta->GetAxis(4), 0, 1, 0, "axis 4");
    esperar(reta->GetAxis(0), 0, 0, 1, "axis 0");
    esperar(reta->GetAxis(3), 0, 0, 1, "axis 3");
    esperar(reta->GetAxis(17), 0, 0, 1, "unknown mode keeps the buffer");
    // Other frame modes: tangent x the axis buffer, (10,0,0) x (0,0,1) normalised.
    esperar(reta->GetFrameVector(17), 0, -1, 0, "mode 17");
}

TEST(vtkPath2, NormalOrtogonalizadaEGirada)
{
    auto c = caminho({{0, 0, 0}, {1, 0, 1}});
    c->SetPosition(0.5);
    c->OrthogonalizeNormal();
    const double r = std::sqrt(0.5);
    esperar(c->GetNormal(), -r, 0, r, "orthogonal");

    auto reta = caminho({{0, 0, 0}, {10, 0, 0}});
    reta->SetPosition(1.0);
    reta->ComputeTangent();
    reta->RotateNormal(90.0);
    esperar(reta->GetNormal(), 0, -1, 0, "turned about +x");
}

TEST(vtkPath2, SetNormalESetPositionSoModificamQuandoMudam)
{
    auto c = vtkSmartPointer<vtkPath2>::New();
    const vtkMTimeType t0 = c->GetMTime();
    c->SetNormal(0, 0, 1);
    c->SetPosition(0.0);
    EXPECT_EQ(c->GetMTime(), t0);
    double n[3] = {1, 0, 0};
    c->SetNormal(n);
    EXPECT_GT(c->GetMTime(), t0);
    double x, y, z;
    c->GetNormal(x, y, z);
    EXPECT_EQ(x, 1.0);
    const vtkMTimeType t1 = c->GetMTime();
    c->SetPosition(2.0);
    EXPECT_GT(c->GetMTime(), t1);
}

TEST(vtkPath2, AjustePlano)
{
    // Flat arch in an axial plane, not on one line.
    auto plano = caminho({{0, 0, 2}, {4, 3, 2}, {8, 0, 2}, {4, -1, 2}});
    EXPECT_NEAR(plano->FitPlane(), 1.0, 1e-9);
    esperar(plano->GetNormal(), 0, 0, -1, "flat");

    // z = x + 2y + 1: normal (1, 2, -1) / sqrt 6, returned length sqrt 6.
    auto inclinado = caminho({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 1, 5}});
    EXPECT_NEAR(inclinado->FitPlane(), std::sqrt(6.0), 1e-9);
    const double k = 1.0 / std::sqrt(6.0);
    esperar(inclinado->GetNormal(), k, 2 * k, -k, "tilted");

    // Points on one vertical line: nothing changes, the determinant comes back.
    auto vertical = caminho({{1, 1, 0}, {1, 1, 1}, {1, 1, 2}});
    EXPECT_LE(vertical->FitPlane(), 0.001);
    esperar(vertical->GetNormal(), 0, 0, 1, "vertical");
    auto dois = caminho({{0, 0, 0}, {5, 3, 1}});
    EXPECT_LE(dois->FitPlane(), 0.001);
}

TEST(vtkPath2, Reamostragem)
{
    auto c = caminho(L);
    c->Resample(8, 1.0);
    vtkPoints* r = c->GetResampledPoints();
    ASSERT_EQ(r->GetNumberOfPoints(), 8);
    const P3 esperados[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                            {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}};
    for (int k = 0; k < 8; ++k)
        esperar(r->GetPoint(k), esperados[k].x, esperados[k].y, esperados[k].z, "resampled");

    c->Resample(3, 2.5);
    ASSERT_EQ(r->GetNumberOfPoints(), 3);
    esperar(r->GetPoint(1), 2.5, 0, 0, "2.5");
    esperar(r->GetPoint(2), 3, 2, 0, "5");

    c->Resample(1, 3.0);
    ASSERT_EQ(r->GetNumberOfPoints(), 1);
    esperar(r->GetPoint(0), 0, 0, 0, "count 1");

    c->Resample(4, 3.0);   // the last step would leave the path: the last point
    esperar(r->GetPoint(3), 3, 4, 0, "beyond");
}

TEST(vtkPath2, ReamostragemNoPlano)
{
    auto c = caminho(L);
    c->SetPosition(1.5);
    // Mode 5: the plane x = 1.5 across the tangent (3, 0, 0).
    c->ResampleOnPlane(5, 8, 1.0);
    vtkPoints* p = c->GetProjectedPoints();
    ASSERT_EQ(p->GetNumberOfPoints(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(p->GetPoint(k)[0], 1.5, 1e-12) << k;
    esperar(p->GetPoint(7), 1.5, 4, 0, "last");
    // Mode 4: the plane y = 0 through the current point (normal x tangent = (0, 1, 0)).
    c->ResampleOnPlane(4, 8, 1.0);
    esperar(p->GetPoint(5), 3, 0, 0, "mode 4");
    esperar(p->GetPoint(2), 2, 0, 0, "mode 4 on the plane");
    // The resampled points stay unprojected.
    esperar(c->GetResampledPoints()->GetPoint(5), 3, 2, 0, "resampled");
}

TEST(vtkPath2, SampleEGetSampledPointsPorModo)
{
    auto c = caminho(L);
    c->Sample(0, 4, 1.0);
    EXPECT_EQ(c->GetSampledPoints(0), c->GetResampledPoints());
    EXPECT_EQ(c->GetResampledPoints()->GetNumberOfPoints(), 4);

    c->Sample(5, 6, 1.0);   // mode 5 does nothing
    EXPECT_EQ(c->GetResampledPoints()->GetNumberOfPoints(), 4);
    EXPECT_EQ(c->GetSampledPoints(5), nullptr);

    c->SetPosition(1.5);
    c->Sample(4, 8, 1.0);
    EXPECT_EQ(c->GetSampledPoints(4), c->GetProjectedPoints());
    EXPECT_EQ(c->GetProjectedPoints()->GetNumberOfPoints(), 8);
    esperar(c->GetSampledPoints(4)->GetPoint(6), 3, 0, 0, "projected");
}
