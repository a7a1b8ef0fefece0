// bench_open: opening a large DICOM series.
//
// Writes a CT-like series of 400 uncompressed 512 x 512 signed 16-bit slices into a
// temporary folder, then measures, in the same run:
//  - our open (the program's opening path, CControleExame::abrirExame): wall time, peak
//    resident memory during the open and its growth over the memory before it, as a
//    multiple of the volume's size (target: under 1.25);
//  - the time dcm2niix takes to convert the same folder (target: ours is no slower).
#include "AbrirComoOPrograma.h"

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
#include <cstdio>
#include <vector>

namespace {

constexpr int kLado = 512;
constexpr int kFatias = 400;

void escreverSerie(const QString& pasta)
{
    escreverFantasmaCT(pasta, kLado, kFatias);
}

QString gPasta;
QString gSaidaDcm2niix;

void BM_AbrirSerieDicom(benchmark::State& estado)
{
    const double volumeMb = double(kLado) * kLado * kFatias * 2 / (1024.0 * 1024.0);
    double pico = 0, crescimento = 0;
    for (auto _ : estado) {
        const double antes = sonda::rssAtualMb();
        sonda::zerarPico();
        QString erro;
        auto controle = sonda::abrir(gPasta, &erro);
        if (!controle) {
            estado.SkipWithError(erro.toLocal8Bit().constData());
            return;
        }
        benchmark::DoNotOptimize(controle->imagem->GetScalarPointer());
        pico = sonda::picoRssMb();
        crescimento = std::max(crescimento, pico - antes);
        estado.PauseTiming();
        controle.reset();
        estado.ResumeTiming();
    }
    estado.counters["volume_mb"] = volumeMb;
    estado.counters["peak_rss_mb"] = pico;
    estado.counters["peak_growth_mb"] = crescimento;
    estado.counters["growth_per_volume"] = crescimento / volumeMb;
}

void BM_Dcm2niix(benchmark::State& estado)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("dcm2niix"));
    if (programa.isEmpty()) {
        estado.SkipWithError("dcm2niix not installed");
        return;
    }
    for (auto _ : estado) {
        QDir(gSaidaDcm2niix).removeRecursively();
        QDir().mkpath(gSaidaDcm2niix);
        QProcess p;
        p.start(programa, {"-z", "n", "-b", "n", "-o", gSaidaDcm2niix, "-f", "vol", gPasta});
        p.waitForFinished(-1);
        if (p.exitCode() != 0) {
            estado.SkipWithError("dcm2niix failed");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir base(QDir::tempPath() + "/bench_open-XXXXXX");
    // A private base folder: the benchmark does not touch the user's configuration.
    if (qEnvironmentVariableIsEmpty("TAVUKO_BASE"))
        qputenv("TAVUKO_BASE", QFile::encodeName(base.path() + "/base"));
    QApplication app(argc, argv);
    sonda::prepararAmbiente(argv[0]);

    gPasta = base.path() + "/series";
    gSaidaDcm2niix = base.path() + "/nifti";
    QDir().mkpath(gPasta);
    std::fprintf(stderr, "writing %d slices of %dx%d into %s\n", kFatias, kLado, kLado, qPrintable(gPasta));
    escreverSerie(gPasta);

    benchmark::RegisterBenchmark("open_dicom_series_400x512x512", BM_AbrirSerieDicom)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("dcm2niix_same_folder", BM_Dcm2niix)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
