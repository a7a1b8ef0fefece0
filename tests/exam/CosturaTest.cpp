// Stitching: the voxel rule, the eight-way slab split, gaps, casting and the origin.
#include "Costura.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

namespace {

vtkSmartPointer<vtkImageData> cubo(int n, int tipo, double valor)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(n, n, n);
    v->SetSpacing(1, 1, 1);
    v->AllocateScalars(tipo, 1);
    for (vtkIdType i = 0; i < v->GetNumberOfPoints(); ++i)
        v->GetPointData()->GetScalars()->SetTuple1(i, valor);
    return v;
}

short em(vtkImageData* v, int x, int y, int z)
{
    return *static_cast<short*>(v->GetScalarPointer(x, y, z));
}

} // namespace

TEST(Costura, VoxelRule)
{
    const short ar = -1001, limite = -1000, osso = 700, outro = 55;
    struct Caso { const short* p; const short* s; short esperado; };
    const Caso casos[] = {
        {&osso, &outro, osso},       // primary wins
        {&limite, &outro, limite},   // exactly -1000 is not air
        {&ar, &outro, outro},        // air gives way
        {&ar, nullptr, ar},          // air with nothing behind it stays
        {nullptr, &outro, outro},    // only the secondary
        {nullptr, nullptr, -1500},   // neither
    };
    for (const Caso& c : casos)
        EXPECT_EQ(valorCostura(c.p, c.s), c.esperado);
}

TEST(Costura, NineColumnsSplitIntoSlabsOfTwo)
{
    const std::pair<int, int> esperado[] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 8}, {10, 8}, {12, 8}, {14, 8}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(faixaCostura(k, 9), esperado[k]) << k;
        if (k >= 5)
            EXPECT_GT(faixaCostura(k, 9).first, faixaCostura(k, 9).second);
    }
}

TEST(Costura, DisjointVolumesLeaveTheGapEmptyAndCastToShort)
{
    // A (unsigned char, value 200) at x 0..3; B (short, value -5) at x 6..9; same y and z.
    auto a = cubo(4, VTK_UNSIGNED_CHAR, 200);
    auto b = cubo(4, VTK_SHORT, -5);
    b->SetOrigin(6, 0, 0);
    const double la[6] = {0, 3, 0, 3, 0, 3}, lb[6] = {6, 9, 0, 3, 0, 3};
    auto saida = vtkSmartPointer<vtkImageData>::New();
    costurarImagens(a, la, b, lb, saida);
    int d[3];
    saida->GetDimensions(d);
    EXPECT_EQ(d[0], 10);
    EXPECT_EQ(d[1], 4);
    EXPECT_EQ(d[2], 4);
    EXPECT_EQ(saida->GetScalarType(), VTK_SHORT);
    double o[3];
    saida->GetOrigin(o);
    EXPECT_EQ(o[0], 0);
    for (int x = 0; x < 10; ++x) {
        const short esperado = x <= 3 ? 200 : x >= 6 ? -5 : -1500;
        EXPECT_EQ(em(saida, x, 2, 1), esperado) << x;
    }
}

TEST(Costura, EqualZOffsetsMakeTheSecondVolumePrimary)
{
    auto a = cubo(3, VTK_SHORT, 10);
    auto b = cubo(3, VTK_SHORT, 20);
    const double l[6] = {0, 2, 0, 2, 0, 2};
    auto saida = vtkSmartPointer<vtkImageData>::New();
    costurarImagens(a, l, b, l, saida);
    EXPECT_EQ(em(saida, 1, 1, 1), 20);
    // With B higher in z, A is primary where they overlap.
    auto saida2 = vtkSmartPointer<vtkImageData>::New();
    const double lb[6] = {0, 2, 0, 2, 1, 3};
    costurarImagens(a, l, b, lb, saida2);
    EXPECT_EQ(em(saida2, 1, 1, 1), 20);   // oB.z = 1 >= oA.z = 0: B primary
    const double la2[6] = {0, 2, 0, 2, 1, 3};
    auto saida3 = vtkSmartPointer<vtkImageData>::New();
    costurarImagens(a, la2, b, l, saida3);
    EXPECT_EQ(em(saida3, 1, 1, 1), 10);   // oB.z = 0 < oA.z = 1: A primary
    EXPECT_EQ(em(saida3, 1, 1, 0), 20);   // only B below A
}
