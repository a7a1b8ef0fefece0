// The OBJ writer: the exact text for polygons with and without normals, strips, empty
// meshes, identical rewrites, and a reported failure when the file cannot be written.
#include "vtkOBJWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkErrorCode.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace {

// Start of every expected text below. The comparisons are byte for byte, so the blank lines count.
const char* kCabecalho = "# wavefront obj file written by the visualization toolkit\n\nmtllib NONE\n\n";

// Points only, zigzagging in y; the caller adds the cells. The coordinates are exact in binary, so
// their text is short and predictable.
vtkSmartPointer<vtkPolyData> malha(int pontos)
{
    auto p = vtkSmartPointer<vtkPoints>::New();
    // The minus applies to the integer i, so the first z is 0 and not -0, which would print as
    // "-0".
    for (int i = 0; i < pontos; ++i)
        p->InsertNextPoint(i * 0.5, i % 2, -i * 1.25);
    auto m = vtkSmartPointer<vtkPolyData>::New();
    m->SetPoints(p);
    return m;
}

// Writes the mesh and returns the bytes read back from disk, empty when the file cannot be opened.
// The error code is read after Update, since that is when the writing happens.
QByteArray escrever(vtkPolyData* m, const QString& caminho, unsigned long* erro = nullptr)
{
    auto w = vtkSmartPointer<tavuko::vtkOBJWriter>::New();
    w->SetFileName(QFile::encodeName(caminho).constData());
    w->SetInputData(m);
    w->Update();
    if (erro)
        *erro = w->GetErrorCode();
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(vtkOBJWriter, ClassNameAndFileName)
{
    auto w = vtkSmartPointer<tavuko::vtkOBJWriter>::New();
    EXPECT_STREQ(w->GetClassName(), "vtkOBJWriter");
    EXPECT_TRUE(w->IsA("vtkPolyDataAlgorithm"));
    EXPECT_EQ(w->GetFileName(), nullptr);
    w->SetFileName("a.obj");
    // A modification time that moves makes the pipeline run again, so setting the same name must
    // leave it alone and a different name must raise it.
    const auto t = w->GetMTime();
    w->SetFileName("a.obj");
    EXPECT_EQ(w->GetMTime(), t);
    w->SetFileName("b.obj");
    EXPECT_GT(w->GetMTime(), t);
    EXPECT_STREQ(w->GetFileName(), "b.obj");
    EXPECT_EQ(w->GetNumberOfOutputPorts(), 0);
}

TEST(vtkOBJWriter, TriangleWithoutAndWithNormals)
{
    QTemporaryDir pasta;
    auto m = malha(3);
    auto polys = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType tri[3] = {0, 1, 2};
    polys->InsertNextCell(3, tri);
    m->SetPolys(polys);
    // OBJ counts vertices from 1, so cell 0, 1, 2 becomes "f 1 2 3", with a space after each
    // index, the last one included.
    const QByteArray semNormais = escrever(m, pasta.filePath("t.obj"));
    EXPECT_EQ(semNormais, QByteArray(kCabecalho) +
                              "v 0 0 0\nv 0.5 1 -1.25\nv 1 0 -2.5\n\ng grp1\nusemtl mtlNONE\nf 1 2 3 \n");

    auto n = vtkSmartPointer<vtkFloatArray>::New();
    n->SetNumberOfComponents(3);
    n->InsertNextTuple3(0, 0, 1);
    n->InsertNextTuple3(0, 1, 0);
    // More digits than the writer keeps: the expected text has six, 0.333333.
    n->InsertNextTuple3(0.333333333, 0, 0);
    m->GetPointData()->SetNormals(n);
    // With normals each corner becomes i//i, the texture place between the slashes staying empty.
    const QByteArray comNormais = escrever(m, pasta.filePath("n.obj"));
    EXPECT_EQ(comNormais, QByteArray(kCabecalho) +
                              "v 0 0 0\nv 0.5 1 -1.25\nv 1 0 -2.5\nvn 0 0 1\nvn 0 1 0\nvn 0.333333 0 0\n"
                              "\ng grp1\nusemtl mtlNONE\nf 1//1 2//2 3//3 \n");
}

TEST(vtkOBJWriter, StripKeepsOrientationAndLinesVertsTexture)
{
    QTemporaryDir pasta;
    auto m = malha(5);
    auto strips = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType s[5] = {0, 1, 2, 3, 4};
    strips->InsertNextCell(5, s);
    m->SetStrips(strips);
    // Every second triangle of a strip runs the other way, so its first two corners are swapped to
    // keep one orientation: points 1, 2, 3 are written as 2, 1, 3, giving "f 3 2 4". Strip faces
    // have no trailing space, unlike polygon faces.
    EXPECT_EQ(escrever(m, pasta.filePath("s.obj")),
              QByteArray(kCabecalho) +
                  "v 0 0 0\nv 0.5 1 -1.25\nv 1 0 -2.5\nv 1.5 1 -3.75\nv 2 0 -5\n\ng grp1\nusemtl mtlNONE\n"
                  "f 1 2 3\nf 3 2 4\nf 3 4 5\n");

    // Texture coordinates: "vt" lines, lines as i/i, strips as i/i; vertices as "p".
    auto t = vtkSmartPointer<vtkFloatArray>::New();
    t->SetNumberOfComponents(2);
    for (int i = 0; i < 5; ++i)
        t->InsertNextTuple2(i * 0.25, 1);
    m->GetPointData()->SetTCoords(t);
    auto linhas = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType l[2] = {3, 4};
    linhas->InsertNextCell(2, l);
    m->SetLines(linhas);
    auto verts = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType v[1] = {1};
    verts->InsertNextCell(1, v);
    m->SetVerts(verts);
    // The cells come out as vertices, lines, then strips, whatever order they were set in.
    // Vertices keep a bare index even with texture coordinates present.
    EXPECT_EQ(escrever(m, pasta.filePath("t.obj")),
              QByteArray(kCabecalho) +
                  "v 0 0 0\nv 0.5 1 -1.25\nv 1 0 -2.5\nv 1.5 1 -3.75\nv 2 0 -5\n"
                  "vt 0 1\nvt 0.25 1\nvt 0.5 1\nvt 0.75 1\nvt 1 1\n\ng grp1\nusemtl mtlNONE\n"
                  "p 2 \nl 4/4 5/5 \nf 1/1 2/2 3/3\nf 3/3 2/2 4/4\nf 3/3 4/4 5/5\n");
}

TEST(vtkOBJWriter, EmptyMeshAndRewriteAreStable)
{
    QTemporaryDir pasta;
    auto m = vtkSmartPointer<vtkPolyData>::New();
    m->SetPoints(vtkSmartPointer<vtkPoints>::New());
    const QByteArray a = escrever(m, pasta.filePath("e.obj"));
    // Without points or cells the group and material lines are still written.
    EXPECT_EQ(a, QByteArray(kCabecalho) + "\ng grp1\nusemtl mtlNONE\n");
    // Writing again to the same name must replace the contents; appending would double them.
    EXPECT_EQ(escrever(m, pasta.filePath("e.obj")), a);
}

TEST(vtkOBJWriter, UnwritableNameFailsAndKeepsNothing)
{
    QTemporaryDir pasta;
    auto m = malha(3);
    unsigned long erro = 0;
    // The returned bytes are of no use here. erro starts at 0, the value of NoError, so the check
    // passes only if the writer reports a failure itself.
    escrever(m, pasta.filePath("no/such/folder/x.obj"), &erro);
    EXPECT_NE(erro, vtkErrorCode::NoError);
    // The missing folders must not be created on the way either, or the file could appear.
    EXPECT_FALSE(QFile::exists(pasta.filePath("no/such/folder/x.obj")));
}
