/*
 * Generates an arch-shaped bone volume and its matching curve, and runs a real exam controller on
 * them for the pane tests. SetUp redirects settings to a temporary folder; a test then calls
 * abrir, which saves the volume, opens that file through the controller and attaches three
 * off-screen windows. TearDown drops the controller and the shared state.
 */
#include "EstudoPaineis.h"

#include "CParametros.h"
#include "GravacaoVolume.h"
#include "panes/EventosAtores.h"
#include "panes/RelogioCliques.h"
#include "views/CConjuntoCortes.h"

#include <QDir>
#include <QFile>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>

vtkSmartPointer<vtkImageData> criarVolumeArco(double ex, double ey, double ez)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    // The extent stays near 60 x 50 x 25 mm whatever the spacing; fractions are cut, so 60 / 0.7
    // gives 85 voxels.
    const int nx = static_cast<int>(60 / ex), ny = static_cast<int>(50 / ey), nz = static_cast<int>(25 / ez);
    v->SetDimensions(nx, ny, nz);
    v->SetSpacing(ex, ey, ez);
    v->AllocateScalars(VTK_SHORT, 1);
    auto* d = static_cast<short*>(v->GetScalarPointer());
    for (int k = 0; k < nz; ++k) {
        const double z = k * ez;
        for (int j = 0; j < ny; ++j) {
            const double y = j * ey;
            for (int i = 0; i < nx; ++i) {
                const double x = i * ex;
                // Distance to the half circle y >= 15 about (30, 15), radius 20.
                double dist;
                // Below y = 15 the distance is to the nearer arch end, which rounds the tips: (10,
                // 13) is 2 mm away, so bone.
                if (y >= 15)
                    dist = std::fabs(std::hypot(x - 30, y - 15) - 20);
                else
                    dist = std::min(std::hypot(x - 10, y - 15), std::hypot(x - 50, y - 15));
                const bool osso = dist < 3 && z >= 8 && z <= 18;
                *d++ = osso ? 2000 : 0;
            }
        }
    }
    return v;
}

vtkSmartPointer<vtkPolyData> curvaArco(double z)
{
    auto p = vtkSmartPointer<vtkPoints>::New();
    auto l = vtkSmartPointer<vtkCellArray>::New();
    l->InsertNextCell(61);
    for (int i = 0; i <= 60; ++i) {
        const double a = M_PI * i / 60.0;
        // Runs from (10, 15) over (30, 35) at i = 30 to (50, 15), in steps of 3 degrees.
        p->InsertNextPoint(30 - 20 * std::cos(a), 15 + 20 * std::sin(a), z);
        l->InsertCellPoint(i);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(p);
    pd->SetLines(l);
    return pd;
}

vtkSmartPointer<vtkRenderWindow> janelaTeste(int largura, int altura)
{
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetOffScreenRendering(1);
    j->SetSize(largura, altura);
    return j;
}

int pixel(vtkRenderWindow* janela, int x, int y)
{
    // VTK hands over a new array that the caller must free.
    unsigned char* p = janela->GetPixelData(x, y, x, y, 0);
    const int v = p ? p[0] : -1;
    delete[] p;
    return v;
}

void EstudoPaineis::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    CParametros* p = CParametros::getInstancia();
    p->pastaDados = pasta.path() + "/dados/";
    p->arquivoIni = pasta.path() + "/Tavuko.ini";
    p->valores.clear();
    QDir().mkpath(p->pastaDados);
    registrarEstilosPaineis();
    RelogioCliques::definir(nullptr);
}

// A failed ASSERT here only leaves this function, so callers must check HasFatalFailure() before
// using controle or janelas.
void EstudoPaineis::abrir(vtkImageData* volume)
{
    vtkSmartPointer<vtkImageData> v = volume ? vtkSmartPointer<vtkImageData>(volume) : criarVolumeArco();
    controle = std::make_unique<CControleExame>();
    ExameAberto::definir(controle.get());
    controle->criarListaAtores(&ouvinte);
    const QString arquivo = pasta.path() + "/arco.dvux";
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), v, 0));
    ASSERT_TRUE(controle->abrirExame(QFile::encodeName(arquivo).constData(), 0)) << controle->erroLeitura.toStdString();
    ASSERT_NE(controle->conjuntoCortes, nullptr);
    for (int i = 0; i < 3; ++i) {
        janelas[i] = janelaTeste(200, 200);
        ASSERT_NE(controle->conjuntoCortes->criarCorte(janelas[i], i + 1), nullptr);
    }
}

void EstudoPaineis::TearDown()
{
    RelogioCliques::definir(nullptr);
    // Released here because member destruction would take the windows first; now they and the
    // listener outlive the controller.
    controle.reset();
    ExameAberto::definir(nullptr);
    CParametros::getInstancia()->valores.clear();
}
