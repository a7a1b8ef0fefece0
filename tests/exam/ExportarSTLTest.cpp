// The reference-geometry STL collector: safe file names and the written meshes.
#include "ExameTeste.h"

#include "CExportarSTL.h"

#include <QFile>

#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

namespace {

using ExportarSTLTeste = ExameTeste;

// Reads a written mesh back from disk, so the checks see the file and not the exporter's memory.
// The returned smart pointer takes its own reference to the output, which keeps the mesh alive
// after the local reader is destroyed.
vtkSmartPointer<vtkPolyData> lerSTL(const QString& caminho)
{
    auto leitor = vtkSmartPointer<vtkSTLReader>::New();
    leitor->SetFileName(QFile::encodeName(caminho).constData());
    leitor->Update();
    return leitor->GetOutput();
}

TEST(ExportarSTLNome, HostileEvaluationNamesBecomeOneSafePart)
{
    struct Caso { QString nome; QString esperado; };
    // A pair of dots and each separator become one underscore apiece, so "../../etc/passwd" starts
    // with four. A single dot left at either end is dropped, blank names get a default, and long
    // ones stop at 120 characters.
    const Caso casos[] = {
        {"Ricketts 3D", "Ricketts 3D"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..", "_"},
        {"...", "_"},
        {"", "avaliacao"},
        {"   ", "avaliacao"},
        {"/abs/path", "_abs_path"},
        {"a\\b:c", "a_b_c"},
        {"nome\nnovo\tx\x7f", "nome_novo_x_"},
        {".oculto", "oculto"},
        {"fim.", "fim"},
        {"a..b", "a_b"},
        {"C:\\Windows\\x", "C__Windows_x"},
        {QString::fromUtf8("Análise Jarabak"), QString::fromUtf8("Análise Jarabak")},
        {QString(300, QLatin1Char('x')), QString(120, QLatin1Char('x'))},
    };
    for (const Caso& c : casos) {
        const QString s = CExportarSTL::nomeSeguro(c.nome);
        EXPECT_EQ(s, c.esperado) << c.nome.toStdString();
        EXPECT_FALSE(s.contains('/') || s.contains('\\') || s.contains(".."));
    }
    EXPECT_EQ(CExportarSTL::nomeArquivo("/p/proj_imagens", "../x"), "/p/proj_imagens/__x.stl");
}

TEST_F(ExportarSTLTeste, OneFileHoldsSpheresAndTheCutPlaneAndItsTurnedTwin)
{
    // Bounds alternate minimum and maximum per axis, which makes the volume a cube from 0 to 50.
    for (int i = 0; i < 6; ++i)
        controle->limites[i] = (i % 2) ? 50.0 : 0.0;
    CExportarSTL* stl = controle->exportarStl();
    stl->adicionarPonto(10, 10, 10, "A");
    stl->adicionarPonto(40, 40, 40, "B");
    vtkNew<vtkPlaneSource> plano;   // far larger than the volume
    plano->SetOrigin(-100, -100, 25);
    plano->SetPoint1(200, -100, 25);
    plano->SetPoint2(-100, 200, 25);
    stl->adicionarPlano(plano);

    const QString alvo = CExportarSTL::nomeArquivo(pasta.path(), "../Avaliacao/1");
    ASSERT_EQ(alvo, pasta.path() + "/__Avaliacao_1.stl");
    ASSERT_TRUE(stl->gravar(QFile::encodeName(alvo).constData(), false));

    vtkSmartPointer<vtkPolyData> malha = lerSTL(alvo);
    // A failed read leaves an empty mesh, whose bounds would mean nothing, so the test stops here.
    ASSERT_GT(malha->GetNumberOfCells(), 0);
    double b[6];
    malha->GetBounds(b);
    // The plane is cut to the volume's bounds; the spheres (radius 1) stay inside them.
    EXPECT_NEAR(b[0], 0.0, 0.5);
    EXPECT_NEAR(b[1], 50.0, 0.5);
    // The plane lies at z = 25, so the z range comes from the spheres alone: 10 - 1 = 9 and 40 + 1
    // = 41. In x they would reach just 9 to 41, so 0 and 50 prove the cut plane is there.
    EXPECT_NEAR(b[4], 9.0, 0.01);
    EXPECT_NEAR(b[5], 41.0, 0.01);

    vtkSmartPointer<vtkPolyData> girado = lerSTL(pasta.path() + "/__Avaliacao_1-Girado.stl");
    ASSERT_EQ(girado->GetNumberOfCells(), malha->GetNumberOfCells());
    double g[6];
    girado->GetBounds(g);
    EXPECT_NEAR(g[0], b[0], 1e-3);
    // The twin is turned half a circle about the x axis: x stays, y and z change sign, and each
    // minimum becomes the negated maximum.
    EXPECT_NEAR(g[2], -b[3], 1e-3);
    EXPECT_NEAR(g[5], -b[4], 1e-3);

    // Separate mode without planes or curves: the point file and its twin only.
    stl->limpar();
    stl->adicionarPonto(1, 2, 3);
    const QString sep = pasta.path() + "/sep.stl";
    ASSERT_TRUE(stl->gravar(QFile::encodeName(sep).constData(), true));
    EXPECT_TRUE(QFile::exists(pasta.path() + "/sep-Pontos.stl"));
    EXPECT_TRUE(QFile::exists(pasta.path() + "/sep-Pontos-Girado.stl"));
    EXPECT_FALSE(QFile::exists(pasta.path() + "/sep-Planos.stl"));
    EXPECT_FALSE(QFile::exists(pasta.path() + "/sep-Curvas.stl"));
    // In separate mode the given path only supplies the stem for the suffixed names.
    EXPECT_FALSE(QFile::exists(sep));
}

} // namespace
