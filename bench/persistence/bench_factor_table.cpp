// Refresh of the computed-factor table: 200 factors evaluated against 5000 normal values,
// every cell of the evaluated table read once (as a view repaints it). Each row's value is
// computed once per refresh and the normal values are looked up through the index.
#include "CBuildPST.h"
#include "CFatores.h"
#include "CFatoresNormalidade.h"
#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"
#include "CParametros.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosDetalhePST.h"
#include "FakeControleExame.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kFatores = 200;
constexpr int kNormalidades = 5000;

struct Cenario
{
    QTemporaryDir dir;
    // Declared before exame, which keeps a pointer to it, so it is destroyed after exame.
    CBuildPST store;
    FakeControleExame exame;
    QList<CRelatoriosDetalhe*> itens;
    CRelatoriosDetalhePST* modelo = nullptr;

    Cenario()
    {
        CParametros::getInstancia()->pastaDados = dir.path() + "/";
        exame.store = &store;
        exame.proj.idRaca = 1;
        exame.proj.sexo = 'M';
        exame.proj.dataNasc = "01/01/2000";
        exame.proj.dataAtend = "01/01/2015";
        modelo = new CRelatoriosDetalhePST(4, true);
        for (int i = 1; i <= kFatores; ++i) {
            auto* f = new CFatores;
            f->id = i;
            f->nome = "Fator " + QByteArray::number(i);
            f->tipoCalculo = 4;
            store.getFatores()->registros.append(f);
            // The value follows the id and wraps at 90: factor 21 gets 21, factor 90 gets 0 and
            // factor 200 gets 20.
            exame.valores[i] = i % 90;
            auto* item = new CRelatoriosDetalhe;
            item->fator = i;
            item->tipo = 1;
            itens.append(item);
        }
        for (int n = 1; n <= kNormalidades; ++n) {
            auto* r = new CFatoresNormalidade;
            r->id = n;
            // Spreads the rows evenly, 25 per factor. Since 200 is a multiple of 2 and of 50, the
            // rows of one factor all share idRaca and value range; only sexo varies. Factor 21
            // gets n = 20, 220, 420 and so on: idRaca 1, range 20 to 30, which holds its value 21.
            // Even factors get only idRaca 2, unlike the patient's 1.
            r->idFator = 1 + n % kFatores;
            r->idRaca = 1 + n % 2;
            r->sexo = (n % 3) ? "Masculino" : "Feminino";
            r->valorInicio = n % 50;
            r->valorFim = r->valorInicio + 10;
            r->idadeInicio = 0;
            r->idadeFim = 99;
            r->descricao = "Faixa";
            modelo->normalidades->registros.append(r);
        }
        // The model keeps the address of this member, so a Cenario must stay where it was built
        // for as long as the model is used.
        modelo->itens = &itens;
    }
};
} // namespace

static void BM_RefreshTabelaFatores(benchmark::State& state)
{
    Cenario c;
    // Declared after c, so it is destroyed first, while the exam it was given still exists.
    FakeControleExame::Instalar instalado(&c.exame);
    for (auto _ : state) {
        c.modelo->atualizar();
        // With 200 rows, four columns and two roles, one refresh makes 1600 data calls.
        for (int linha = 0; linha < c.modelo->rowCount(); ++linha) {
            for (int coluna = 0; coluna < 4; ++coluna) {
                const QModelIndex i = c.modelo->index(linha, coluna);
                benchmark::DoNotOptimize(c.modelo->data(i, Qt::DisplayRole));
                benchmark::DoNotOptimize(c.modelo->data(i, Qt::DecorationRole));
            }
        }
    }
    // The count covers this run alone, because c is new. One calculation per factor and refresh
    // gives 200; a higher figure means values are being computed again for single cells or roles.
    state.counters["calculos_por_refresh"] =
        benchmark::Counter(double(c.exame.calculos) / double(state.iterations()));
}
BENCHMARK(BM_RefreshTabelaFatores)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
