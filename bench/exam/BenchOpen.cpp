// bench_open: opening a large DICOM series.
//
// Writes a CT-like series of 400 uncompressed 512 x 512 signed 16-bit slices into a
// temporary folder, then measures, in the same run:
//  - our open (the program's opening path, CControleExame::abrirExame): wall time, peak
//    resident memory during the open and its growth over the memory before it (the base),
//    as a multiple of the volume's size (target: at most 1.1);
//  - dcm2niix on the same folder in its input-only mode ("-b i": nothing is written), so that
//    neither side pays for writing; that mode scans the headers and reads no pixel data;
//  - dcm2niix converting the same folder into a memory file system (/dev/shm where there is
//    one): it reads the pixel data as our open does, and writes its volume to memory only;
// and prints the ratios of the medians (target: ours at most 0.2 x dcm2niix).
#include "AbrirComoOPrograma.h"

#include "CCabecalhoDicom.h"
#include "FantasmaCT.h"

#include <benchmark/benchmark.h>

#include <vtkImageData.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kLado = 512;
constexpr int kFatias = 400;

void escreverSerie(const QString& pasta)
{
    escreverFantasmaCT(pasta, kLado, kFatias);
}

QString gPasta;
QString gSaidaDcm2niix;
std::vector<double> gTemposAbrir, gTemposDcm2niix, gTemposDcm2niixMemoria;   // ms of every timed run
QString gSaidaMemoria;
double gCrescimentoPorVolume = 0;

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BM_AbrirSerieDicom(benchmark::State& estado)
{
    const double volumeMb = double(kLado) * kLado * kFatias * 2 / (1024.0 * 1024.0);
    double pico = 0, crescimento = 0;
    for (auto _ : estado) {
        // Every open parses the headers anew, as a fresh process does.
        CCabecalhoDicom::esquecerTodos();
        const double antes = sonda::rssAtualMb();
        sonda::zerarPico();
        QString erro;
        QElapsedTimer relogio;
        relogio.start();
        auto controle = sonda::abrir(gPasta, &erro);
        const double ms = relogio.nsecsElapsed() / 1e6;
        if (!controle) {
            estado.SkipWithError(erro.toLocal8Bit().constData());
            return;
        }
        benchmark::DoNotOptimize(controle->imagem->GetScalarPointer());
        pico = sonda::picoRssMb();
        crescimento = std::max(crescimento, pico - antes);
        gTemposAbrir.push_back(ms);
        estado.PauseTiming();
        controle.reset();
        estado.ResumeTiming();
    }
    estado.counters["volume_mb"] = volumeMb;
    estado.counters["peak_rss_mb"] = pico;
    estado.counters["peak_growth_mb"] = crescimento;
    estado.counters["growth_per_volume"] = crescimento / volumeMb;
    gCrescimentoPorVolume = crescimento / volumeMb;
}

// Runs dcm2niix on the series with `opcoes` into `saida` and keeps the times in `tempos`;
// `escreve`: whether that mode writes its volume (checked, so that a failure is not timed).
void medirDcm2niix(benchmark::State& estado, const QStringList& opcoes, const QString& saida,
                   std::vector<double>& tempos, bool escreve)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("dcm2niix"));
    if (programa.isEmpty()) {
        estado.SkipWithError("dcm2niix not installed");
        return;
    }
    for (auto _ : estado) {
        QDir(saida).removeRecursively();
        QDir().mkpath(saida);
        QProcess p;
        QElapsedTimer relogio;
        relogio.start();
        p.start(programa, opcoes + QStringList{"-o", saida, "-f", "vol", gPasta});
        p.waitForFinished(-1);
        tempos.push_back(relogio.nsecsElapsed() / 1e6);
        if (p.exitCode() != 0 || QDir(saida).isEmpty() == escreve) {
            estado.SkipWithError("dcm2niix failed");
            return;
        }
    }
    QDir(saida).removeRecursively();
}

void BM_Dcm2niix(benchmark::State& estado)
{
    medirDcm2niix(estado, {"-b", "i"}, gSaidaDcm2niix, gTemposDcm2niix, false);
}

// dcm2niix converting the series into a folder in memory (no compression, no sidecar).
void BM_Dcm2niixMemoria(benchmark::State& estado)
{
    medirDcm2niix(estado, {"-z", "n", "-b", "n"}, gSaidaMemoria, gTemposDcm2niixMemoria, true);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir base(QDir::tempPath() + "/bench_open-XXXXXX");
    // A private base folder: the benchmark does not touch the user's configuration. It is
    // kept in memory where the machine offers a memory file system: the open writes its
    // crash marker to the settings file (a synchronous write), and on a disk busy with other
    // work that write alone can take longer than the read being measured.
    QTemporaryDir baseMemoria(QStringLiteral("/dev/shm/bench_open-XXXXXX"));
    if (qEnvironmentVariableIsEmpty("TAVUKO_BASE"))
        qputenv("TAVUKO_BASE", QFile::encodeName((baseMemoria.isValid() ? baseMemoria.path() : base.path()) + "/base"));
    QApplication app(argc, argv);
    sonda::prepararAmbiente(argv[0]);

    gPasta = base.path() + "/series";
    gSaidaDcm2niix = base.path() + "/nifti";
    gSaidaMemoria = (baseMemoria.isValid() ? baseMemoria.path() : base.path()) + "/nifti";
    QDir().mkpath(gPasta);
    std::fprintf(stderr, "writing %d slices of %dx%d into %s\n", kFatias, kLado, kLado, qPrintable(gPasta));
    escreverSerie(gPasta);
    ::sync();   // the series is on disk before anything is timed, as a scanner's series is

    benchmark::RegisterBenchmark("open_dicom_series_400x512x512", BM_AbrirSerieDicom)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("dcm2niix_no_output_same_folder", BM_Dcm2niix)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("dcm2niix_into_memory_same_folder", BM_Dcm2niixMemoria)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gTemposAbrir.empty() && !gTemposDcm2niix.empty()) {
        const double nosso = mediana(gTemposAbrir), deles = mediana(gTemposDcm2niix);
        std::printf("bare read: %.0f ms, dcm2niix -b i (headers only): %.0f ms (medians), ratio %.3f (target <= 0.2); "
                    "peak above the base %.2f x the volume (target <= 1.1)\n",
                    nosso, deles, nosso / deles, gCrescimentoPorVolume);
        if (!gTemposDcm2niixMemoria.empty()) {
            const double memoria = mediana(gTemposDcm2niixMemoria);
            std::printf("bare read / dcm2niix converting into memory (%.0f ms): %.3f (target <= 0.2)\n", memoria,
                        nosso / memoria);
        }
    }
    return 0;
}
