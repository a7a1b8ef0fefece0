// bench_sobreposicao: what the overlays add to one frame of a slice view.
//
// Opens the sample study (tools/make-sample.sh; else a generated CT-like volume) along the
// program's opening path, shows its axial view in a 960 x 540 window and fills the overlays:
// 200 marked landmarks (all shown), 50 measurements of the axial slice (dimensions with their
// value labels, lines, arrows, texts and pins), the centred rulers and the guide lines.
// It measures a frame of the axial view with the overlays suspended (profile byte 40) and
// with them painted; the difference is the overlay painting (target: under 5 ms). A third
// frame adds what the axial view draws while the panoramic window is shown: a 2 x 8
// cross-section grid's ruler across an arch, ticks at 10 selected cross-sections and the
// pointer's point.
#include "AbrirComoOPrograma.h"

#include "CControleExame.h"
#include "CDesenho.h"
#include "CListaDesenhos.h"
#include "panes/CConjuntoJanelas.h"
#include "panes/CFatias.h"
#include "persistence/CObliquo.h"
#include "support/OuvinteVazio.h"
#include "persistence/CDesenho2d.h"
#include "persistence/CPerfilExibicao.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkWindowToImageFilter.h>
#include <vtkRenderWindow.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
std::unique_ptr<CControleExame> gExame;
vtkSmartPointer<vtkRenderWindow> gJanela;
vtkSmartPointer<vtkRenderWindow> gJanelasPan[2];
std::unique_ptr<CObliquo> gObliquo;

// The main window as the overlays ask it whether the panoramic window is shown.
class OuvintePan : public OuvinteVazio<IEventListener>
{
public:
    bool isPanVisible() override { return visivel; }
    bool visivel = false;
};
OuvintePan gOuvinte;

// Waits until the window's last frame is drawn (reads one pixel back).
void esperar(vtkRenderWindow* j)
{
    delete[] j->GetPixelData(0, 0, 0, 0, 0);
}

void quadro(benchmark::State& estado, bool suspenso)
{
    gExame->perfilExibicao->ocultarDesenho3d = suspenso;
    for (int k = 0; k < 3; ++k)
    {
        gJanela->Render();
        esperar(gJanela);
    }
    for (auto _ : estado)
    {
        gJanela->Render();
        esperar(gJanela);
    }
}

void BM_SemPontos(benchmark::State& estado)
{
    gExame->perfilExibicao->todosPontos = false;
    quadro(estado, false);
    gExame->perfilExibicao->todosPontos = true;
}
void BM_SemMedidas(benchmark::State& estado)
{
    gExame->perfilExibicao->medidas = false;
    quadro(estado, false);
    gExame->perfilExibicao->medidas = true;
}
void BM_QuadroComPanoramica(benchmark::State& estado)
{
    gOuvinte.visivel = true;
    quadro(estado, false);
    gOuvinte.visivel = false;
}
void BM_QuadroSemSobreposicao(benchmark::State& estado) { quadro(estado, true); }
void BM_QuadroComSobreposicao(benchmark::State& estado) { quadro(estado, false); }

// 200 landmarks spread over the volume and 50 measurements on the axial slice.
void preencher(CControleExame* e)
{
    double b[6];
    e->getImagemAtual()->GetBounds(b);
    for (int i = 0; i < 200; ++i)
    {
        auto* d = new CDesenho();
        d->tipo = 6;
        d->id = 1000 + i;
        const double x = b[0] + (b[1] - b[0]) * ((i * 37) % 100) / 100.0;
        const double y = b[2] + (b[3] - b[2]) * ((i * 61) % 100) / 100.0;
        const double z = b[4] + (b[5] - b[4]) * ((i * 17) % 100) / 100.0;
        d->setPontoInicial(x, y, z);
        d->setPontoFinal(x, y, z, 6);
        d->setNome(QStringLiteral("P%1").arg(i));
        e->pontosMarcados->adicionar(d);
    }
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double corte = axial->getPosicao();
    CMedidas* m = e->conjuntoCortes->medidas;
    const int tipos[] = {3, 3, 2, 4, 7, 17};
    for (int i = 0; i < 50; ++i)
    {
        const int t = tipos[i % 6];
        m->novaMedida(t);
        const double x = b[0] + (b[1] - b[0]) * (0.1 + 0.8 * ((i * 13) % 50) / 50.0);
        const double y = b[2] + (b[3] - b[2]) * (0.1 + 0.8 * ((i * 29) % 50) / 50.0);
        m->setPontoInicial(x, y, corte, t, 3, corte);
        m->setPontoFinal(x + 15, y + 8, corte);
        m->medidaAtual->texto = QStringLiteral("M%1").arg(i);
        m->medidaAtual->casasDecimais = 1;
        m->medidaAtual->haste = 3;
        m->medidaAtual->cor = 0x00FFFF;
        if (i % 2)
        {
            m->medidaAtual->lincar = true;
            m->medidaAtual->lnkX = x + 20;
            m->medidaAtual->lnkY = y + 20;
            m->medidaAtual->lnkZ = corte;
        }
    }
    m->medidaAtual = nullptr;

    // The panoramic window set over a half-circle arch in the middle of the volume, its
    // panes in small off-screen windows; hidden until the panoramic frame is measured.
    e->ouvinte = &gOuvinte;
    if (e->obliquos.isEmpty())
    {
        gObliquo = std::make_unique<CObliquo>();
        e->obliquos << gObliquo.get();
    }
    e->conjuntoCortes->indiceObliquoAtual = 0;
    CConjuntoJanelas* pan = CConjuntoJanelas::criarParaExame(e);
    for (int k = 0; k < 2; ++k)
    {
        gJanelasPan[k] = vtkSmartPointer<vtkRenderWindow>::New();
        gJanelasPan[k]->SetOffScreenRendering(1);
        gJanelasPan[k]->SetSize(400, 200);
        pan->setRenderWindow(k == 0 ? 4 : 8, gJanelasPan[k]);
    }
    vtkNew<vtkPoints> pontos;
    vtkNew<vtkCellArray> linhas;
    const double cx = (b[0] + b[1]) / 2, cy = b[2] + 0.3 * (b[3] - b[2]), raio = 0.35 * (b[1] - b[0]);
    linhas->InsertNextCell(61);
    for (int i = 0; i <= 60; ++i)
    {
        const double a = 3.14159265358979 * i / 60.0;
        linhas->InsertCellPoint(pontos->InsertNextPoint(cx - raio * std::cos(a), cy + raio * std::sin(a), corte));
    }
    vtkNew<vtkPolyData> arco;
    arco->SetPoints(pontos);
    arco->SetLines(linhas);
    pan->getPainelCortes()->setGrade(2, 8);
    pan->setCurva(arco);
    pan->renderizar();
    const double L = pan->getPainelCortes()->getComprimentoCortes();
    for (int i = 1; i <= 10; ++i)
        e->obliquos.first()->adicionarSelecao(std::floor(L * i / 11.0));
    pan->getPainelPanoramico()->pontoEscolhido[0] = cx;
    pan->getPainelPanoramico()->pontoEscolhido[1] = cy;
    pan->getPainelPanoramico()->pontoEscolhido[2] = corte;

    CPerfilExibicao* p = e->perfilExibicao;
    p->posicaoCirculo = true;
    p->todosPontos = true;
    p->regua = true;
    p->guias = true;
    p->medidas = true;
    p->numero = true;
}
} // namespace

int main(int argc, char** argv)
{
    QByteArray baseUsuario = qgetenv("TAVUKO_BASE");
    if (baseUsuario.isEmpty())
    {
        QByteArray xdg = qgetenv("XDG_DATA_HOME");
        if (xdg.isEmpty())
            xdg = QFile::encodeName(QDir::homePath() + "/.local/share");
        baseUsuario = xdg + "/tavuko";
    }
    const QString amostra = QFile::decodeName(baseUsuario) + "/samples/Cranium";
    QTemporaryDir base(QDir::tempPath() + "/bench_sobreposicao-XXXXXX");
    qputenv("TAVUKO_BASE", QFile::encodeName(base.path() + "/base"));
    QApplication app(argc, argv);
    sonda::prepararAmbiente(argv[0]);
    if (!QFileInfo::exists(amostra))
    {
        std::fprintf(stderr, "sample study not found at %s (make sample)\n", qPrintable(amostra));
        return 1;
    }
    QString erro;
    gExame = sonda::abrir(amostra, &erro);
    if (!gExame)
    {
        std::fprintf(stderr, "could not open %s: %s\n", qPrintable(amostra), qPrintable(erro));
        return 1;
    }
    int d[3];
    gExame->getImagemAtual()->GetDimensions(d);
    std::fprintf(stderr, "study %s: %d x %d x %d\n", qPrintable(amostra), d[0], d[1], d[2]);
    gJanela = vtkSmartPointer<vtkRenderWindow>::New();
    gJanela->SetOffScreenRendering(1);
    gJanela->SetSize(960, 540);
    gExame->conjuntoCortes->criarCorte(gJanela, 3);
    preencher(gExame.get());
    if (const char* png = std::getenv("TAVUKO_CAPTURA_SOBREPOSICAO"))
    {
        // A picture of the painted view, for a look by eye.
        gJanela->Render();
        vtkNew<vtkWindowToImageFilter> captura;
        captura->SetInput(gJanela);
        vtkNew<vtkPNGWriter> escritor;
        escritor->SetFileName(png);
        escritor->SetInputConnection(captura->GetOutputPort());
        escritor->Write();
    }

    benchmark::RegisterBenchmark("axial_frame_overlays_suspended", BM_QuadroSemSobreposicao)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("axial_frame_200_landmarks_50_measurements_rulers_guides", BM_QuadroComSobreposicao)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("axial_frame_overlays_with_panoramic_marks", BM_QuadroComPanoramica)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (qEnvironmentVariableIsSet("TAVUKO_BENCH_PARTES"))
    {
        benchmark::RegisterBenchmark("parts_without_landmarks", BM_SemPontos)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("parts_without_landmarks_and_measurements", BM_SemMedidas)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gJanela = nullptr;
    gExame.reset();
    gJanelasPan[0] = gJanelasPan[1] = nullptr;
    return 0;
}
