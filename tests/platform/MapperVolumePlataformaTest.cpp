// The volume mapper's default mode on software OpenGL.
#include "MapperVolumePlataforma.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <cstdlib>

namespace
{
// A volume of the platform's mapper in an off-screen window of that size: opacity from 0 at 0
// to 1 at 1000.
struct CenaVolume
{
    vtkSmartPointer<MapperVolumePlataforma> mapper = vtkSmartPointer<MapperVolumePlataforma>::New();
    vtkSmartPointer<vtkVolumeProperty> prop = vtkSmartPointer<vtkVolumeProperty>::New();
    vtkSmartPointer<vtkVolume> volume = vtkSmartPointer<vtkVolume>::New();
    vtkSmartPointer<vtkRenderer> ren = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();

    CenaVolume(vtkImageData* img, int largura, int altura)
    {
        mapper->SetInputData(img);
        auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
        opacidade->AddPoint(0, 0);
        opacidade->AddPoint(1000, 1);
        prop->SetScalarOpacity(opacidade);
        volume->SetMapper(mapper);
        volume->SetProperty(prop);
        ren->AddVolume(volume);
        janela->SetOffScreenRendering(1);
        janela->SetSize(largura, altura);
        janela->AddRenderer(ren);
    }
};
} // namespace

TEST(MapperVolumePlataforma, SoftwareRendererNames)
{
    struct Caso
    {
        const char* renderer;
        bool software;
    };
    for (const Caso& c : {Caso{" llvmpipe (LLVM 15.0.6, 256 bits)", true}, Caso{"softpipe", true},
                          Caso{"Mesa DRI Intel(R) HD Graphics (SWRAST)", true}, Caso{"Software Rasterizer", true},
                          Caso{"Google SwiftShader", true}, Caso{"Microsoft Basic Render Driver", true},
                          Caso{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                          Caso{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Caso{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Caso{"", false}})
        EXPECT_EQ(rendererOpenGLPorSoftware(c.renderer), c.software) << c.renderer;
}

// Renders a small volume with the default mode and checks the mode the mapper took against
// the driver of this display: the CPU ray caster under software OpenGL, VTK's choice
// otherwise. The requested mode stays "default".
TEST(MapperVolumePlataforma, DefaultModeFollowsTheDriver)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(16, 16, 16);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int i = 0; i < 16 * 16 * 16; ++i)
        p[i] = static_cast<short>(i % 16 < 8 ? 0 : 1000);
    CenaVolume cena(img, 64, 64);
    MapperVolumePlataforma* mapper = cena.mapper;
    vtkRenderWindow* janela = cena.janela;
    cena.ren->ResetCamera();
    janela->Render();

    const std::string relatorio = vtkOpenGLRenderWindow::SafeDownCast(janela)->ReportCapabilities();
    const auto pos = relatorio.find("OpenGL renderer string:");
    ASSERT_NE(pos, std::string::npos);
    const bool software = rendererOpenGLPorSoftware(relatorio.substr(pos, relatorio.find('\n', pos) - pos));
    EXPECT_EQ(openGLPorSoftware(janela), software);
    EXPECT_EQ(mapper->GetRequestedRenderMode(), vtkSmartVolumeMapper::DefaultRenderMode);
    if (software)
        EXPECT_EQ(mapper->GetLastUsedRenderMode(), vtkSmartVolumeMapper::RayCastRenderMode);
    else
        EXPECT_NE(mapper->GetLastUsedRenderMode(), vtkSmartVolumeMapper::RayCastRenderMode);

    // A mode asked for stands.
    mapper->SetRequestedRenderModeToGPU();
    janela->Render();
    EXPECT_EQ(mapper->GetRequestedRenderMode(), vtkSmartVolumeMapper::GPURenderMode);
}

// A volume one slice thick seen edge-on through a parallel camera of scale 0 (what a flat
// study at the origin once gave the 3-D view): the frame leaves the volume out instead of
// ray casting through a projection that divides by zero (VTK's CPU ray caster then writes its
// row bounds past its buffer). With a scale the volume is drawn and covers part of the frame.
TEST(MapperVolumePlataforma, ParallelScaleOfZeroLeavesTheVolumeOut)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(64, 64, 1);
    img->SetSpacing(0.5, 0.5, 1.0);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int i = 0; i < 64 * 64; ++i)
        p[i] = static_cast<short>(1000);
    CenaVolume cena(img, 400, 300);
    MapperVolumePlataforma* mapper = cena.mapper;
    mapper->SetRequestedRenderModeToRayCast();
    cena.prop->ShadeOn();
    cena.prop->SetInterpolationTypeToLinear();
    // The 3-D view's anterior camera: along y, onto the slice's edge.
    vtkRenderer* ren = cena.ren;
    vtkCamera* camera = ren->GetActiveCamera();
    const double* c = cena.volume->GetCenter();
    camera->SetFocalPoint(c[0], c[1], c[2]);
    camera->SetPosition(c[0], c[1] + 3000, c[2]);
    camera->SetViewUp(0, 0, -1);
    camera->ParallelProjectionOn();
    ren->ResetCamera();

    camera->SetParallelScale(0);
    ren->ResetCameraClippingRange();
    cena.janela->Render();
    EXPECT_NE(mapper->GetLastUsedRenderMode(), vtkSmartVolumeMapper::RayCastRenderMode);

    camera->SetParallelScale(20);
    cena.janela->Render();
    EXPECT_EQ(mapper->GetLastUsedRenderMode(), vtkSmartVolumeMapper::RayCastRenderMode);
}
