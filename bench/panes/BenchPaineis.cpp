// bench_paineis: the panes' speed on the sample study in the four-pane layout.
//
// Opens the sample study (tools/make-sample.sh; else a generated CT-like volume of the same
// order of size) along the program's opening path, attaches the coronal, sagittal, axial and
// 3-D views to four 960 x 540 windows (the four-pane layout of a 1920 x 1080 screen), and
// measures:
//  - one wheel step on the axial slice view, until every pane it repaints is painted
//    (target: under 33 ms);
//  - one frame of a 3-D rotation (target: under 100 ms);
//  - regenerating the panoramic image of a 100-mm arch over the upper teeth at 0.3 mm with
//    its 1 x 4 grid of cross-sections (target: under 100 ms);
//  - a 3-D crop with a fixed camera (target: under one second);
//  - and, in rounds side by side, the wheel step against a plain VTK reslice viewer doing
//    the same step (three 960 x 540 panes of vtkImageResliceMapper on the same volume, the
//    axial slice moved by one voxel and the three panes repainted): the ratio (target: a
//    median of at most 0.66).
#include "ConfiguracaoRender.h"
#include "AbrirComoOPrograma.h"

#include "CControleExame.h"
#include "GravacaoVolume.h"
#include "panes/CConjuntoJanelas.h"
#include "panes/CFatias.h"
#include "panes/EventosAtores.h"
#include "panes/EventosMouse.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkColorTransferFunction.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkPlane.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<CControleExame> gExame;
vtkSmartPointer<vtkRenderWindow> gJanelas[4];
vtkSmartPointer<vtkRenderWindow> gPan, gCortes;
// Where the arch of the panoramic benchmark lies: over the upper teeth of the sample study
// (at the height of their roots), else in the middle of the generated volume.
double gCentroArco[3] = {0, 0, 0};

vtkSmartPointer<vtkRenderWindow> janela(int l, int a)
{
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetOffScreenRendering(1);
    j->SetSize(l, a);
    return j;
}

// Waits until the window's last frame is drawn (reads one pixel back).
void esperar(vtkRenderWindow* j)
{
    delete[] j->GetPixelData(0, 0, 0, 0, 0);
}

vtkSmartPointer<vtkImageData> volumeGerado()
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(512, 512, 256);
    v->SetSpacing(0.4, 0.4, 0.4);
    v->AllocateScalars(VTK_SHORT, 1);
    auto* d = static_cast<short*>(v->GetScalarPointer());
    for (int k = 0; k < 256; ++k)
        for (int j = 0; j < 512; ++j)
            for (int i = 0; i < 512; ++i) {
                const double x = (i - 256) / 220.0, y = (j - 256) / 240.0, z = (k - 128) / 120.0;
                const double r = std::sqrt(x * x + y * y + z * z);
                *d++ = static_cast<short>(r > 1 ? 0 : (r > 0.9 ? 2500 : 1000 + (i * 7 + j * 13 + k) % 50));
            }
    return v;
}

// A U-shaped arch of length 100 mm in the axial plane, its front towards +y, about `centro`.
vtkSmartPointer<vtkPolyData> arco100(const double centro[3])
{
    const double raio = 100.0 / M_PI;
    auto p = vtkSmartPointer<vtkPoints>::New();
    auto l = vtkSmartPointer<vtkCellArray>::New();
    const int n = 200;
    l->InsertNextCell(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = M_PI * i / n;
        p->InsertNextPoint(centro[0] - raio * std::cos(a), centro[1] + raio * std::sin(a) - raio / 2, centro[2]);
        l->InsertCellPoint(i);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(p);
    pd->SetLines(l);
    return pd;
}

void BM_PassoRodaAxial(benchmark::State& estado)
{
    CCorte2d* axial = gExame->conjuntoCortes->getCorteAxial();
    auto* estilo = EventosMouse::SafeDownCast(axial->getEstiloMouse());
    vtkRenderWindowInteractor* i = estilo->GetInteractor();
    i->SetEventInformation(480, 270, 0, 0);
    int n = 0;
    for (auto _ : estado) {
        if (n++ % 2)
            estilo->OnMouseWheelForward();
        else
            estilo->OnMouseWheelBackward();
        for (auto& j : gJanelas)
            esperar(j);
    }
}

void BM_Quadro3d(benchmark::State& estado)
{
    vtkRenderer* r = gExame->volume3d->renderer;
    // As the interactor does during a rotation drag: the interactive update rate lets the
    // volume mapper take its interactive sample distance.
    gExame->volume3d->janela->SetDesiredUpdateRate(15);
    // A rotation frame comes after the drag's first frames: the volume is already on the
    // GPU (its upload happens once) and the mapper's time-based level of detail has settled.
    for (int k = 0; k < 5; ++k) {
        r->GetActiveCamera()->Azimuth(2);
        gExame->volume3d->janela->Render();
        esperar(gExame->volume3d->janela);
    }
    for (auto _ : estado) {
        r->GetActiveCamera()->Azimuth(2);
        gExame->volume3d->janela->Render();
        esperar(gExame->volume3d->janela);
    }
    gExame->volume3d->janela->SetDesiredUpdateRate(0.0001);
    if (auto* m = vtkSmartVolumeMapper::SafeDownCast(gExame->mapperVolume.Get()))
        estado.counters["render_mode"] = m->GetLastUsedRenderMode();
}

void BM_Panoramica100mm(benchmark::State& estado)
{
    CConjuntoJanelas* c = CConjuntoJanelas::doExame(gExame.get());
    auto curva = arco100(gCentroArco);
    for (auto _ : estado) {
        c->setCurva(curva);
        c->renderizar();
        esperar(gPan);
        esperar(gCortes);
    }
    estado.counters["arch_mm"] = c->getPainelPanoramico()->getComprimentoCortes();
}

// The 3-D crop with the camera fixed at 'A': a 60 x 40 mm outline on the plane through the
// middle of the volume, cut through the depth (target: under one second). Each cut starts
// from the uncut volume. With `comQuadro` 0 the view is not rendered (the cut itself);
// with 1 the time includes the frame that shows the cut volume (its upload to the GPU).
void BM_Recorte3d(benchmark::State& estado)
{
    CVolume3d* v = gExame->volume3d;
    vtkSmartPointer<vtkRenderWindow> janelaVista = v->janela;
    if (estado.range(0) == 0)
        v->janela = nullptr;
    v->posicionarCamera('A', false);
    double c[3];
    gExame->getImagemAtual()->GetCenter(c);
    int cortados = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        v->desfazerRecortes(false);
        v->pontosRecorte = vtkSmartPointer<vtkPoints>::New();
        v->pontosRecorte->InsertNextPoint(c[0] - 30, c[1], c[2] - 20);
        v->pontosRecorte->InsertNextPoint(c[0] + 30, c[1], c[2] - 20);
        v->pontosRecorte->InsertNextPoint(c[0] + 30, c[1], c[2] + 20);
        v->pontosRecorte->InsertNextPoint(c[0] - 30, c[1], c[2] + 20);
        estado.ResumeTiming();
        v->recortar3d();
        if (v->janela)
            esperar(v->janela);
    }
    v->janela = janelaVista;
    vtkDataArray* a = v->imagemExibida->GetPointData()->GetScalars();
    for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i)
        cortados += a->GetTuple1(i) == -1500;
    estado.counters["voxels_cut"] = cortados;
}

// Milliseconds of `passos` wheel steps of the program's axial pane, each until every pane is
// painted.
double tempoPassosPrograma(int passos)
{
    CCorte2d* axial = gExame->conjuntoCortes->getCorteAxial();
    auto* estilo = EventosMouse::SafeDownCast(axial->getEstiloMouse());
    estilo->GetInteractor()->SetEventInformation(480, 270, 0, 0);
    QElapsedTimer t;
    t.start();
    for (int n = 0; n < passos; ++n) {
        if (n % 2)
            estilo->OnMouseWheelForward();
        else
            estilo->OnMouseWheelBackward();
        for (auto& j : gJanelas)
            esperar(j);
    }
    return t.nsecsElapsed() / 1e6 / passos;
}

// The yardstick: a plain VTK reslice viewer of the same volume, three 960 x 540 panes
// (axial, coronal, sagittal) of vtkImageResliceMapper; a wheel step moves the axial slice by
// one voxel and repaints the three panes (the others show where the axial slice lies, as
// the program's guide lines do).
struct VisorReslice
{
    vtkSmartPointer<vtkRenderWindow> janelas[3];
    vtkSmartPointer<vtkPlane> planoAxial;
    double centro[3] = {0, 0, 0};
    double passo = 1;

    VisorReslice()
    {
        vtkImageData* v = gExame->getImagemAtual();
        v->GetCenter(centro);
        passo = v->GetSpacing()[2];
        const double normais[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
        for (int k = 0; k < 3; ++k) {
            janelas[k] = janela(960, 540);
            auto plano = vtkSmartPointer<vtkPlane>::New();
            plano->SetOrigin(centro);
            plano->SetNormal(normais[k][0], normais[k][1], normais[k][2]);
            if (k == 0)
                planoAxial = plano;
            auto mapper = vtkSmartPointer<vtkImageResliceMapper>::New();
            mapper->SetInputData(v);
            mapper->SetSlicePlane(plano);
            auto fatia = vtkSmartPointer<vtkImageSlice>::New();
            fatia->SetMapper(mapper);
            fatia->GetProperty()->SetColorWindow(2000);
            fatia->GetProperty()->SetColorLevel(500);
            fatia->GetProperty()->SetInterpolationTypeToLinear();
            auto r = vtkSmartPointer<vtkRenderer>::New();
            r->AddViewProp(fatia);
            r->GetActiveCamera()->ParallelProjectionOn();
            r->GetActiveCamera()->SetPosition(centro[0] + normais[k][0], centro[1] + normais[k][1],
                                              centro[2] + normais[k][2]);
            r->GetActiveCamera()->SetFocalPoint(centro);
            r->GetActiveCamera()->SetViewUp(k == 0 ? 0 : 0, k == 0 ? 1 : 0, k == 0 ? 0 : 1);
            r->ResetCamera();
            janelas[k]->AddRenderer(r);
            janelas[k]->Render();
            esperar(janelas[k]);
        }
    }
    double tempoPassos(int passos)
    {
        QElapsedTimer t;
        t.start();
        for (int n = 0; n < passos; ++n) {
            planoAxial->SetOrigin(centro[0], centro[1], centro[2] + (n % 2 ? 0 : passo));
            for (auto& j : janelas) {
                j->Render();
                esperar(j);
            }
        }
        return t.nsecsElapsed() / 1e6 / passos;
    }
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QByteArray baseUsuario = qgetenv("TAVUKO_BASE");
    if (baseUsuario.isEmpty()) {
        QByteArray xdg = qgetenv("XDG_DATA_HOME");
        if (xdg.isEmpty())
            xdg = QFile::encodeName(QDir::homePath() + "/.local/share");
        baseUsuario = xdg + "/tavuko";
    }
    const QString amostra = QFile::decodeName(baseUsuario) + "/samples/Cranium";
    QTemporaryDir base(QDir::tempPath() + "/bench_paineis-XXXXXX");
    qputenv("TAVUKO_BASE", QFile::encodeName(base.path() + "/base"));
    configurarJanelasRender();   // as the program does
    QApplication app(argc, argv);
    sonda::prepararAmbiente(argv[0]);
    registrarEstilosPaineis();

    QString caminho = amostra;
    if (!QFileInfo::exists(amostra + "/IM0108.dcm")) {
        caminho = base.path() + "/gerado.dvux";
        substituirArquivoVolume(QFile::encodeName(caminho).constData(), volumeGerado(), 0);
        std::fprintf(stderr, "sample study not made: using a generated 512 x 512 x 256 volume\n");
    }
    QString erro;
    gExame = sonda::abrir(caminho, &erro);
    if (!gExame) {
        std::fprintf(stderr, "could not open %s: %s\n", qPrintable(caminho), qPrintable(erro));
        return 1;
    }
    int d[3];
    gExame->getImagemAtual()->GetDimensions(d);
    std::fprintf(stderr, "study %s: %d x %d x %d\n", qPrintable(caminho), d[0], d[1], d[2]);

    gJanelas[3] = janela(960, 540);
    gExame->volume3d->janela = gJanelas[3];
    gExame->volume3d->configurarFundo();
    gExame->volume3d->posicionarCamera('A', false);
    for (int k = 0; k < 3; ++k) {
        gJanelas[k] = janela(960, 540);
        gExame->conjuntoCortes->criarCorte(gJanelas[k], k + 1);
    }
    gExame->renderizarTudo();

    CConjuntoJanelas* c = CConjuntoJanelas::criarParaExame(gExame.get());
    gPan = janela(960, 540);
    gCortes = janela(960, 540);
    c->setRenderWindow(4, gPan);
    c->setRenderWindow(8, gCortes);
    double b[6];
    gExame->getImagemAtual()->GetBounds(b);
    // As the panoramic command sets the set up for the upper arch.
    c->getPainelPanoramico()->setAltura(CConjuntoJanelas::alturaJanelaPanoramica(QStringLiteral("Maxila"), b[5] - b[4]));
    if (caminho == amostra) {
        gCentroArco[0] = 124.4;
        gCentroArco[1] = 185.3;
        gCentroArco[2] = 147.0;
    } else {
        gExame->getImagemAtual()->GetCenter(gCentroArco);
    }
    c->setAlturaCorte(gCentroArco[2]);

    benchmark::RegisterBenchmark("wheel_step_axial_four_panes", BM_PassoRodaAxial)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("frame_3d_rotation", BM_Quadro3d)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("panoramic_100mm_0.3_with_1x4_grid", BM_Panoramica100mm)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("crop_3d_fixed_camera", BM_Recorte3d)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The wheel step against the plain reslice viewer, side by side, the order alternating.
    {
        VisorReslice visor;
        std::vector<double> programa, yardstick, razoes;
        for (int rodada = 0; rodada < 7; ++rodada) {
            double a, b;
            if (rodada % 2) {
                b = visor.tempoPassos(20);
                a = tempoPassosPrograma(20);
            } else {
                a = tempoPassosPrograma(20);
                b = visor.tempoPassos(20);
            }
            programa.push_back(a);
            yardstick.push_back(b);
            razoes.push_back(a / b);
        }
        const auto [mn, mx] = std::minmax_element(razoes.begin(), razoes.end());
        std::printf("wheel step: program %.1f ms, plain reslice viewer %.1f ms (medians of 7 rounds of 20 steps); "
                    "ratio min/median/max %.2f/%.2f/%.2f (target: median <= 0.66)\n",
                    mediana(programa), mediana(yardstick), *mn, mediana(razoes), *mx);
    }
    gExame.reset();
    return 0;
}
