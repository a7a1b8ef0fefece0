// Surfaces and mesh export: the pipeline, the iso-surface export in each format, the
// export names of positioned elements and the skull-surface commands of the global
// context.
#include "CAtor.h"
#include "CContexto.h"
#include "ExameTeste.h"
#include "Superficie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkImageData.h>
#include <vtkMarchingCubes.h>
#include <vtkMassProperties.h>
#include <vtkPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataMapper.h>
#include <vtkPointData.h>
#include <vtkSTLReader.h>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace {

// A 20^3 volume with a bright 10^3 block in the middle.
vtkSmartPointer<vtkImageData> bloco()
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(20, 20, 20);
    v->SetSpacing(1, 1, 1);
    v->AllocateScalars(VTK_SHORT, 1);
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                *static_cast<short*>(v->GetScalarPointer(x, y, z)) =
                    (x >= 5 && x < 15 && y >= 5 && y < 15 && z >= 5 && z < 15) ? 1000 : -1000;
    return v;
}

} // namespace

class Superficie : public ExameTeste
{
};

TEST_F(Superficie, PipelineGivesTheBlockAndTurnsAboutX)
{
    auto v = bloco();
    auto m = vtkSmartPointer<vtkPolyData>::New();
    const double volume = gerarSuperficie(v, 0, 5000, false, m, 0, 0, false, 60);
    EXPECT_GT(m->GetNumberOfPolys(), 0);
    EXPECT_NEAR(volume, 1000, 200);
    double b[6];
    m->GetBounds(b);
    auto girada = vtkSmartPointer<vtkPolyData>::New();
    gerarSuperficie(v, 0, 5000, true, girada, 0, 0, false, 60);
    double g[6];
    girada->GetBounds(g);
    EXPECT_NEAR(g[0], b[0], 1e-6);
    EXPECT_NEAR(g[2], -b[3], 1e-6);
    EXPECT_NEAR(g[4], -b[5], 1e-6);
}

TEST_F(Superficie, IsoSurfaceExportInEachFormat)
{
    auto v = bloco();
    for (const char* nome : {"c.ply", "c.OBJ", "c.vtp", "c.stl"}) {
        EXPECT_TRUE(exportarSuperficie(v, caminho(nome), 400.0f)) << nome;
        EXPECT_GT(QFileInfo(caminho(nome)).size(), 100) << nome;
    }
    EXPECT_FALSE(exportarSuperficie(v, caminho("c.xyz"), 400.0f));
    EXPECT_FALSE(QFile::exists(caminho("c.xyz")));
    EXPECT_FALSE(exportarSuperficie(v, caminho("nao/existe/c.stl"), 400.0f));
    QFile obj(caminho("c.OBJ"));
    ASSERT_TRUE(obj.open(QIODevice::ReadOnly));
    EXPECT_TRUE(obj.readAll().startsWith("# wavefront obj file written by the visualization toolkit\n"));
}

// The export's file name is a link (an export folder on a share) to a file with the
// set-user-ID bit, in each format: the export takes the link's place, the file it led to
// keeps its bytes and mode, and the file written has no set-id bit. A fixed temporary name
// holding a link is never written through either.
TEST_F(Superficie, ExportReplacesALinkAtItsNameNeverWritingThroughIt)
{
    auto v = bloco();
    const QString alvo = caminho("outro/programa");
    QDir().mkpath(caminho("outro"));
    QDir().mkpath(caminho("exportar"));
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("alvo");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 04755), 0);
    for (const char* nome : {"m.ply", "m.obj", "m.vtp", "m.stl"}) {
        SCOPED_TRACE(nome);
        const QString arquivo = caminho("exportar/") + nome;
        ASSERT_TRUE(QFile::link(alvo, arquivo));
        const QFileInfo info(arquivo);
        ASSERT_TRUE(QFile::link(alvo, info.path() + "/" + info.completeBaseName() + ".tmp-tavuko." + info.suffix()));
        EXPECT_TRUE(exportarSuperficie(v, arquivo, 400.0f));
        EXPECT_FALSE(QFileInfo(arquivo).isSymLink());
        EXPECT_GT(QFileInfo(arquivo).size(), 100);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07000, 0u);
        QFile lido(alvo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), QByteArray("alvo"));
        ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 04755u);
    }
}

// A skull-like shell with a loose fragment beside it, on an anisotropic, offset grid; with
// `exatos`, scattered voxels hold the iso value 400 exactly.
static vtkSmartPointer<vtkImageData> casca(bool exatos)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetExtent(2, 49, 0, 39, 1, 36);
    v->SetSpacing(0.5, 0.4, 0.7);
    v->SetOrigin(-3, 7, 2);
    v->AllocateScalars(VTK_SHORT, 1);
    for (int z = 1; z <= 36; ++z)
        for (int y = 0; y <= 39; ++y)
            for (int x = 2; x <= 49; ++x) {
                const double r = std::sqrt((x - 22.0) * (x - 22.0) + (y - 20.0) * (y - 20.0) + (z - 18.0) * (z - 18.0));
                const double fragmento = std::sqrt((x - 44.0) * (x - 44.0) + (y - 8.0) * (y - 8.0) + (z - 6.0) * (z - 6.0));
                double valor = 1200 - 120 * std::abs(r - 12.0) + 30 * std::sin(0.7 * x) * std::cos(0.5 * z);
                valor = std::max(valor, 1000 - 300 * fragmento);
                long inteiro = std::lround(std::max(-1000.0, valor));
                if (exatos && (x + y + z) % 17 == 0)
                    inteiro = 400;
                else if (!exatos && inteiro == 400)
                    inteiro = 401;
                *static_cast<short*>(v->GetScalarPointer(x, y, z)) = short(inteiro);
            }
    return v;
}

// The export's surface is the marching-cubes surface (largest region): the same triangles
// and area. Where voxels hold the iso value exactly, marching cubes merges the coincident
// points of the edges cut there: the triangles of no area are left out as it does, and the
// region kept may differ by a triangle that touches it only at such a point.
TEST_F(Superficie, IsoSurfaceIsTheMarchingCubesSurface)
{
    const auto area = [](vtkPolyData* m) {
        auto massa = vtkSmartPointer<vtkMassProperties>::New();
        massa->SetInputData(m);
        massa->Update();
        return massa->GetSurfaceArea();
    };
    for (const bool exatos : {false, true}) {
        auto v = casca(exatos);
        auto referencia = vtkSmartPointer<vtkMarchingCubes>::New();
        referencia->SetInputData(v);
        referencia->ComputeNormalsOn();
        referencia->SetValue(0, 400);
        auto maior = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
        maior->SetInputConnection(referencia->GetOutputPort());
        maior->SetExtractionModeToLargestRegion();
        // The filter keeps the points of the regions it drops; the bounds below are those of
        // the triangles.
        auto usados = vtkSmartPointer<vtkCleanPolyData>::New();
        usados->SetInputConnection(maior->GetOutputPort());
        usados->PointMergingOff();
        usados->Update();
        vtkPolyData* esperada = usados->GetOutput();

        auto malha = vtkSmartPointer<vtkPolyData>::New();
        ASSERT_TRUE(extrairIsoSuperficie(v, 400.0f, malha));
        ASSERT_GT(esperada->GetNumberOfPolys(), 1000);
        if (exatos)
            EXPECT_NEAR(double(malha->GetNumberOfPolys()), double(esperada->GetNumberOfPolys()),
                        1e-3 * esperada->GetNumberOfPolys());
        else
            EXPECT_EQ(malha->GetNumberOfPolys(), esperada->GetNumberOfPolys());
        EXPECT_NEAR(area(malha), area(esperada), 1e-3 * area(esperada)) << exatos;
        ASSERT_NE(malha->GetPointData()->GetNormals(), nullptr);
        double a[6], b[6];
        malha->GetBounds(a);
        esperada->GetBounds(b);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-4) << i;
    }

    // Nothing above the iso value: no surface, nothing written.
    auto v = casca(false);
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    EXPECT_FALSE(extrairIsoSuperficie(v, 5000.0f, malha));
    EXPECT_FALSE(exportarSuperficie(v, caminho("vazio.stl"), 5000.0f));
    EXPECT_FALSE(QFile::exists(caminho("vazio.stl")));
}

TEST_F(Superficie, ExportNamesCarryTheirSuffixesAndTheTexture)
{
    EXPECT_EQ(sufixoExportacao(0, false, false, false), "_posicionado");
    EXPECT_EQ(sufixoExportacao(1, true, false, true), "_bioart_giradoXZ");
    EXPECT_EQ(sufixoExportacao(2, false, true, false), "_type_a_giradoY");

    auto cubo = vtkSmartPointer<vtkCubeSource>::New();
    cubo->Update();
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputData(cubo->GetOutput());
    CAtor elemento;
    elemento.ator = vtkSmartPointer<vtkActor>::New();
    elemento.ator->SetMapper(mapper);
    *elemento.nome = caminho("dente.obj");
    QFile textura(caminho("dente.png"));
    ASSERT_TRUE(textura.open(QIODevice::WriteOnly));
    textura.write("png bytes");
    textura.close();

    EXPECT_EQ(exportarCranioArticulador(&elemento, "", true, false, true, 1, nullptr, 0),
              caminho("dente_bioart_giradoXZ.obj"));
    EXPECT_TRUE(QFile::exists(caminho("dente_bioart_giradoXZ.obj")));
    EXPECT_TRUE(QFile::exists(caminho("dente_bioart_giradoXZ.png")));
    EXPECT_EQ(exportarCranioArticulador(&elemento, "stl", false, false, false, 0, nullptr, 0),
              caminho("dente_posicionado.stl"));
    EXPECT_FALSE(QFile::exists(caminho("dente_posicionado.png")));
    EXPECT_EQ(exportarCranioArticulador(&elemento, "Manter", false, false, false, 2, nullptr, 0),
              caminho("dente_type_a.obj"));

    controle->pastaProjeto = caminho("proj");
    QDir().mkpath(controle->pastaProjeto);
    *elemento.nome = "fromDicom";
    EXPECT_EQ(exportarCranioArticulador(&elemento, "", false, false, false, 0, nullptr, 0),
              caminho("proj/cranio_posicionado.stl"));
    auto leitor = vtkSmartPointer<vtkSTLReader>::New();
    leitor->SetFileName(QFile::encodeName(caminho("proj/cranio_posicionado.stl")).constData());
    leitor->Update();
    EXPECT_EQ(leitor->GetOutput()->GetNumberOfPoints() > 0, true);

    // An unknown format writes nothing and says so.
    QString erro;
    EXPECT_TRUE(exportarCranioArticulador(&elemento, "xyz", false, false, false, 0, nullptr, 0, &erro).isEmpty());
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(Superficie, SkullCommandsWriteTheirFilesThroughTheOpenStudy)
{
    auto v = bloco();
    QDir().mkpath(caminho("estudo"));
    abrirComJanelas(caminho("estudo/Volume.dvux"), v);
    controle->pastaExame = caminho("estudo");
    gContexto.setControle(controle.get());
    gContexto.processarAcao("btnGerarOBJ", QString());
    gContexto.processarAcao("btnGerarPLY", QString());
    EXPECT_GT(QFileInfo(caminho("estudo/Cranio.obj")).size(), 100);
    EXPECT_GT(QFileInfo(caminho("estudo/Cranio.ply")).size(), 100);
    gContexto.setControle(nullptr);
}
