// Time to fill the factor catalogue model from 1000 factor files (list, read every record
// file, sort by calculation code), and to answer a next-id request over the same folder.
#include "CFatoresPST.h"
#include "CParametros.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A data folder holding `n` factor files, made once per process.
class Catalogo
{
public:
    explicit Catalogo(int n)
    {
        CParametros::getInstancia()->pastaDados = dir.path() + "/";
        QDir().mkpath(dir.path() + "/Fatores");
        const CFatoresPST gravador(CFatoresPST::Vazio);
        for (int i = 1; i <= n; ++i) {
            CFatores f;
            f.id = i;
            f.nome = QByteArray("Fator ") + QByteArray::number(i);
            f.tipoCalculo = (i * 7919) % 40;
            f.ponto1 = i % 50;
            f.cor = QColor(i % 256, 100, 50);
            gravador.salvarArquivo(QString("%1.ftr").arg(i), f, true);
        }
    }
    QTemporaryDir dir;
};

Catalogo& catalogo()
{
    static Catalogo c(1000);
    return c;
}
}

static void BM_PreencherCatalogoFatores(benchmark::State& state)
{
    catalogo();
    for (auto _ : state) {
        CFatoresPST modelo;
        benchmark::DoNotOptimize(modelo.rowCount());
        state.PauseTiming();
        qDeleteAll(modelo.registros);   // nothing else holds them here
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PreencherCatalogoFatores)->Unit(benchmark::kMillisecond);

static void BM_ProximoIdFatores(benchmark::State& state)
{
    catalogo();
    const CFatoresPST modelo(CFatoresPST::Vazio);
    for (auto _ : state)
        benchmark::DoNotOptimize(modelo.proximoId());
}
BENCHMARK(BM_ProximoIdFatores)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
