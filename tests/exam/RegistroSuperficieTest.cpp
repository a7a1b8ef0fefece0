// Surface registration through the exam controller: the surface of an asymmetric object in
// the main volume is registered onto the same surface moved by a known rigid transform, and
// the main volume must come out moved by that transform.
#include "ExameTeste.h"

#include "views/CCorte2d.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>
#include <cmath>

namespace {

// 64 x 64 x 48 voxels of 1 mm: an L-shaped block of bone (2000) in air (-1000), long arm
// along x, short arm along y, thinner in z, off the volume centre.
vtkSmartPointer<vtkImageData> volumeComBloco()
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(64, 64, 48);
    v->SetSpacing(1, 1, 1);
    v->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < 48; ++k)
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 64; ++i) {
                const bool bracoX = i >= 14 && i < 46 && j >= 20 && j < 30 && k >= 16 && k < 30;
                const bool bracoY = i >= 14 && i < 24 && j >= 30 && j < 48 && k >= 16 && k < 26;
                *static_cast<short*>(v->GetScalarPointer(i, j, k)) = bracoX || bracoY ? 2000 : -1000;
            }
    return v;
}

// Centroid and second moments (xx, yy, zz, xy, xz, yz) of the bone voxels, in world units.
struct Momentos
{
    std::array<double, 3> centro{};
    std::array<double, 6> segundos{};
};

Momentos momentos(vtkImageData* v)
{
    Momentos m;
    std::vector<std::array<double, 3>> pontos;
    const int* e = v->GetExtent();
    for (int k = e[4]; k <= e[5]; ++k)
        for (int j = e[2]; j <= e[3]; ++j)
            for (int i = e[0]; i <= e[1]; ++i)
                if (v->GetScalarComponentAsDouble(i, j, k, 0) > 500) {
                    double p[3];
                    const int ijk[3] = {i, j, k};
                    v->TransformIndexToPhysicalPoint(ijk, p);
                    pontos.push_back({p[0], p[1], p[2]});
                }
    for (const auto& p : pontos)
        for (int a = 0; a < 3; ++a)
            m.centro[a] += p[a] / pontos.size();
    for (const auto& p : pontos) {
        const double d[3] = {p[0] - m.centro[0], p[1] - m.centro[1], p[2] - m.centro[2]};
        const double produtos[6] = {d[0] * d[0], d[1] * d[1], d[2] * d[2], d[0] * d[1], d[0] * d[2], d[1] * d[2]};
        for (int i = 0; i < 6; ++i)
            m.segundos[i] += produtos[i] / pontos.size();
    }
    return m;
}

} // namespace

class RegistroSuperficie : public ExameTeste
{
};

TEST_F(RegistroSuperficie, RecuperaATransformacaoConhecida)
{
    auto v = volumeComBloco();
    abrirComJanelas(caminho("bloco.dvux"), v);
    vtkImageData* principal = vtkImageData::SafeDownCast(controle->mapperVolume->GetInput());
    ASSERT_NE(principal, nullptr);

    // The known motion: 8 degrees about z through the volume centre, then (2, -1.5, 1) mm.
    auto movimento = vtkSmartPointer<vtkTransform>::New();
    movimento->PostMultiply();
    movimento->Translate(-32, -32, -24);
    movimento->RotateZ(8);
    movimento->Translate(32, 32, 24);
    movimento->Translate(2, -1.5, 1);

    vtkNew<vtkFlyingEdges3D> superficie;
    superficie->SetInputData(principal);
    superficie->SetValue(0, 500);
    superficie->Update();
    auto origem = vtkSmartPointer<vtkPolyData>::New();
    origem->DeepCopy(superficie->GetOutput());
    vtkNew<vtkTransformPolyDataFilter> mover;
    mover->SetInputData(origem);
    mover->SetTransform(movimento);
    mover->Update();
    auto destino = vtkSmartPointer<vtkPolyData>::New();
    destino->DeepCopy(mover->GetOutput());

    controle->registrarPorSuperficie(origem, destino);

    // The main volume is resliced onto the moved object: its bone has the moments of the
    // object moved by the known transform.
    ASSERT_NE(controle->filtroAtual, nullptr);
    vtkImageData* registrada = controle->getImagemAtual();
    ASSERT_NE(registrada, nullptr);
    EXPECT_EQ(vtkImageData::SafeDownCast(controle->mapperVolume->GetInput()), registrada);
    vtkNew<vtkImageReslice> esperado;
    esperado->SetInputData(v);
    esperado->SetInterpolationModeToLinear();
    esperado->SetResliceTransform(movimento->GetLinearInverse());
    esperado->SetBackgroundLevel(-1500);
    esperado->AutoCropOutputOn();
    esperado->Update();
    const Momentos obtido = momentos(registrada), alvo = momentos(esperado->GetOutput()), antes = momentos(v);
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(obtido.centro[a], alvo.centro[a], 0.3) << a;
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(obtido.segundos[i], alvo.segundos[i], 0.05 * std::fabs(alvo.segundos[0]) + 0.5) << i;
    // The known motion is large enough for the check to tell it from no motion at all.
    EXPECT_GT(std::fabs(alvo.centro[0] - antes.centro[0]) + std::fabs(alvo.centro[1] - antes.centro[1]), 2.0);
    EXPECT_GT(std::fabs(alvo.segundos[3] - antes.segundos[3]), 5.0);
    // The slice views show the registered volume.
    EXPECT_EQ(controle->conjuntoCortes->getCorteAxial()->getMapper()->GetInput(), registrada);
}
