// Time of the translation pass over a form of 300 widgets against a 5000-entry table, and
// of single table lookups, in a language that goes through the table (es-ES).
#include "CListaTraducoes.h"
#include "CParametros.h"
#include "TabelaTraducao.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntradas = 5000;
constexpr int kWidgets = 300;

// A table whose keys name the form's widgets (and as many other keys), so that about half
// of the form's lookups hit.
void encherTabela(CListaTraducoes* lista)
{
    lista->limpar();
    for (int i = 0; i < kEntradas; ++i) {
        auto* t = new CTraducao();
        t->Id = i + 1;
        // Even i makes a key of the form, odd i one that names none of its widgets: i = 10 gives
        // frmBench.w5, i = 11 gives msg.outra11. The form's keys therefore run from frmBench.w0 to
        // frmBench.w2499.
        t->Controle = (i % 2 == 0) ? QStringLiteral("frmBench.w%1").arg(i / 2)
                                   : QStringLiteral("msg.outra%1").arg(i);
        t->Texto = QStringLiteral("Texto %1").arg(i);
        t->Portugues = QStringLiteral("Frase %1").arg(i);
        lista->adicionar(t);
    }
}

std::unique_ptr<QWidget> criarFormulario()
{
    auto janela = std::make_unique<QWidget>();
    janela->setObjectName(QStringLiteral("frmBench"));
    janela->setWindowTitle(QStringLiteral("Formulário||Form"));
    // The layout is installed on the window, so addWidget makes each widget its child and the
    // returned unique_ptr frees the whole form.
    auto* layout = new QVBoxLayout(janela.get());
    QGroupBox* grupo = nullptr;
    for (int i = 0; i < kWidgets; ++i) {
        QWidget* w = nullptr;
        // arg fills both %1 marks at once: i = 4 gives "Texto 4||Text 4".
        const QString texto = QStringLiteral("Texto %1||Text %1").arg(i);
        switch (i % 5) {
        case 0: w = new QPushButton(texto); break;
        case 1: w = new QLabel(texto); break;
        case 2: w = new QCheckBox(texto); break;
        case 3: { auto* t = new QToolButton(); t->setText(texto); w = t; break; }
        default: grupo = new QGroupBox(texto); w = grupo; break;
        }
        // Steps of 7 spread the names from w0 to w2093. They stay distinct, since the modulo would
        // first wrap at i = 429.
        w->setObjectName(QStringLiteral("w%1").arg(i * 7 % 3000));
        layout->addWidget(w);
    }
    return janela;
}

struct Ambiente
{
    Ambiente()
    {
        p = CParametros::getInstancia();
        p->nomeArquivos = QStringLiteral("Tavuko");
        // dir is a member, so it exists before this body runs, and its folder goes when the static
        // Ambiente is destroyed at exit.
        p->pastaDados = dir.path() + QStringLiteral("/3d/");
        p->idioma = QStringLiteral("es-ES");
        encherTabela(p->getTraducoes());
    }
    QTemporaryDir dir;
    CParametros* p;
};

Ambiente& ambiente()
{
    // Built on the first call, from inside a benchmark, and so after main has set TAVUKO_BASE and
    // created the QApplication.
    static Ambiente a;
    return a;
}

void BM_TraduzirFormulario(benchmark::State& state)
{
    Ambiente& a = ambiente();
    // Built outside the loop, so only the translation is timed; from the second iteration on, the
    // pass meets widgets it has already gone over.
    auto janela = criarFormulario();
    for (auto _ : state)
        a.p->traduzirControles(janela.get());
    state.counters["widgets"] = kWidgets;
    state.counters["entradas"] = kEntradas;
}
BENCHMARK(BM_TraduzirFormulario)->Unit(benchmark::kMicrosecond);

// Building a form and translating it once, as a window's constructor does.
void BM_ConstruirETraduzir(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        // janela dies at the end of each iteration, so destroying the widgets is timed too.
        auto janela = criarFormulario();
        a.p->traduzirControles(janela.get());
        benchmark::DoNotOptimize(janela.get());
    }
}
BENCHMARK(BM_ConstruirETraduzir)->Unit(benchmark::kMicrosecond);

void BM_BuscarChave(benchmark::State& state)
{
    Ambiente& a = ambiente();
    CListaTraducoes* lista = a.p->getTraducoes();
    int i = 0;
    for (auto _ : state) {
        // Half of the lookups miss: 0 to 2499 name an existing key, 2500 to 4999 none. Building
        // the key string is part of the time.
        auto texto = buscarTraducao(lista, QStringLiteral("frmBench.w%1").arg(i++ % 5000), QStringLiteral("pt"), QString());
        benchmark::DoNotOptimize(texto);
    }
}
BENCHMARK(BM_BuscarChave);

void BM_BuscarFrase(benchmark::State& state)
{
    Ambiente& a = ambiente();
    int i = 0;
    for (auto _ : state) {
        QString texto = a.p->traduzirFrase(QStringLiteral(" Frase %1 ").arg(i++ % kEntradas));
        benchmark::DoNotOptimize(texto);
    }
}
BENCHMARK(BM_BuscarFrase);

// Refilling the table and its first lookup (the indexes are rebuilt).
void BM_RecarregarTabela(benchmark::State& state)
{
    Ambiente& a = ambiente();
    CListaTraducoes lista;
    for (auto _ : state) {
        encherTabela(&lista);
        benchmark::DoNotOptimize(lista.porControle(QStringLiteral("frmBench.w1")));
    }
    // Refills the shared table outside the timed loop, which works on the local lista.
    encherTabela(a.p->getTraducoes());
}
BENCHMARK(BM_RecarregarTabela)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir base;
    if (qEnvironmentVariableIsEmpty("TAVUKO_BASE"))
        qputenv("TAVUKO_BASE", QFile::encodeName(base.path()));
    // Must precede QApplication, whose constructor picks the platform plugin. A value already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
