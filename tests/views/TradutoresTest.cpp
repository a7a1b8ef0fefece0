// Plane-to-screen translators: which world point each one projects.
#include "views/TradutorAxial.h"
#include "views/TradutorCoronal.h"
#include "views/TradutorReal.h"
#include "views/TradutorSagital.h"
#include "views/TradutorSec.h"

#include <gtest/gtest.h>
#include <memory>
#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace
{
// Checks the plane translators against TradutorReal, which serves as the reference projection.
// Each plane translator gets two in-plane coordinates and must land where TradutorReal puts the
// full world point with 1 on the plane's normal axis. Every test builds its own Cena, and none
// renders it: the window size and camera set in the constructor are enough to project.
struct Cena
{
    vtkNew<vtkRenderWindow> janela;
    vtkNew<vtkRenderer> renderer;
    Cena()
    {
        janela->SetOffScreenRendering(1);
        janela->SetSize(300, 200);
        janela->AddRenderer(renderer);
        vtkCamera* c = renderer->GetActiveCamera();
        // An oblique view, so that every world axis shows on screen.
        c->SetPosition(40, -70, 90);
        c->SetFocalPoint(5, 3, 2);
        c->SetViewUp(0, 0, 1);
        // The scene holds no props to take bounds from, so the clipping range comes from an
        // explicit box that encloses every point projected here.
        renderer->ResetCameraClippingRange(-100, 100, -100, 100, -100, 100);
    }
};

void esperarIgual(const double a[3], const double b[3])
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << "component " << i;
}
}

TEST(Tradutores, PlaneTranslatorsPutTheConstantOneOnTheNormalAxis)
{
    Cena cena;
    TradutorReal real;
    struct Caso
    {
        std::unique_ptr<ITradutor> tradutor;
        double mundo[3];
    };
    // The in-plane pair (7, -4) keeps its order around the inserted 1: the coronal case expects
    // (7, 1, -4), the sagittal one (1, 7, -4).
    Caso casos[] = {
        {std::make_unique<TradutorAxial>(), {7, -4, 1}},
        {std::make_unique<TradutorCoronal>(), {7, 1, -4}},
        {std::make_unique<TradutorSagital>(), {1, 7, -4}},
        {std::make_unique<TradutorSec>(), {7, -4, 1}},
    };
    for (Caso& caso : casos)
    {
        double esperado[3], obtido[3], outroC[3];
        real.traduzir(cena.renderer, caso.mundo[0], caso.mundo[1], caso.mundo[2], esperado);
        caso.tradutor->traduzir(cena.renderer, 7, -4, 0, obtido);
        esperarIgual(obtido, esperado);
        // The members repeat the output array.
        EXPECT_DOUBLE_EQ(caso.tradutor->x, obtido[0]);
        EXPECT_DOUBLE_EQ(caso.tradutor->y, obtido[1]);
        EXPECT_DOUBLE_EQ(caso.tradutor->z, obtido[2]);
        // The third argument never matters.
        caso.tradutor->traduzir(cena.renderer, 7, -4, 123.5, outroC);
        esperarIgual(outroC, obtido);
    }
}

TEST(Tradutores, RealTranslatorProjectsTheFocalPointToTheWindowCentre)
{
    Cena cena;
    TradutorReal real;
    EXPECT_EQ(real.x, 0.0);
    double saida[3];
    real.traduzir(cena.renderer, 5, 3, 2, saida);
    // The focal point projects to the middle of the 300 by 200 window, hence 150 and 100, within
    // one pixel.
    EXPECT_NEAR(saida[0], 150, 1.0);
    EXPECT_NEAR(saida[1], 100, 1.0);
}

TEST(Tradutores, SecAndAxialAgree)
{
    Cena cena;
    TradutorSec sec;
    TradutorAxial axial;
    double a[3], b[3];
    for (double v : {-30.0, 0.0, 12.25})
    {
        // The third arguments differ on purpose, 9 against -9, since neither may affect the
        // result.
        sec.traduzir(cena.renderer, v, 2 * v, 9, a);
        axial.traduzir(cena.renderer, v, 2 * v, -9, b);
        esperarIgual(a, b);
    }
}
