// bench_curvas: the curve work that runs while the user draws and edits a curve.
//
// - rebuilding both actors of a 40-point curve (done on every mouse move while a point is
//   dragged; target: well under a frame, 5 ms);
// - the point at an arc length along the 499-step sampled curve;
// - picking a point among 50 curves of 40 points without slice views.
#include "CAtor.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CTemplate.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

CControleExame* gControle = nullptr;

// An arch-like curve of 40 points, shifted by `deslocamento` in y.
CAtor* arco(double deslocamento)
{
    CAtor* e = gControle->listaAtores->novaCurva(QStringLiteral("Caminho"));
    for (int i = 0; i < 40; ++i) {
        const double t = M_PI * i / 39.0;
        e->adicionarPonto(0, 40.0 - 30.0 * std::cos(t), 20.0 + 25.0 * std::sin(t) + deslocamento, 30.0);
    }
    return e;
}

void BM_ReconstruirCurva(benchmark::State& estado)
{
    gControle->criarListaAtores(nullptr);
    CAtor* e = arco(0.0);
    const int indice = gControle->listaAtores->indexOf(e);
    for (auto _ : estado) {
        e->curva->itens->at(20)->x += 0.01;
        gControle->listaAtores->atualizarCurva(indice);
    }
}

void BM_PontoNaCurva(benchmark::State& estado)
{
    gControle->criarListaAtores(nullptr);
    CAtor* e = arco(0.0);
    double p[3];
    double s = 0.0;
    for (auto _ : estado) {
        gControle->listaAtores->pontoNaCurva(e, s, p);
        s = s > 90.0 ? 0.0 : s + 1.5;
        benchmark::DoNotOptimize(p);
    }
}

void BM_EscolherPonto(benchmark::State& estado)
{
    gControle->criarListaAtores(nullptr);
    for (int i = 0; i < 50; ++i)
        arco(i * 2.0);
    for (auto _ : estado) {
        gControle->listaAtores->escolherElementoNoPonto(40.0, 140.0, 30.0, 3);
        benchmark::DoNotOptimize(gControle->listaAtores->elementoEscolhido);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir base(QDir::tempPath() + "/bench_curvas-XXXXXX");
    // A private base folder: the benchmark does not touch the user's configuration.
    if (qEnvironmentVariableIsEmpty("TAVUKO_BASE"))
        qputenv("TAVUKO_BASE", QFile::encodeName(base.path() + "/base"));
    QApplication app(argc, argv);
    auto controle = std::make_unique<CControleExame>();
    ExameAberto::definir(controle.get());
    gControle = controle.get();

    benchmark::RegisterBenchmark("rebuild_curve_40_points", BM_ReconstruirCurva)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("point_at_arc_length", BM_PontoNaCurva)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pick_among_50_curves", BM_EscolherPonto)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    controle.reset();
    ExameAberto::definir(nullptr);
    return 0;
}
