// Time to write and to read a slide presentation of 100 slides with 8 pictures each (about
// 780 KB), and to refill the description picker over 2000 descriptions as the user types.
#include "CDescricaoPST.h"
#include "CImagemSlide.h"
#include "CParametros.h"
#include "CSlide.h"
#include "CSlidePST.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The static folder is created on the first call and deleted when the process exits. Calling this
// is also what points pastaDados at it, so each benchmark calls it before it saves or loads.
QTemporaryDir& pasta()
{
    static QTemporaryDir dir;
    CParametros::getInstancia()->pastaDados = dir.path() + "/";
    return dir;
}

CSlidePST* apresentacao()
{
    // Built on the first call and shared by both presentation benchmarks; it is never deleted, so
    // its slides and pictures stay valid until the process ends.
    static CSlidePST* modelo = [] {
        auto* m = new CSlidePST;
        for (int s = 0; s < 100; ++s) {
            auto* slide = new CSlide;
            slide->id = s;
            slide->titulo = "Slide " + QByteArray::number(s);
            // The same eight paths, imagem0 to imagem7, repeat on each slide: 800 picture records
            // in all.
            for (int i = 0; i < 8; ++i) {
                auto* imagem = new CImagemSlide;
                imagem->caminho = "C:/casos/imagem" + QByteArray::number(i) + ".jpg";
                imagem->w = 640;
                imagem->h = 480;
                slide->imagens->append(imagem);
            }
            m->adicionar(slide);
        }
        return m;
    }();
    return modelo;
}
} // namespace

static void BM_GravarApresentacao(benchmark::State& state)
{
    pasta();
    for (auto _ : state)
        benchmark::DoNotOptimize(apresentacao()->salvar("Grande"));
}
BENCHMARK(BM_GravarApresentacao)->Unit(benchmark::kMillisecond);

static void BM_LerApresentacao(benchmark::State& state)
{
    pasta();
    // Saved here, outside the timed loop, so that reading also works when a filter runs this
    // benchmark alone.
    apresentacao()->salvar("Grande");
    for (auto _ : state) {
        CSlidePST modelo;
        modelo.abrir("Grande");
        benchmark::DoNotOptimize(modelo.rowCount());
        // Freeing 100 slides and their pictures would otherwise count as reading time. The
        // pictures go first because they are reached through the slide.
        state.PauseTiming();
        for (CSlide* slide : *modelo.slides) {   // nothing else holds them here
            qDeleteAll(*slide->imagens);
            delete slide;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LerApresentacao)->Unit(benchmark::kMillisecond);

static void BM_FiltrarDescricoes(benchmark::State& state)
{
    QDir raiz(pasta().path());
    QFile arquivo(raiz.filePath("descricoes.json"));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write("[");
    // The comma goes before each record except the first: i = 0 writes {"id": 0, and i = 1 writes
    // ,{"id": 1, which keeps the array valid JSON.
    for (int i = 0; i < 2000; ++i)
        arquivo.write(QString::fromUtf8(R"(%1{"id": %2, "nome": "Reabsorção %2", "referencia": "R%2", "ferramentas": []})")
                          .arg(i ? "," : "").arg(i).toUtf8());
    arquivo.write("]");
    arquivo.close();
    const CDescricaoPST descricoes;
    QTableWidget* tabela = descricoes.criarTabela(nullptr);
    // The text is typed without the accents of the stored names. Leaving accents and case aside,
    // 1111 names contain it: numbers 1, 10 to 19, 100 to 199 and 1000 to 1999.
    for (auto _ : state)
        descricoes.preencherTabela(tabela, QStringLiteral("reabsorcao 1"));
    delete tabela;
}
BENCHMARK(BM_FiltrarDescricoes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; offscreen
    // lets the table be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
