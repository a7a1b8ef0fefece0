// Element property files: byte-exact writing in version 3, reading of versions 2 and 3,
// short files, and the element's JSON form.
#include "CAtor.h"
#include "CCaixaRecorte.h"
#include "CPropriedadesElemento.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkImageActor.h>
#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

namespace {

TEST(PropriedadesElemento, Version3WithMatrixAndCropRoundTrip)
{
    CAtor e;
    e.ator = vtkSmartPointer<vtkActor>::New();
    // The position and the user transform add up in the actor's matrix: x is 1.5 + 10 = 11.5, the
    // fourth matrix value in the expected text.
    e.ator->SetPosition(1.5, 2, 3);
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->Translate(10, 0, 0);
    e.ator->SetUserTransform(t);
    e.recortado = true;
    e.crop = new CCaixaRecorte;
    e.crop->x1 = -1;
    e.crop->y1 = -2;
    e.crop->z1 = -3;
    e.crop->x2 = 4;
    e.crop->y2 = 5;
    e.crop->z2 = 6.25;

    // Rows in order: position, orientation, scale, version, number of matrix values, the 16 values
    // row by row, the cut flag and the box corners. Reals carry three decimals, counts and flags
    // none.
    const QByteArray esperado =
        "1.500 2.000 3.000\n0.000 0.000 0.000\n1.000 1.000 1.000\n3\n16\n"
        "1.000\n0.000\n0.000\n11.500\n"
        "0.000\n1.000\n0.000\n2.000\n"
        "0.000\n0.000\n1.000\n3.000\n"
        "0.000\n0.000\n0.000\n1.000\n"
        "1\n-1.000 -2.000 -3.000 4.000 5.000 6.250\n";
    EXPECT_EQ(CPropriedadesElemento::texto(e), esperado);

    QTemporaryDir pasta;
    const QString nome = pasta.path() + "/malha.stl";
    ASSERT_TRUE(CPropriedadesElemento::salvar(nome, e));
    // Both salvar and ler take the element's own file name; the .prop suffix is added to it on
    // disk.
    QFile f(nome + ".prop");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), esperado);

    CAtor lido;
    lido.ator = vtkSmartPointer<vtkActor>::New();
    ASSERT_TRUE(CPropriedadesElemento::ler(nome, &lido));
    // The composite matrix becomes the user transform: same placement on screen.
    EXPECT_DOUBLE_EQ(lido.ator->GetMatrix()->GetElement(0, 3), 11.5);
    EXPECT_DOUBLE_EQ(lido.ator->GetMatrix()->GetElement(2, 3), 3.0);
    // The matrix already contains the saved position. Restoring the position as well would count
    // it twice and put x at 1.5 + 11.5 = 13.
    EXPECT_DOUBLE_EQ(lido.ator->GetPosition()[0], 0.0);
    ASSERT_TRUE(lido.recortado);
    ASSERT_NE(lido.crop, nullptr);
    EXPECT_DOUBLE_EQ(lido.crop->z2, 6.25);
    // Written again, the read element gives the same matrix and box (its own pose stays
    // at rest, the matrix holds the placement).
    const QByteArray again = CPropriedadesElemento::texto(lido);
    // The comparison starts at the version row because the pose rows differ: the original wrote
    // 1.5 2 3, the read element writes zeros.
    EXPECT_EQ(again.mid(again.indexOf("3\n16\n")), esperado.mid(esperado.indexOf("3\n16\n")));
}

TEST(PropriedadesElemento, ReadsVersion2PoseOnlyAndShortFiles)
{
    // Version 2: 16 values directly after the version, CR LF line ends.
    QByteArray v2 = "0 0 0\r\n0 0 0\r\n1 1 1\r\n2\r\n";
    // Multiples of 5 are the diagonal of a row-major 4x4 matrix and index 3 is its X translation,
    // so this is an identity matrix shifted by 7.5.
    for (int i = 0; i < 16; ++i)
        v2 += (i == 3 ? "7.5" : (i % 5 == 0 ? "1" : "0")) + QByteArray("\r\n");
    CAtor a;
    a.ator = vtkSmartPointer<vtkActor>::New();
    CPropriedadesElemento::aplicar(v2, &a);
    ASSERT_NE(a.ator->GetUserTransform(), nullptr);
    EXPECT_DOUBLE_EQ(a.ator->GetMatrix()->GetElement(0, 3), 7.5);
    // The text ends after the matrix, so a missing cut flag reads as not cut.
    EXPECT_FALSE(a.recortado);

    // Only the pose rows.
    CAtor b;
    b.ator = vtkSmartPointer<vtkActor>::New();
    // With no version row there is no matrix, so the pose goes straight into the actor and no user
    // transform is set.
    CPropriedadesElemento::aplicar("1 2 3\n0 90 0\n2 2 2\n", &b);
    EXPECT_EQ(b.ator->GetUserTransform(), nullptr);
    EXPECT_DOUBLE_EQ(b.ator->GetPosition()[2], 3.0);
    // VTK works the angles back out of a rotation matrix, so the comparison needs a tolerance.
    EXPECT_NEAR(b.ator->GetOrientation()[1], 90.0, 1e-9);
    EXPECT_DOUBLE_EQ(b.ator->GetScale()[0], 2.0);

    // Cut flag without a box: a box of zeros. Picture: pose only, never the matrix.
    CAtor c;
    c.imagem = vtkSmartPointer<vtkImageActor>::New();
    // After version 3, the 0 is the number of matrix values, so none follow and the next 1 is the
    // cut flag.
    CPropriedadesElemento::aplicar("4 5 6\n0 0 0\n0.5 0.5 0.5\n3\n0\n1\n", &c);
    EXPECT_TRUE(c.recortado);
    ASSERT_NE(c.crop, nullptr);
    EXPECT_EQ(c.crop->x2, 0.0);
    EXPECT_DOUBLE_EQ(c.imagem->GetPosition()[0], 4.0);

    // A truncated file: the missing values count as 0.
    CAtor d;
    d.ator = vtkSmartPointer<vtkActor>::New();
    CPropriedadesElemento::aplicar("1 2", &d);
    EXPECT_DOUBLE_EQ(d.ator->GetPosition()[1], 2.0);
    // The missing scale also becomes 0, replacing the actor's default of 1.
    EXPECT_DOUBLE_EQ(d.ator->GetScale()[0], 0.0);

    CAtor semArquivo;
    EXPECT_FALSE(CPropriedadesElemento::ler("/nao/existe", &semArquivo));
}

TEST(PropriedadesElemento, WritingIntoAnImpossibleFolderFailsAndElementWithoutPropWritesNothing)
{
    QTemporaryDir pasta;
    // A plain file stands where the path below needs a folder, so creating the property file fails
    // whatever the user's permissions are.
    QFile arquivo(pasta.path() + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    CAtor e;
    e.ator = vtkSmartPointer<vtkActor>::New();
    EXPECT_FALSE(CPropriedadesElemento::salvar(pasta.path() + "/arquivo/malha.stl", e));

    CAtor vazio;
    // With neither actor nor picture there is no pose to store; that counts as success, and no
    // file is created.
    EXPECT_TRUE(CPropriedadesElemento::salvar(pasta.path() + "/nada.stl", vazio));
    EXPECT_FALSE(QFile::exists(pasta.path() + "/nada.stl.prop"));
}

TEST(PropriedadesElemento, JsonForm)
{
    CAtor e;
    *e.nome = "canal";
    // The top alpha bit makes this colour negative as a 32-bit int, and the JSON number must keep
    // that sign to give the same value back.
    e.cor = static_cast<int>(0xFF102030u);
    QJsonObject o = CPropriedadesElemento::toJson(e);
    EXPECT_EQ(o["nome"].toString(), "canal");
    EXPECT_TRUE(o["crop"].toObject().isEmpty());
    EXPECT_EQ(o["cor"].toInt(), static_cast<int>(0xFF102030u));
    EXPECT_EQ(o.size(), 25);
    // The same element is converted again after gaining a box, so the crop object must follow the
    // pointer: empty while it is null, filled with coordinates once it is set.
    e.crop = new CCaixaRecorte;
    e.crop->y2 = 9;
    EXPECT_EQ(CPropriedadesElemento::toJson(e)["crop"].toObject()["y2"].toDouble(), 9.0);
}

} // namespace
