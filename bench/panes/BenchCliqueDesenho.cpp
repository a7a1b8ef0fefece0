// bench_clique_desenho: from a mouse click on a slice pane to the painted overlay.
//
// Opens the sample study (tools/make-sample.sh) along the program's opening path, shows its
// axial view in a 960 x 540 window with the panes' mouse style, and times what a user's
// click costs until the frame that shows the result is drawn (one pixel read back):
//  - a landmark: the landmark tool, a press and a release at a point of the slice;
//  - a distance: the measurement tool, a press, a drag to a second point and the release.
// The target is under 50 ms for each. The marked item is taken away outside the timing, so
// that every iteration marks a new one on the same overlay.
#include "AbrirComoOPrograma.h"
#include "CControleExame.h"
#include "CBuildPST.h"
#include "CDesenho.h"
#include "CListaDesenhos.h"
#include "CPontosPST.h"
#include "ConfiguracaoRender.h"
#include "persistence/CDesenho2d.h"
#include "panes/EventosAtores.h"
#include "panes/EventosMouse.h"
#include "panes/RelogioCliques.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cstdio>
#include <memory>

namespace
{
std::unique_ptr<CControleExame> gExame;
vtkSmartPointer<vtkRenderWindow> gJanela;
// The study's marked landmarks before any run: every run of the benchmark (the library runs
// it several times) starts again from these, so its click marks rather than grabs the last
// run's landmark.
int gMarcadosAntes = -1;

void esperar(vtkRenderWindow* j)
{
    delete[] j->GetPixelData(0, 0, 0, 0, 0);
}

EventosMouse* estiloAxial()
{
    return EventosMouse::SafeDownCast(gExame->conjuntoCortes->getCorteAxial()->getEstiloMouse());
}

// The display position of a point of the axial view (view coordinates: the slice views put
// the volume's first voxel at the origin).
void posicaoTela(double x, double y, double z, int p[2])
{
    vtkRenderer* r = gExame->conjuntoCortes->getCorteAxial()->getRenderizador();
    r->SetWorldPoint(x, y, z, 1.0);
    r->WorldToDisplay();
    double d[3];
    r->GetDisplayPoint(d);
    p[0] = int(d[0]);
    p[1] = int(d[1]);
}

void mover(EventosMouse* e, const int p[2])
{
    e->GetInteractor()->SetEventInformation(p[0], p[1], 0, 0);
    e->OnMouseMove();
}

void BM_Marco(benchmark::State& estado)
{
    CConjuntoCortes* cortes = gExame->conjuntoCortes;
    cortes->setFerramenta(6);
    EventosMouse* e = estiloAxial();
    double b[6];
    gExame->getImagemAtual()->GetBounds(b);
    const double z = cortes->getCorteAxial()->getPosicao();
    int p[2];
    posicaoTela((b[1] - b[0]) / 2, (b[3] - b[2]) / 2, z, p);
    CListaDesenhos* marcados = gExame->pontosMarcados;
    if (gMarcadosAntes < 0)
        gMarcadosAntes = marcados->desenhos.size();
    const int antes = gMarcadosAntes;
    for (auto _ : estado) {
        estado.PauseTiming();
        while (marcados->desenhos.size() > antes)
            marcados->desenhos.removeLast();   // not owned by the list; a few leak here
        marcados->quantidade = marcados->desenhos.size();
        cortes->indicePontoAtual = 0;
        mover(e, p);
        esperar(gJanela);
        estado.ResumeTiming();
        e->OnLeftButtonDown();
        e->OnLeftButtonUp();
        esperar(gJanela);
    }
    if (marcados->desenhos.size() != antes + 1)
        estado.SkipWithError("the click marked no landmark");
}

void BM_Medida(benchmark::State& estado)
{
    CConjuntoCortes* cortes = gExame->conjuntoCortes;
    cortes->setFerramenta(1);
    EventosMouse* e = estiloAxial();
    double b[6];
    gExame->getImagemAtual()->GetBounds(b);
    const double z = cortes->getCorteAxial()->getPosicao();
    int p1[2], p2[2];
    posicaoTela(0.3 * (b[1] - b[0]), (b[3] - b[2]) / 2, z, p1);
    posicaoTela(0.7 * (b[1] - b[0]), (b[3] - b[2]) / 2, z, p2);
    CMedidas* m = cortes->medidas;
    const int antes = m->medidas.size();
    for (auto _ : estado) {
        estado.PauseTiming();
        while (m->medidas.size() > antes)
            delete m->medidas.takeLast();
        m->medidaAtual = nullptr;
        mover(e, p1);
        esperar(gJanela);
        estado.ResumeTiming();
        e->OnLeftButtonDown();
        mover(e, p2);
        e->OnLeftButtonUp();
        esperar(gJanela);
    }
    if (m->medidas.size() != antes + 1)
        estado.SkipWithError("the drag made no measurement");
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
    QTemporaryDir base(QDir::tempPath() + "/bench_clique_desenho-XXXXXX");
    qputenv("TAVUKO_BASE", QFile::encodeName(base.path() + "/base"));
    configurarJanelasRender();
    QApplication app(argc, argv);
    sonda::prepararAmbiente(argv[0]);
    registrarEstilosPaineis();
    // Every press is a first press: no two clicks of the run pair into a double click.
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 10.0; });
    if (!QFileInfo::exists(amostra)) {
        std::fprintf(stderr, "sample study not found at %s (make sample)\n", qPrintable(amostra));
        return 1;
    }
    QString erro;
    gExame = sonda::abrir(amostra, &erro);
    if (!gExame) {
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
    gJanela->Render();
    // One landmark to mark: the grid's first row.
    if (gExame->dadosProjeto && gExame->dadosProjeto->getGradePontos()->registros.isEmpty())
        gExame->dadosProjeto->getGradePontos()->adicionarPontosRegistro(1);

    benchmark::RegisterBenchmark("click_to_painted_landmark_axial", BM_Marco)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("click_drag_to_painted_measurement_axial", BM_Medida)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RelogioCliques::definir({});
    gJanela = nullptr;
    gExame.reset();
    return 0;
}
