// The volume mapper's default mode on software OpenGL.
#include "MapperVolumePlataforma.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <cstdlib>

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
    auto mapper = vtkSmartPointer<MapperVolumePlataforma>::New();
    mapper->SetInputData(img);
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(0, 0);
    opacidade->AddPoint(1000, 1);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetScalarOpacity(opacidade);
    auto volume = vtkSmartPointer<vtkVolume>::New();
    volume->SetMapper(mapper);
    volume->SetProperty(prop);
    auto ren = vtkSmartPointer<vtkRenderer>::New();
    ren->AddVolume(volume);
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetOffScreenRendering(1);
    janela->SetSize(64, 64);
    janela->AddRenderer(ren);
    ren->ResetCamera();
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
