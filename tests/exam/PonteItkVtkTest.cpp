// The ITK-VTK bridge keeps voxels at their (x, y, z) index, with spacing, origin and
// direction, both ways.
#include "PonteItkVtk.h"

#include <itkImage.h>

#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

// Carries a small volume from VTK to ITK and back through vtkParaItk and itkParaVtk, then checks
// the cast to the output scalar type. The first test compares size, spacing, origin, direction and
// each voxel after both steps, so a fault going in shows before the way back is tried. The second
// fills an ITK image directly and needs only itkParaVtk.
TEST(PonteItkVtk, IdaEVoltaMantemEixosGeometriaEDirecao)
{
    auto vtk = vtkSmartPointer<vtkImageData>::New();
    vtk->SetExtent(0, 4, 0, 2, 0, 1);   // 5 x 3 x 2: every axis a different length
    vtk->SetSpacing(0.5, 0.7, 2.5);
    vtk->SetOrigin(-3, 4, 10);
    // Row by row, so element (0, 1) is 1 and (1, 0) is -1. The matrix is not symmetric: a
    // transposed copy would swap these signs and fail the checks below.
    const double direcao[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vtk->SetDirectionMatrix(direcao);
    vtk->AllocateScalars(VTK_SHORT, 1);
    // With x below 5 and y below 3 each voxel gets its own value, from -50 to 74, so swapped axes
    // or a lost sign cannot pass unnoticed.
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                *static_cast<short*>(vtk->GetScalarPointer(x, y, z)) = short(x + 10 * y + 100 * z - 50);

    auto itk = ImagemItkFloat3d::New();
    vtkParaItk(vtk, itk);
    const auto tamanho = itk->GetLargestPossibleRegion().GetSize();
    EXPECT_EQ(tamanho[0], 5u);
    EXPECT_EQ(tamanho[1], 3u);
    EXPECT_EQ(tamanho[2], 2u);
    EXPECT_DOUBLE_EQ(itk->GetSpacing()[1], 0.7);
    EXPECT_DOUBLE_EQ(itk->GetOrigin()[2], 10.0);
    EXPECT_DOUBLE_EQ(itk->GetDirection()(1, 0), -1.0);
    EXPECT_DOUBLE_EQ(itk->GetDirection()(0, 1), 1.0);
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_FLOAT_EQ(itk->GetPixel({{x, y, z}}), float(x + 10 * y + 100 * z - 50)) << x << y << z;

    auto volta = vtkSmartPointer<vtkImageData>::New();
    itkParaVtk(volta, VTK_SHORT, itk);
    int ext[6];
    volta->GetExtent(ext);
    // Extents are inclusive: 0 to 4 is 5 voxels.
    EXPECT_EQ(ext[1], 4);
    EXPECT_EQ(ext[3], 2);
    EXPECT_EQ(ext[5], 1);
    EXPECT_EQ(volta->GetScalarType(), VTK_SHORT);
    EXPECT_DOUBLE_EQ(volta->GetSpacing()[2], 2.5);
    EXPECT_DOUBLE_EQ(volta->GetOrigin()[0], -3.0);
    EXPECT_DOUBLE_EQ(volta->GetDirectionMatrix()->GetElement(1, 0), -1.0);
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(volta->GetScalarComponentAsDouble(x, y, z, 0), x + 10 * y + 100 * z - 50);
}

TEST(PonteItkVtk, ConversaoParaTipoVtkCortaComoUmCastSimples)
{
    auto itk = ImagemItkFloat3d::New();
    ImagemItkFloat3d::SizeType tamanho = {{2, 1, 1}};
    itk->SetRegions(tamanho);
    itk->Allocate();
    // The cast drops the fraction towards zero: 12.75 gives 12, where rounding would give 13, and
    // -3.5 gives -3, where floor would give -4.
    itk->SetPixel({{0, 0, 0}}, 12.75f);
    itk->SetPixel({{1, 0, 0}}, -3.5f);
    auto vtk = vtkSmartPointer<vtkImageData>::New();
    itkParaVtk(vtk, VTK_SHORT, itk);
    EXPECT_EQ(vtk->GetScalarComponentAsDouble(0, 0, 0, 0), 12);
    EXPECT_EQ(vtk->GetScalarComponentAsDouble(1, 0, 0, 0), -3);
    // The same output object is used again, so its scalars must change from short to float.
    itkParaVtk(vtk, VTK_FLOAT, itk);
    EXPECT_FLOAT_EQ(float(vtk->GetScalarComponentAsDouble(0, 0, 0, 0)), 12.75f);
}
